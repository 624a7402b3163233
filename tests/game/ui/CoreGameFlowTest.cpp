/*
 * Plays the game screen as a player would, with taps, the back key and steps of engine time, then
 * compares the widgets, the game model and the saved data. What a start depends on, such as owned
 * items, best scores, saved games and challenge or event records, is set up before StartGame,
 * which chooses the board and the opening banner from it. Many checks rest on timing: a gain
 * reaches the model 0.5 s after its pair is cleared, the stage banner or game over window follows
 * a win after a further wait, and a game behind an opening banner starts only when the banner
 * ends. Step lengths are therefore chosen to fall on one side of such a moment, and changing a
 * delay in the game means changing them too.
 */
#include "ScreenFixture.h"

#include "frame/ui/UIAnimationHelper.h"
#include "game/ui/CalendarStageChangeView.h"
#include "game/ui/ChallengeTargetBannerView.h"
#include "game/ui/GameWinView.h"
#include "game/ui/PauseView.h"
#include "game/ui/RestartConfirm.h"
#include "game/ui/ScoreItem.h"
#include "progression/ChapRewardUI.h"
#include "frame/TimeTool.h"

namespace screentest {
namespace {

using Quendra::UI::UIAnimationHelper;
using QuendraGame::GameMode;

// IsOpen asks by name, so a test can check that a window is closed without holding a pointer to
// it.
const std::string kBanner = Quendra::UI::ChallengeTargetBannerView::kFullClassName;
const std::string kStage = Quendra::UI::CalendarStageChangeView::kFullClassName;
const std::string kGameOver = Quendra::UI::GameWinView::kFullClassName;
const std::string kPause = Quendra::UI::PauseView::kFullClassName;
const std::string kRestart = Quendra::UI::RestartConfirm::kFullClassName;
const std::string kReward = Quendra::UI::ChapRewardUI::kFullClassName;

// A saved normal game, as leaving it through the pause window writes it.
void WriteSavedGame(const std::vector<std::string>& rows, std::int32_t score, std::int32_t stage, std::int32_t leftAddTimes) {
    QuendraGame::DiagonalModeData d;
    for (const std::string& r : rows) {
        std::vector<Quendra::NumGridData> row;
        for (char c : r) {
            // A cell starts out empty, with value -1, and stays so for a dot. '7' becomes a live
            // 7, and 'b' becomes 'b' - 'a' + 1 = 2, marked as cleared.
            Quendra::NumGridData cell(-1, Quendra::MTColor::yellow, false);
            if (c >= '1' && c <= '9') cell.value = c - '0';
            if (c >= 'a' && c <= 'i') {
                cell.value = c - 'a' + 1;
                cell.cleared = true;
            }
            row.push_back(cell);
        }
        d.matrixData.push_back(row);
    }
    d.score = score;
    d.stage = stage;
    d.leftAddTimes = leftAddTimes;
    d.stageTime = 12.5f;
    // Saved through the manager that StartGame reads from, so this has to run before StartGame to
    // have an effect.
    QuendraGame::SaveManager::Instance()->SaveDiagonalData(d);
}

TEST_F(ScreenTest, NormalGameOpensTheScreenWithAFreshBoard) {
    // No undos but three hints, so that one start shows both looks of the badge: the add sign and
    // the count.
    user->SetUndoItemNum(0);
    user->SetHintItemNum(3);
    StartGame();
    CoreGameView* view = Screen();
    ASSERT_NE(view, nullptr);
    // A first game: no best score, so no banner and no target area; the board starts at once.
    EXPECT_FALSE(IsOpen(kBanner));
    EXPECT_FALSE(Active(view->challengeTargetNode));
    EXPECT_EQ(game->GameState(), GameState::Running);
    EXPECT_EQ(game->InitGridRows(), 11);
    EXPECT_EQ(static_cast<int>(game->GridMatrix().size()), 11);
    // The digits of a fresh board are not fixed here, so only a lower bound is checked: more than
    // one full row of nine.
    EXPECT_GT(LiveDigits(), 9);
    EXPECT_EQ(view->scoreText->text, "0");
    EXPECT_EQ(view->stageText->text, "Stage 1");
    EXPECT_EQ(view->addNumText->text, "6");
    EXPECT_TRUE(Active(view->addRows));
    EXPECT_FALSE(Active(view->addRowsDisable));
    // No items owned: the add badges show instead of the counts.
    EXPECT_TRUE(Active(view->undoAddBg));
    EXPECT_FALSE(Active(view->undoNumBg));
    EXPECT_TRUE(Active(view->hintNumBg));
    EXPECT_EQ(view->hintNumText->text, "3");
}

TEST_F(ScreenTest, ClearedPairRollsTheScoreAndTheModelTakesItHalfASecondLater) {
    StartGame();
    CoreGameView* view = Screen();
    // The 3 keeps the first row from becoming empty. The gain is then the pair's single point,
    // without the 10 of a cleared row.
    SetBoard({"773......", "123456789"});
    TapCell(0, 0);
    TapCell(1, 0);
    eng->StepSeconds(0.15);
    EXPECT_TRUE(Cell(0, 0)->Cleared());
    // Shown at once, not yet counted.
    EXPECT_EQ(game->Score(), 0);
    EXPECT_EQ(game->PendingGainCount(), 1u);
    auto labels = view->gameObject()->GetComponentsInChildren<QuendraGame::ScoreItem>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->scoreText->text, "+1");
    // The checks stand on both sides of the half second: 0.15 + 0.2 = 0.35 s is too early for the
    // model, and another 0.25 s makes 0.6 s, when the point has landed.
    eng->StepSeconds(0.2);
    EXPECT_EQ(game->Score(), 0);
    eng->StepSeconds(0.25);
    EXPECT_EQ(game->Score(), 1);
    EXPECT_EQ(view->scoreText->text, "1");
    // The label flies off and returns to its pool.
    eng->StepSeconds(2.5);
    EXPECT_TRUE(view->gameObject()->GetComponentsInChildren<QuendraGame::ScoreItem>().empty());
}

TEST_F(ScreenTest, AddRowsButtonCountsDownAndCopiesTheDigits) {
    StartGame();
    CoreGameView* view = Screen();
    const int before = LiveDigits();
    Tap(view->addRows);
    // The count drops with the tap itself, while the copied digits need the time stepped below to
    // appear.
    EXPECT_EQ(game->LeftAddTimes(), 5);
    EXPECT_EQ(view->addNumText->text, "5");
    EXPECT_EQ(game->SingleUseData().addTimes, 1);
    eng->StepSeconds(1.6);
    // Each live digit is copied once, so a board of 40 live digits would end with 80.
    EXPECT_EQ(LiveDigits(), 2 * before);
    // Enough rows for the copy; a board longer than the screen scrolls.
    EXPECT_EQ(view->gameRect->vertical, static_cast<int>(game->GridMatrix().size()) > game->InitGridRows());
}

TEST_F(ScreenTest, LastAdditionShowsTheDisabledButton) {
    // The last argument leaves a single addition, so one tap uses up the last one. The digits 1 to
    // 9 keep the saved board valid for resuming.
    WriteSavedGame({"12345678.", "9........"}, 40, 1, 1);
    StartGame();
    CoreGameView* view = Screen();
    ASSERT_EQ(game->LeftAddTimes(), 1);
    Tap(view->addRows);
    EXPECT_FALSE(Active(view->addRows));
    EXPECT_TRUE(Active(view->addRowsDisable));
}

TEST_F(ScreenTest, UndoRightAfterAClearDropsTheGainThatWasStillOnItsWay) {
    user->SetUndoItemNum(3);
    StartGame();
    CoreGameView* view = Screen();
    SetBoard({"553......", "123456789"});
    TapPair(0, 0, 1, 0);
    ASSERT_TRUE(Cell(0, 0)->Cleared());
    Tap(view->undo);  // within the 0.5 s of the gain
    EXPECT_FALSE(Cell(0, 0)->Cleared());
    EXPECT_FALSE(Cell(1, 0)->Cleared());
    EXPECT_EQ(user->UndoItemNum(), 2);
    EXPECT_EQ(view->undoNumText->text, "2");
    // Steps past the moment when the gain would have landed. Had the undo left it pending, the
    // score would now be 1.
    eng->StepSeconds(1);
    EXPECT_EQ(game->Score(), 0);
    EXPECT_EQ(view->scoreText->text, "0");
    EXPECT_EQ(game->PendingGainCount(), 0u);
}

TEST_F(ScreenTest, UndoAfterTheGainLandedTakesTheScoreBack) {
    user->SetUndoItemNum(1);
    StartGame();
    CoreGameView* view = Screen();
    SetBoard({"553......", "123456789"});
    TapPair(0, 0, 1, 0);
    // 0.6 s is past the half second, so the point is in the model and the undo has to subtract it
    // instead of dropping a pending gain.
    eng->StepSeconds(0.6);
    ASSERT_EQ(game->Score(), 1);
    Tap(view->undo);
    EXPECT_EQ(game->Score(), 0);
    EXPECT_EQ(view->scoreText->text, "0");
    // The last undo item is gone: the add badge shows.
    EXPECT_TRUE(Active(view->undoAddBg));
}

TEST_F(ScreenTest, ClearingTheBoardShowsTheStageBannerAndThenStageTwo) {
    StartGame();
    CoreGameView* view = Screen();
    // These are the only digits on the board and 3 + 7 makes ten, so one pair empties its row and
    // the whole board.
    SetBoard({"37......."});
    TapPair(0, 0, 1, 0);
    eng->StepSeconds(0.5);
    // Pair 1 + row 10 + board 150 at stage 1.
    EXPECT_EQ(game->Score(), 161);
    EXPECT_EQ(game->GameState(), GameState::Win);
    eng->StepSeconds(1.1);
    auto* banner = ui->GetUI<Quendra::UI::CalendarStageChangeView>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->stageText->text, "Stage 2");
    // The banner already announces stage 2 while the model is still at stage 1. The model moves on
    // only when the banner ends, which the next step waits for.
    EXPECT_EQ(game->Stage(), 1);
    eng->StepSeconds(3.1);
    EXPECT_FALSE(IsOpen(kStage));
    EXPECT_EQ(game->Stage(), 2);
    EXPECT_EQ(game->GameState(), GameState::Running);
    EXPECT_EQ(view->stageText->text, "Stage 2");
    EXPECT_EQ(view->addNumText->text, "6");
    EXPECT_EQ(view->scoreText->text, "161");
    EXPECT_GT(LiveDigits(), 9);
}

