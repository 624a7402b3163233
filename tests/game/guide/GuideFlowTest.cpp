// The tutorial played through its real windows with taps: the welcome panel, the ten steps, the add-rows
// button, the end window and the way home; skipping; the back key; and what it leaves alone.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "frame/ui/UISystemEvent.h"
#include "GuideFixture.h"
#include "game/guide/GameGuideMediator.h"
#include "frame/I18N.h"
#include "frame/assets/PoolManager.h"
#include "platform/tween/Tween.h"

namespace guidetest {
namespace {

using Quendra::ParlowConst;
using Quendra::UI::GameGuide;
using Quendra::UI::GuideGameWin;

// Each test opens the board with StartGuide and PressNext, then feeds PlayPair the tutorial's
// pairs in their fixed order, because taps outside the current step are ignored. mgr->guideStep
// follows the progress from 0 to 10, and the checks compare it with the window, the board text,
// the sounds and the log. Parts of a step arrive on timers, so engine time has to be stepped
// between a tap and its checks. The tests differ mainly in how the tutorial is left and in what
// was going on before it.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Texts every step shows: title code and the dot of the step.
struct StepLook {
    int step;
    const char* title;
    int dot;
};

class GuideFlowTest : public GuideTest {
protected:
    // The enlarged sprite marks the current dot, so the first point that carries bigPointImage
    // gives the index; -1 means that no dot is enlarged. The tutorial window must be open.
    int CurrentDot() {
        GameGuide* g = Guide();
        for (std::size_t i = 0; i < g->points.size(); ++i)
            if (g->points[i]->sprite() == g->bigPointImage) return static_cast<int>(i);
        return -1;
    }
    // Several steps share a title and a dot: steps 0, 1 and 2 all show the first title and dot 0.
    // The step number is therefore checked on its own. The title is compared with the translation
    // of its key, so the check does not depend on the language.
    void ExpectStep(int step, const char* titleKey, int dot) {
        EXPECT_EQ(mgr->guideStep, step);
        EXPECT_EQ(Guide()->guideTitle->text, Quendra::I18N::T(titleKey)) << "step " << step;
        EXPECT_EQ(CurrentDot(), dot) << "step " << step;
    }
    // Every tutorial row is back in its pool (or gone with it), none left under a window.
    int RowsOutsideThePool() {
        // The walk starts from every root object. A row is left out of the count only when it is
        // being destroyed or sits directly under the pool manager's object, so one still attached
        // to a window is counted.
        int n = 0;
        auto* pools = Quendra::Pool::PoolManager::Instance();
        for (engine::GameObject* root : eng->roots())
            for (auto* row : root->GetComponentsInChildren<QuendraGame::GuideNumGridRow>(true))
                if (!row->IsDestroying() && row->gameObject()->parent() != pools->gameObject()) ++n;
        return n;
    }
};

TEST_F(GuideFlowTest, WholeTutorialByTapsFromTheWelcomePanelToTheHomePage) {
    // The first-run flag has to last through the whole tutorial: it is still set while the end
    // window is open and is cleared on the way home.
    ASSERT_TRUE(user->FirstEnterGame());
    StartGuide();
    GameGuide* g = Guide();
    ASSERT_NE(g, nullptr);
    // The welcome panel over the fresh board; Next transparent, fading in after a second.
    EXPECT_TRUE(Shown(g->welcomeNode->transform()));
    EXPECT_FALSE(g->guideNode->activeSelf());
    EXPECT_FALSE(Shown(g->skip));
    EXPECT_FALSE(Shown(g->addRows));
    EXPECT_FALSE(g->gameRect->vertical);
    // BoardText writes an open digit as itself, a cleared one as a letter from a for 1 to i for 9,
    // and a cell without a value as a dot. Nothing is cleared yet.
    EXPECT_EQ(BoardText(), (std::vector<std::string>{"16225", "93718", "28941"}));
    auto* nextImage = g->nextBtn->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(nextImage->color().a, 0);
    // The fade starts after one second, so this moment falls in the middle of it. The wide bounds
    // below do not depend on the exact curve.
    eng->StepSeconds(1.5);
    EXPECT_GT(nextImage->color().a, 0.2f);
    EXPECT_LT(nextImage->color().a, 0.8f);
    Back();
    EXPECT_EQ(Guide(), g) << "the back key closed the tutorial";
    EXPECT_TRUE(g->welcomeNode->activeSelf());

    PressNext();
    EXPECT_FLOAT_EQ(nextImage->color().a, 1);
    EXPECT_FALSE(g->welcomeNode->activeSelf());
    EXPECT_TRUE(g->guideNode->activeSelf());
    EXPECT_TRUE(Shown(g->skip));
    ExpectStep(0, "UI_TUTORIAL_STEP1_TITLE", 0);
    EXPECT_EQ(g->RunningHandLoops(), 1);
    EXPECT_TRUE(mgr->GetGrid(0, 2)->IsHintShown());

    // Taps the step does not allow are ignored without a sound.
    const int clicks = Sounds(ParlowConst::Res::SND_GAME_NUM_CLICK_W);
    // Step 0 wants the two 2s at (0,2) and (0,3). The 9 at (1,0) and the 5 at (0,4) are not part
    // of it, so neither may become selected.
    TapGuideCell(1, 0);
    TapGuideCell(0, 4);
    EXPECT_EQ(Sounds(ParlowConst::Res::SND_GAME_NUM_CLICK_W), clicks);
    EXPECT_EQ(mgr->SelectedGrid(), nullptr);

    // Every pair in the tutorial is either two equal digits or two that add up to ten: here 2 and
    // 2, then 1 and 9, 3 and 7, and the two 1s on a diagonal.
    PlayPair(0, 2, 0, 3);
    ExpectStep(1, "UI_TUTORIAL_STEP1_TITLE", 0);
    EXPECT_EQ(g->RunningHandLoops(), 0);
    PlayPair(0, 0, 1, 0);
    ExpectStep(2, "UI_TUTORIAL_STEP1_TITLE", 0);
    PlayPair(1, 1, 1, 2);
    ExpectStep(3, "UI_TUTORIAL_STEP2_TITLE", 1);
    PlayPair(1, 3, 2, 4);
    ExpectStep(4, "UI_TUTORIAL_STEP3_TITLE", 2);
    // Cell (1,2) lies on the diagonal between the 6 at (0,1) and the 4 at (2,3). Its own 7 was
    // cleared in step 2, so the pair can reach across it, and during step 4 it shows an arrow
    // instead of a digit.
    QuendraGame::GuideNumGrid* across = mgr->GetGrid(1, 2);
    EXPECT_TRUE(across->gridBigHintBg->gameObject()->activeSelf());
    EXPECT_EQ(across->gridBigHintBg->transform()->sizeDelta(), QuendraGame::GuideNumGrid::BIG_HINT_SHOWN);
    EXPECT_TRUE(across->ArrowLooping());
    EXPECT_FALSE(across->IsDigitShown());
    PlayPair(0, 1, 2, 3);
    ExpectStep(5, "UI_TUTORIAL_STEP4_TITLE", 3);
    EXPECT_FALSE(across->ArrowLooping());
    EXPECT_FALSE(across->gridBigHintBg->gameObject()->activeSelf());
    // The side arrows go with a pair that wraps around: the 8 in the last cell of row 1 and the 2
    // in the first cell of row 2.
    EXPECT_TRUE(g->IsArrowShaking(g->leftArrow));
    EXPECT_TRUE(g->IsArrowShaking(g->rightArrow));

    // Row 1 is full: it flashes out, a fresh row comes in at the bottom.
    PlayPair(1, 4, 2, 0, 1.5);
    EXPECT_EQ(probe->Count(Quendra::NotiName::GUIDE_RELAYOUT_MATRIX), 1);
    EXPECT_EQ(Sounds(ParlowConst::Res::SND_GAME_ROW_CLEAR_W), 1);
    // The old row 2 has moved up and is now row 1, and the coordinates used from here on follow
    // this new layout. Only 5, 8 and 9 are still open.
    EXPECT_EQ(BoardText(), (std::vector<std::string>{"afbb5", "b89da", "....."}));
    ExpectStep(6, "UI_TUTORIAL_STEP5_TITLE", 4);
    EXPECT_FALSE(g->IsArrowShaking(g->leftArrow));
    EXPECT_FALSE(Shown(g->rightArrow));
    EXPECT_TRUE(Shown(g->addRows));
    EXPECT_EQ(g->addRowsText->text, "4");
    EXPECT_EQ(g->RunningHandLoops(), 1) << "the hand at the add-rows button";
    Back();
    EXPECT_EQ(Guide(), g);

    // The add-rows button: touch locked while the board flashes, then the row, the counter, step 7.
    Tap(g->addRows);
    EXPECT_EQ(ui->LockTouchCount(), 1);
    // The press alone does not advance the step. It becomes 7 only after the new digits are in,
    // during the two seconds stepped next.
    EXPECT_EQ(mgr->guideStep, 6);
    eng->StepSeconds(2);
    EXPECT_EQ(ui->LockTouchCount(), 0);
    // The open digits are copied in reading order into the free row: 5 from row 0, then 8 and 9
    // from row 1, which gives 589 and two cells without a value.
    EXPECT_EQ(BoardText(), (std::vector<std::string>{"afbb5", "b89da", "589.."}));
    EXPECT_EQ(g->addRowsText->text, "3");
    EXPECT_EQ(Sounds(ParlowConst::Res::SND_GAME_ADD), 1);
    EXPECT_EQ(probe->Count("guide.step.6"), 1);
    ExpectStep(7, "UI_TUTORIAL_STEP6_TITLE", 5);
    // A second press does nothing at all.
    const std::size_t notesBefore = probe->notes.size();
    Tap(g->addRows);
    eng->StepSeconds(2);
    // Comparing the number of all collected notes also catches a stray sound or step note that
    // would leave the board unchanged.
    EXPECT_EQ(probe->notes.size(), notesBefore);
    EXPECT_EQ(g->addRowsText->text, "3");
    EXPECT_EQ(mgr->guideStep, 7);
    EXPECT_EQ(BoardText(), (std::vector<std::string>{"afbb5", "b89da", "589.."}));

    PlayPair(1, 2, 2, 2);
    ExpectStep(8, "UI_TUTORIAL_STEP6_TITLE", 5);
    PlayPair(1, 1, 2, 1, 1.5);
    // The 8 was the last open digit of row 1, so that row drops out and the added row takes its
    // place. Its 8 and 9 are cleared by now and read as h and i.
    EXPECT_EQ(BoardText(), (std::vector<std::string>{"afbb5", "5hi..", "....."}));
    EXPECT_EQ(mgr->guideStep, 9);
    EXPECT_TRUE(g->IsArrowShaking(g->leftArrow1));
    EXPECT_TRUE(g->IsArrowShaking(g->rightArrow1));
    // The last two open digits are the 5s at the end of row 0 and the start of row 1, another pair
    // that wraps around.
    PlayPair(0, 4, 1, 0, 1.5);

    // The end window over the tutorial; the board takes no more taps.
    EXPECT_EQ(mgr->guideStep, 10);
    EXPECT_EQ(probe->Count("guide.step.9"), 1);
    EXPECT_FALSE(g->IsArrowShaking(g->leftArrow1));
    GuideGameWin* win = EndWindow();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->LightTurning());
    EXPECT_TRUE(win->HandLooping());
    // Without an ordinary space the button's label has no place to break into a second line.
    EXPECT_EQ(win->homeText->text.find(' '), std::string::npos);
    EXPECT_EQ(Sounds(ParlowConst::Res::SND_GAME_WIN), 1);
    EXPECT_TRUE(user->FirstEnterGame());

