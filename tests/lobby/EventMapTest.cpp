// The card map of a running event: its pages, cells and pictures, selection and play, the refresh
// after a win, and the card-completion sequence with its reward.
#include "EventFixture.h"

#include <cmath>

#include "frame/I18N.h"
#include "services/AnalyticsFiles.h"
#include "services/GameAdsRecorder.h"

namespace eventtest {
namespace {

using Quendra::UI::CompleteCardRewardView;

// Exercises the map of an event whose 34 levels fill three cards: 0-8, 9-17 and 18-33. Wins are
// either written straight into the event manager by WinLevels or earned in a running game through
// ReachTarget; the map is then opened again and its cells, progress and current card are read
// back. The chosen level is shared state: opening the map sets it while a level is left to win,
// play keeps it, and closing clears it to -1. A finished card is settled by the map's refresh
// before the celebration ends, which the restart tests rely on.
class EventMapTest : public EventTest {};

TEST_F(EventMapTest, TheMapShowsTheRunningEventsCardsCellsAndCountdown) {
    LevelView* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->titleText->text, Quendra::I18N::T("UI_EASTER_EVENT_TITLE"));
    EXPECT_NE(map->titleText->text, "UI_EASTER_EVENT_TITLE");
    EXPECT_EQ(map->timerText->text, Quendra::TimeTool::GetTimerFromEventEnd(kEasterEnd));
    EXPECT_EQ(map->progress->text, "0/9");
    EXPECT_TRUE(Active(map->playBtn));
    ASSERT_EQ(map->cardItems.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        CardItem* card = map->CardPage(k);
        ASSERT_NE(card, nullptr);
        // The generated picture of the card, 890 square.
        ASSERT_NE(card->cardImage->sprite(), nullptr);
        EXPECT_EQ(card->cardImage->sprite()->name,
                  "Assets/Game/GameRes/Textures/Cards/tex_20250302_easter_card_" + std::to_string(k) + ".bytes");
        EXPECT_EQ(card->cardImage->sprite()->size.x, 890);
        EXPECT_EQ(Active(card->comingsoon), k > 0);
        // The first two cards are 3 by 3 grids, the last one is 4 by 4.
        EXPECT_EQ(static_cast<int>(card->CardMasks().size()), k == 2 ? 16 : 9);
    }
    // Cells laid from the picture's top-left corner, a third of the side each.
    CardItem* first = map->CardPage(0);
    CardMask* c00 = CellOf(first, 0);
    CardMask* c22 = CellOf(first, 8);
    ASSERT_TRUE(c00 && c22);
    // A cell is 890 / 3 = 296.67 wide, so the first centre would be at 148.33; the layout puts it
    // half a unit nearer the corner, at 147.83. Two cells on, 147.83 + 2 * 296.67 = 741.17. Y is
    // negative because rows run downwards.
    EXPECT_NEAR(c00->transform()->anchoredPosition().x, 147.83, 0.01);
    EXPECT_NEAR(c00->transform()->anchoredPosition().y, -147.83, 0.01);
    EXPECT_NEAR(c22->transform()->anchoredPosition().x, 741.17, 0.01);
    EXPECT_NEAR(c22->transform()->anchoredPosition().y, -741.17, 0.01);
    EXPECT_NEAR(c00->maskImage->rectTransform()->sizeDelta().x, 296.67, 0.01);
    // Level 18 is the first of the last card, where four cells share a side: 890 / 4 = 222.5.
    EXPECT_EQ(CellOf(map->CardPage(2), 18)->maskImage->rectTransform()->sizeDelta().x, 222.5f);
    // The first level to win is chosen for the player.
    EXPECT_EQ(Events()->CurEventLevelId(), 0);
    EXPECT_TRUE(c00->IsSelected());
    EXPECT_EQ(Parlow::Scripts::Ads::GameAdsRecorder::Instance()->HideBannerCalls(), 1);
}

TEST_F(EventMapTest, CellsShowWonStartedAndFreshLevels) {
    WinLevels(0, 2);
    Events()->SetCurEventLevelId(2);
    // A record alone does not count as started: with no score earned, level 2 must still look
    // fresh.
    Events()->GenerateEventLevelData()->earnScore = 0;
    Events()->SetCurEventLevelId(3);
    auto* started = Events()->GenerateEventLevelData();
    // Integer division drops the remainder, so the fill is compared below with the same quotient
    // and not with 0.25.
    started->earnScore = started->targetScore / 4;
    Events()->SetCurEventLevelId(-1);
    LevelView* map = OpenMap();
    CardItem* card = map->CardPage(0);
    EXPECT_EQ(CoveredCells(card), 7);
    EXPECT_FALSE(CellOf(card, 0)->gameObject()->activeSelf());
    CardMask* fresh = CellOf(card, 2);
    CardMask* ring = CellOf(card, 3);
    EXPECT_FALSE(fresh->progressBar->gameObject()->parent()->activeSelf());
    EXPECT_TRUE(ring->progressBar->gameObject()->parent()->activeSelf());
    EXPECT_NEAR(ring->progressBar->fillAmount(), static_cast<float>(started->earnScore) / started->targetScore, 1e-5);
    EXPECT_EQ(map->progress->text, "2/9");
    // Level 2 is the next to win.
    EXPECT_TRUE(fresh->IsSelected());
}

// Choosing level 4 has to replace the automatic choice of level 0. Play also closes the map, but
// unlike the close button it must leave the chosen level set, since the game reads its record by
// that number.
TEST_F(EventMapTest, PlayStartsTheChosenLevelAndKeepsItChosen) {
    LevelView* map = OpenMap();
    Tap(CellOf(map->CardPage(0), 4)->maskImage);
    EXPECT_EQ(Events()->CurEventLevelId(), 4);
    EXPECT_TRUE(CellOf(map->CardPage(0), 4)->IsSelected());
    EXPECT_FALSE(CellOf(map->CardPage(0), 0)->IsSelected());
    Tap(map->playBtn);
    eng->StepSeconds(1);
    EXPECT_EQ(game->GameType(), GameType::Event);
    EXPECT_TRUE(IsOpen(CoreGameView::kFullClassName));
    EXPECT_FALSE(IsOpen(LevelView::kFullClassName));
    EXPECT_EQ(Events()->CurEventLevelId(), 4);
    ASSERT_NE(Events()->GetEventDataStruct(4), nullptr);
    EXPECT_EQ(game->cardIndexWhenEnterLevel, 0);
}

TEST_F(EventMapTest, PlayWithoutAChoiceOrWithALaterCardsLevelPlaysTheNextLevelToWin) {
    WinLevels(0, 3);
    struct Case {
        int chosen;
    };
    // With levels 0-2 won, the next to win is 3. The cases are no choice, a level of the second
    // card, and a number beyond the last level, 33; each overwrites the choice OpenMap has just
    // made.
    for (Case c : {Case{-1}, Case{12}, Case{40}}) {
        SCOPED_TRACE(c.chosen);
        LevelView* map = OpenMap();
        Events()->SetCurEventLevelId(c.chosen);
        map->PlayBtnCallback();
        eng->StepSeconds(0.5);
        EXPECT_EQ(Events()->CurEventLevelId(), 3);
        EXPECT_EQ(game->GameType(), GameType::Event);
        // Leaves no game window or event game type behind, so the next case starts from the map
        // again.
        ui->CloseUIWindow(CoreGameView::kFullClassName, false);
        game->Reset();
        eng->StepFrames(2);
    }
    // A later card's cell cannot be chosen at all.
    LevelView* map = OpenMap();
    Events()->SetCurEventLevelId(5);
    // Level 12 belongs to the second card while the first is current, so the earlier choice of 5
    // must survive the call.
    CellOf(map->CardPage(1), 12)->SelectGrid();
    EXPECT_EQ(Events()->CurEventLevelId(), 5);
    EXPECT_FALSE(CellOf(map->CardPage(1), 12)->IsSelected());
}

// Away from the current card the button only navigates: the pager returns to page 0, no game type
// is set, and the map stays open.
TEST_F(EventMapTest, PlayOnAnotherPageOnlyTurnsBackToTheCurrentCard) {
    LevelView* map = OpenMap();
    map->pageView->PageTo(2, 0.1f);
    eng->StepSeconds(0.3);
    ASSERT_EQ(map->pageView->currentPageIndex, 2);
    EXPECT_EQ(map->playBtnText->text, Quendra::I18N::T("UI_EVENT_PLAY_PREVIOUS"));
    EXPECT_FALSE(Active(map->progress));
    map->PlayBtnCallback();
    eng->StepSeconds(0.5);
    EXPECT_EQ(map->pageView->currentPageIndex, 0);
    EXPECT_EQ(game->GameType(), GameType::None);
    EXPECT_TRUE(IsOpen(LevelView::kFullClassName));
    EXPECT_EQ(map->playBtnText->text, Quendra::I18N::T("UI_DAILY_PLAY"));
}

TEST_F(EventMapTest, ClosingTheMapForgetsTheChoiceAndLeavesTheGameTypeAlone) {
    LevelView* map = OpenMap();
    ASSERT_EQ(Events()->CurEventLevelId(), 0);
    Tap(map->close);
    // Both the event manager and the user data are checked at once, before the window has had its
    // second to finish closing.
    EXPECT_EQ(Events()->CurEventLevelId(), -1);
    EXPECT_EQ(user->CurEventLevelId(), -1);
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(LevelView::kFullClassName));
    EXPECT_EQ(game->GameType(), GameType::None);
    // The back key does the same.
    map = OpenMap();
    Back();
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(LevelView::kFullClassName));
    EXPECT_EQ(Events()->CurEventLevelId(), -1);
}