TEST_F(ScreenTest, StuckGameEndsInTheGameOverWindowWithNewGameAndHome) {
    // With no additions left, clearing the two fours leaves a lone 2 that has no partner. The game
    // is stuck and has to end.
    WriteSavedGame({"44.......", "2........"}, 30, 1, 0);
    StartGame();
    CoreGameView* view = Screen();
    ASSERT_EQ(game->Score(), 30);
    ASSERT_TRUE(Active(view->addRowsDisable));
    TapPair(0, 0, 1, 0);
    eng->StepSeconds(0.5);
    // A stuck game takes the same Win state as a cleared board; what differs is the window that
    // follows.
    EXPECT_EQ(game->GameState(), GameState::Win);
    eng->StepSeconds(1.1);
    auto* over = ui->GetUI<Quendra::UI::GameWinView>();
    ASSERT_NE(over, nullptr);
    eng->StepSeconds(1);
    // 30 saved, the pair 1 and its row 10.
    EXPECT_EQ(over->score->text, "41");
    EXPECT_TRUE(Active(over->newGame));
    EXPECT_TRUE(Active(over->home));
    EXPECT_EQ(user->ViewNormalWinCount(), 1);
    // The finished game is gone from the saved files.
    EXPECT_FALSE(QuendraGame::SaveManager::Instance()->IsGridsValid(GameMode::Diagonal));
    Tap(over->newGame);
    EXPECT_FALSE(IsOpen(kGameOver));
    EXPECT_EQ(game->GameState(), GameState::Running);
    EXPECT_EQ(game->Score(), 0);
    EXPECT_EQ(view->scoreText->text, "0");
    // The final score of 41 became the best score, which is why the new game shows the target area
    // that a first game hides.
    EXPECT_EQ(QuendraGame::StatisticManager::Instance()->GetMaxScoreByMode(GameMode::Diagonal), 41);
    // The best score now shows in the top bar.
    EXPECT_TRUE(Active(view->challengeTargetNode));
    EXPECT_EQ(view->challengeTargetScore->text, "41");
}

