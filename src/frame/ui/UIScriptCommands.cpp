#include "UIScriptCommands.h"

#include <string>
#include <vector>

#include "UIManager.h"
#include "frame/FrameTypes.h"
#include "frame/GameFacade.h"
#include "frame/LoadingPage.h"
#include "platform/backend/headless/ScriptRunner.h"
#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Log.h"

namespace Quendra::UI {

namespace {

constexpr const char* kMainScene = "Assets/Game/GameRes/Scenes/scene_main.prefab";
// Frames a command waits for the loading screen to end: ten seconds of game time.
constexpr int kLoadingFrames = 600;
constexpr const char* kLoadingPage = "Assets/Game/GameRes/Prefabs/UI/prefab_loading_page.prefab";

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
    if (!FinishLoading(error)) return nullptr;
    UIManager* mgr = UIManager::Find();
    if (!mgr || !mgr->IsInit()) error = "no window manager in the scene";
    return mgr && mgr->IsInit() ? mgr : nullptr;
}

}  // namespace

bool FinishLoading(std::string& error) {
    for (int frame = 0; frame < kLoadingFrames; ++frame) {
        const LoadingPage* page = LoadingPage::Current();
        if (!page || page->ProgressCompleted()) return true;
        engine::Engine::Current().Step(1.0 / 60.0);
    }
    error = "the loading screen did not end";
    return false;
}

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
    // The facade hears the quit notice before any scene component does, so its saves still find them.
    GameFacade::Instance();
    engine::GameObject* scene = bundle::Instantiate(kMainScene);
    if (!scene) {
        engine::LogError("StartMainScene: no main scene at ", kMainScene);
        return;
    }
    // The loading screen over everything; when it starts it runs the start-up chain. A bundle without
    // one (a test's own) shows the scene as it is.
    if (bundle::BundleManager::Instance().Exists(kLoadingPage)) bundle::Instantiate(kLoadingPage, scene);
}

}  // namespace Quendra::UI
