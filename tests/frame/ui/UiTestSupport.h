/*
 * Builds a temporary bundle holding the project's assets plus four small window prefabs, then
 * brings up the UI root and window manager on it. The same class name ties each window class, its
 * prefab's component type and its path configuration entry together, so the three must agree. The
 * windows and the mediator write their calls into one shared log, which SetUp empties and tests
 * read back as an ordered list of strings. Types are registered and files written before the root
 * is instantiated. The tap and back helpers step the engine themselves, so their effects are in
 * the log when they return.
 */
#pragma once
// A game-like UI for window tests: the shipped assets copied into a temporary bundle, a test path
// configuration with the logging windows below, the shipped UI root, and helpers to tap and step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../BundleFixture.h"
#include "frame/Commands.h"
#include "frame/FrameTypes.h"
#include "frame/GameFacade.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UISystemEvent.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "platform/backend/headless/CanvasSpace.h"
#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/mvc/Mediator.h"
#include "profile/UserProxy.h"

namespace uitest {

// The log is a static inside an inline function, so every source file of one test program that
// includes this header shares the same vector. It outlives a single test, which is why SetUp
// clears it.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
inline void Note(const std::string& s) { Log().push_back(s); }

// A window that notes each virtual operation the manager calls, then does the default.
class LoggingWindow : public Quendra::UI::UIWindowBase {
public:
    using Base = Quendra::UI::UIWindowBase;
    // The exception leaves OnOpen after its note and after the base version has run, so a test
    // sees an opening that fails late rather than one that never started.
    bool throwOnOpen = false;
    // Switching this off drops just the note; the base adaptation still runs.
    bool noteNotch = true;
    // This override stops at the note and does not call the base version. The same holds for
    // SkinUpdate, OnClose, OnRefresh and the two OnComplete methods.
    void OnInit() override { Note("OnInit"); }
    void NotchScreenAdpater() override {
        if (noteNotch) Note("NotchScreenAdpater");
        Base::NotchScreenAdpater();
    }
    void UpdateI18NText() override {
        Note("UpdateI18NText");
        Base::UpdateI18NText();
    }
    void SkinUpdate() override { Note("SkinUpdate"); }
    void OnBackPressed() override {
        // The class name is part of the entry so that, with several windows open, a test can tell
        // which one received the back press.
        Note("OnBackPressed:" + Quendra::UI::ShortClassName(TypeName()));
        Base::OnBackPressed();
    }
    void OnOpen() override {
        Note("OnOpen");
        Base::OnOpen();
        if (throwOnOpen) throw std::runtime_error("open failed");
    }
    void OnClose() override { Note("OnClose"); }
    // The argument count goes into the entry, so a refresh with two arguments reads "OnRefresh:2".
    void OnRefresh(const Quendra::UI::UIObjs& args) override { Note("OnRefresh:" + std::to_string(args.size())); }
    void EnterAnim(Quendra::UI::UIAnimCallBack a, Quendra::UI::UICallBack c, Quendra::UI::UIObjs o) override {
        Note("EnterAnim");
        // The callbacks and arguments are moved into the base call, so nothing after this line may
        // use them. ExitAnim follows the same pattern.
        Base::EnterAnim(std::move(a), std::move(c), std::move(o));
    }
    void OnCompleteEnterAnim() override { Note("OnCompleteEnterAnim"); }
    void ExitAnim(Quendra::UI::UIAnimCallBack a, Quendra::UI::UICallBack c, Quendra::UI::UIObjs o) override {
        Note("ExitAnim");
        Base::ExitAnim(std::move(a), std::move(c), std::move(o));
    }
    void OnCompleteExitAnim() override { Note("OnCompleteExitAnim"); }
    void Show() override {
        Note("Show");
        Base::Show();
    }
    void Hide() override {
        Note("Hide");
        Base::Hide();
    }
};

// One class per layer, so a test can open several at once.
class TestNormalWindow : public LoggingWindow {
public:
    // This string has to equal "Quendra.UI." plus the name given to WindowTemplate, and the class
    // name given to AddToConfig.
    QUENDRA_WINDOW("Quendra.UI.TestNormalWindow")
};
class TestPopupWindow : public LoggingWindow {
public:
    QUENDRA_WINDOW("Quendra.UI.TestPopupWindow")
};
class TestGameWindow : public LoggingWindow {
public:
    QUENDRA_WINDOW("Quendra.UI.TestGameWindow")
};
class TestUpperWindow : public LoggingWindow {
public:
    QUENDRA_WINDOW("Quendra.UI.TestUpperWindow")
};

// The mediator of TestNormalWindow (the others have none).
class TestNormalWindowMediator : public mvc::Mediator {
public:
    explicit TestNormalWindowMediator(TestNormalWindow* w) : mvc::Mediator("TestNormalWindowMediator", w) {}
    void OnRegister() override { Note("Mediator.OnRegister"); }
    void OnRemove() override { Note("Mediator.OnRemove"); }
};

inline void RegisterTestWindows() {
    using namespace Quendra::UI;
    RegisterWindowType<TestNormalWindow>();
    RegisterWindowType<TestPopupWindow>();
    RegisterWindowType<TestGameWindow>();
    RegisterWindowType<TestUpperWindow>();
    UIWindowRegistry::RegisterMediator<TestNormalWindow, TestNormalWindowMediator>();
}

// A window template: a dimming mask and a content root holding a label and an image.
inline std::string WindowTemplate(const std::string& cls, const std::string& layer, const std::string& extra = "") {
    // The class name is used bare for the object and with the "Quendra.UI." prefix for the
    // component. The extra text lands inside the component object straight after uiRoot, so it
    // must begin with a comma, as in `, "topRectTrans": "Root/Top"`. References such as "Mask" and
    // "Root/Top" are paths below the window object, so renaming a child means changing them too.
    return R"({"name": ")" + cls + R"(", "rect": {"sizeDelta": [400, 300], "anchoredPosition": [120, -40, 7]},
      "components": [{"type": "Quendra.UI.)" + cls + R"(", "uiType": ")" + layer +
           R"(", "bgMask": "Mask", "uiRoot": "Root")" + extra + R"(}],
      "children": [
        {"name": "Mask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image", "color": "#000000B3"}]},
        {"name": "Root", "rect": {"sizeDelta": [300, 200]},
         "children": [
           {"name": "Label", "components": [{"type": "Text", "text": "hello"}, {"type": "I18NText", "i18nCode": "UI_COMMON_OK"}]},
           {"name": "Picture", "components": [{"type": "Image", "color": "#FF0000FF"}]},
           {"name": "Top", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 100]}}
         ]}
      ]})";
}

class UiTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        Quendra::RegisterFrameTypes();
        RegisterTestWindows();
        Log().clear();
        // The copy has to come before AddToConfig, which edits the copied configuration file.
        CopyProjectAssets();
        // The sounds the build made, so clicks find their clip.
        std::error_code ec;
        // The error code overload reports a failed copy through ec instead of throwing, so a build
        // without these sounds still reaches the tests.
        std::filesystem::copy(std::string(QUENDRA_BUNDLE_DIR) + "/Assets/Game/GameRes/Audios",
                              bundleDir + "/Assets/Game/GameRes/Audios", std::filesystem::copy_options::recursive, ec);
        WriteBundle("Assets/Test/normal.prefab", WindowTemplate("TestNormalWindow", "Normal", R"(, "topRectTrans": "Root/Top")"));
        WriteBundle("Assets/Test/popup.prefab", WindowTemplate("TestPopupWindow", "PopUp"));
        WriteBundle("Assets/Test/game.prefab", WindowTemplate("TestGameWindow", "GameUI"));
        WriteBundle("Assets/Test/upper.prefab", WindowTemplate("TestUpperWindow", "Upper"));
        AddToConfig({{"Quendra.UI.TestNormalWindow", "Assets/Test/normal.prefab"},
                     {"Quendra.UI.TestPopupWindow", "Assets/Test/popup.prefab"},
                     {"Quendra.UI.TestGameWindow", "Assets/Test/game.prefab"},
                     {"Quendra.UI.TestUpperWindow", "Assets/Test/upper.prefab"}});
        UseBundle();
        engine::EventSystem::Current();
        if (startUi) StartUi();
    }

    // The shipped UI root, the profile and the window manager, as the main scene has them.
    void StartUi() {
        Quendra::GameFacade::Instance()->SendNotification(Quendra::Commands::INIT_PROXIES);
        root = bundle::Instantiate("Assets/Game/GameRes/Scenes/scene_main.prefab");
        // A fatal failure here leaves StartUi early. When SetUp made the call, GoogleTest then
        // skips the test body, so no test runs with a null root.
        ASSERT_NE(root, nullptr);
        mgr = Quendra::UI::UIManager::Find();
        ASSERT_NE(mgr, nullptr);
        mgr->Init();
        eng->StepFrames(1);
    }

    void AddToConfig(const std::vector<std::pair<std::string, std::string>>& pairs) {
        auto file = std::filesystem::path(bundleDir) / "Assets/Game/GameRes/Configs/UIAssetPathConfig.asset";
        std::ifstream in(file);
        nlohmann::json cfg = nlohmann::json::parse(in);
        // New entries are appended, so the existing windows stay configured beside the test ones.
        for (auto& [c, p] : pairs) cfg["pathList"].push_back({{"uiBaseClassName", c}, {"uiTemplatePath", p}});
        std::ofstream(file) << cfg.dump(1);
    }

    Quendra::UserProxy* User() { return Quendra::GameFacade::Instance()->UserProxy(); }

    // A tap on the centre of an object, as the player makes it: press in one frame, release in the next.
    void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        // The point is worked out once, so the release lands where the press did even if the press
        // moves or scales the object.
        engine::Vector2 screen = backend::CanvasToScreen(backend::CanvasRectOf(go).center());
        engine::PointerEvent e;
        e.phase = engine::PointerPhase::Down;
        e.screenPos = screen;
        eng->input().QueuePointer(e);
        eng->StepFrames(1);
        e.phase = engine::PointerPhase::Up;
        eng->input().QueuePointer(e);
        eng->StepFrames(1);
    }
    void PressBack() {
        eng->input().PressBack();
        eng->StepFrames(1);
    }

    // Notes "event:<name>" for every life-cycle event of every window.
    void NoteAllEvents() {
        using namespace Quendra::UI;
        // The range is written out as the 13 values 0 to 12. An event numbered above 12 would not
        // be noted until this bound is raised.
        for (int e = 0; e <= 12; ++e) {
            auto ev = static_cast<UIEvent>(e);
            UISystemEvent::RegisterAllUIEvent(ev, [ev](UIWindowBase*, const UIObjs&) { Note(std::string("event:") + UIEventName(ev)); });
        }
    }

    // SetUp reads this last. A derived fixture that clears it in its constructor gets the finished
    // bundle without a UI and can call StartUi when it is ready.
    bool startUi = true;
    engine::GameObject* root = nullptr;
    Quendra::UI::UIManager* mgr = nullptr;
};

// The entries of the log from the first one equal to `from` on.
inline std::vector<std::string> LogFrom(const std::string& from) {
    // The whole entry must match, so "OnRefresh" does not find "OnRefresh:2". If nothing matches,
    // the search ends at the end of the log and the result is empty.
    auto& l = Log();
    auto it = std::find(l.begin(), l.end(), from);
    return std::vector<std::string>(it, l.end());
}

}  // namespace uitest