TEST_F(ScreenTest, GameOverHomeLeavesTheGameAndResetsTheSession) {
    WriteSavedGame({"44.......", "2........"}, 30, 1, 0);
    StartGame();
    TapPair(0, 0, 1, 0);
    // One step covers the gain, the wait after the end of the game and the opening of the window,
    // the same 2.6 s that the test above takes in parts.
    eng->StepSeconds(2.6);
    auto* over = ui->GetUI<Quendra::UI::GameWinView>();
    ASSERT_NE(over, nullptr);
    Tap(over->home);
    EXPECT_FALSE(IsOpen(kGameOver));
    EXPECT_FALSE(IsOpen(CoreGameView::kFullClassName));
    EXPECT_EQ(game->GameType(), GameType::None);
    // Counts the asks instead of looking for one, so a second ask on the same way home would fail
    // as well.
    EXPECT_EQ(servicestest::CountOf(servicestest::InterAsks(), "game_win_back_to_home"), 1);
}

TEST_F(ScreenTest, PauseThenRestartStartsTheSameKindOfGameAgain) {
    StartGame();
    CoreGameView* view = Screen();
    SetBoard({"663......", "123456789"});
    TapPair(0, 0, 1, 0);
    eng->StepSeconds(0.6);
    // The point has to be in the model before the pause, since the best score checked after the
    // restart is exactly this 1.
    ASSERT_EQ(game->Score(), 1);
    Tap(view->pause);
    eng->StepSeconds(0.6);
    auto* pause = ui->GetUI<Quendra::UI::PauseView>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->NeedShowKey(), "Undo_Hint");
    Tap(pause->again);
    eng->StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(kPause));
    auto* confirm = ui->GetUI<Quendra::UI::RestartConfirm>();
    ASSERT_NE(confirm, nullptr);
    // Read right before the confirmation, so the growth by one belongs to the restart and not to
    // the steps before it.
    const int diffBefore = user->DiffControlWinCnt();
    Tap(confirm->yes);
    eng->StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(kRestart));
    EXPECT_EQ(user->DiffControlWinCnt(), diffBefore + 1);
    EXPECT_EQ(QuendraGame::StatisticManager::Instance()->GetMaxScoreByMode(GameMode::Diagonal), 1);
    EXPECT_EQ(game->Score(), 0);
    EXPECT_EQ(game->GameType(), GameType::Normal);
    EXPECT_EQ(game->GameState(), GameState::Running);
    EXPECT_EQ(view->scoreText->text, "0");
    EXPECT_GT(LiveDigits(), 9);
}

TEST_F(ScreenTest, PauseWatchedAdOpensTheRewardPopUpWithTwoUndosAndTwoHints) {
    user->SetUndoItemNum(0);
    user->SetHintItemNum(0);
    StartGame();
    Tap(Screen()->pause);
    eng->StepSeconds(0.6);
    auto* pause = ui->GetUI<Quendra::UI::PauseView>();
    ASSERT_NE(pause, nullptr);
    Tap(pause->watchRv);
    // The tap only asks for the advertisement. Comparing the whole list proves that there was one
    // ask, with this name.
    EXPECT_EQ(servicestest::RvAsks(), std::vector<std::string>{"pause_rv"});
    // The rewarded advertisement has been watched.
    Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::PAUSE_RV_ITEM_REWARD);
    auto* reward = ui->GetUI<Quendra::UI::ChapRewardUI>();
    ASSERT_NE(reward, nullptr);
    // Both counts started at zero, so the 2 is the whole reward, which the pop-up shows as X2.
    EXPECT_EQ(user->UndoItemNum(), 2);
    EXPECT_EQ(user->HintItemNum(), 2);
    EXPECT_EQ(reward->rewardPos, "pause_rv_reward");
    EXPECT_TRUE(reward->showDoubleButton);
    EXPECT_EQ(reward->leftText->text, "X2");
    EXPECT_EQ(reward->rightText->text, "X2");
    EXPECT_FALSE(Active(reward->middle));
    // The game screen behind shows the new counts.
    EXPECT_EQ(Screen()->undoNumText->text, "2");
    EXPECT_EQ(Screen()->hintNumText->text, "2");
}

