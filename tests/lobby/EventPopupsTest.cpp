// The event pop-ups: start and end announcements with their marks, the confirm pop-up of a started
// level, the win pop-up's piece of the card and the lose pop-up's restart, close and revive.
#include "EventFixture.h"

#include "frame/I18N.h"
#include "frame/ui/PopupHelpers.h"
#include "game/ui/ContrastProbe.h"
#include "lobby/EventPopups.h"
#include "services/AdOverlayView.h"
#include "services/AdsManager.h"
#include "services/AdsTestSupport.h"
#include "services/AnalyticsFiles.h"

namespace eventtest {
namespace {

using Quendra::UI::EventConfirmView;
using Quendra::UI::EventEndView;
using Quendra::UI::EventGameLoseView;
using Quendra::UI::EventGameWinView;
using Quendra::UI::EventStartView;

// Drives the event pop-ups through the running lobby and game, tapping real buttons and reading
// the views, the event progress and the player's profile afterwards. Most tests reach a pop-up by
// playing a level from the map, then winning or losing it. Others restart the game at a chosen
// time, because the start and end announcements depend on the clock and on what an earlier run
// saved. Tests that play several levels must close the game or the map before the next pass, since
// progress and open windows carry over within a test.
class EventPopupsTest : public EventTest {
protected:
    // Plays a level from the map up to the game screen.
    void PlayLevel(int level) {
        LevelView* map = OpenMap();
        // The level is chosen once the map is open and before the play callback, so that the
        // callback starts this level. If the level already has progress, the confirm pop-up
        // appears instead of the game.
        Events()->SetCurEventLevelId(level);
        map->PlayBtnCallback();
        eng->StepSeconds(1);
    }
    // Returns the total sent so far, not the number since the last call, so callers compare it
    // with an earlier reading. The two frames let events sent just before reach the log, which
    // also means that each call moves the game on a little.
    int Count(const std::string& event) {
        eng->StepFrames(2);
        const auto names = servicestest::AnalyticsNames();
        return static_cast<int>(std::count(names.begin(), names.end(), event));
    }
};

TEST_F(EventPopupsTest, TheStartPopUpShowsTheEventOncePerEventAndLeadsToTheMap) {
    user->SetPassStageNum(2);
    Events()->PopEventStartView();
    eng->StepSeconds(1);
    auto* start = ui->GetUI<EventStartView>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->title->text, Quendra::I18N::T("UI_EASTER_EVENT_TITLE"));
    // The expected text is computed from the clock at this moment, so the check follows the clock
    // and needs no fixed countdown string.
    EXPECT_EQ(start->timerText->text, Quendra::TimeTool::GetTimerFromEventEnd(kEasterEnd));
    ASSERT_TRUE(Active(start->endImage));
    EXPECT_EQ(start->endImage->sprite()->name, "tex_20250302_easter_end");
    // The countdown runs on.
    SetNow(static_cast<double>(kInEaster + 2 * 86400));
    // Slightly more than a second, so that a countdown refreshed once a second has certainly
    // picked up the two-day jump.
    eng->StepSeconds(1.1);
    EXPECT_EQ(start->timerText->text, Quendra::TimeTool::GetTimerFromEventEnd(kEasterEnd));
    Tap(start->startBtn);
    // A second click arriving while the pop-up is already on its way out must do no harm: one map
    // opens and nothing breaks.
    start->OnStartClick();
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(EventStartView::kFullClassName));
    ASSERT_TRUE(IsOpen(LevelView::kFullClassName));
    EXPECT_EQ(Map()->progress->text, "0/9");
    // Once per event, across runs.
    RestartAt(kInEaster + 3 * 86400);
    // The player has passed more stages than at the first showing, so only the saved record of
    // that showing can keep the pop-up away.
    user->SetPassStageNum(5);
    Events()->PopEventStartView();
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(EventStartView::kFullClassName));
}

