#pragma once
// The game launched in-process the way the executable starts it: the main scene with its loading screen,
// the start-up chain, the first screen. Data folder, clock and bundle are the test's own; Restart
// launches again on the same data folder, after the quit notice, as a player who comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "NoteProbe.h"
#include "events/CalendarUiTypes.h"
#include "events/EventActivityManager.h"
#include "frame/EventManager.h"
#include "frame/ForwardCalls.h"
#include "frame/FrameTypes.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/LoadingPage.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIScriptCommands.h"
#include "game/GameManager.h"
#include "game/ui/GameUiTypes.h"
#include "lobby/LobbyUiTypes.h"
#include "platform/backend/headless/CanvasSpace.h"
#include "platform/bundle/BundleManager.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/mvc/Mediator.h"
#include "profile/UserProxy.h"
#include "progression/RewardUiTypes.h"

namespace launchtest {

using testprobe::NoteProbe;

class LaunchTest : public FrameTest {
protected:
    static constexpr std::int64_t kNow = 1741348800;  // 2025-03-07 12:00:00 UTC
    // Inside the first seasonal event, none ended yet.
    static constexpr std::int64_t kInFirstEvent = 1742904000;  // 2025-03-25 12:00:00 UTC
    // After the end of the first (Easter) and second (Travel Time) events, inside the third.
    static constexpr std::int64_t kTwoEventsEnded = 1745150400;  // 2025-04-20 12:00:00 UTC
    static constexpr const char* kFirstEvent = "20250302_easter";
    static constexpr const char* kSecondEvent = "20250401_traveltime";

    void SetUp() override {
        FrameTest::SetUp();
        SetNow(static_cast<double>(kNow));
        bundleDir = CopyBuildBundle();
        Quendra::ForwardCalls::Clear();
    }
    void TearDown() override {
        FrameTest::TearDown();
        bundle::BundleManager::Instance().ClearCache();
    }

    // Starts the scene and steps frames until the loading screen has ended (at most ten seconds).
    void Launch(bool untilLoaded = true) {
        Quendra::RegisterFrameTypes();
        Quendra::UI::RegisterGameUiTypes();
        Quendra::UI::RegisterLobbyUiTypes();
        Quendra::UI::RegisterCalendarUiTypes();
        Quendra::UI::RegisterRewardUiTypes();
        bundle::BundleManager::Instance().Init(bundleDir);
        bundle::BundleManager::Instance().ClearCache();
        engine::EventSystem::Current();
        guideStarts = 0;
        guideSub = Quendra::EventManager::Register<Quendra::GameEvents::GuideGameStart>().Subscribe([this](const auto&) { ++guideStarts; });
        Quendra::UI::StartMainScene();
        page = Quendra::LoadingPage::Current();
        ASSERT_NE(page, nullptr);
        if (!untilLoaded) return;
        for (int i = 0; i < 600 && !page->ProgressCompleted(); ++i) eng->StepFrames(1);
        ASSERT_TRUE(page->ProgressCompleted()) << "loading did not end";
        eng->StepFrames(1);
        ui = Quendra::UI::UIManager::Find();
        user = Quendra::GameFacade::Instance()->UserProxy();
        game = QuendraGame::GameManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(user, nullptr);
    }
    // The application's quit notice, then a new process on the same data folder.
    void Restart(std::function<void()> between = {}) {
        eng->Quit();
        guideSub.Dispose();
        bundle::BundleManager::Instance().ClearCache();
        NewProcess(static_cast<double>(kNow));
        eng->Seed(777);
        if (between) between();
        Quendra::ForwardCalls::Clear();
        Launch();
    }
    // The day's bonus claimed and a spin used: the start-up chain opens no pop-up over the home page.
    static void TakeTodaysRewards(Quendra::UserProxy& u, std::int64_t today = kNow) {
        u.SetLastGetDailyBonusTime(today);
        u.SetLastOpenWheelTime(today);
        u.SetUsedWheelCount(1);
    }
    // A player past the tutorial who has taken today's rewards: the first launch's profile with the
    // first-run flag cleared, then the test's changes.
    void LaunchPastTutorial(std::function<void(Quendra::UserProxy&)> profile = {}, std::function<void()> between = {}) {
        Launch();
        user->SetFirstEnterGame(false);
        TakeTodaysRewards(*user);
        if (profile) profile(*user);
        Restart(std::move(between));
    }

    // ---- driving and reading
    void Tap(const engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->name() << " is hidden";
        engine::Vector2 at = backend::TapPointOf(go);
        eng->input().QueuePointer({engine::PointerPhase::Down, at, {}});
        eng->StepFrames(1);
        eng->input().QueuePointer({engine::PointerPhase::Up, at, {}});
        eng->StepFrames(1);
    }
    void Tap(const engine::Component* c) { Tap(c ? c->gameObject() : nullptr); }
    void Back() {
        eng->input().PressBack();
        eng->StepFrames(1);
    }
    bool IsOpen(const std::string& cls) { return ui->GetUI(cls) != nullptr; }
    template <class W>
    W* Open() {
        return ui->GetUI<W>();
    }
    static bool Active(const engine::Component* c) { return c && c->gameObject() && c->gameObject()->activeInHierarchy(); }
    static bool Active(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    static int Calls(const std::string& call) { return Quendra::ForwardCalls::Count(call); }
    // The saved marks of the event pair: the end settled, the start pop-up shown.
    static bool EndSettled(const std::string& event) { return QuendraGame::EventActivityManager::Instance()->IsViewEventEnd(event); }
    static bool StartShown(const std::string& event) { return QuendraGame::EventActivityManager::Instance()->IsViewEventStart(event); }
    static int IndexOf(const std::string& call) {
        const auto& calls = Quendra::ForwardCalls::Calls();
        auto it = std::find(calls.begin(), calls.end(), call);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }

    std::string bundleDir;
    Quendra::LoadingPage* page = nullptr;
    Quendra::UI::UIManager* ui = nullptr;
    Quendra::UserProxy* user = nullptr;
    QuendraGame::GameManager* game = nullptr;
    int guideStarts = 0;
    Quendra::EventSubscription guideSub;
};

}  // namespace launchtest
