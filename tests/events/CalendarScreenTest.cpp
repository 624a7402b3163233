// The daily challenge's screens on the real UI with the clock at 2025-08-20 12:00 UTC: the month grid,
// selection, month bounds, playing and winning a date, the crown and the month's trophy.
#include <functional>

#include "game/ui/ScreenFixture.h"

#include "events/CalendarChallengeView.h"
#include "events/CalendarPopups.h"
#include "events/CalendarUiTypes.h"
#include "frame/I18N.h"
#include "frame/ui/UIHelper.h"
#include "progression/RewardUiTypes.h"

namespace screentest {
namespace {

using Quendra::TimeTool;
using Quendra::UI::CalendarChallengeView;
using Quendra::UI::CalendarDateItem;
using QuendraGame::CalendarChallengeManager;

// Noon leaves twelve hours on either side, and adding or taking away multiples of 86400 seconds
// lands on noon of another date.
constexpr std::int64_t kAug20 = 1755691200;  // 2025-08-20 12:00:00 UTC

// Drives the calendar through taps and stepped frames. Tests that need earlier results store them
// before OpenCalendar, so that the first refresh already sees them.
class CalendarScreenTest : public ScreenTest {
protected:
    // The clock is set and the window types are registered before a test opens the calendar, so
    // the view's today is 20 August from its first refresh.
    void SetUp() override {
        ScreenTest::SetUp();
        SetNow(static_cast<double>(kAug20));
        Quendra::UI::RegisterCalendarUiTypes();
        Quendra::UI::RegisterRewardUiTypes();
    }
    // Returns null if the window did not open or has another class. EXPECT is used because the
    // ASSERT macros need a function that returns void, so callers check the pointer themselves.
    CalendarChallengeView* OpenCalendar() {
        auto* w = ui->OpenUIWindow(CalendarChallengeView::kFullClassName, false);
        EXPECT_NE(w, nullptr);
        if (w) w->Refresh({});
        eng->StepFrames(2);
        return dynamic_cast<CalendarChallengeView*>(w);
    }
    // The day belongs to the month the view shows at the moment of the call. Hidden cells are
    // passed over, and a day without a visible cell gives null.
    CalendarDateItem* CellOf(CalendarChallengeView* v, int day) {
        for (CalendarDateItem* c : v->dateItemList)
            if (c && Active(c) && c->GetDate() == TimeTool::Date(v->mCurYear, v->mCurMonth, day)) return c;
        return nullptr;
    }
    // A finished date in the store, as a won game leaves it.
    void Complete(TimeTool::Date date) {
        auto* store = CalendarChallengeManager::Instance();
        store->SetHasEnterDate(date);
        QuendraGame::CalendarChallengeStruct fresh(CalendarChallengeManager::GetDataKey(date));
        store->AddCalendarChallenge(fresh.dateKey, fresh);
        store->Save(true);
    }
    // Plays the selected date from the start button to the win pop-up's continue, then lets the crown fly;
    // each frame of the flight is handed to the check.
    void PlayAndWinSelected(CalendarChallengeView* v, const std::function<void()>& duringFlight = {}) {
        // A failed ASSERT here ends this helper but not the calling test, which goes on to its own
        // checks.
        Tap(v->startBtn);
        eng->StepSeconds(0.5);
        ASSERT_NE(Screen(), nullptr) << "no game screen";
        const auto* record = CalendarChallengeManager::Instance()->GetSelectDateCalendarChallengeStruct();
        ASSERT_NE(record, nullptr);
        // Adding the record's whole target in one step reaches it whatever target the date was
        // given.
        game->AddScore(record->targetScore, QuendraGame::AddScorePos::Normal);
        eng->StepSeconds(1.5);
        auto* win = ui->GetUI<Quendra::UI::CalendarGameWinView>();
        ASSERT_NE(win, nullptr) << "no win pop-up";
        Tap(win->continueBtn);
        // Single frames, rather than one long step, let the check look at the screen between
        // frames of the flight.
        for (int i = 0; i < 180; ++i) {
            eng->StepFrames(1);
            // An empty std::function tests false, so callers that pass no check just let the
            // frames run.
            if (duringFlight && Active(v->crownImage)) duringFlight();
        }
    }
};

TEST_F(CalendarScreenTest, TheMonthGridStartsOnItsWeekdayAndLaterDaysCannotBeChosen) {
    CalendarChallengeView* v = OpenCalendar();
    ASSERT_NE(v, nullptr);
    // Six weeks of seven cells, enough for a 31-day month that starts on any weekday.
    ASSERT_EQ(v->dateItemList.size(), 42u);
    EXPECT_EQ(v->curMonthText->text, "Aug 2025");
    // 1 August 2025 is a Friday: five empty cells first, then 31 days, then six empty cells.
    for (int i = 0; i < 42; ++i) EXPECT_EQ(Active(v->dateItemList[static_cast<std::size_t>(i)]), i >= 5 && i <= 35) << "cell " << i;
    // Day d sits at index 5 + d - 1, so the 1st is cell 5 and the 31st is cell 35.
    EXPECT_EQ(v->dateItemList[5]->GetDate(), TimeTool::Date(2025, 8, 1));
    EXPECT_EQ(v->dateItemList[35]->dayNum->text, "31");
    // Today is chosen; later days are grey and take no selection.
    ASSERT_TRUE(v->hasSelectedDate.has_value());
    EXPECT_EQ(*v->hasSelectedDate, TimeTool::Date(2025, 8, 20));
    EXPECT_TRUE(Active(v->startBtn));
    // The current month is on screen, so there is no later month to go to.
    EXPECT_FALSE(Active(v->backMonthBtn));
    EXPECT_TRUE(Active(v->preMonthBtn));
    CalendarDateItem* later = CellOf(v, 21);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->Selectable());
    const bool dark = Quendra::UI::UIHelper::IsDarkMode();
    EXPECT_EQ(later->dayNum->color(), CalendarDateItem::LaterDayColor(dark));
    // The tap is made as well as the Selectable check, to prove that the selection really stays on
    // the 20th.
    Tap(later->bg);
    EXPECT_EQ(*v->hasSelectedDate, TimeTool::Date(2025, 8, 20));
    // An earlier day is chosen with its ring at 1.3 and a white number.
    CalendarDateItem* tenth = CellOf(v, 10);
    Tap(tenth->bg);
    EXPECT_EQ(*v->hasSelectedDate, TimeTool::Date(2025, 8, 10));
    EXPECT_TRUE(Active(tenth->blueSelect));
    EXPECT_FLOAT_EQ(tenth->blueSelect->transform()->localScale().x, 1.3f);
    EXPECT_EQ(tenth->dayNum->color(), engine::Color::White());
    EXPECT_EQ(CellOf(v, 20)->dayNum->color(), CalendarDateItem::NumberColor(dark)) << "an unselected today takes the plain colour";
    // The trophy is grey while the month is unfinished.
    ASSERT_NE(v->trophyImage->material(), nullptr);
    EXPECT_TRUE(v->trophyImage->material()->greyscale);
    EXPECT_EQ(v->trophyImage->sprite()->name, "tex_trophy_8");
    EXPECT_EQ(v->completedNumText->text, "0/31");
}

TEST_F(CalendarScreenTest, AStartedDateShowsItsProgressAndItsRingAtFullSize) {
    auto* store = CalendarChallengeManager::Instance();
    store->SetHasEnterDate(TimeTool::Date(2025, 8, 12));
    // The key is the date as year, month and day digits; the lookup by Date at the end of the test
    // has to find this same record.
    QuendraGame::CalendarChallengeStruct rec("20250812");
    rec.targetScore = 400;
    // The earned score is set through the returned pointer, after the record has been added.
    store->AddCalendarChallenge(rec.dateKey, rec)->earnScore = 120;
    CalendarChallengeView* v = OpenCalendar();
    CalendarDateItem* cell = CellOf(v, 12);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(Active(cell->progressCircle));
    // 120 earned of 400 fills 0.3 of the circle.
    EXPECT_NEAR(cell->progressCircle->fillAmount(), 0.3f, 1e-5);
    Tap(cell->bg);
    // A started date's ring stays at 1.0, where the untouched date in the grid test grows to 1.3.
    EXPECT_FLOAT_EQ(cell->blueSelect->transform()->localScale().x, 1.0f);
    // Starting it asks whether to continue or restart.
    Tap(v->startBtn);
    eng->StepSeconds(0.5);
    auto* confirm = ui->GetUI<Quendra::UI::CalendarConfirmView>();
    ASSERT_NE(confirm, nullptr);
    Tap(confirm->restart);
    eng->StepSeconds(0.5);
    EXPECT_NE(Screen(), nullptr) << "restart starts the date's game";
    // The 120 points stored above must be gone, which tells a restart from a continue.
    EXPECT_EQ(store->GetCalendarChallengeStruct(TimeTool::Date(2025, 8, 12))->earnScore, 0);
}

TEST_F(CalendarScreenTest, PlayingAndWinningADateFliesTheCrownToItsCell) {
    CalendarChallengeView* v = OpenCalendar();
    int flightFrames = 0;
    // No real alpha is -1, so if the check never ran, the comparison with 0 below would fail
    // instead of passing by chance.
    float lastOtherAlpha = -1;
    bool wonCellCrownEarly = false;
    PlayAndWinSelected(v, [&] {
        ++flightFrames;
        lastOtherAlpha = CellOf(v, 5)->bg->color().a;
        // The |= remembers a crown seen in any frame of the flight, while the alpha above keeps
        // just the last frame's value.
        wonCellCrownEarly |= Active(CellOf(v, 20)->corwnImage);
    });
    // Shows that the flight was really watched; without frames the crown check below would hold
    // for no reason.
    EXPECT_GT(flightFrames, 30);
    // Once the fade-in is over the other days show no disc, and the date won waits for its crown.
    EXPECT_FLOAT_EQ(lastOtherAlpha, 0.0f);
    EXPECT_FALSE(wonCellCrownEarly);
    EXPECT_TRUE(CalendarChallengeManager::Instance()->IsCompleted({2025, 8, 20}));
    ASSERT_TRUE(IsOpen(CalendarChallengeView::kFullClassName));
    EXPECT_FALSE(IsOpen(CoreGameView::kFullClassName));
    EXPECT_EQ(v->completedNumText->text, "1/31");
    EXPECT_TRUE(Active(CellOf(v, 20)->corwnImage));
    EXPECT_FALSE(Active(v->crownImage)) << "the flying crown is put away";
    // A lock left behind after the flight would keep the screen from taking touches.
    EXPECT_EQ(ui->LockTouchCount(), 0);
    // The selection moves to the last unfinished day, whose start button shows.
    EXPECT_EQ(*v->hasSelectedDate, TimeTool::Date(2025, 8, 19));
    EXPECT_TRUE(Active(v->startBtn));
    // A won date cannot be started again.
    Tap(CellOf(v, 20)->bg);
    EXPECT_FALSE(Active(v->startBtn));
}

TEST_F(CalendarScreenTest, TheBackKeyOnTheWinPopUpContinuesAsItsButtonDoes) {
    CalendarChallengeView* v = OpenCalendar();
    // No date is tapped first, because today is already selected when the calendar opens.
    Tap(v->startBtn);
    eng->StepSeconds(0.5);
    game->AddScore(CalendarChallengeManager::Instance()->GetSelectDateCalendarChallengeStruct()->targetScore, QuendraGame::AddScorePos::Normal);
    eng->StepSeconds(1.5);
    ASSERT_TRUE(IsOpen(Quendra::UI::CalendarGameWinView::kFullClassName));
    Back();
    Back();  // a second press meets the calendar, not a second continue
    eng->StepSeconds(3);
    EXPECT_FALSE(IsOpen(Quendra::UI::CalendarGameWinView::kFullClassName));
    EXPECT_FALSE(IsOpen(CoreGameView::kFullClassName));
    EXPECT_EQ(v->completedNumText->text, "1/31");
}

TEST_F(CalendarScreenTest, WinningTheLastDayOfAMonthBringsItsTrophyInColour) {
    // 30 of July's 31 days are won, so winning the 5th completes the month.
    for (int day = 1; day <= 31; ++day)
        if (day != 5) Complete({2025, 7, day});
    CalendarChallengeView* v = OpenCalendar();
    Tap(v->preMonthBtn);
    EXPECT_EQ(v->curMonthText->text, "Jul 2025");
    EXPECT_EQ(*v->hasSelectedDate, TimeTool::Date(2025, 7, 5)) << "the only unfinished day";
    // The material is still there before the win; its absence afterwards is what shows the change
    // to colour.
    EXPECT_TRUE(v->trophyImage->material() != nullptr);
    PlayAndWinSelected(v);
    auto* trophy = ui->GetUI<Quendra::UI::CalendarTrophyGetView>();
    ASSERT_NE(trophy, nullptr) << "no trophy pop-up";
    EXPECT_EQ(trophy->trophyImage->sprite()->name, "tex_trophy_7");
    EXPECT_TRUE(user->HasNewAward());
    EXPECT_EQ(v->completedNumText->text, "31/31");
    EXPECT_EQ(v->trophyImage->material(), nullptr) << "a finished month's trophy is drawn in colour";
    Back();  // the back key does nothing on the trophy pop-up
    EXPECT_TRUE(IsOpen(Quendra::UI::CalendarTrophyGetView::kFullClassName));
    Tap(trophy->collectBtn);
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(Quendra::UI::CalendarTrophyGetView::kFullClassName));
    // Comparing pointers proves that the window is the same object, which a check by class name
    // could not.
    EXPECT_EQ(ui->GetUI(CalendarChallengeView::kFullClassName), v) << "the open calendar is refreshed, not a second one";
}