TEST_F(EventPopupsTest, TheStartPopUpClosesItselfWithoutARunningEvent) {
    auto* start = dynamic_cast<EventStartView*>(ui->OpenUIWindow(EventStartView::kFullClassName, true));
    ASSERT_NE(start, nullptr);
    eng->StepSeconds(1);
    EXPECT_TRUE(IsOpen(EventStartView::kFullClassName));
    // The first half shows that the pop-up stays open while an event runs and leaves only by its
    // close button.
    Tap(start->close);
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(EventStartView::kFullClassName));
    // With no current event there is nothing to announce, so the window may open but has to be
    // gone within two frames without any tap.
    Events()->SetCurEventParam(std::nullopt);
    ui->OpenUIWindow(EventStartView::kFullClassName, true);
    eng->StepFrames(2);
    EXPECT_FALSE(IsOpen(EventStartView::kFullClassName));
}

TEST_F(EventPopupsTest, AnEndedEventWithProgressShowsItsEndThenTheRunningEventsStart) {
    WinLevels(0, 3);
    RestartAt(1743868800 + 3600);  // Travel Time runs, Easter has ended
    user->SetPassStageNum(3);
    ASSERT_TRUE(Events()->PopEventEndView());
    eng->StepSeconds(1);
    auto* end = ui->GetUI<EventEndView>();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(Active(end->endImage));
    EXPECT_EQ(end->endImage->sprite()->name, "tex_20250302_easter_end");
    // The progress is purged and the event marked as seen while the end pop-up is still open.
    // Leaving the game before tapping OK would therefore not bring the announcement back.
    EXPECT_EQ(Events()->GetEventProgDataNum("20250302_easter"), 0);
    EXPECT_TRUE(Events()->IsViewEventEnd("20250302_easter"));
    // The two announcements come one after the other: the start of the running event waits for the
    // OK button of the ended one.
    EXPECT_FALSE(IsOpen(EventStartView::kFullClassName));
    Tap(end->okBtn);
    eng->StepSeconds(1);
    EXPECT_TRUE(user->IsViewChrisEnd());
    EXPECT_FALSE(IsOpen(EventEndView::kFullClassName));
    auto* start = ui->GetUI<EventStartView>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->title->text, Quendra::I18N::T("UI_TRAVEL_TIME_EVENT_TITLE"));
    // Nothing is left to settle, because Easter is done and Travel Time is still running.
    EXPECT_FALSE(Events()->PopEventEndView());
}

TEST_F(EventPopupsTest, AnEndedEventWithAllCardsOrNoProgressIsSettledSilently) {
    // The cards hold 9, 9 and 16 pieces, so 34 wins complete all three.
    WinLevels(0, 34);
    RestartAt(kEasterEnd + 60);
    // Read after the restart and before settling, so the fifteen extra hints can only come from
    // the settling itself.
    const int hints = user->HintItemNum();
    // True means that an ended event was settled, not that a window opened: here the call succeeds
    // and no end pop-up follows.
    EXPECT_TRUE(Events()->PopEventEndView());
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(EventEndView::kFullClassName));
    EXPECT_EQ(Events()->GetUnlockCardNumByEventName("20250302_easter"), 3);
    EXPECT_EQ(user->HintItemNum(), hints + 15);
    EXPECT_EQ(Events()->GetEventProgDataNum("20250302_easter"), 0);
}

