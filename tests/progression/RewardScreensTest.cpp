// The daily bonus, the lucky wheel and the awards gallery on the real UI.
#include "game/ui/ScreenFixture.h"

#include "events/CalendarChallengeManager.h"
#include "events/CalendarUiTypes.h"
#include "frame/I18N.h"
#include "frame/TimeTool.h"
#include "progression/AwardsView.h"
#include "progression/ChapRewardUI.h"
#include "progression/DailyBonusGetView.h"
#include "progression/RewardUiTypes.h"
#include "progression/WheelView.h"

namespace screentest {
namespace {

using Parlow::Scripts::Game::ItemType;
using Quendra::UI::AwardsView;
using Quendra::UI::ChapRewardUI;
using Quendra::UI::DailyBonusGetView;
using Quendra::UI::WheelView;

// Opens the reward windows in a running engine, taps their buttons, steps time past their
// animations and compares what they show with what the profile has saved. The clock starts at a
// fixed noon, so questions about the day and the countdown have known answers. A tap that needs a
// video just adds a request to the recorder; the test then sends the notification that carries the
// reward. The wheel tests fix the drawn segment first, since a spin is otherwise random.
constexpr std::int64_t kAug20 = 1755691200;  // 2025-08-20 12:00:00 UTC

class RewardScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Set before a window opens, because opening the wheel saves the current time as the day
        // it belongs to.
        SetNow(static_cast<double>(kAug20));
        Quendra::UI::RegisterCalendarUiTypes();
        Quendra::UI::RegisterRewardUiTypes();
        // No video plays here: a watched one is stood in by the notification its reward sends.
        ads::LocalAdNetwork::Of().SetFill(ads::AdFormat::Rewarded, ads::Fill::Empty);
        // A fatal failure in set-up makes gtest skip the test body. The tests count on the
        // notifications they send being the sole video rewards.
        ASSERT_FALSE(ads::LocalAdNetwork::Of().IsAdReady(ads::AdFormat::Rewarded));
    }
    // Opens a window by its class name without the fade, hands it its arguments through Refresh
    // and steps two frames. If the opened window is not a W, the failure is recorded and null is
    // returned, so the caller should check before using it. A window closed earlier may come back
    // as the same object.
    template <class W>
    W* OpenWindow(Quendra::UI::UIObjs args = {}) {
        auto* w = dynamic_cast<W*>(ui->OpenUIWindow(W::kFullClassName, false));
        EXPECT_NE(w, nullptr);
        if (w) w->Refresh(args);
        eng->StepFrames(2);
        return w;
    }
    void CloseWindow(Quendra::UI::UIWindowBase* w) {
        ui->CloseUIWindow(w, false);
        eng->StepFrames(1);
    }
    const std::vector<std::string>& Rv() { return Ads()->RvAdRequests(); }
    // Counts the requests for one placement, which lets a test show that a second tap or a free
    // spin asked for no further video.
    int Count(const std::string& placement) { return static_cast<int>(std::count(Rv().begin(), Rv().end(), placement)); }