    // Home: the end window closes, the home page opens with the tutorial bubble, the tutorial is gone.
    Tap(win->home);
    eng->StepSeconds(0.5);
    EXPECT_EQ(EndWindow(), nullptr);
    EXPECT_FALSE(win->LightTurning());
    EXPECT_FALSE(win->HandLooping());
    EXPECT_FALSE(GuideExists());
    EXPECT_FALSE(user->FirstEnterGame());
    EXPECT_EQ(RowsOutsideThePool(), 0);
    // Only the test's own page records its refreshes, so there is nothing to compare when the game
    // brings its own home page.
    if (homeDouble) {
        ASSERT_NE(Home(), nullptr);
        EXPECT_EQ(Home()->refreshes, (std::vector<std::vector<std::string>>{{GuideGameWin::SHOW_GUIDE_TIPS}}));
    }
    for (const char* key : {"GuideNew01_Step1", "GuideNew02_Step2", "GuideNew03_Step3", "GuideNew04_Step4",
                            "GuideNew05_Step5", "GuideNew06_Step6", "GuideNew07_GameSucceed", "GuideNew08_BackToLobby"})
        EXPECT_TRUE(WasLogged(key)) << key;
    EXPECT_FALSE(WasLogged("ClickSkipBtn"));
}

TEST_F(GuideFlowTest, BackKeyOnTheEndWindowLeavesOnceForTheHomePage) {
    StartGuide();
    PressNext();
    PlayToStepSix();
    PlayFromStepSix();
    GuideGameWin* win = EndWindow();
    ASSERT_NE(win, nullptr);
    int closed = 0;
    // Closes are counted because a second one would leave the same final state as a single one,
    // with no end window and no tutorial.
    Quendra::UI::UISystemEvent::RegisterEvent(win->gameObject()->name(), Quendra::UI::UIEvent::OnClose,
                                              [&closed](Quendra::UI::UIWindowBase*, const Quendra::UI::UIObjs&) { ++closed; });
    auto closes = [&closed] { return closed; };
    Back();
    eng->StepSeconds(1);
    EXPECT_EQ(closes(), 1);
    EXPECT_EQ(EndWindow(), nullptr);
    EXPECT_FALSE(GuideExists());
    EXPECT_FALSE(user->FirstEnterGame());
    EXPECT_EQ(RowsOutsideThePool(), 0);
    if (homeDouble) {
        ASSERT_NE(Home(), nullptr);
        EXPECT_EQ(Home()->refreshes, (std::vector<std::vector<std::string>>{{GuideGameWin::SHOW_GUIDE_TIPS}}));
    }
    win->LeaveToHome();  // a late press of the home button finds nothing to leave
    eng->StepSeconds(1);
    EXPECT_EQ(closes(), 1);
    if (homeDouble) {
        EXPECT_EQ(Home()->refreshes.size(), 1u);
    }
}

TEST_F(GuideFlowTest, SkipAtStepZeroGoesHomeAndTheNextStartIsFresh) {
    StartGuide();
    PressNext();
    PlayPair(0, 2, 0, 3);  // one pair in: the next start must not keep it
    mgr->guideStep = 0;    // as at step 0 for the skip's log
    Tap(Guide()->skip);
    eng->StepSeconds(0.5);
    EXPECT_FALSE(GuideExists());
    EXPECT_FALSE(user->FirstEnterGame());
    {
        const auto skips = servicestest::AnalyticsEvents("ClickSkipBtn");
        ASSERT_EQ(skips.size(), 1u);
        EXPECT_EQ(servicestest::Param(skips[0], "curGuideStep"), 0);
    }
    EXPECT_EQ(RowsOutsideThePool(), 0);
    if (homeDouble) {
        ASSERT_NE(Home(), nullptr);
        // One refresh without any string: leaving by skip opens the home page without the tutorial
        // bubble.
        EXPECT_EQ(Home()->refreshes, (std::vector<std::vector<std::string>>{{}}));
    }

    // The help button's start: step 0, a fresh board and the welcome panel again.
    StartGuide();
    GameGuide* again = Guide();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(mgr->guideStep, 0);
    EXPECT_EQ(BoardText(), (std::vector<std::string>{"16225", "93718", "28941"}));
    EXPECT_TRUE(again->welcomeNode->activeSelf());
    EXPECT_FALSE(again->guideNode->activeSelf());
    PressNext();
    // The same first pair counts again and leads to step 1, which shows that neither its cleared
    // cells nor the old step were kept.
    PlayPair(0, 2, 0, 3);
    EXPECT_EQ(mgr->guideStep, 1);
}

TEST_F(GuideFlowTest, SkipMidwayStopsEveryLoopAndReturnsTheRows) {
    StartGuide();
    PressNext();
    PlayPair(0, 2, 0, 3);
    PlayPair(0, 0, 1, 0);
    PlayPair(1, 1, 1, 2);
    PlayPair(1, 3, 2, 4);
    ASSERT_EQ(mgr->guideStep, 4);
    GameGuide* g = Guide();
    QuendraGame::GuideNumGrid* across = mgr->GetGrid(1, 2);
    ASSERT_TRUE(across->ArrowLooping());
    ASSERT_EQ(g->RunningHandLoops(), 1);
    ui->LockTouch();  // an earlier lock does not outlive the skip
    Tap(g->skip);
    EXPECT_EQ(ui->LockTouchCount(), 1) << "the shield took the tap";
    ui->ForceUnlockTouch();
    ui->LockTouch();
    // The action is called directly because a tap cannot get through the lock. It has to release
    // the lock itself, or touch would stay blocked on the home page.
    Quendra::UI::GameGuideMediator::SkipAction(g);
    EXPECT_EQ(ui->LockTouchCount(), 0);
    eng->StepSeconds(0.5);
    EXPECT_FALSE(across->ArrowLooping());
    EXPECT_FALSE(across->gridBigHintBg->gameObject()->activeSelf());
    EXPECT_FALSE(GuideExists());
    EXPECT_EQ(RowsOutsideThePool(), 0);
    // The manager lets go of its rows as well, so it keeps no cells that now belong to the pool.
    EXPECT_EQ(mgr->GridMatrix().size(), 0u);
    {
        const auto skips = servicestest::AnalyticsEvents("ClickSkipBtn");
        ASSERT_EQ(skips.size(), 1u);
        EXPECT_EQ(servicestest::Param(skips[0], "curGuideStep"), 4);
    }
    EXPECT_FALSE(user->FirstEnterGame());
}

TEST_F(GuideFlowTest, ADelayedStepPartIsDroppedOnceTheTutorialHasMovedOn) {
    StartGuide();
    PressNext();
    PlayToStepSix();
    Tap(Guide()->addRows);
    eng->StepSeconds(2);
    PlayPair(1, 2, 2, 2);
    // Step 9's arrows come 0.6 s after step 8 is cleared; the last pair is cleared before that.
    TapGuideCell(1, 1);
    TapGuideCell(2, 1);
    eng->StepSeconds(0.1);
    // The step number moves on before the visuals of the new step appear, and this gap is what
    // lets the last pair be tapped early.
    ASSERT_EQ(mgr->guideStep, 9);
    TapGuideCell(0, 4);
    TapGuideCell(1, 0);
    // This runs well past the 0.6 s mark, so the delayed arrows would have appeared by now if they
    // had not been dropped.
    eng->StepSeconds(1.5);
    GameGuide* g = Guide();
    ASSERT_NE(EndWindow(), nullptr);
    EXPECT_FALSE(g->IsArrowShaking(g->leftArrow1));
    EXPECT_FALSE(Shown(g->rightArrow1));
    EXPECT_EQ(g->RunningHandLoops(), 0);
}

TEST_F(GuideFlowTest, AWholeTutorialLeavesTheSavedGameAndTheGameBoardAlone) {
    // A normal game in progress, saved, with the game screen open under the tutorial.
    StartGame();
    eng->StepSeconds(2);
    int x1, y1, x2, y2;
    ASSERT_TRUE(FirstPair(x1, y1, x2, y2));
    TapPair(x1, y1, x2, y2);
    eng->StepSeconds(1);
    // Both saves are written before the snapshots, so any later write that changes their content
    // shows up as a difference.
    QuendraGame::SaveManager::Instance()->SaveGame();
    QuendraGame::UndoManager::Instance()->Save();
    // A cleared cell gets a c after its value, so an open 5 reads "5," and a cleared one "5c,"; a
    // missing cell reads "-,".
    auto snapshotBoard = [this] {
        std::vector<std::string> rows;
        for (const auto& row : game->GridMatrix()) {
            std::string s;
            for (const QuendraGame::NumGrid* c : row) s += c ? std::to_string(c->Value()) + (c->Cleared() ? "c" : "") + "," : "-,";
            rows.push_back(s);
        }
        return rows;
    };
    // Only the two save files are compared, byte for byte. Other stored data may change, as the
    // first-run flag does when the tutorial ends.
    auto snapshotFiles = [this] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename() == "GameSaveSetting" || e.path().filename() == "GameUndoSetting") {
                std::ifstream in(e.path(), std::ios::binary);
                std::stringstream ss;
                ss << in.rdbuf();
                files[e.path().filename().string()] = ss.str();
            }
        return files;
    };
    const auto board = snapshotBoard();
    const auto files = snapshotFiles();
    const int score = game->Score();
    // Without this check, two empty maps would compare equal and prove nothing.
    ASSERT_FALSE(files.empty());

    StartGuide();
    PressNext();
    PlayToStepSix();
    PlayFromStepSix();
    ASSERT_NE(EndWindow(), nullptr);
    Tap(EndWindow()->home);
    eng->StepSeconds(1);

    EXPECT_EQ(snapshotBoard(), board);
    EXPECT_EQ(snapshotFiles(), files);
    EXPECT_EQ(game->Score(), score);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(static_cast<int>(game->GridMatrix().size()), static_cast<int>(board.size()));
}

}  // namespace
}  // namespace guidetest
