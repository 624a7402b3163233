// The launch: the loading screen, the start-up chain in its order, the first screen and the pop-up chain.
#include <filesystem>
#include <string>

#include "LaunchFixture.h"
#include "frame/ConstDefine.h"
#include "frame/GameEntry.h"
#include "frame/NotiName.h"
#include "frame/ui/UIWindowFields.h"
#include "lobby/HomePageUI.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/save/SaveFile.h"
#include "progression/DailyBonusManager.h"
#include "services/ABTestManager.h"

namespace launchtest {
namespace {

using Quendra::UI::HomePageUI;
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
    Launch();
    EXPECT_EQ(guideStarts, 1);
    EXPECT_TRUE(user->FirstEnterGame()) << "only the tutorial clears the flag";
    EXPECT_EQ(Calls("DailyBonusManager.CheckDailyBonus"), 0);
    EXPECT_EQ(Calls("EventActivityManager.PopEventEndView"), 0);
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
    Restart();
    EXPECT_EQ(guideStarts, 1);
    EXPECT_FALSE(user->FirstEnterGame());
    Restart();
    EXPECT_EQ(guideStarts, 0);
    EXPECT_TRUE(IsOpen(HomePageUI::kFullClassName));
    // The start-up argument: the event pair is not asked for by the home page itself, only by the chain.
    EXPECT_EQ(Calls("EventActivityManager.PopEventEndView"), 1);
}

// Stand-ins for the chain's pop-ups, which keep what they were refreshed with.
class ChainBonusView : public Quendra::UI::UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.DailyBonusGetView")
    void OnRefresh(const UIObjs& args) override { refreshed = args; }
    UIObjs refreshed;
};
class ChainWheelView : public Quendra::UI::UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.WheelView")
    void OnRefresh(const UIObjs& args) override { refreshed = args; }
    UIObjs refreshed;
};

class PopChainTest : public LaunchTest {
protected:
    // The stand-ins, unless the game's own windows of these names are built in.
    bool UseStandIns() {
        static bool registeredHere = false;
        auto& reg = engine::TypeRegistry::Instance();
        if (reg.Find("Quendra.UI.DailyBonusGetView") && !registeredHere) return false;
        Quendra::UI::RegisterWindowType<ChainBonusView>();
        Quendra::UI::RegisterWindowType<ChainWheelView>();
        registeredHere = true;
        for (const char* name : {"prefab_daily_bonus_get_view", "prefab_wheel_view"}) {
            const std::string cls = std::string(name) == "prefab_wheel_view" ? "WheelView" : "DailyBonusGetView";
            std::ofstream(bundleDir + "/Assets/Game/GameRes/Prefabs/UI/" + name + ".prefab")
                << R"({"name": ")" << cls << R"(", "components": [{"type": "Quendra.UI.)" << cls << R"(", "uiType": "PopUp"}]})";
        }
        return true;
    }
};

TEST_F(PopChainTest, WithoutThePopUpsTheChainGoesOnToTheEventPair) {
    struct Case {
        bool bonusDue;
        int usedWheel;
    };
    LaunchPastTutorial();
    for (const Case c : {Case{true, 0}, Case{false, 0}, Case{false, 1}}) {
        SCOPED_TRACE(std::to_string(c.bonusDue) + "/" + std::to_string(c.usedWheel));
        user->SetUsedWheelCount(c.usedWheel);
        Parlow::Scripts::Game::DailyBonusManager::Instance()->SetDueForTests(c.bonusDue);
        Quendra::ForwardCalls::Clear();
        Quendra::GameEntry::Instance()->PopWindow();
        // A window that cannot open counts as closed at once.
        EXPECT_EQ(Calls("DailyBonusManager.CheckDailyBonus"), 1);
        EXPECT_EQ(Calls("EventActivityManager.PopEventEndView"), 1);
        EXPECT_EQ(Calls("EventActivityManager.PopEventStartView"), 1) << "no ended event settled";
    }
}

TEST_F(PopChainTest, TheBonusOpensFirstAndItsCloseLeadsToTheWheelWithTheEventEnd) {
    if (!UseStandIns()) GTEST_SKIP() << "the chain's own windows are built";
    LaunchPastTutorial([](Quendra::UserProxy& u) { u.SetUsedWheelCount(0); },
                       [] { Parlow::Scripts::Game::DailyBonusManager::Instance()->SetDueForTests(true); });
    auto* bonus = Open<ChainBonusView>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(IsOpen(ChainWheelView::kFullClassName)) << "one pop-up at a time";
    EXPECT_EQ(Calls("EventActivityManager.PopEventEndView"), 0);
    ASSERT_EQ(bonus->refreshed.size(), 1u);
    auto* next = std::any_cast<std::function<void()>>(&bonus->refreshed[0]);
    ASSERT_NE(next, nullptr);
    (*next)();  // what the bonus window runs when it closes
    auto* wheel = Open<ChainWheelView>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->refreshed.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(wheel->refreshed[0]), "pop_event_end");
    // The wheel runs the event pair when it closes; the chain does not.
    EXPECT_EQ(Calls("EventActivityManager.PopEventEndView"), 0);
}

TEST_F(PopChainTest, ASpinUsedTodaySkipsTheWheel) {
    if (!UseStandIns()) GTEST_SKIP() << "the chain's own windows are built";
    LaunchPastTutorial([](Quendra::UserProxy& u) { u.SetUsedWheelCount(1); });
    EXPECT_TRUE(IsOpen(HomePageUI::kFullClassName));
    EXPECT_FALSE(IsOpen(ChainBonusView::kFullClassName));
    EXPECT_FALSE(IsOpen(ChainWheelView::kFullClassName));
    EXPECT_EQ(Calls("EventActivityManager.PopEventEndView"), 1);
    EXPECT_EQ(Calls("EventActivityManager.PopEventStartView"), 1);
}

}  // namespace
}  // namespace launchtest