    // Lands a spin (the turn lasts the template's 5 s) and, for a paying segment, collects the prize pop-up.
    void LandAndCollect(WheelView* w) {
        eng->StepSeconds(5.2);
        // An ASSERT in a helper leaves the helper alone, not the test, so after a failure here the
        // calling test still runs on.
        ASSERT_FALSE(w->mSpinning);
        eng->StepSeconds(3.5);  // the pop-up opens 2 s after the landing, then its buttons come out
        // Null after a segment that opens no prize pop-up, such as the upgrade; the waits around
        // it still pass.
        if (auto* popup = ui->GetUI<ChapRewardUI>()) {
            Tap(popup->normalMidGetButton);
            eng->StepSeconds(2.0);
        }
        eng->StepSeconds(1.1);
    }
    // Only the given segment can be drawn from now on (the profile's weights are the wheel's own).
    void Force(WheelView* w, int index) {
        // With the other segments at 0, the single weight of 10 is the whole total. A win then
        // lowers it, so a test calls this again before the next spin it wants to fix.
        std::map<std::int32_t, std::int32_t> only{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
        only[index] = 10;
        w->mRewardWeights = only;
        user->SetWheelWeights(only);
    }
};

// ---- the daily bonus

TEST_F(RewardScreensTest, TheBonusIsClaimedOnceAndDoubledOnceWhileItsButtonShows) {
    // Both counts start at 0, so whichever kind is drawn, the number owned at the end is exactly
    // what was granted.
    user->SetUndoItemNum(0);
    user->SetHintItemNum(0);
    auto* bonus = OpenWindow<DailyBonusGetView>();
    ASSERT_NE(bonus, nullptr);
    // The draw is random, so the test reads the kind and count back and follows them instead of
    // expecting one result.
    const ItemType kind = bonus->mItemType;
    const int n = bonus->mItemNum;
    ASSERT_TRUE(kind == ItemType::Undo || kind == ItemType::Hint);
    EXPECT_EQ(bonus->num->text, "+" + std::to_string(n));
    EXPECT_EQ(bonus->itemImage->sprite()->name, kind == ItemType::Hint ? "tex_hint_1" : "tex_undo_1");
    EXPECT_EQ(bonus->title->text.find(' '), std::string::npos) << "the title keeps its words together";
    Tap(bonus->doubleClaim);
    // The tap has just asked for the video; the count doubles when the notification arrives.
    EXPECT_EQ(Count(DailyBonusGetView::DOUBLE_RV), 1);
    // The watched video doubles once; a second report changes nothing.
    Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::UPDATE_DAILY_BONUS_DOUBLE);
    Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::UPDATE_DAILY_BONUS_DOUBLE);
    // A count of 5 must read +10 here; doubling on both reports would give +20.
    EXPECT_EQ(bonus->num->text, "+" + std::to_string(2 * n));
    EXPECT_FALSE(Active(bonus->doubleClaim));
    bool closed = false;
    bonus->mCloseCallback = [&] { closed = true; };
    Tap(bonus->claim);
    // The second tap comes before the window has had time to close, and must not pay again.
    Tap(bonus->claim);
    eng->StepSeconds(1);
    const int owned = kind == ItemType::Hint ? user->HintItemNum() : user->UndoItemNum();
    EXPECT_EQ(owned, 2 * n) << "granted once, doubled";
    // The claim saves its time, from which the next due day is worked out.
    EXPECT_EQ(user->LastGetDailyBonusTime(), kAug20);
    EXPECT_FALSE(IsOpen(DailyBonusGetView::kFullClassName));
    EXPECT_TRUE(closed) << "the chain's next step runs after the window has closed";
    Back();  // nothing left to claim
    EXPECT_EQ(kind == ItemType::Hint ? user->HintItemNum() : user->UndoItemNum(), 2 * n);
}

TEST_F(RewardScreensTest, ABonusNotDoubledGrantsItsCountAndALateVideoReportDoesNothing) {
    user->SetUndoItemNum(0);
    user->SetHintItemNum(0);
    auto* bonus = OpenWindow<DailyBonusGetView>();
    const int n = bonus->mItemNum;
    Back();  // the back key does nothing here
    EXPECT_TRUE(IsOpen(DailyBonusGetView::kFullClassName));
    Tap(bonus->claim);
    eng->StepSeconds(1);
    Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::UPDATE_DAILY_BONUS_DOUBLE);
    // The kind is unknown, so both counts are summed: 3 hints or 5 undos, not 6 or 10.
    EXPECT_EQ(user->HintItemNum() + user->UndoItemNum(), n);
}

// ---- the lucky wheel