TEST_F(EventPopupsTest, TheConfirmPopUpContinuesOrRestartsAStartedLevel) {
    struct Case {
        bool restart;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.restart);
        Events()->SetCurEventLevelId(4);
        // The record belongs to the level selected just above, so the selection has to come first.
        // A score and a second stage make the level count as started, which brings up the confirm
        // pop-up.
        auto* record = Events()->GenerateEventLevelData();
        record->earnScore = 77;
        record->stage = 2;
        PlayLevel(4);
        auto* confirm = ui->GetUI<EventConfirmView>();
        ASSERT_NE(confirm, nullptr);
        // No game may be running until the player has answered.
        EXPECT_EQ(game->GameType(), GameType::None);
        Tap(c.restart ? confirm->restart : confirm->goOn);
        (c.restart ? confirm->OnRestartClick() : confirm->OnGoOnClick());
        eng->StepSeconds(1);
        EXPECT_FALSE(IsOpen(EventConfirmView::kFullClassName));
        EXPECT_FALSE(IsOpen(LevelView::kFullClassName));
        EXPECT_EQ(game->GameType(), GameType::Event);
        EXPECT_TRUE(IsOpen(CoreGameView::kFullClassName));
        // The record is looked up again because a restart may replace it. Restarting shows score 0
        // and stage 1, while continuing keeps the 77 points.
        const auto* after = Events()->GetEventDataStruct(4);
        ASSERT_NE(after, nullptr);
        if (c.restart) {
            EXPECT_EQ(after->earnScore, 0);
            EXPECT_EQ(after->stage, 1);
        } else {
            EXPECT_EQ(after->earnScore, 77);
        }
        ui->CloseUIWindow(CoreGameView::kFullClassName, false);
        // Returns the game type to none, which the next case expects while its confirm pop-up is
        // open.
        game->Reset();
        eng->StepFrames(2);
    }
}

TEST_F(EventPopupsTest, TheWinPopUpShowsTheWonPieceAndContinuesToTheMap) {
    struct Case {
        int won, level, piece, side;
    };
    // The piece is counted within its own card: level 23 comes after the 18 pieces of the first
    // two cards, so it is piece 5 of the third, which is cut 4 by 4.
    for (Case c : {Case{0, 0, 0, 3}, Case{4, 5, 5, 3}, Case{18, 23, 5, 4}}) {
        SCOPED_TRACE(c.level);
        WinLevels(0, c.won);
        // The wins were added without the map, so the current card has to be brought up to date
        // before the level is played.
        Cards()->UpdateCardMapIndex();
        PlayLevel(c.level);
        ReachTarget();
        eng->StepSeconds(1);
        auto* win = ui->GetUI<EventGameWinView>();
        ASSERT_NE(win, nullptr);
        eng->StepFrames(2);
        EXPECT_EQ(win->cardImage->sprite()->name, "Assets/Game/GameRes/Textures/Cards/tex_20250302_easter_card_" +
                                                      std::to_string(Cards()->CurCardIndex()) + ".bytes");
        EXPECT_EQ(win->jigsawGroup->constraintCount, c.side);
        EXPECT_NEAR(win->jigsawGroup->cellSize.x, 890.0f / c.side, 1e-3);
        // The scale makes one piece exactly 418 units wide. With 4 to a side a cell is 890 / 4 =
        // 222.5 units, and 222.5 * 1.879 gives 418.
        const float s = c.side * 418.0f / 890.0f;
        EXPECT_NEAR(win->jigsawRect->localScale().x, s, 1e-4);
        // The piece's centre lies on the window's centre.
        const engine::Vector2 at = win->gridList[c.piece]->anchoredPosition();
        const float w = 890.0f / c.side;
        // Columns run right and rows run down, so y is negative. Piece 5 of a 4 by 4 card is in
        // column 1, row 1, with its centre at (333.75, -333.75).
        EXPECT_NEAR(at.x, w * (c.piece % c.side) + w / 2, 0.01);
        EXPECT_NEAR(at.y, -(w * (c.piece / c.side) + w / 2), 0.01);
        EXPECT_NEAR(win->jigsawRect->pivot().x, at.x / 890.0f, 1e-5);
        // Pivots are measured from the bottom edge but positions from the top, hence the added 1:
        // -333.75 / 890 + 1 = 0.625.
        EXPECT_NEAR(win->jigsawRect->pivot().y, at.y / 890.0f + 1, 1e-5);
        EXPECT_TRUE(win->mSeq.IsActive());
        // The back key is the continue button: the game screen closes and the map opens after the win.
        Back();
        win->OnContinueClick();
        eng->StepSeconds(1);
        EXPECT_FALSE(IsOpen(EventGameWinView::kFullClassName));
        EXPECT_FALSE(IsOpen(CoreGameView::kFullClassName));
        ASSERT_TRUE(IsOpen(LevelView::kFullClassName));
        EXPECT_FALSE(CellOf(Map()->CardPage(Cards()->CurCardIndex()), c.level)->gameObject()->activeSelf());
        EXPECT_EQ(game->GameType(), GameType::None);
        // Closing must end the looping animation and leave the light unrotated.
        EXPECT_FALSE(win->mSeq.IsActive());
        EXPECT_EQ(win->lightEffect->rectTransform()->localEulerZ(), 0);
        Tap(Map()->close);
        eng->StepSeconds(1);
    }
    EXPECT_TRUE(user->PopNoti());
}

