// The launch: the loading screen, the start-up chain in its order, the first screen and the pop-up chain.
#include <filesystem>
#include <string>

#include "LaunchFixture.h"
#include "frame/ConstDefine.h"
#include "frame/GameEntry.h"
#include "frame/NotiName.h"
#include "lobby/HomePageUI.h"
#include "platform/save/SaveFile.h"
#include "progression/DailyBonusGetView.h"
#include "progression/DailyBonusManager.h"
#include "progression/WheelView.h"
#include "services/ABTestManager.h"

namespace launchtest {
namespace {

using Quendra::UI::DailyBonusGetView;
using Quendra::UI::HomePageUI;
using Quendra::UI::WheelView;
using Quendra::UI::UIObjs;

TEST_F(LaunchTest, TheLoadingScreenShowsUntilTheChainEndsThenHandsOverOnce) {
    const int loadsBefore = Quendra::GameEntry::MainSceneLoads();
    Launch(false);
    eng->StepFrames(1);
    ASSERT_TRUE(Active(page->gameObject()));
    EXPECT_LT(page->FinalProgressVal(), 1.0f);
    EXPECT_EQ(Quendra::GameEntry::MainSceneLoads(), loadsBefore);
    // The light skin of a fresh profile: white behind the light logo.
    EXPECT_EQ(page->loadingBg->color(), engine::Color::White());
    EXPECT_EQ(page->logo->sprite(), page->lightLogo);
    for (int i = 0; i < 600 && !page->ProgressCompleted(); ++i) eng->StepFrames(1);
    ASSERT_TRUE(page->ProgressCompleted());
    EXPECT_FALSE(Active(page->gameObject()));
    eng->StepFrames(30);
    EXPECT_EQ(Quendra::GameEntry::MainSceneLoads(), loadsBefore + 1);
    // The managers start once.
    EXPECT_EQ(Quendra::EventManager::Register<Quendra::GameEvents::GuideAddRows>().HandlerCount(), 1u)
        << "the tutorial listens for its added row";
    EXPECT_EQ(Quendra::EventManager::Register<Quendra::GameEvents::DiagonalGameStart>().HandlerCount(), 1u)
        << "the game session listens for its start";
}

TEST_F(LaunchTest, ProgressOnlyRisesAndASumAboveOneEndsLoading) {
    Launch(false);
    auto mediator = std::make_shared<Quendra::LoadingPageMediator>(page);
    page->UpdateProgressValue(0.6f);
    page->UpdateProgressValue(0.2f);
    EXPECT_FLOAT_EQ(page->FinalProgressVal(), 0.6f);
    mvc::Notification half(Quendra::NotiName::LOADING_PROGRESS_UPDATE, 0.5f);
    mediator->HandleNotification(half);  // the sum 0.5 is below 0.6: kept
    EXPECT_FLOAT_EQ(page->FinalProgressVal(), 0.6f);
    mediator->HandleNotification(half);
    mediator->HandleNotification(mvc::Notification(Quendra::NotiName::LOADING_PROGRESS_UPDATE, 0.7f));
    EXPECT_FLOAT_EQ(page->FinalProgressVal(), 1.7f);
    eng->StepFrames(1);
    EXPECT_TRUE(page->ProgressCompleted());
}

TEST_F(LaunchTest, AFirstRunRequestsTheTutorialAndNoPopUp) {
    SetNow(static_cast<double>(kTwoEventsEnded));
    Launch();
    EXPECT_EQ(guideStarts, 1);
    EXPECT_TRUE(user->FirstEnterGame()) << "only the tutorial clears the flag";
    EXPECT_TRUE(Parlow::Scripts::Game::DailyBonusManager::Instance()->CheckDailyBonus()) << "a bonus is due";
    EXPECT_FALSE(IsOpen(DailyBonusGetView::kFullClassName));
    EXPECT_FALSE(IsOpen(WheelView::kFullClassName));
    EXPECT_FALSE(EndSettled(kFirstEvent)) << "the event pair waits for a later start";
}

TEST_F(LaunchTest, AFirstRunWritesEachFileOnce) {
    int writes = 0, folderSyncs = 0;
    save::SaveFile::SetFaultHookForTesting([&](save::WriteStep s) {
        writes += s == save::WriteStep::Open;
        folderSyncs += s == save::WriteStep::SyncFolder;
        return false;
    });
    Launch();
    eng->StepFrames(2);
    save::SaveFile::SetFaultHookForTesting({});
    // Whole files written through the saves; the logs that grow line by line and the secret, which has a
    // writer of its own, are not among them.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name != ".lock" && name != Parlow::Scripts::Game::ABTestManager::SECRET_FILE &&
            e.path().extension() != ".jsonl")
            ++files;
    }
    EXPECT_GT(files, 0);
    EXPECT_EQ(writes, files);
    EXPECT_EQ(folderSyncs, 1) << "the files written at start-up share one sync of their folder";
}