TEST_F(RewardScreensTest, TheFirstOpeningResetsTheDayAndTheFirstSpinIsFree) {
    user->SetHintItemNum(0);
    auto* w = OpenWindow<WheelView>();
    ASSERT_NE(w, nullptr);
    // Fatal, because the segments are indexed up to 5 below.
    ASSERT_EQ(w->items.size(), 6u);
    EXPECT_EQ(w->spinCountText->text, "0/6");
    // A hidden video icon marks a spin that is free.
    EXPECT_FALSE(w->rvIcon->activeInHierarchy());
    EXPECT_EQ(user->LastOpenWheelTime(), kAug20);
    // Segments 1 and 4 hold -1 instead of a prize count.
    EXPECT_EQ(user->WheelRewardCount(), (std::vector<std::int32_t>{3, -1, 5, 6, -1, 10}));
    EXPECT_EQ(w->items[0]->countText->text, "x3");
    EXPECT_EQ(w->items[5]->countText->text, "x10");
    Force(w, 0);  // segment 0 pays hints
    Tap(w->spinBtn);
    EXPECT_TRUE(Rv().empty()) << "the first spin needs no video";
    eng->StepSeconds(5.2);
    // Landed: the prize is paid now, the turn ends on the drawn segment, the day counts one spin.
    EXPECT_EQ(user->HintItemNum(), 3);
    // The wheel makes whole turns before it stops, so fmod removes them; segment 0 rests at angle
    // 0.
    EXPECT_NEAR(std::fmod(w->wheel->localEulerZ(), 360.0f), 0.0f, 1e-3);
    EXPECT_EQ(w->spinCountText->text, "1/6");
    EXPECT_TRUE(w->rvIcon->activeInHierarchy());
    // No touch lock is left once the wheel has landed, so the refused close below is the window's
    // own decision and not blocked input.
    EXPECT_EQ(ui->LockTouchCount(), 0);
    // Until the prize pop-up has closed, close and back do nothing.
    Back();
    Tap(w->closeBtn);
    EXPECT_TRUE(IsOpen(WheelView::kFullClassName));
    eng->StepSeconds(3.5);
    auto* popup = ui->GetUI<ChapRewardUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->middleText->text, "X3");
    EXPECT_EQ(user->HintItemNum(), 3) << "the pop-up shows the prize without paying it again";
    EXPECT_FALSE(Active(popup->doubleGetButton));
    EXPECT_FALSE(popup->twiceRewardTips->gameObject()->activeInHierarchy()) << "no doubling hint without its button";
    Tap(popup->normalMidGetButton);
    eng->StepSeconds(3.2);
    // A win raises that segment's prize by one for the next time, 3 to 4, in the window and in the
    // profile alike. The amount already paid stays 3.
    EXPECT_EQ(w->items[0]->Count(), 4);
    EXPECT_EQ(user->WheelRewardCount()[0], 4);
    // The forced weight was 10 and a win on segment 0 takes off 10.
    EXPECT_EQ(user->WheelWeights().at(0), 0) << "a won weight never goes below 0";
    // The next spin asks for a video; the watched video spins.
    Force(w, 2);
    Tap(w->spinBtn);
    EXPECT_EQ(Count(WheelView::SPIN_RV), 1);
    // Asking for the video does not start the turn, so a player who never finishes it loses
    // nothing and the wheel stays usable.
    EXPECT_FALSE(w->Busy());
    Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::FREE_SPIN_RV);
    eng->StepFrames(2);
    EXPECT_TRUE(w->mSpinning);
    LandAndCollect(w);
    EXPECT_EQ(w->spinCountText->text, "2/6");
    Back();
    eng->StepSeconds(1);
    EXPECT_FALSE(IsOpen(WheelView::kFullClassName)) << "the back key closes a still wheel";
}

TEST_F(RewardScreensTest, AnUpgradeGrowsEveryPrizeAndMakesTheNextSpinFree) {
    auto* w = OpenWindow<WheelView>();
    Force(w, 0);
    Tap(w->spinBtn);
    LandAndCollect(w);
    // The day's free spin must be used up first; otherwise the free spin after the upgrade would
    // prove nothing.
    ASSERT_EQ(user->UsedWheelCount(), 1);
    Force(w, 4);
    Tap(w->spinBtn);
    Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::FREE_SPIN_RV);
    eng->StepSeconds(5.5);
    EXPECT_TRUE(user->IsUpgradeWheel());
    EXPECT_EQ(user->UsedWheelCount(), 1) << "an upgrade is not a counted spin";
    // The win on segment 0 had already raised 3 to 4. The upgrade then adds one to each prize: 4,
    // 5, 6 and 10 become 5, 6, 7 and 11, while the two -1 entries stay.
    EXPECT_EQ(user->WheelRewardCount(), (std::vector<std::int32_t>{5, -1, 6, 7, -1, 11}));
    EXPECT_FALSE(w->rvIcon->activeInHierarchy());
    EXPECT_FALSE(IsOpen(ChapRewardUI::kFullClassName));
    // Taken before the tap, as the upgrade spin itself has already asked for a video.
    const int videos = Count(WheelView::SPIN_RV);
    Tap(w->spinBtn);
    EXPECT_EQ(Count(WheelView::SPIN_RV), videos) << "the upgraded spin needs no video";
    EXPECT_FALSE(user->IsUpgradeWheel()) << "starting it clears the upgrade";
    LandAndCollect(w);
    EXPECT_EQ(user->UsedWheelCount(), 1);
}