TEST_F(EventPopupsTest, APieceOutsideTheCardShowsTheWholeCard) {
    auto* win = dynamic_cast<EventGameWinView*>(ui->OpenUIWindow(EventGameWinView::kFullClassName, false));
    ASSERT_NE(win, nullptr);
    // A 3 by 3 card has pieces 0 to 8, so 9 is the first index past the end. The fallback scale
    // fits the full 890 units into the 418 of the window, around the middle.
    for (int bad : {-1, 9, 16, 400}) {
        win->CalJigsawShown(bad, 3);
        eng->StepFrames(2);
        EXPECT_NEAR(win->jigsawRect->localScale().x, 418.0f / 890.0f, 1e-5) << bad;
        EXPECT_EQ(win->jigsawRect->pivot().x, 0.5f);
    }
    // Piece 0 is normally valid, but a side of zero leaves no cells to divide the card into, so
    // the whole card is shown here too.
    win->CalJigsawShown(0, 0);
    eng->StepFrames(2);
    EXPECT_NEAR(win->jigsawRect->localScale().x, 418.0f / 890.0f, 1e-5);
}

TEST_F(EventPopupsTest, AWinAfterTheEventEndedGoesHome) {
    PlayLevel(0);
    // The event runs out during the level. The win still counts and still gets its pop-up, but
    // continuing can no longer lead to the map.
    SetNow(static_cast<double>(kEasterEnd + 5));
    ReachTarget();
    eng->StepSeconds(1);
    auto* win = ui->GetUI<EventGameWinView>();
    ASSERT_NE(win, nullptr);
    Tap(win->continueBtn);
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(LevelView::kFullClassName));
    EXPECT_FALSE(IsOpen(CoreGameView::kFullClassName));
    // The home page settles the ended event: its progress, this win in it, leaves the end pop-up.
    EXPECT_TRUE(IsOpen(LevelView::HOME_PAGE));
    EXPECT_TRUE(Events()->IsViewEventEnd("20250302_easter"));
    EXPECT_TRUE(IsOpen(EventActivityManager::EVENT_END_VIEW));
    EXPECT_EQ(Events()->GetEventProgDataNum("20250302_easter"), 0) << "purged once settled";
}

