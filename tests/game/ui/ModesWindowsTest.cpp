// The windows of the older modes: what each shows when opened, what each button does, and the
// stage window's milestone boxes.
#include <functional>

#include "ScreenFixture.h"
#include "frame/TimeTool.h"
#include "frame/ui/UIAnimationHelper.h"
#include "game/guide/GameGuide.h"
#include "game/guide/GuideUiTypes.h"
#include "game/ui/DiagonalStageView.h"
#include "game/ui/GameLoseView.h"
#include "game/ui/GameWinView.h"
#include "game/ui/PairsGuideView.h"
#include "game/ui/SurvivalGameOverView.h"
#include "progression/ChapRewardUI.h"
#include "services/AnalyticsFiles.h"

namespace screentest {
namespace {

using Quendra::UI::DiagonalStageView;
using Quendra::UI::GameLoseView;
using Quendra::UI::PairsGuideView;
using Quendra::UI::SurvivalGameOverView;
using QuendraGame::GameMode;

constexpr const char* kHome = "Quendra.UI.HomePageUI";

// Fixture that lets a test see what a window did from outside it. Two event subscriptions and a
// mediator record what is sent, and the rest is read from the user, the game, the statistics and
// the save. A test usually prepares a game with PlayedGame, opens a window with OpenWindow, taps a
// button, steps the engine and then reads these. The records pile up over a whole test, so loops
// over several cases empty them between rounds.
class ModesWindowsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The payload is kept, not only counted, so one comparison with a vector proves both the
        // game type and that the event came exactly once.
        again = Quendra::EventManager::Register<Quendra::GameEvents::GameAgain>().Subscribe(
            [this](const Quendra::GameEvents::GameAgain& e) { againTypes.push_back(e.gameType); });
        nextStage = Quendra::EventManager::Register<Quendra::GameEvents::DiagonalStartNextStage>().Subscribe(
            [this](const Quendra::GameEvents::DiagonalStartNextStage&) { ++nextStages; });
        probe = std::make_shared<NoteProbe>(std::vector<std::string>{
            Quendra::NotiName::GUIDE_STEP_13, Quendra::NotiName::CLOSE_GAME_GUIDE, Quendra::NotiName::PLAY_SOUND});
        Quendra::GameFacade::Instance()->RegisterMediator(probe);
    }
    // The subscriptions go first because their lambdas capture this fixture. The mediator is
    // removed by its name while the facade of the run is still there.
    void TearDown() override {
        again.Dispose();
        nextStage.Dispose();
        Quendra::GameFacade::Instance()->RemoveMediator(probe->GetMediatorName());
        ScreenTest::TearDown();
    }