TEST_F(EventMapTest, AWinUncoversItsCellAndTheProgressFollows) {
    WinLevels(0, 2);
    LevelView* map = OpenMap();
    // No cell is tapped: opening the map has already chosen level 2, the first one not won.
    map->PlayBtnCallback();
    eng->StepSeconds(1);
    ASSERT_EQ(Events()->CurEventLevelId(), 2);
    ReachTarget();
    eng->StepSeconds(1);
    EXPECT_TRUE(Events()->IsCompleted(2));
    ui->CloseUIWindow(CoreGameView::kFullClassName, false);
    map = OpenMap(true);
    EXPECT_FALSE(CellOf(map->CardPage(0), 2)->gameObject()->activeSelf());
    EXPECT_EQ(CoveredCells(map->CardPage(0)), 6);
    EXPECT_EQ(map->progress->text, "3/9");
    // Three of nine cells are won, so the card is unfinished and a refresh from a win must not
    // start the celebration.
    EXPECT_FALSE(map->CompletionRunning());
    EXPECT_EQ(Events()->CurEventLevelId(), 3);
}

// Shares the way to a finished first card, and the hint count from just before its reward, among
// the completion tests.
class CardCompletionTest : public EventTest {
protected:
    // The last level of card 0 won in the game, then the map refreshed as the win pop-up does.
    LevelView* WinLastLevelOfFirstCard() {
        WinLevels(0, 8);
        LevelView* map = OpenMap();
        Events()->SetCurEventLevelId(8);
        map->PlayBtnCallback();
        eng->StepSeconds(1);
        ReachTarget();
        eng->StepSeconds(1);
        ui->CloseUIWindow(CoreGameView::kFullClassName, false);
        // Read after the win but before the map refreshes, because that refresh grants the card's
        // hints; read later, the difference of 5 would vanish.
        hintsBefore = user->HintItemNum();
        return OpenMap(true);
    }
    int hintsBefore = 0;
};