TEST_F(LaunchTest, ARegistrationBeforeTheTutorialGetsItOnceThenTheHomePage) {
    Launch();
    user->SetRegTimeStamp(Quendra::GameEntry::LEGACY_REG_TIME_STAMP);
    TakeTodaysRewards(*user, kTwoEventsEnded);
    Restart();
    EXPECT_EQ(guideStarts, 1);
    EXPECT_FALSE(user->FirstEnterGame());
    Restart([this] { SetNow(static_cast<double>(kTwoEventsEnded)); });
    EXPECT_EQ(guideStarts, 0);
    EXPECT_TRUE(IsOpen(HomePageUI::kFullClassName));
    // The start-up argument: the event pair is not asked for by the home page itself, only by the chain,
    // and one run of the pair settles one ended event.
    EXPECT_TRUE(EndSettled(kFirstEvent));
    EXPECT_FALSE(EndSettled(kSecondEvent));
}

// The chain on the game's own pop-ups: the daily bonus when one is due, else the wheel when no spin was
// used today, else the event pair.
class PopChainTest : public LaunchTest {
protected:
    // The chain's day: inside the first seasonal event, none ended.
    static constexpr std::int64_t kToday = kInFirstEvent;
    static constexpr std::int64_t kYesterday = kToday - 86400;
    struct Profile {
        std::int64_t lastBonus, lastWheel;
        int usedWheel;
    };
    // A player past the second stage, so the running event's start pop-up is theirs; launched at `now`.
    void LaunchWith(const Profile& p, std::int64_t now = kToday) {
        LaunchPastTutorial(
            [p](Quendra::UserProxy& u) {
                u.SetLastGetDailyBonusTime(p.lastBonus);
                u.SetLastOpenWheelTime(p.lastWheel);
                u.SetUsedWheelCount(p.usedWheel);
                u.SetPassStageNum(2);
            },
            [this, now] { SetNow(static_cast<double>(now)); });
    }
};

TEST_F(PopChainTest, OnePopUpOpensAtATimeAndWithoutOneTheEventPairRuns) {
    struct Case {
        const char* what;
        Profile profile;
        bool bonusDue, spinDue;
    };
    for (const Case& c : {Case{"never claimed, a spin used today", {0, kToday, 1}, true, false},
                          Case{"claimed yesterday, a spin used yesterday", {kYesterday, kYesterday, 2}, true, true},
                          Case{"six spins used yesterday", {kToday, kYesterday, 6}, false, true},
                          Case{"wheel never opened", {kToday, 0, 0}, false, true},
                          Case{"opened today, nothing spun", {kToday, kToday, 0}, false, true},
                          Case{"a spin used today", {kToday, kToday, 1}, false, false}}) {
        SCOPED_TRACE(c.what);
        LaunchWith(c.profile);
        const bool eventPair = !c.bonusDue && !c.spinDue;
        EXPECT_TRUE(IsOpen(HomePageUI::kFullClassName));
        EXPECT_EQ(IsOpen(DailyBonusGetView::kFullClassName), c.bonusDue);
        EXPECT_EQ(IsOpen(WheelView::kFullClassName), !c.bonusDue && c.spinDue);
        // No ended event to settle: the pair shows the running event's start pop-up.
        EXPECT_EQ(IsOpen(QuendraGame::EventActivityManager::EVENT_START_VIEW), eventPair);
        EXPECT_EQ(StartShown(kFirstEvent), eventPair);
        EXPECT_EQ(Active(Open<HomePageUI>()->wheelTips), c.spinDue) << "the tip asks the chain's question";
        TearDown();
        SetUp();
    }
}

TEST_F(PopChainTest, TheClaimedBonusLeadsToTheWheelWhoseCloseRunsTheEventPair) {
    // Two events have ended: each run of the pair settles one.
    LaunchWith({0, 0, 0}, kTwoEventsEnded);
    auto* bonus = Open<DailyBonusGetView>();
    ASSERT_NE(bonus, nullptr);
    eng->StepSeconds(1.0);
    Tap(bonus->claim);
    eng->StepSeconds(1.0);
    EXPECT_FALSE(IsOpen(DailyBonusGetView::kFullClassName));
    auto* wheel = Open<WheelView>();
    ASSERT_NE(wheel, nullptr) << "the bonus's close opens the wheel";
    EXPECT_TRUE(wheel->mPopEventEnd);
    EXPECT_FALSE(EndSettled(kFirstEvent)) << "the wheel runs the event pair, not the chain";
    eng->StepSeconds(1.0);
    Tap(wheel->closeBtn);
    eng->StepSeconds(1.0);
    EXPECT_FALSE(IsOpen(WheelView::kFullClassName));
    EXPECT_TRUE(EndSettled(kFirstEvent));
    EXPECT_FALSE(EndSettled(kSecondEvent));
    // Opened again from the home page, its close runs nothing more.
    Tap(Open<HomePageUI>()->wheelBtn);
    eng->StepSeconds(1.0);
    wheel = Open<WheelView>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->mPopEventEnd);
    Tap(wheel->closeBtn);
    eng->StepSeconds(1.0);
    EXPECT_FALSE(EndSettled(kSecondEvent));
}

}  // namespace
}  // namespace launchtest