TEST_F(CalendarScreenTest, MonthsGoBackToOctober2021AndNoFurtherThanTheCurrentMonth) {
    CalendarChallengeView* v = OpenCalendar();
    int taps = 0;
    // The limit of 100 ends the loop if the button never hides, so a fault fails the count below
    // instead of hanging.
    while (Active(v->preMonthBtn) && taps < 100) {
        Tap(v->preMonthBtn);
        ++taps;
    }
    // From August 2025 back to October 2021 is 3 years and 10 months: 36 + 10 = 46 steps.
    EXPECT_EQ(taps, 46);
    EXPECT_EQ(v->curMonthText->text, "Oct 2021");
    EXPECT_FALSE(Active(v->preMonthBtn));
    EXPECT_TRUE(Active(v->backMonthBtn));
    // A past month starts from its last day.
    EXPECT_EQ(*v->hasSelectedDate, TimeTool::Date(2021, 10, 31));
    v->PreMonthHandler();  // even asked directly it stays
    EXPECT_EQ(v->curMonthText->text, "Oct 2021");
    Tap(v->backMonthBtn);
    EXPECT_EQ(v->curMonthText->text, "Nov 2021");
    // December 2024 is searched from its 31st down.
    v->mCurYear = 2024;
    v->mCurMonth = 12;
    Complete({2024, 12, 31});
    // The 31st has just been won, so the search moves on to the 30th.
    v->RefreshCalendar(true);
    EXPECT_EQ(*v->hasSelectedDate, TimeTool::Date(2024, 12, 30));
    v->mCurYear = 2030;  // beyond the current month: clamped back to it
    v->UpdatePreAndBackBtns();
    EXPECT_EQ(v->mCurYear, 2025);
    EXPECT_EQ(v->mCurMonth, 8);
    EXPECT_FALSE(Active(v->backMonthBtn));
}