TEST_F(ScreenTest, PauseHomeSavesTheNormalGameAndGoesHome) {
    StartGame();
    SetBoard({"883......", "123456789"});
    TapPair(0, 0, 1, 0);
    // Leaving while the gain is still on its way: the save keeps it.
    Tap(Screen()->pause);
    auto* pause = ui->GetUI<Quendra::UI::PauseView>();
    ASSERT_NE(pause, nullptr);
    // No time may be stepped between the pair and this line: after half a second the gain would
    // land, and the save would no longer have to add it.
    ASSERT_EQ(game->PendingGainCount(), 1u);
    pause->OnHomeClick();
    EXPECT_FALSE(IsOpen(CoreGameView::kFullClassName));
    // The saved score is 1 although the gain was still pending, so saving has to include gains
    // that have not landed.
    EXPECT_EQ(QuendraGame::SaveManager::Instance()->DiagonalModeData().score, 1);
    EXPECT_TRUE(QuendraGame::SaveManager::Instance()->IsGridsValid(GameMode::Diagonal));
    EXPECT_EQ(game->GameType(), GameType::None);
    // Steps past the time of the pending gain, which must not land on the game that was just
    // reset.
    eng->StepSeconds(1);
    EXPECT_EQ(game->Score(), 0);
}

TEST_F(ScreenTest, BackKeyOpensThePauseWindowAndThenClosesIt) {
    StartGame();
    Back();
    EXPECT_TRUE(IsOpen(kPause));
    EXPECT_TRUE(IsOpen(CoreGameView::kFullClassName));
    eng->StepSeconds(0.6);
    // One press reaches one window: the pause window on top closes, the screen stays.
    Back();
    eng->StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(kPause));
    EXPECT_TRUE(IsOpen(CoreGameView::kFullClassName));
    // Holding the key is one press: no window opens again while it stays down.
    eng->StepFrames(5);
    EXPECT_FALSE(IsOpen(kPause));
}

TEST_F(ScreenTest, APointerReleaseNeverLetsAShortBoardScroll) {
    StartGame();
    CoreGameView* view = Screen();
    ASSERT_FALSE(view->gameRect->vertical);
    // A tap ends with a release over the board area, and the release is what could switch
    // scrolling on.
    Tap(view->gameRectTrans->gameObject());
    EXPECT_FALSE(view->gameRect->vertical);
    // A long board scrolls, and a release keeps it so.
    view->AddRows(4, false);
    EXPECT_TRUE(view->gameRect->vertical);
    Tap(view->gameRectTrans->gameObject());
    EXPECT_TRUE(view->gameRect->vertical);
}

TEST_F(ScreenTest, RemovedRowIsReplacedWhileTheBoardHoldsThirteenRowsOrFewer) {
    StartGame();
    CoreGameView* view = Screen();
    // The 1 and 9 empty the first row. The 2 below keeps the board from being cleared, which would
    // end the stage instead of only removing a row.
    SetBoard({"19.......", "2"});
    ASSERT_EQ(game->GridMatrix().size(), 11u);
    TapPair(0, 0, 1, 0);
    // One row goes and a new one comes: 11 - 1 + 1 = 11.
    EXPECT_EQ(game->GridMatrix().size(), 11u);
    // A longer board only shrinks.
    SetBoard({"28.......", "3"});
    view->AddRows(4, false);
    ASSERT_EQ(game->GridMatrix().size(), 15u);
    TapPair(0, 0, 1, 0);
    // From 15 rows the removal leaves 14, which is still more than thirteen, so no new row is
    // added. The matrix shrinks at once, while the row's object stays on the screen until it has
    // faded.
    EXPECT_EQ(game->GridMatrix().size(), 14u);
    // The removed row fades out, then goes back to its pool.
    eng->StepSeconds(2);
    int rowsUnderContent = 0;
    // Only active children count, so a row that is switched off but still has this parent does not
    // disturb the sum.
    for (auto* child : view->gameRect->content->gameObject()->children())
        if (child->activeSelf()) ++rowsUnderContent;
    EXPECT_EQ(rowsUnderContent, 14);
}