TEST_F(RewardScreensTest, SixSpinsShowTheCountdownAndTheNextDayStartsAgain) {
    auto* w = OpenWindow<WheelView>();
    for (int spin = 0; spin < 6; ++spin) {
        // Alternates between segments 3 and 5, which both pay items. Forcing anew on each pass
        // also restores the weight that the previous win lowered.
        Force(w, spin % 2 == 0 ? 3 : 5);
        Tap(w->spinBtn);
        // Spin 0 is free and starts on the tap; spins 1 to 5 wait for this report.
        if (spin > 0) Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::FREE_SPIN_RV);
        LandAndCollect(w);
    }
    EXPECT_EQ(user->UsedWheelCount(), 6);
    EXPECT_FALSE(w->spinBtn->interactable);
    EXPECT_FALSE(Active(w->spinCountText));
    EXPECT_FALSE(w->rvIcon->activeInHierarchy());
    // Noon UTC: twelve hours to midnight, counting down each second.
    EXPECT_EQ(w->spinBtnText->text.substr(0, 3), "11:");
    const std::string before = w->spinBtnText->text;
    // Slightly over a second, so that at least one tick of the countdown falls inside.
    eng->StepSeconds(1.05);
    EXPECT_NE(w->spinBtnText->text, before);
    // Called directly because the button is disabled; the handler must refuse a seventh spin by
    // itself.
    w->SpinHandler();
    EXPECT_FALSE(w->Busy());
    EXPECT_FALSE(WheelView::IsSpinDue());
    CloseWindow(w);
    // The next day the same window, reused, starts the day over.
    SetNow(static_cast<double>(kAug20 + 86400));
    // True before the window is opened again: the saved count is still 6 but belongs to the day of
    // the last opening.
    EXPECT_TRUE(WheelView::IsSpinDue());
    w = OpenWindow<WheelView>();
    EXPECT_EQ(w->spinCountText->text, "0/6");
    EXPECT_TRUE(w->spinBtn->interactable);
    EXPECT_EQ(w->spinBtnText->text, Quendra::I18N::T("UI_WHEEL_SPIN"));
    // The daily reset brings back the full starting weights in place of the forced ones, which
    // were 0 for five of the six segments.
    EXPECT_EQ(user->WheelWeights(), (std::map<std::int32_t, std::int32_t>{{0, 100}, {1, 10}, {2, 100}, {3, 20}, {4, 10}, {5, 20}}));
}

TEST_F(RewardScreensTest, WinsLowerASegmentsWeightByItsStepDownToZero) {
    auto* w = OpenWindow<WheelView>();
    struct Case {
        int index, wins, weight;
    };
    // Segment 0 starts at 100 and six wins leave 40, so each win takes 10. The other cases start
    // at 20, 10 and 100 and must end at exactly 0, however many wins follow. Each case uses its
    // own segment, so the order does not matter.
    for (const Case& c : {Case{3, 4, 0}, Case{0, 6, 40}, Case{1, 3, 0}, Case{2, 12, 0}}) {
        for (int i = 0; i < c.wins; ++i) {
            // Sets the drawn segment by hand and applies the win directly, which avoids a full
            // turn for each of the 25 wins.
            w->mRewardItemIndex = c.index;
            w->UpdateRewardWeights();
        }
        EXPECT_EQ(w->mRewardWeights.at(c.index), c.weight) << "segment " << c.index;
        EXPECT_EQ(user->WheelWeights().at(c.index), c.weight);
    }
}

// ---- the awards gallery

TEST_F(RewardScreensTest, TheGalleryHoldsEveryMonthBackToOctober2021) {
    auto* store = QuendraGame::CalendarChallengeManager::Instance();
    // Records one day as completed: marks the date as entered, stores a fresh record under the
    // day's key and saves. The gallery counts these records month by month.
    auto complete = [&](int y, int m, int d) {
        store->SetHasEnterDate(Quendra::TimeTool::Date(y, m, d));
        QuendraGame::CalendarChallengeStruct fresh(QuendraGame::CalendarChallengeManager::GetDataKey({y, m, d}));
        store->AddCalendarChallenge(fresh.dateKey, fresh);
        store->Save(true);
    };
    for (int d = 1; d <= 12; ++d) complete(2025, 7, d);
    // June has 30 days, so this fills the month, while July stays at 12 of 31.
    for (int d = 1; d <= 30; ++d) complete(2025, 6, d);
    // Raised first so that the check after opening shows the gallery clearing it.
    user->SetHasNewAward(true);
    auto* g = OpenWindow<AwardsView>();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(user->HasNewAward());
    // January to August 2025 make 8 months, 2022 to 2024 make 36 and October to December 2021 make
    // 3, 47 together.
    EXPECT_EQ(g->ShownCups(), 47);
    // The list may hold more tiles than are shown, so the size is a lower bound that covers index
    // 46.
    ASSERT_GE(g->cupItemList.size(), 47u);
    EXPECT_EQ(g->cupItemList[0]->date->text, "8/2025");
    EXPECT_EQ(g->cupItemList[46]->date->text, "10/2021");
    // The trophy picture follows the month number, here 10 for October.
    EXPECT_EQ(g->cupItemList[46]->cup->sprite()->name, "tex_trophy_10");
    // July: 12 of 31 days, faint with its progress; June: every day, opaque without progress.
    auto* july = g->cupItemList[1];
    EXPECT_FLOAT_EQ(july->cup->color().a, 0.25f);
    EXPECT_EQ(july->progress->text, "12/31");
    EXPECT_NEAR(july->progressBg->fillAmount(), 12.0f / 31, 1e-5);
    auto* june = g->cupItemList[2];
    EXPECT_FLOAT_EQ(june->cup->color().a, 1.0f);
    EXPECT_FALSE(june->progressBar->activeInHierarchy());
    // No card yet: the cards tab holds only the medal.
    EXPECT_EQ(g->ShownCards(), 0);
    EXPECT_TRUE(g->medalImage->gameObject()->activeSelf()) << "shown on the cards tab";
    EXPECT_TRUE(Active(g->dailyObject));
    EXPECT_FALSE(Active(g->eventObject));
    EXPECT_EQ(g->dailyText->color(), engine::Color::White());
    // Opened with its fade, as the home page opens it: the fade lifts the pictures, July stays faint.
    CloseWindow(g);
    // The same window object must come back, because july and june still point at its tiles.
    ASSERT_EQ(ui->OpenUIWindow(AwardsView::kFullClassName, true), g);
    eng->StepSeconds(1.2);
    // A fade that ended at full opacity for all pictures would make the unfinished month look
    // complete.
    EXPECT_FLOAT_EQ(july->cup->color().a, 0.25f);
    EXPECT_FLOAT_EQ(june->cup->color().a, 1.0f);
    auto* viewport = g->dailyContent->gameObject()->parent()->GetComponent<engine::Image>();
    ASSERT_NE(viewport, nullptr);
    EXPECT_LT(viewport->color().a, 0.01f) << "the scrolling area's hit picture stays invisible";
}