    // A normal game with some score and game time, saved, in the given state.
    void PlayedGame(GameState state) {
        // The two sixes are the pair that gets tapped, which gives the game a score. SetBoard puts
        // the state back to Running, so the wanted state has to be set last.
        StartGame();
        SetBoard({"663......", "123456789"});
        TapPair(0, 0, 1, 0);
        eng->StepSeconds(0.6);
        game->SetGameTime(3725.6f);
        QuendraGame::SaveManager::Instance()->SaveGame();
        game->SetGameState(state);
    }
    // Opening gets 0.6 s of engine time so that a tap right after it meets a settled window. The
    // result can be null, so callers assert on it.
    Quendra::UI::UIWindowBase* OpenWindow(const std::string& cls) {
        Quendra::UI::UIWindowBase* w = ui->OpenUIWindow(cls, true);
        eng->StepSeconds(0.6);
        return w;
    }
    // A missing object or text component gives a marker string with the path, so the comparison
    // fails with a readable message instead of a crash.
    static std::string TextAt(const Quendra::UI::UIWindowBase* w, const std::string& path) {
        engine::GameObject* go = w && w->gameObject() ? w->gameObject()->Find(path) : nullptr;
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    static int PopupLogs(const std::string& key) { return static_cast<int>(servicestest::AnalyticsEvents(key).size()); }
    float TotalTime() { return QuendraGame::StatisticManager::Instance()->GetTotalTimeByMode(GameMode::Diagonal); }
    // A valid grid in the save of the Diagonal mode stands for "there is a saved game". The home
    // buttons are expected to turn this to false.
    bool SavedGame() { return QuendraGame::SaveManager::Instance()->IsGridsValid(GameMode::Diagonal); }

    Quendra::EventSubscription again, nextStage;
    std::vector<int> againTypes;
    int nextStages = 0;
    std::shared_ptr<NoteProbe> probe;
};

TEST_F(ModesWindowsTest, EachWindowOpensWithItsTextsButtonsAndPopUpEvent) {
    PlayedGame(GameState::Lose);
    // Read from the game that was just played, so the expected text follows the scoring rules
    // instead of a fixed number.
    const std::string score = Quendra::UI::UIAnimationHelper::FormatN0(game->Score());
    struct Case {
        const char* cls;
        const char* popup;  // the analytics pop-up event of the opening, or null
        std::vector<std::pair<std::string, std::string>> texts;
        std::vector<std::string> buttons;
    };
    // The time 01:02:05 comes from the 3725.6 s set in PlayedGame: 3600 s is one hour, 120 s two
    // minutes, 5 s remain and the fraction is dropped.
    const std::vector<Case> cases = {
        {GameLoseView::kFullClassName, "ShowFailGame",
         {{"Content/Title", "No More Moves"}, {"Content/Score/Caption", "Score"}, {"Content/Score/Value", score},
          {"Content/Time/Value", "01:02:05"}, {"Content/NewGame/Text", "New Game"}, {"Content/Home/Text", "Home"}},
         {"Content/NewGame", "Content/Home", "Content/Close"}},
        {SurvivalGameOverView::kFullClassName, "ShowFailGame_Survival",
         {{"Content/Title", "Game Over"}, {"Content/Score/Value", score}, {"Content/Time/Value", "01:02:05"},
          {"Content/ContinuePlay/Text", "Keep Playing"}, {"Content/Again/Text", "Play Again"},
          {"Content/Home/Text", "Home"}},
         {"Content/ContinuePlay", "Content/Again", "Content/Home", "Content/Close"}},
        {PairsGuideView::kFullClassName, nullptr,
         {{"Content/Title", "Pairs"}, {"Content/Next/Text", "Next"}, {"Content/Skip/Text", "Skip"}},
         {"Content/Next", "Content/Skip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // Every lose window empties the undo steps.
        QuendraGame::UndoManager::Instance()->ClearSave();
        // Without a fresh step the stack could already be empty, and the check after the opening
        // would prove nothing.
        game->RecordUndoStep();
        ASSERT_FALSE(QuendraGame::UndoManager::Instance()->DiagonalStack().empty());
        Quendra::UI::UIWindowBase* w = OpenWindow(c.cls);
        ASSERT_NE(w, nullptr);
        // The guide window has no pop-up event, and for it the undo stack is not checked either.
        if (c.popup) {
            // The log is not emptied between cases. A count of one still holds because the two
            // lose windows log under different keys.
            EXPECT_EQ(PopupLogs(c.popup), 1);
            EXPECT_TRUE(QuendraGame::UndoManager::Instance()->DiagonalStack().empty());
        }
        for (const auto& [path, text] : c.texts) EXPECT_EQ(TextAt(w, path), text) << path;
        for (const auto& path : c.buttons) {
            engine::GameObject* go = w->gameObject()->Find(path);
            EXPECT_TRUE(go && go->activeInHierarchy() && go->GetComponent<engine::Button>()) << path;
        }
        // Closed without its animation, with two frames for the removal to settle, so the next
        // window opens over a plain game screen.
        ui->CloseUIWindow(w, false);
        eng->StepFrames(2);
    }
}

// Each case starts from the same lost and saved game, taps one button through the pointer events
// and hands its check the total play time from before the window opened.
TEST_F(ModesWindowsTest, EachButtonDoesWhatItSays) {
    using Check = std::function<void(float timeBefore)>;
    struct Case {
        const char* name;
        const char* cls;
        const char* button;
        Check check;
    };
    // What both home buttons share: the game screen gives way to home, ads become allowed, an
    // interstitial is requested under the button's own placement, and the save is gone. Requests
    // add up over the cases, so only the last one is compared.
    auto goneHome = [this](const char* placement) {
        EXPECT_FALSE(this->IsOpen(CoreGameView::kFullClassName));
        EXPECT_TRUE(this->IsOpen(kHome));
        EXPECT_TRUE(this->user->CanAdsShow());
        EXPECT_EQ(this->Ads()->InterAdRequests().back(), placement);
        EXPECT_FALSE(this->SavedGame());
    };
    const std::vector<Case> cases = {
        {"lose new game", GameLoseView::kFullClassName, "Content/NewGame",
         [this](float before) {
             // Ending the game moves its 3725.6 s into the mode's total exactly once. A second
             // booking would show here as twice that time.
             EXPECT_FLOAT_EQ(this->TotalTime(), before + 3725.6f);
             EXPECT_EQ(this->againTypes, std::vector<int>{static_cast<int>(GameType::Normal)});
             EXPECT_FALSE(this->IsOpen(GameLoseView::kFullClassName));
         }},
        {"lose home", GameLoseView::kFullClassName, "Content/Home",
         [this, goneHome](float before) {
             EXPECT_FLOAT_EQ(this->TotalTime(), before + 3725.6f);
             goneHome("game_lose_back_to_home");
             EXPECT_FALSE(this->IsOpen(GameLoseView::kFullClassName));
         }},
        {"lose close", GameLoseView::kFullClassName, "Content/Close",
         [this](float before) {
             // Close hands the game back instead of ending it, so it runs again, no time is booked
             // and no new game is announced.
             EXPECT_EQ(this->game->GameState(), GameState::Running);
             EXPECT_FALSE(this->IsOpen(GameLoseView::kFullClassName));
             EXPECT_FLOAT_EQ(this->TotalTime(), before);
             EXPECT_TRUE(this->againTypes.empty());
         }},
        {"survival continue", SurvivalGameOverView::kFullClassName, "Content/ContinuePlay",
         [this](float) {
             // Nothing would pay for it, so no advertisement is asked for.
             EXPECT_TRUE(this->Ads()->RvAdRequests().empty());
             EXPECT_FALSE(this->IsOpen(SurvivalGameOverView::kFullClassName));
             EXPECT_EQ(this->game->GameState(), GameState::Running);
         }},
        {"survival close", SurvivalGameOverView::kFullClassName, "Content/Close",
         [this](float before) {
             EXPECT_FALSE(this->IsOpen(SurvivalGameOverView::kFullClassName));
             EXPECT_TRUE(this->IsOpen(CoreGameView::kFullClassName));
             // The game is not over after a close, so its time must not reach the statistics yet.
             EXPECT_FLOAT_EQ(this->TotalTime(), before);
         }},
        {"survival home", SurvivalGameOverView::kFullClassName, "Content/Home",
         [this, goneHome](float before) {
             EXPECT_FLOAT_EQ(this->TotalTime(), before + 3725.6f);
             goneHome("survival_game_lose_back_to_home");
             EXPECT_FALSE(this->IsOpen(SurvivalGameOverView::kFullClassName));
         }},
        {"survival again", SurvivalGameOverView::kFullClassName, "Content/Again",
         [this](float) {
             EXPECT_EQ(this->againTypes, std::vector<int>{static_cast<int>(GameType::Normal)});
             EXPECT_FALSE(this->IsOpen(SurvivalGameOverView::kFullClassName));
         }},
        {"guide next", PairsGuideView::kFullClassName, "Content/Next",
         [this](float) {
             // Next and Skip each send one notification and must not send the other's, so both
             // counts are checked in both cases.
             EXPECT_EQ(this->probe->Count(Quendra::NotiName::GUIDE_STEP_13), 1);
             EXPECT_EQ(this->probe->Count(Quendra::NotiName::CLOSE_GAME_GUIDE), 0);
             EXPECT_FALSE(this->IsOpen(PairsGuideView::kFullClassName));
             EXPECT_FALSE(this->IsOpen(kHome));
         }},
        {"guide skip", PairsGuideView::kFullClassName, "Content/Skip",
         [this](float) {
             EXPECT_EQ(this->probe->Count(Quendra::NotiName::CLOSE_GAME_GUIDE), 1);
             EXPECT_EQ(this->probe->Count(Quendra::NotiName::GUIDE_STEP_13), 0);
             EXPECT_FALSE(this->IsOpen(PairsGuideView::kFullClassName));
             // As the tutorial's own skip: home, and no tutorial at the next start.
             EXPECT_TRUE(this->IsOpen(kHome));
             EXPECT_FALSE(this->user->FirstEnterGame());
             // Counted over the whole log, which works because no other case here is expected to
             // write this event.
             EXPECT_EQ(servicestest::AnalyticsEvents("ClickSkipBtn").size(), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags start opposite to what the checks expect, so a pass can only come from the
        // button's work.
        user->SetFirstEnterGame(true);
        user->SetCanAdsShow(false);
        PlayedGame(GameState::Lose);
        // The total grows from case to case, so the baseline is read anew for each one, after the
        // game is prepared and before the window can book anything.
        const float before = TotalTime();
        // Emptied after PlayedGame, so events from starting the game do not count, and before the
        // opening, so whatever the window sends does.
        againTypes.clear();
        probe->notes.clear();
        Quendra::UI::UIWindowBase* w = OpenWindow(c.cls);
        ASSERT_NE(w, nullptr);
        Tap(w->gameObject()->Find(c.button));
        // Time for the window to close and for the next screen to come up before the check looks
        // at them.
        eng->StepSeconds(0.8);
        c.check(before);
        // Back to a plain screen for the next case.
        for (const char* cls : {c.cls, kHome, Quendra::UI::GameWinView::kFullClassName})
            if (IsOpen(cls)) ui->CloseUIWindow(std::string(cls), false);
        eng->StepFrames(2);
    }
}

// With the tutorial really running, Skip in the pairs guide must end the tutorial as well, and the
// click must be logged once, not once per window.
TEST_F(ModesWindowsTest, SkipOverTheTutorialIsTheTutorialsOwnSkip) {
    // The guide's types have to be known before GuideGameStart is sent, since that event leads to
    // the GameGuide window being opened.
    Quendra::UI::RegisterGuideTypes();
    user->SetFirstEnterGame(true);
    Quendra::EventManager::Send(Quendra::GameEvents::GuideGameStart{});
    eng->StepFrames(2);
    ASSERT_TRUE(IsOpen(Quendra::UI::GameGuide::kFullClassName));
    auto* w = OpenWindow(PairsGuideView::kFullClassName);
    ASSERT_NE(w, nullptr);
    Tap(w->gameObject()->Find("Content/Skip"));
    eng->StepSeconds(0.8);
    EXPECT_FALSE(IsOpen(PairsGuideView::kFullClassName));
    // Gone for good, not hidden for reuse.
    EXPECT_EQ(ui->HiddenUIs().count(Quendra::UI::GameGuide::kFullClassName), 0u);
    EXPECT_FALSE(IsOpen(Quendra::UI::GameGuide::kFullClassName));
    EXPECT_TRUE(IsOpen(kHome));
    EXPECT_FALSE(user->FirstEnterGame());
    EXPECT_EQ(servicestest::AnalyticsEvents("ClickSkipBtn").size(), 1u);
}

// Going on with a board that has no move left must lead to the end window, with the state at Win,
// rather than leave the player stuck. Both lose windows offer this way on, each through its own
// button.
TEST_F(ModesWindowsTest, ContinueOnAStuckBoardActsOnceAndTheGameEndsAgain) {
    for (const char* cls : {SurvivalGameOverView::kFullClassName, GameLoseView::kFullClassName}) {
        SCOPED_TRACE(cls);
        StartGame();
        // No pair and no additions left.
        SetBoard({"123......"});
        game->SetLeftAddTimes(0);
        // SetBoard searched while additions could still be left, so the search is repeated with
        // none. The Lose state comes after it because SetBoard had set Running.
        game->FindClearableGrids();
        game->SetGameState(GameState::Lose);
        auto* w = OpenWindow(cls);
        ASSERT_NE(w, nullptr);
        engine::GameObject* button = w->gameObject()->Find(
            std::string(cls) == GameLoseView::kFullClassName ? "Content/Close" : "Content/ContinuePlay");
        // The second tap arrives while the first is still being carried out, and it must not spoil
        // the outcome checked below.
        Tap(button);
        Tap(button);
        // Longer than the other waits, since one window has to close and the game has to end again
        // before the next window shows.
        eng->StepSeconds(1.5);
        EXPECT_FALSE(IsOpen(cls));
        EXPECT_TRUE(IsOpen(Quendra::UI::GameWinView::kFullClassName));
        EXPECT_EQ(game->GameState(), GameState::Win);
        EXPECT_TRUE(Ads()->RvAdRequests().empty());
        ui->CloseUIWindow(std::string(Quendra::UI::GameWinView::kFullClassName), false);
        eng->StepFrames(2);
    }
}

TEST_F(ModesWindowsTest, SurvivalContinueActsOncePerOpening) {
    PlayedGame(GameState::Lose);
    // The concrete type is needed to call the click handler directly. That goes past hit-testing
    // and the touch lock, so only the window's own flag can stop a second press.
    auto* w = dynamic_cast<SurvivalGameOverView*>(OpenWindow(SurvivalGameOverView::kFullClassName));
    ASSERT_NE(w, nullptr);
    w->OnContinueClick();
    EXPECT_TRUE(w->ContinueUsed());
    // Back to Lose, so that a second press that took effect would show as Running.
    game->SetGameState(GameState::Lose);
    w->OnContinueClick();
    EXPECT_EQ(game->GameState(), GameState::Lose);  // the second press did nothing
    eng->StepSeconds(0.8);
    // The very same object comes back on the second opening, so the used flag must be reset by the
    // opening and cannot rely on a new window.
    ASSERT_EQ(OpenWindow(SurvivalGameOverView::kFullClassName), w);
    EXPECT_FALSE(w->ContinueUsed());
    w->OnContinueClick();
    EXPECT_EQ(game->GameState(), GameState::Running);
}

// ---- the stage window

class DiagonalStageTest : public ModesWindowsTest {
protected:
    // The stage reaches the window through Refresh, as a std::int32_t, and in the same frame as
    // the opening. No time is stepped here, so callers see the state before the enter animation.
    DiagonalStageView* OpenStage(int stage) {
        auto* w = dynamic_cast<DiagonalStageView*>(ui->OpenUIWindow(DiagonalStageView::kFullClassName, true));
        if (w) w->Refresh({static_cast<std::int32_t>(stage)});
        return w;
    }
    // The reward window may have opened over the stage window or not, hence the look before each
    // close.
    void CloseAll() {
        for (const char* cls : {DiagonalStageView::kFullClassName, Quendra::UI::ChapRewardUI::kFullClassName})
            if (IsOpen(cls)) ui->CloseUIWindow(std::string(cls), false);
        eng->StepFrames(2);
    }
};

// A part spans 30 stages with milestones at its 5th, 15th and 30th, so stage 31 falls in part 2
// with marks 35, 45 and 60. A box shows open at once only when the stage is past its mark. Exactly
// on the mark it starts closed and opens during the timeline: stage 15 starts with the first box
// open and then opens the second.
TEST_F(DiagonalStageTest, PartsMilestonesAndTheirBoxes) {
    struct Case {
        int stage;
        int part;
        std::array<int, 3> marks;
        std::array<bool, 3> openAtRefresh;
        int opensAfter;  // the box that opens after the enter animation (0-based), or -1
    };
    const Case cases[] = {
        {1, 1, {5, 15, 30}, {false, false, false}, -1},
        {5, 1, {5, 15, 30}, {false, false, false}, 0},
        {6, 1, {5, 15, 30}, {true, false, false}, -1},
        {15, 1, {5, 15, 30}, {true, false, false}, 1},
        {16, 1, {5, 15, 30}, {true, true, false}, -1},
        {30, 1, {5, 15, 30}, {true, true, false}, 2},
        {31, 2, {35, 45, 60}, {false, false, false}, -1},
        {35, 2, {35, 45, 60}, {false, false, false}, 0},
        {45, 2, {35, 45, 60}, {true, false, false}, 1},
        {60, 2, {35, 45, 60}, {true, true, false}, 2},
        {65, 3, {65, 75, 90}, {false, false, false}, 0},
        {75, 3, {65, 75, 90}, {true, false, false}, 1},
        {90, 3, {65, 75, 90}, {true, true, false}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        // Both counts start at zero, so what is read later is exactly the reward of this stage.
        user->SetHintItemNum(0);
        user->SetUndoItemNum(0);
        DiagonalStageView* w = OpenStage(c.stage);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(DiagonalStageView::PartOf(c.stage), c.part);
        EXPECT_EQ(w->title->text, "Stage " + std::to_string(c.stage) + " Clear!");
        EXPECT_EQ(w->bonusText->text, "+" + std::to_string(c.stage * 150));
        // The bar starts at the progress before this stage and is animated to the progress with
        // it: stage 16 begins at 15/30 and ends at 16/30.
        EXPECT_FLOAT_EQ(w->progressBar->fillAmount(), static_cast<float>((c.stage - 1) % 30) / 30);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(w->milestoneText[static_cast<std::size_t>(i)]->text, std::to_string(c.marks[static_cast<std::size_t>(i)]));
            EXPECT_EQ(w->BoxShownOpen(i), c.openAtRefresh[static_cast<std::size_t>(i)]) << "box " << i;
            // Box numbers in the sprite names count from 1 within a part, so the first box of part
            // 2 is tex_stage2_box_1_close.
            const std::string closed = "tex_stage" + std::to_string(c.part) + "_box_" + std::to_string(i + 1) + "_close";
            ASSERT_TRUE(w->boxClose[static_cast<std::size_t>(i)]->sprite());
            EXPECT_EQ(w->boxClose[static_cast<std::size_t>(i)]->sprite()->name, closed);
        }
        EXPECT_EQ(Active(w->topLight), c.part >= 2);
        EXPECT_EQ(w->LightTurning(), c.part >= 2);
        EXPECT_GE(probe->Count(Quendra::NotiName::PLAY_SOUND), 1);

        // The enter animation, then the rest of the timeline.
        eng->StepSeconds(4.0);
        // At stage 30, 60 or 90 the remainder is 0, which would ask for an empty bar at the moment
        // the part is complete, so the formula is not applied there.
        const bool stageEndsPart = c.stage % 30 == 0;
        if (!stageEndsPart) {
            EXPECT_FLOAT_EQ(w->progressBar->fillAmount(), static_cast<float>(c.stage % 30) / 30);
        }
        auto* reward = ui->GetUI<Quendra::UI::ChapRewardUI>();
        if (c.opensAfter >= 0) {
            EXPECT_TRUE(w->BoxShownOpen(c.opensAfter));
            ASSERT_NE(reward, nullptr);
            // Indexed by box: the first gives 2 hints, the second 6 undos, the third 5 hints. The
            // other count must stay at zero.
            const int hints[] = {2, 0, 5}, undos[] = {0, 6, 0};
            EXPECT_EQ(user->HintItemNum(), hints[c.opensAfter]);
            EXPECT_EQ(user->UndoItemNum(), undos[c.opensAfter]);
        } else {
            EXPECT_EQ(reward, nullptr);
            EXPECT_EQ(user->HintItemNum() + user->UndoItemNum(), 0);
        }
        eng->StepSeconds(1.5);
        EXPECT_TRUE(Active(w->continueBtn));
        CloseAll();
        // Otherwise a sound from this round would satisfy the check of the next one.
        probe->notes.clear();
    }
}

TEST_F(DiagonalStageTest, TheContinueButtonWaitsLongerAtAMilestoneAndActsOnce) {
    struct Case {
        int stage;
        float shownBy;  // seconds after the enter animation: the wait, then the caption's fade
    };
    // Stage 4 has no milestone and adds up to 3.5 s. Stage 15 has one, waits 1.5 s longer and
    // comes to 5 s.
    for (const Case& c : {Case{4, 0.5f + 2 + 1}, Case{15, 0.5f + 3.5f + 1}}) {
        SCOPED_TRACE(c.stage);
        DiagonalStageView* w = OpenStage(c.stage);
        ASSERT_NE(w, nullptr);
        eng->StepSeconds(0.3);  // the enter animation
        EXPECT_FALSE(Active(w->continueText));
        // The 0.3 s already stepped are taken off, so this look falls shownBy seconds after the
        // opening. The caption is there by then, but the button must still be missing and follow
        // within the next 0.4 s.
        eng->StepSeconds(c.shownBy - 0.3);
        EXPECT_TRUE(Active(w->continueText));
        EXPECT_FALSE(Active(w->continueBtn));
        eng->StepSeconds(0.4);
        ASSERT_TRUE(Active(w->continueBtn));
        // Stage 15 also brings up the reward window, which could catch the tap meant for the
        // button below it.
        if (IsOpen(Quendra::UI::ChapRewardUI::kFullClassName))
            ui->CloseUIWindow(std::string(Quendra::UI::ChapRewardUI::kFullClassName), false);
        eng->StepFrames(2);
        nextStages = 0;
        Tap(w->continueBtn);
        // The direct call follows a real tap, so together they must still start only one next
        // stage.
        w->OnContinueClick();
        eng->StepSeconds(0.8);
        EXPECT_EQ(nextStages, 1);
        EXPECT_FALSE(IsOpen(DiagonalStageView::kFullClassName));
        CloseAll();
    }
}

TEST_F(DiagonalStageTest, StageTwoAsksForNotificationsOnceAndTheBackKeyIsIgnored) {
    // Cleared first, so finding it set at the end shows that the stage window did it.
    user->SetPopNoti(false);
    DiagonalStageView* w = OpenStage(2);
    ASSERT_NE(w, nullptr);
    Back();
    EXPECT_TRUE(IsOpen(DiagonalStageView::kFullClassName));
    eng->StepSeconds(3.5);
    EXPECT_TRUE(user->PopNoti());
    CloseAll();
}

// Stage 5 would give 2 hints, but the window is closed after 0.6 s, before its box opens. The 4 s
// stepped afterwards would let a leftover timer fire, so they show that the pending reward went
// away with the window.
TEST_F(DiagonalStageTest, ClosingEarlyDropsTheRewardOfThatShowing) {
    user->SetHintItemNum(0);
    OpenStage(5);
    eng->StepSeconds(0.6);
    CloseAll();
    eng->StepSeconds(4);
    EXPECT_FALSE(IsOpen(Quendra::UI::ChapRewardUI::kFullClassName));
    EXPECT_EQ(user->HintItemNum(), 0);
}

}  // namespace
}  // namespace screentest