TEST_F(ScreenTest, SecondGameShowsTheBestScoreBannerAndTheOldCellsTakeNoTaps) {
    // A first game, left through the pause window: its rows stay under the screen for the next one.
    StartGame();
    SetBoard({"993......", "123456789"});
    TapPair(0, 0, 1, 0);
    eng->StepSeconds(0.6);
    // Recorded before the second start, where a best score above zero brings up the banner.
    QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(GameMode::Diagonal, 1250);
    Tap(Screen()->pause);
    ui->GetUI<Quendra::UI::PauseView>()->OnHomeClick();
    eng->StepSeconds(1);
    // Leaving by Home saved the first game. Without this line the second start would continue it
    // instead of dealing a new board.
    QuendraGame::SaveManager::Instance()->ClearLocalByMode(GameMode::Diagonal);

    StartGame();
    CoreGameView* view = Screen();
    auto* banner = ui->GetUI<Quendra::UI::ChallengeTargetBannerView>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->scoreText->text, "1,250");
    EXPECT_EQ(banner->scoreTitleText->text, "Best Score");
    EXPECT_TRUE(view->WaitingForBanner());
    EXPECT_FALSE(view->BoardTakesTaps());
    EXPECT_EQ(view->challengeTargetScore->text, "1,250");
    // Digits left on the old cells take no taps while the banner runs.
    ASSERT_FALSE(game->GridMatrix().empty());
    // Two equal neighbours would clear if the taps were taken, so the checks below can fail for
    // the right reason.
    Quendra::NumGridData seven(7, Quendra::MTColor::purple, false);
    Cell(0, 0)->ApplyNumGridData(&seven, 0, 0);
    // The row comes before the column here, the other way round from Cell(x, y): the cell at
    // column 1 of row 0 is written as 0, 1.
    Cell(1, 0)->ApplyNumGridData(&seven, 0, 1);
    TapCell(0, 0);
    TapCell(1, 0);
    eng->StepSeconds(0.15);
    // Nothing is even selected, so the taps were refused before the pair rule could matter.
    EXPECT_EQ(game->SelectedGrid(), nullptr);
    EXPECT_FALSE(Cell(0, 0)->Cleared());
    eng->StepSeconds(0.25);
    // About 0.4 s after the start the banner's strip has reached its middle position, give or take
    // one unit.
    EXPECT_NEAR(banner->StripOffsetX(), 0, 1);
    eng->StepSeconds(1.5);
    EXPECT_FALSE(IsOpen(kBanner));
    EXPECT_FALSE(view->WaitingForBanner());
    EXPECT_TRUE(view->BoardTakesTaps());
    // The game starts after the banner, with a board of its own.
    EXPECT_EQ(game->GameState(), GameState::Running);
    EXPECT_GT(LiveDigits(), 9);
    int x1, y1, x2, y2;
    ASSERT_TRUE(FirstPair(x1, y1, x2, y2));
    TapPair(x1, y1, x2, y2);
    // A pair that empties its row has the row taken out at once, and these coordinates may then
    // name another cell. The pending gain still proves the clear in that case.
    EXPECT_TRUE(Cell(x1, y1)->Cleared() || game->PendingGainCount() == 1u);
}

TEST_F(ScreenTest, NewRecordBadgeGrowsOnceTheBestScoreIsBeaten) {
    QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(GameMode::Diagonal, 1);
    StartGame();
    // The best score of 1 brings up the opening banner, so the board can be set only after it has
    // ended and the game has dealt its own.
    eng->StepSeconds(2);
    CoreGameView* view = Screen();
    EXPECT_FALSE(Active(view->breakRecordFlag));
    // The letter is a cleared digit, so the two ones pair up across it. The 7 beside them keeps
    // the row from being removed.
    SetBoard({"1a17.....", "7........"});
    TapPair(0, 0, 2, 0);
    eng->StepSeconds(0.5);
    // A pair with a gap between its digits gives 4 points, where touching digits give 1. That is
    // enough to beat the best score of 1.
    ASSERT_EQ(game->Score(), 4);
    EXPECT_TRUE(Active(view->breakRecordFlag));
    eng->StepSeconds(1.2);
    // The badge grows to a resting scale of 0.5, not 1.
    EXPECT_NEAR(view->breakRecordFlag->transform()->localScale().x, 0.5f, 1e-3);
    // Once beaten, the best score shown in the top bar follows the running score.
    EXPECT_EQ(view->challengeTargetScore->text, "4");
}

struct BadgeCase {
    // Best score on record before the start; 0 means that none is written. The badge field says
    // whether a saved score of 90 counts as a new record against it.
    std::int32_t best;
    bool badge;
};
class ResumedRecordBadge : public ScreenTest, public ::testing::WithParamInterface<BadgeCase> {};

// A continued game of score 90 shows the badge by the rule of play: only a best above 0 is beaten.
TEST_P(ResumedRecordBadge, FollowsTheRuleOfPlay) {
    const BadgeCase c = GetParam();
    if (c.best > 0) QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(GameMode::Diagonal, c.best);
    WriteSavedGame({"42.......", "9........"}, 90, 2, 3);
    StartGame();
    // Long enough for the opening banner, which shows in the cases with a best score; the saved
    // game is restored only after it.
    eng->StepSeconds(2.5);
    ASSERT_EQ(game->Score(), 90);
    EXPECT_EQ(Active(Screen()->breakRecordFlag), c.badge);
    // The flag in the model has to agree with the badge on the screen.
    EXPECT_EQ(game->SingleUseData().isBreak, c.badge);
}

// 50 is beaten by 90, an equal 90 is not, 120 is out of reach, and 0 is no record to beat.
INSTANTIATE_TEST_SUITE_P(Bests, ResumedRecordBadge,
                         ::testing::Values(BadgeCase{0, false}, BadgeCase{50, true}, BadgeCase{90, false},
                                           BadgeCase{120, false}),
                         [](const ::testing::TestParamInfo<BadgeCase>& info) { return "best" + std::to_string(info.param.best); });

// ---- the three resume branches of a normal game

struct ResumeCase {
    // Becomes the ending of the test's name, so it may hold only letters, digits and underscores
    // and has to be unique.
    const char* name;
    std::vector<std::string> saved;
    std::int32_t stage;
    std::int32_t expectStage;
    // Chooses the checks: true expects the saved digits and the saved 3 additions, false a fresh
    // board with the full 6.
    bool expectSameBoard;
    std::int32_t expectScore;
};