// The win pop-up's texts against what is drawn under them, in both skins: the gold button's label too.
TEST_F(EventPopupsTest, TheWinPopUpsTextsAreReadableInBothSkins) {
    OffscreenRenderer sdl;
    ASSERT_TRUE(sdl.Start(*eng));
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Set before the level opens, so that the game and its pop-up are shown in this skin from
        // the start.
        user->SetDarkMode(dark);
        PlayLevel(0);
        ReachTarget();
        eng->StepSeconds(2);
        auto* win = ui->GetUI<EventGameWinView>();
        ASSERT_NE(win, nullptr);
        contrast::ExpectReadable(sdl, *eng, "title", win->title, contrast::kLarge);
        // The text is drawn at 48 units: large text by the guidelines.
        contrast::ExpectReadable(sdl, *eng, "text", win->desc, contrast::kLarge);
        // The view has no field for the button's label, so it is found among the button's
        // children.
        contrast::ExpectReadable(sdl, *eng, "continue", win->continueBtn->gameObject()->GetComponentInChildren<engine::Text>(),
                                 contrast::kLarge);
        win->OnContinueClick();
        eng->StepSeconds(1);
        Tap(Map()->close);
        eng->StepSeconds(1);
    }
    sdl.Stop();
}

TEST_F(EventPopupsTest, TheLosePopUpRestartsClosesOrRevivesThroughARewardedVideo) {
    struct Case {
        const char* action;
    };
    for (Case c : {Case{"restart"}, Case{"close"}, Case{"back"}, Case{"revive"}}) {
        SCOPED_TRACE(c.action);
        const std::string action = c.action;
        PlayLevel(1);
        const int target = Events()->GetEventDataStruct(1)->targetScore;
        // Half the target keeps the level unwon while leaving a score above zero, which the revive
        // case later expects to survive.
        game->AddScore(target / 2, QuendraGame::AddScorePos::Normal);
        game->SetLeftAddTimes(0);
        SetBoard({"12......."});
        // Adding zero leaves the score alone but makes the game look at the board again. With a 1
        // and a 2 left and no additions remaining, the level is lost.
        game->AddScore(0, QuendraGame::AddScorePos::Normal);
        eng->StepSeconds(1.5);
        auto* lose = ui->GetUI<EventGameLoseView>();
        ASSERT_NE(lose, nullptr);
        EXPECT_NE(lose->completedText->text.find(std::to_string(Quendra::UI::popup::ReachedPercent(game->Score(), target))),
                  std::string::npos);
        // Taken with the pop-up already open, so the comparison below covers the button alone:
        // only restarting reports a failed game, while closing, going back and reviving do not.
        const int fails = Count("FailGame");
        if (action == "restart") Tap(lose->restartBtn);
        if (action == "close") Tap(lose->closeBtn);
        if (action == "back") Back();
        if (action == "revive") {
            // The video has to be loaded before the tap. The lose pop-up stays open behind it
            // until the reward is paid.
            ASSERT_TRUE(servicestest::LoadFormat(*eng, ads::AdFormat::Rewarded));
            Tap(lose->reviveBtn);
            EXPECT_TRUE(IsOpen(EventGameLoseView::kFullClassName));
            // The video watched to its end and closed pays out.
            eng->StepSeconds(ads::LocalAdNetwork::kRewardedSeconds + 0.1);
            auto* overlay = ui->GetUI<Quendra::UI::AdOverlayView>();
            ASSERT_NE(overlay, nullptr);
            ASSERT_TRUE(overlay->WatchedToEnd());
            Tap(overlay->closeButton->gameObject());
        }
        eng->StepSeconds(1);
        EXPECT_FALSE(IsOpen(EventGameLoseView::kFullClassName));
        EXPECT_EQ(Count("FailGame"), fails + (action == "restart" ? 1 : 0));
        if (action == "revive") {
            EXPECT_EQ(game->GameState(), GameState::Running);
            // The additions were set to zero above, so both come from the revive.
            EXPECT_EQ(game->LeftAddTimes(), 2);
            EXPECT_GT(game->Score(), 0);
        } else {
            // The same level starts again at once.
            EXPECT_EQ(game->Score(), 0);
            EXPECT_EQ(game->GameType(), GameType::Event);
            EXPECT_EQ(Events()->CurEventLevelId(), 1);
        }
        ui->CloseUIWindow(CoreGameView::kFullClassName, false);
        game->Reset();
        eng->StepFrames(2);
    }
}

}  // namespace
}  // namespace eventtest