TEST_F(CardCompletionTest, ACompletedCardIsCelebratedUnlockedRewardedOnceAndThePagerMovesOn) {
    LevelView* map = WinLastLevelOfFirstCard();
    ASSERT_TRUE(map->CompletionRunning());
    // Settled before anything is shown.
    EXPECT_TRUE(Events()->AllUnlockCardData().count("tex_20250302_easter_card_0"));
    EXPECT_EQ(user->HintItemNum(), hintsBefore + 5);
    EXPECT_TRUE(user->HasNewAward());
    EXPECT_GT(ui->LockTouchCount(), 0);
    EXPECT_TRUE(Active(map->winEffect));
    EXPECT_EQ(Cards()->CurCardIndex(), 0);
    // OpenMap has already run 0.5 s of the sequence. These 6.5 s carry it to its end, where touch
    // is unlocked, the current card moves on and the reward window is open.
    eng->StepSeconds(6.5);
    EXPECT_EQ(ui->LockTouchCount(), 0);
    EXPECT_EQ(Cards()->CurCardIndex(), 1);
    auto* reward = ui->GetUI<CompleteCardRewardView>();
    ASSERT_NE(reward, nullptr);
    // The current card is already 1 here, yet the reward must show the picture of the card just
    // finished, 0.
    EXPECT_EQ(reward->cardImage->sprite()->name, "Assets/Game/GameRes/Textures/Cards/tex_20250302_easter_card_0.bytes");
    eng->StepFrames(2);
    const auto names = servicestest::AnalyticsNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "FinishCard1"), 1);
    // The back key does nothing; collect twice closes once and grants nothing more.
    Back();
    EXPECT_TRUE(IsOpen(CompleteCardRewardView::kFullClassName));
    Tap(reward->collectBtn);
    // Calls the handler directly after the tap, as a second collect would; the hint count below
    // must stay at one grant.
    reward->OnCollectClick();
    eng->StepSeconds(2);
    EXPECT_FALSE(IsOpen(CompleteCardRewardView::kFullClassName));
    EXPECT_EQ(user->HintItemNum(), hintsBefore + 5);
    EXPECT_FALSE(Active(map->winEffect));
    EXPECT_EQ(map->pageView->currentPageIndex, 1);
    EXPECT_EQ(map->progress->text, "0/9");
    EXPECT_FALSE(Active(map->CardPage(1)->comingsoon));
    EXPECT_TRUE(Active(map->playBtn));
    // A later refresh settles nothing twice.
    map = OpenMap();
    EXPECT_EQ(user->HintItemNum(), hintsBefore + 5);
    // Level 9 is the first of the second card, so the choice has followed the pager.
    EXPECT_EQ(Events()->CurEventLevelId(), 9);
}