class NormalResume : public ScreenTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(NormalResume, PicksTheBranchBySavedBoardAndStage) {
    const ResumeCase& c = GetParam();
    // Only the case with no rows and stage 0 skips the save, so that the start finds nothing. The
    // other cases share a score of 90 and 3 additions.
    if (!c.saved.empty() || c.stage > 0) WriteSavedGame(c.saved, 90, c.stage, 3);
    StartGame();
    CoreGameView* view = Screen();
    EXPECT_EQ(game->Stage(), c.expectStage);
    EXPECT_EQ(game->Score(), c.expectScore);
    EXPECT_EQ(view->stageText->text, "Stage " + std::to_string(c.expectStage));
    if (c.expectSameBoard) {
        EXPECT_EQ(Cell(0, 0)->Value(), 4);
        EXPECT_EQ(Cell(1, 0)->Value(), 2);
        EXPECT_EQ(game->LeftAddTimes(), 3);
        EXPECT_EQ(view->addNumText->text, "3");
    } else {
        EXPECT_GT(LiveDigits(), 9);
        // The save held 3 additions, yet a newly dealt stage starts with 6 again. Only a restored
        // board keeps the saved number.
        EXPECT_EQ(game->LeftAddTimes(), 6);
    }
    EXPECT_EQ(game->GameState(), GameState::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Branches, NormalResume,
    ::testing::Values(ResumeCase{"saved_board", {"42.......", "9........"}, 2, 2, true, 90},
                      // The saved board was cleared but the game had reached stage 3: it goes on with stage 4.
                      ResumeCase{"cleared_board_next_stage", {"ab......."}, 3, 4, false, 90},
                      ResumeCase{"nothing_saved", {}, 0, 1, false, 0}),
    [](const ::testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });

// A record of the day's challenge or of an event level, as the lobby leaves it before a game.
QuendraGame::CalendarChallengeStruct* EnterChallenge(std::int32_t target, std::int32_t earned, const std::vector<std::string>& board) {
    // Enters a fixed day, adds an empty record under its key and then fills in the values through
    // the manager's own pointer, so that they are set on the record the game will read.
    auto* calendar = QuendraGame::CalendarChallengeManager::Instance();
    Quendra::TimeTool::Date day(2025, 3, 7);
    calendar->SetHasEnterDate(day);
    QuendraGame::CalendarChallengeStruct rec;
    rec.dateKey = QuendraGame::CalendarChallengeManager::GetDataKey(day);
    calendar->AddCalendarChallenge(rec.dateKey, rec);
    auto* stored = calendar->GetSelectDateCalendarChallengeStruct();
    stored->targetScore = target;
    stored->earnScore = earned;
    // Set for every caller, also without progress. The fresh challenge below shows that the game
    // then ignores them and starts at stage 1 with 5 additions.
    stored->stage = 2;
    stored->leftAddTimes = 4;
    if (!board.empty()) {
        QuendraGame::GridRows rows;
        for (const std::string& r : board) {
            std::vector<Quendra::NumGridData> row;
            // Knows only dots and digits. The letters for cleared digits used in saved games would
            // turn into wrong values here: 'a' - '0' is 49.
            for (char c : r) row.emplace_back(c == '.' ? -1 : c - '0', Quendra::MTColor::yellow, false);
            rows.push_back(row);
        }
        stored->matrixData = rows;
    }
    return stored;
}

TEST_F(ScreenTest, ChallengeWithoutProgressStartsFreshBehindItsTargetBanner) {
    EnterChallenge(400, 0, {});
    StartGame(GameType::Challenge);
    CoreGameView* view = Screen();
    auto* banner = ui->GetUI<Quendra::UI::ChallengeTargetBannerView>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->scoreTitleText->text, "Target Score");
    EXPECT_EQ(banner->scoreText->text, "400");
    EXPECT_TRUE(Active(view->targetGoal));
    EXPECT_FALSE(Active(view->targetSprite));
    eng->StepSeconds(2);
    EXPECT_EQ(view->challengeTargetScore->text, "400");
    // A challenge starts with 5 additions, one fewer than a normal game, and not with the 4 that
    // stand in the record.
    EXPECT_EQ(game->LeftAddTimes(), 5);
    EXPECT_EQ(game->Stage(), 1);
    EXPECT_GT(LiveDigits(), 9);
}

TEST_F(ScreenTest, ChallengeWithProgressContinuesItsRecord) {
    EnterChallenge(2500, 120, {"123......", "9........"});
    StartGame(GameType::Challenge);
    // The banner comes first here too, and the record is on the board only after it.
    eng->StepSeconds(2);
    CoreGameView* view = Screen();
    EXPECT_EQ(game->Score(), 120);
    EXPECT_EQ(game->Stage(), 2);
    EXPECT_EQ(game->LeftAddTimes(), 4);
    EXPECT_EQ(Cell(2, 0)->Value(), 3);
    // A plain integer, without groups.
    EXPECT_EQ(view->challengeTargetScore->text, "2500");
    EXPECT_EQ(view->scoreText->text, "120");
    // Pausing a challenge saves its record.
    const auto before = QuendraGame::CalendarChallengeManager::Instance()->SaveCalls().size();
    Tap(view->pause);
    EXPECT_EQ(QuendraGame::CalendarChallengeManager::Instance()->SaveCalls().size(), before + 1);
}