TEST_F(CalendarScreenTest, AFullyWonMonthSelectsTheRememberedDayWithinItsLength) {
    // With all 30 days of June won there is no unfinished day to select, which brings in the
    // remembered day.
    for (int day = 1; day <= 30; ++day) Complete({2025, 6, day});
    CalendarChallengeView* v = OpenCalendar();
    // Moving the clock keeps the possible answers apart: today's day would give 5 June, while the
    // remembered 31 cut to June's length gives the 30th.
    SetNow(static_cast<double>(kAug20 - 15 * 86400));  // 2025-08-05: today's day is the 5th
    v->mCurDay = 31;
    v->hasSelectedDate = TimeTool::Date(2025, 8, 31);
    v->mCurYear = 2025;
    // The view is put on July directly, so one step back lands on June.
    v->mCurMonth = 7;
    v->PreMonthHandler();
    EXPECT_EQ(v->curMonthText->text, "Jun 2025");
    EXPECT_EQ(*v->hasSelectedDate, TimeTool::Date(2025, 6, 30));
}

TEST_F(CalendarScreenTest, AfterMidnightTheNewDayCanBeChosen) {
    CalendarChallengeView* v = OpenCalendar();
    EXPECT_FALSE(CellOf(v, 21)->Selectable());
    // One day later with the calendar still open; the Refresh below makes the view take up the new
    // date.
    SetNow(static_cast<double>(kAug20 + 86400));
    v->Refresh({});
    eng->StepFrames(1);
    EXPECT_TRUE(CellOf(v, 21)->Selectable());
    EXPECT_EQ(*v->hasSelectedDate, TimeTool::Date(2025, 8, 21));
    EXPECT_FALSE(CellOf(v, 22)->Selectable());
}