TEST_F(RewardScreensTest, TabsFollowTheToggleSwitchedOnAndAShorterPassHidesTheRest) {
    auto* g = OpenWindow<AwardsView>();
    ASSERT_EQ(g->ShownCups(), 47);
    // Listens from after the opening, so just the sounds of the tap are counted.
    auto probe = std::make_shared<NoteProbe>(std::vector<std::string>{Quendra::NotiName::PLAY_SOUND});
    Quendra::GameFacade::Instance()->RegisterMediator(probe);
    Tap(g->eventToggle);
    EXPECT_TRUE(Active(g->eventObject));
    EXPECT_FALSE(Active(g->dailyObject));
    EXPECT_EQ(g->eventText->color(), engine::Color::White());
    EXPECT_EQ(probe->Count(Quendra::NotiName::PLAY_SOUND), 1) << "one click for the switch, none for the toggle switched off";
    // A card unlocked in an event shows on the next opening, without the medal.
    QuendraGame::EventActivityManager::Instance()->MutableAllUnlockCardData()["tex_20250802_summerbeach_card_0"] =
        QuendraGame::UnlockCardParam("tex_20250802_summerbeach_card_0", "2025-8-3", "UI_SUMMER_BEACH_EVENT_TITLE");
    CloseWindow(g);
    SetNow(1633046400 - 86400 * 30);  // 2021-09-01: before the first month, only the current month
    // Drops the click of the tab switch, so the count after reopening starts at 0.
    probe->notes.clear();
    g = OpenWindow<AwardsView>();
    EXPECT_EQ(probe->Count(Quendra::NotiName::PLAY_SOUND), 0) << "switching back at opening makes no click";
    // The window was closed on the event tab, yet it opens on the daily one.
    EXPECT_TRUE(Active(g->dailyObject));
    EXPECT_EQ(g->ShownCups(), 1);
    EXPECT_EQ(g->cupItemList[0]->date->text, "9/2021");
    int visible = 0;
    for (auto* tile : g->cupItemList) visible += Active(tile) ? 1 : 0;
    // The 47 tiles made earlier stay in the list for reuse; the other 46 must be switched off or
    // old months would show.
    EXPECT_EQ(visible, 1) << "tiles of the longer earlier pass are hidden";
    // The card is dated 2025 while the clock says 2021, so cards are not filtered by the current
    // month as the cups are.
    EXPECT_EQ(g->ShownCards(), 1);
    EXPECT_EQ(g->cardItemList[0]->date->text, "2025-8-3");
    EXPECT_EQ(g->cardItemList[0]->eventName->text, Quendra::I18N::T("UI_SUMMER_BEACH_EVENT_TITLE"));
    // The medal fills an empty cards tab and gives way once there is a card.
    EXPECT_FALSE(g->medalImage->gameObject()->activeSelf());
}

}  // namespace
}  // namespace screentest
