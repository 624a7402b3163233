#include "UIScriptCommands.h"

#include <any>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "UIManager.h"
#include "frame/FrameTypes.h"
#include "frame/GameFacade.h"
#include "frame/LoadingPage.h"
#include "frame/LogManager.h"
#include "frame/ParlowConst.h"
#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScriptCommands.h"
#include "platform/save/SaveFile.h"
#include "services/GameLogManager.h"
#include "tables/TableManager.h"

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

// A script word as a window argument: a whole number is an int32 (an int64 beyond that), "true" and
// "false" are bools, a decimal is a float, anything else is text.
std::any ScriptArg(const std::string& w) {
    if (w == "true" || w == "false") return w == "true";
    char* end = nullptr;
    errno = 0;
    long long i = std::strtoll(w.c_str(), &end, 10);
    if (!w.empty() && end && *end == '\0' && errno == 0) {
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(i);
        return static_cast<std::int64_t>(i);
    }
    if (w.find_first_not_of("0123456789.-") == std::string::npos) {
        float f = std::strtof(w.c_str(), &end);
        if (!w.empty() && end && *end == '\0' && std::isfinite(f)) return f;
    }
    return w;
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
    engine::ScriptCommands::Add("open", [](const Args& args, std::string& error) {
        if (args.empty()) return Fail(error, "open: expected a window class and its arguments");
        UIManager* mgr = Manager(error);
        if (!mgr) return false;
        UIObjs objs;
        for (std::size_t i = 1; i < args.size(); ++i) objs.push_back(ScriptArg(args[i]));
        UIWindowBase* ui = mgr->OpenUIWindow(args[0], true);
        if (!ui) return Fail(error, "open: " + args[0] + " cannot be opened");
        // As the game's own callers do: open, then hand the window its arguments.
        if (!objs.empty()) ui->Refresh(objs);
        return true;
    });
    engine::ScriptCommands::Add("close", [](const Args& args, std::string& error) {
        if (args.size() != 1) return Fail(error, "close: expected a window class");
        UIManager* mgr = Manager(error);
        if (!mgr) return false;
        if (!mgr->GetUI(args[0])) return Fail(error, "close: " + args[0] + " is not open");
        mgr->CloseUIWindow(args[0], true);
        return true;
    });
    engine::ScriptCommands::Add("dialog", [](const Args& args, std::string& error) {
        if (args.empty()) return Fail(error, "dialog: expected a title and a text");
        UIManager* mgr = Manager(error);
        if (!mgr) return false;
        mgr->OpenCommonDialog(args[0], Join(args, 1));
        return true;
    });
    engine::ScriptCommands::Add("toast", [](const Args& args, std::string& error) {
        if (args.empty()) return Fail(error, "toast: expected a text");
        UIManager* mgr = Manager(error);
        if (!mgr) return false;
        mgr->PushMessage(Join(args, 0));
        return true;
    });
}

void StartMainScene() {
    RegisterFrameTypes();
    // Until the loading screen ends, saves wait and each file is then written once (a first start
    // writes a profile, a log, the tests' groups, some of them twice).
    save::SaveFile::HoldWrites();
    // The facade hears the quit notice before any scene component does, so its saves still find them.
    GameFacade::Instance();
    // A quit during loading writes what waited, after the facade's saves.
    engine::Engine::Current().OnQuit().Connect([] { save::SaveFile::WriteHeld(); });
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