class EventLeaveCase : public ScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EventLeaveCase, LeavingAnEventSavesItsProgressOnlyWhileItRuns) {
    const bool ended = GetParam();
    auto* events = QuendraGame::EventActivityManager::Instance();
    // The event began before kNow in both cases. Its end lies either 60 behind kNow, which makes
    // it over, or well ahead, which keeps it running.
    events->SetCurEventParam(QuendraGame::EventParam("20250301_test", kNow - 86400, ended ? kNow - 60 : kNow + 86400,
                                                     "Test", {}, {}));
    // The same level number has to be used for the current level, in the record and as its key, or
    // the game would not find the target of 300.
    events->SetCurEventLevelId(3);
    QuendraGame::EventActivityDataStruct rec;
    rec.level = 3;
    rec.targetScore = 300;
    events->AddEventData(3, rec);
    events->GetEventDataStruct(3)->targetScore = 300;
    StartGame(GameType::Event);
    eng->StepSeconds(2);
    CoreGameView* view = Screen();
    EXPECT_EQ(view->challengeTargetScore->text, "300");
    EXPECT_GT(LiveDigits(), 9);
    Tap(view->pause);
    // Taken after the pause was tapped, so a save made by pausing is left out and only the one
    // made by going home is counted.
    const auto before = events->SaveCalls().size();
    ui->GetUI<Quendra::UI::PauseView>()->OnHomeClick();
    EXPECT_EQ(events->SaveCalls().size(), before + (ended ? 0 : 1));
    EXPECT_FALSE(IsOpen(CoreGameView::kFullClassName));
    EXPECT_EQ(game->GameType(), GameType::None);
}

INSTANTIATE_TEST_SUITE_P(RunningOrEnded, EventLeaveCase, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ended" : "running"; });

TEST_F(ScreenTest, ScoreLabelNotificationBodyReachesOtherReceiversUnchanged) {
    StartGame();
    // The probe listens to the same notification as the screen and keeps the bodies it receives,
    // so the test can see what a second receiver gets.
    auto probe = std::make_shared<NoteProbe>(std::vector<std::string>{Quendra::NotiName::PLAY_SCORE_ANIM});
    Quendra::GameFacade::Instance()->RegisterMediator(probe);
    QuendraGame::ScorePos gain(12, 0.5f, 1.0f, 0, QuendraGame::AddScorePos::Normal);
    Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::PLAY_SCORE_ANIM, gain);
    ASSERT_EQ(probe->bodies.size(), 1u);
    EXPECT_FLOAT_EQ(std::any_cast<QuendraGame::ScorePos>(probe->bodies[0]).pos.y, 1.0f);
    auto labels = Screen()->gameObject()->GetComponentsInChildren<QuendraGame::ScoreItem>();
    ASSERT_EQ(labels.size(), 1u);
    // The label stands 0.6 below the position that was sent, while the probe still reads 1.0. The
    // shift must be made on the screen's own copy and not in the shared body.
    EXPECT_NEAR(labels[0]->transform()->position().y, 0.4f, 1e-4);
    // The facade is shared between tests, so a probe left registered would go on receiving their
    // notifications.
    Quendra::GameFacade::Instance()->RemoveMediator(probe->GetMediatorName());
}

TEST_F(ScreenTest, SkinSwitchRecoloursTheScreen) {
    user->SetDarkMode(false);
    StartGame();
    CoreGameView* view = Screen();
    EXPECT_EQ(view->bgMask->color(), Quendra::ConstDefine::LIGHT_BG_COLOR);
    EXPECT_EQ(view->undo->GetComponent<engine::Image>()->sprite()->name, "tex_game_btn_undo_l");
    EXPECT_EQ(view->undoNumText->color(), engine::Color::White());
    user->SetDarkMode(true);
    // The screen is already open, so the new colours and sprites have to reach it through this
    // call, without another start.
    ui->SkinUpdate();
    EXPECT_EQ(view->bgMask->color(), Quendra::ConstDefine::DARK_BG_COLOR);
    EXPECT_EQ(view->scoreText->color(), Quendra::ConstDefine::DARK_GRID_NUM_COLOR);
    EXPECT_EQ(view->undo->GetComponent<engine::Image>()->sprite()->name, "tex_game_btn_undo_d");
    // In the dark skin the button's image is also dimmed, to an alpha of 0.68.
    EXPECT_EQ(view->undo->GetComponent<engine::Image>()->color(), engine::Color(1, 1, 1, 0.68f));
    EXPECT_EQ(view->undoNumText->color(), engine::Color::Black());
    EXPECT_EQ(view->addRowsDisable->sprite()->name, "tex_disable_add_d");
    EXPECT_EQ(view->stageText->color(), Quendra::ConstDefine::DARK_INGAME_TEXT_COLOR);
    // The skin swap keeps the rects of stretched images.
    EXPECT_FLOAT_EQ(view->undo->transform()->sizeDelta().x, 150);
}

TEST_F(ScreenTest, CountBadgesWidenFromOneHundred) {
    // 99 and 100 stand on the two sides of the limit: two digits keep the badge at 49 wide, the
    // third widens it to 75.
    user->SetHintItemNum(99);
    user->SetUndoItemNum(100);
    StartGame();
    CoreGameView* view = Screen();
    EXPECT_EQ(view->hintNumBg->sizeDelta(), (engine::Vector2{49, 49}));
    EXPECT_EQ(view->undoNumBg->sizeDelta(), (engine::Vector2{75, 49}));
    EXPECT_EQ(view->undoNumText->text, "100");
}

