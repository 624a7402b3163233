#include "UIScriptCommands.h"

#include <string>
#include <vector>

#include "UIManager.h"
#include "frame/Commands.h"
#include "frame/FrameTypes.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/ParlowConst.h"
#include "platform/backend/headless/ScriptRunner.h"
#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Log.h"
#include "services/GameLogManager.h"
#include "tables/TableManager.h"

namespace Quendra::UI {

namespace {

constexpr const char* kMainScene = "Assets/Game/GameRes/Scenes/scene_main.prefab";

std::string Join(const std::vector<std::string>& words, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) out += (out.empty() ? "" : " ") + words[i];
    return out;
}

bool Fail(std::string& error, std::string what) {
    error = std::move(what);
    return false;
}

UIManager* Manager(std::string& error) {
    UIManager* mgr = UIManager::Find();
    if (!mgr || !mgr->IsInit()) error = "no window manager in the scene";
    return mgr && mgr->IsInit() ? mgr : nullptr;
}

}  // namespace

void RegisterUIScriptCommands() {
    using Args = std::vector<std::string>;
    backend::ScriptRunner::AddCommand("open", [](const Args& args, std::string& error) {
        if (args.size() != 1) return Fail(error, "open: expected a window class");
        UIManager* mgr = Manager(error);
        if (!mgr) return false;
        if (!mgr->OpenUIWindow(args[0], true)) return Fail(error, "open: " + args[0] + " cannot be opened");
        return true;
    });
    backend::ScriptRunner::AddCommand("close", [](const Args& args, std::string& error) {
        if (args.size() != 1) return Fail(error, "close: expected a window class");
        UIManager* mgr = Manager(error);
        if (!mgr) return false;
        if (!mgr->GetUI(args[0])) return Fail(error, "close: " + args[0] + " is not open");
        mgr->CloseUIWindow(args[0], true);
        return true;
    });
    backend::ScriptRunner::AddCommand("dialog", [](const Args& args, std::string& error) {
        if (args.empty()) return Fail(error, "dialog: expected a title and a text");
        UIManager* mgr = Manager(error);
        if (!mgr) return false;
        mgr->OpenCommonDialog(args[0], Join(args, 1));
        return true;
    });
    backend::ScriptRunner::AddCommand("toast", [](const Args& args, std::string& error) {
        if (args.empty()) return Fail(error, "toast: expected a text");
        UIManager* mgr = Manager(error);
        if (!mgr) return false;
        mgr->PushMessage(Join(args, 0));
        return true;
    });
}

void StartMainScene() {
    RegisterFrameTypes();
    if (!bundle::Instantiate(kMainScene)) {
        engine::LogError("StartMainScene: no main scene at ", kMainScene);
        return;
    }
    // The social and analytics relays, then the profile and the catalogue.
    LogManager::Init3rdLogSDK();
    if (auto* facade = GameFacade::Instance()) facade->SendNotification(Commands::INIT_PROXIES);
    Parlow::Scripts::Log::GameLogManager::Instance()->Init();
    // The texts arrive a frame later; windows opened from then on show them. A bundle without the
    // table file (a test's own) simply shows the text codes.
    if (bundle::BundleManager::Instance().Exists(ParlowConst::Res::TABLE))
        Table::TableManager::LoadTableFromBundle(ParlowConst::Res::TABLE, {});
    if (UIManager* mgr = UIManager::Find()) mgr->Init();
}

}  // namespace Quendra::UI