TEST_F(CalendarScreenTest, TheLosePopUpShowsTheShareReachedAndBothWaysOutStartTheDateAgain) {
    CalendarChallengeView* v = OpenCalendar();
    Tap(v->startBtn);
    eng->StepSeconds(0.5);
    // A fixed target makes the share exact: 50 of 200 is 25 percent.
    CalendarChallengeManager::Instance()->GetSelectDateCalendarChallengeStruct()->targetScore = 200;
    game->AddScore(50, QuendraGame::AddScorePos::Normal);
    // The pop-up is opened directly, so the game does not have to be played to a loss.
    auto* lose = dynamic_cast<Quendra::UI::CalendarGameLoseView*>(ui->OpenUIWindow(GameManager::CALENDAR_LOSE_VIEW, false));
    ASSERT_NE(lose, nullptr);
    std::string expected = Quendra::I18N::T("UI_DAILY_FAILED_DES1");
    // The expected text comes from the same translation key, so the test does not depend on the
    // language. The text must contain the placeholder: otherwise find gives npos and replace
    // throws.
    expected.replace(expected.find("%n1%"), 4, "25");
    EXPECT_EQ(lose->completedText->text, expected);
    int again = 0;
    // The handler counts restarts of the Challenge type and ignores other games. It holds a
    // reference to the local counter, so the subscription is disposed before the test returns.
    auto sub = Quendra::EventManager::Register<Quendra::GameEvents::GameAgain>().Subscribe([&](const Quendra::GameEvents::GameAgain& e) {
        if (e.gameType == static_cast<int>(QuendraGame::GameType::Challenge)) ++again;
    });
    Back();
    // The second press comes before any frame is stepped and must not raise a second restart.
    Back();
    eng->StepSeconds(0.5);
    EXPECT_EQ(again, 1) << "the back key restarts the date once, as close does";
    EXPECT_FALSE(IsOpen(GameManager::CALENDAR_LOSE_VIEW));
    sub.Dispose();
}

}  // namespace
}  // namespace screentest