TEST_F(ScreenTest, GameClockRunsOnlyWhileTheGameRuns) {
    StartGame();
    // The clock may have moved during the start, so only differences are compared.
    const float t0 = game->GameTime();
    eng->StepSeconds(1);
    EXPECT_NEAR(game->GameTime() - t0, 1.0f, 0.05f);
    // In the first stage the clock of the stage and that of the whole game still show the same
    // time.
    EXPECT_NEAR(game->StageTime(), game->GameTime(), 1e-4);
    // The state is set directly, without a real win, so no banner or window can disturb the second
    // measurement.
    game->SetGameState(GameState::Win);
    const float t1 = game->GameTime();
    eng->StepSeconds(1);
    EXPECT_FLOAT_EQ(game->GameTime(), t1);
}


TEST_F(ScreenTest, LeavingDuringTheOpeningBannerNeverSavesOverTheContinuedGame) {
    WriteSavedGame({"12345678.", "9...3...."}, 40, 2, 3);
    // A best score makes the banner open, and the saved game is not yet in the model while it
    // runs. A save in that time would write an empty game over the real one.
    QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(GameMode::Diagonal, 300);
    StartGame();
    CoreGameView* view = Screen();
    ASSERT_TRUE(view->WaitingForBanner());
    eng->StepSeconds(0.5);
    // Pause waits for the banner, and a pause of the application saves nothing yet.
    Tap(view->pause);
    EXPECT_FALSE(IsOpen(kPause));
    // Asks for the save that a pause of the application makes. It has to leave the stored game
    // alone until the game is restored.
    QuendraGame::SaveManager::Instance()->SaveGame();
    const auto& saved = QuendraGame::SaveManager::Instance()->DiagonalModeData();
    EXPECT_EQ(saved.score, 40);
    EXPECT_EQ(saved.stage, 2);
    ASSERT_EQ(saved.matrixData.size(), 2u);
    // Row 1, column 4 of "9...3....", a digit that a fresh or empty board is unlikely to have in
    // the same place.
    EXPECT_EQ(saved.matrixData[1][4].value, 3);
    // Once restored, the game is what was saved and pausing works.
    eng->StepSeconds(1.5);
    EXPECT_FALSE(view->WaitingForBanner());
    EXPECT_EQ(game->Score(), 40);
    EXPECT_EQ(game->Stage(), 2);
    Tap(view->pause);
    eng->StepSeconds(0.6);
    EXPECT_TRUE(IsOpen(kPause));
}

TEST_F(ScreenTest, ClosingTheScreenDuringTheOpeningBannerDropsItsCallback) {
    WriteSavedGame({"12345678.", "9........"}, 40, 2, 3);
    QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(GameMode::Diagonal, 300);
    StartGame();
    eng->StepSeconds(0.5);
    // Closes the screen directly, since the pause button does not respond while the opening banner
    // is up.
    ui->CloseUIWindow(std::string(CoreGameView::kFullClassName), false);
    game->Reset();
    // 2.5 s in all, past the time when the banner would have ended and called back.
    eng->StepSeconds(2);
    EXPECT_FALSE(IsOpen(kBanner));
    // The banner's end would have restored the game onto the hidden screen.
    EXPECT_EQ(game->GameType(), GameType::None);
    EXPECT_EQ(game->Score(), 0);
    // The saved game has survived too, so the next start can still continue it.
    EXPECT_EQ(QuendraGame::SaveManager::Instance()->DiagonalModeData().score, 40);
}

// Restart or Home tapped while the stage banner plays: the banner ends with the game it belonged to.
class StageBannerLeftTest : public ScreenTest {
protected:
    // Clears the board, waits for the stage banner and leaves by Home or by Restart. An ASSERT
    // that fails here leaves only this helper, so the checks in the calling test still run.
    void LeaveDuringTheBanner(bool home) {
        StartGame();
        SetBoard({"37......."});
        TapPair(0, 0, 1, 0);
        // The half second of the gain and the wait after the win, with the banner open but not
        // finished.
        eng->StepSeconds(1.6);
        ASSERT_TRUE(IsOpen(kStage));
        ASSERT_EQ(game->GameState(), GameState::Win);
        Tap(Screen()->pause);
        eng->StepSeconds(0.6);
        auto* pause = ui->GetUI<Quendra::UI::PauseView>();
        ASSERT_NE(pause, nullptr);
        if (home) {
            pause->OnHomeClick();
        } else {
            Tap(pause->again);
            eng->StepSeconds(0.6);
            auto* confirm = ui->GetUI<Quendra::UI::RestartConfirm>();
            ASSERT_NE(confirm, nullptr);
            Tap(confirm->yes);
        }
        EXPECT_FALSE(IsOpen(kStage));
        // Longer than the banner had left to play. If its end were still acted on, the game would
        // have moved to stage 2 by now.
        eng->StepSeconds(4);
        EXPECT_EQ(game->Stage(), 1);
    }
};

TEST_F(StageBannerLeftTest, RestartStaysAtStageOneWithANewBoard) {
    LeaveDuringTheBanner(false);
    // The 161 points of the cleared board are gone, so this is a new game and not the next stage,
    // which would have kept them.
    EXPECT_EQ(game->Score(), 0);
    EXPECT_EQ(game->GameState(), GameState::Running);
    EXPECT_GT(LiveDigits(), 9);
}

TEST_F(StageBannerLeftTest, HomeLeavesWithoutStartingTheNextStage) {
    LeaveDuringTheBanner(true);
    EXPECT_EQ(game->GameType(), GameType::None);
    // No game is left running behind the closed screen. A late end of the banner would have set it
    // to Running.
    EXPECT_EQ(game->GameState(), GameState::None);
}

}  // namespace
}  // namespace screentest