TEST_F(CardCompletionTest, AKillDuringTheCelebrationLosesNothing) {
    WinLastLevelOfFirstCard();
    eng->StepSeconds(2);
    // About 2.5 s into the celebration, before the current card would have moved on in that run.
    // The new run must take card, unlock and hints from what was saved, so the index is checked
    // before a map is opened.
    RestartAt(kInEaster + 60);
    EXPECT_EQ(Cards()->CurCardIndex(), 1);
    EXPECT_TRUE(Events()->AllUnlockCardData().count("tex_20250302_easter_card_0"));
    EXPECT_EQ(user->HintItemNum(), hintsBefore + 5);
    EXPECT_EQ(ui->LockTouchCount(), 0);
    LevelView* map = OpenMap();
    EXPECT_EQ(user->HintItemNum(), hintsBefore + 5);
    EXPECT_EQ(map->pageView->currentPageIndex, 1);
    EXPECT_EQ(Events()->CurEventLevelId(), 9);
}

// Winning the levels does not unlock the card by itself; the map's refresh does. Here the restart
// comes between the two, and an ordinary opening, not one from a win, must still settle the card.
TEST_F(CardCompletionTest, AKillBeforeTheMapOpensAgainSettlesOnTheNextRefresh) {
    WinLevels(0, 9);
    const int hints = user->HintItemNum();
    RestartAt(kInEaster + 60);
    EXPECT_FALSE(Events()->AllUnlockCardData().count("tex_20250302_easter_card_0"));
    OpenMap();
    EXPECT_TRUE(Events()->AllUnlockCardData().count("tex_20250302_easter_card_0"));
    EXPECT_EQ(user->HintItemNum(), hints + 5);
}

TEST_F(EventMapTest, EveryLevelWonHidesPlayAndSelectsNothing) {
    // The upper bound is exclusive, so this wins levels 0 to 33: 9 + 9 + 16 = 34.
    WinLevels(0, 34);
    // WinLevels goes through the event manager only, so the card index is updated by hand. With no
    // card after the last, it stays at 2.
    Cards()->UpdateCardMapIndex();
    LevelView* map = OpenMap();
    EXPECT_FALSE(Active(map->playBtn));
    EXPECT_EQ(Cards()->CurCardIndex(), 2);
    EXPECT_EQ(map->progress->text, "16/16");
    // A cell that no longer exists counts as not selected.
    for (CardItem* card : map->cardItems)
        for (auto& weak : card->CardMasks()) EXPECT_FALSE(weak.get() && weak->IsSelected());
}

TEST_F(EventMapTest, AnotherEventBuildsItsOwnPages) {
    OpenMap();
    Tap(Map()->close);
    eng->StepSeconds(1);
    // This is 363600 s, a little over four days, after kEasterEnd. The map was first opened for
    // Easter, so its title and pictures must be replaced, not reused.
    SetNow(1743868800 + 3600);  // Travel Time
    Events()->CheckCurEventParam();
    LevelView* map = OpenMap();
    EXPECT_EQ(map->titleText->text, Quendra::I18N::T("UI_TRAVEL_TIME_EVENT_TITLE"));
    EXPECT_EQ(map->CardPage(1)->cardImage->sprite()->name,
              "Assets/Game/GameRes/Textures/Cards/tex_20250401_traveltime_card_1.bytes");
    EXPECT_EQ(map->progress->text, "0/9");
}

}  // namespace
}  // namespace eventtest
