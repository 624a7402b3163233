// Advertisements: the mediation layer over the local ad network (back-off, first-load bids, the
// banner rule, revenue reports) and the placement rules (spacing, the ads-allowed flag, no fill,
// rewards), run through the overlay the player sees.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "frame/I18N.h"
#include "game/ui/GameWinView.h"
#include "game/ui/PauseView.h"
#include "frame/NotiName.h"
#include "game/ui/ScreenFixture.h"
#include "platform/mvc/Mediator.h"
#include "platform/backend/headless/ScriptRunner.h"
#include "progression/ChapRewardUI.h"
#include "services/AdScriptCommands.h"
#include "services/AdOverlayView.h"
#include "services/AdStandInPresenter.h"
#include "services/GameAdsManager.h"

using ads::AdFormat;
using ads::Fill;
using ads::LocalAdNetwork;
using Parlow::Scripts::Ads::GameAdsManager;
using Quendra::AdsManager;
using Quendra::UI::AdOverlayView;
using servicestest::AnalyticsLines;
using servicestest::CountOf;
using servicestest::InterAsks;
using servicestest::LoadFormat;
using servicestest::Param;
using servicestest::RvAsks;

namespace {

// Drives the advertisement code as a player would: a placement is asked for through the rules, the
// local network supplies or withholds the ad, the overlay is watched or closed, and the test looks
// at items, notifications, toasts and analytics lines. The fixture waits for the first loads
// before a test begins, and a recording mediator notes which reward notifications go out. Two
// clocks matter: spacing and report limits follow the engine's UTC clock, while loads, retries and
// countdowns run as the engine is stepped. A rewarded ad pays when it is closed after being
// watched to the end.
class Notes : public mvc::Mediator {
public:
    Notes() : mvc::Mediator("AdsTestNotes") {}
    // The notifications by which four of the rewarded placements hand on their reward; a
    // notification missing from this list is not recorded.
    std::vector<std::string> ListNotificationInterests() const override {
        return {Quendra::NotiName::PAUSE_RV_ITEM_REWARD, Quendra::NotiName::JUST_RECEIVE_BY_CHAP_REWARD,
                Quendra::NotiName::FREE_SPIN_RV, Quendra::NotiName::UPDATE_DAILY_BONUS_DOUBLE};
    }
    // Names are kept in order of arrival and repeats are kept too, so a reward announced twice
    // shows up as two entries.
    void HandleNotification(const mvc::Notification& n) override { heard.push_back(n.GetName()); }
    std::vector<std::string> heard;
};

// Starts the game with the ad services running and the first ads loaded, and keeps direct pointers
// to the mediation layer, the placement rules and the local network.
class AdsTest : public screentest::ScreenTest {
public:
    // The table cases below reach these through the fixture.
    using ScreenTest::game;
    using ScreenTest::ui;
    using ScreenTest::user;

protected:
    void SetUp() override {
        ScreenTest::SetUp();
        notes = std::make_shared<Notes>();
        // Registered before the clock is stepped, so no notification sent from then on is missed.
        Quendra::GameFacade::Instance()->RegisterMediator(notes);
        eng->StepSeconds(1.0);  // the network starts and the first loads come back
        ads = AdsManager::Instance();
        rules = GameAdsManager::Instance();
        net = &LocalAdNetwork::Of();
    }
    // The ad on screen, or null. An overlay that exists but is hidden counts as none, so tests can
    // use null to mean that nothing is showing.
    AdOverlayView* Overlay() {
        auto* w = ui->GetUI<AdOverlayView>();
        return w && w->gameObject()->activeInHierarchy() ? w : nullptr;
    }
    // Watches a rewarded advertisement of a placement to its end and closes it.
    void WatchRewarded(const std::string& pos) {
        // The ASSERT lines here end this helper only. The calling test goes on and then fails on
        // whatever it checks next.
        ASSERT_TRUE(LoadFormat(*eng, AdFormat::Rewarded));
        ASSERT_TRUE(rules->ShowRvAds(pos));
        ASSERT_NE(Overlay(), nullptr);
        eng->StepSeconds(LocalAdNetwork::kRewardedSeconds + 0.1);
        ASSERT_TRUE(Overlay()->WatchedToEnd());
        // The close is part of watching: the reward is paid at this tap, not when the countdown
        // runs out.
        Tap(Overlay()->closeButton->gameObject());
    }
    std::vector<std::string> Toasts() {
        return {ui->FloatMessageQueue().begin(), ui->FloatMessageQueue().end()};
    }
public:
    std::shared_ptr<Notes> notes;
    AdsManager* ads = nullptr;
    GameAdsManager* rules = nullptr;
    LocalAdNetwork* net = nullptr;
};

// Spacing counts from the end of the last interstitial or from a rewarded completion, and exactly
// 15 seconds is enough. Skipped requests leave no line in the ask report.
TEST_F(AdsTest, InterstitialsAreSpacedFifteenSecondsInclusiveAfterACloseOrARewardedCompletion) {
    user->SetCanAdsShow(true);
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Interstitial));
    rules->ShowInterAds("normal_win");
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->Format(), AdFormat::Interstitial);
    eng->StepSeconds(LocalAdNetwork::kInterstitialSeconds + 0.1);  // closes itself
    EXPECT_EQ(Overlay(), nullptr);
    const double closed = rules->lastShowInterAdsTime;
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Interstitial));
    const double base = eng->clock().UtcNow();
    // Loading has already used up some time, so the step is measured from the present: if the
    // clock stands 1 s after the close, it moves by 13.9 s and ends at 14.9 s.
    eng->clock().Advance(closed + 14.9 - base);
    rules->ShowInterAds("a");
    EXPECT_EQ(Overlay(), nullptr);
    // 14.9 + 0.1 = 15.0, the first moment at which an interstitial is allowed again.
    eng->clock().Advance(0.1);
    rules->ShowInterAds("b");
    ASSERT_NE(Overlay(), nullptr);
    Tap(Overlay()->closeButton->gameObject());
    // "a" is absent because the spacing rule refused it before anything was reported.
    EXPECT_EQ(InterAsks(), (std::vector<std::string>{"normal_win", "b"}));
    EXPECT_EQ(user->InterAdWatched(), 2);

    // Within 15 s of a rewarded completion: skipped, and no no-fill report either.
    eng->clock().Advance(20);
    WatchRewarded("pause_rv");
    net->SetFill(AdFormat::Interstitial, Fill::Empty);
    eng->clock().Advance(14);
    rules->ShowInterAds("c");
    EXPECT_EQ(InterAsks().size(), 2u);
    // 14 + 1 = 15 seconds after the rewarded ad, so "d" passes the spacing rule and is reported.
    eng->clock().Advance(1);
    rules->ShowInterAds("d");
    EXPECT_EQ(InterAsks().back(), "d");
}

TEST_F(AdsTest, BeforeAnyGameEndedNoInterstitialNorBannerButRewardedShows) {
    ASSERT_FALSE(user->CanAdsShow());
    // Loaded on purpose: with an ad ready, the missing interstitial below can only be due to the
    // ads-allowed flag.
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Interstitial));
    rules->ShowInterAds("diagonal_game_start");
    rules->ShowBanner();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(net->BannerVisible());
    EXPECT_TRUE(InterAsks().empty());
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Rewarded));
    // Rewarded ads are the player's own choice and do not depend on that flag.
    EXPECT_TRUE(rules->ShowRvAds("rv_get_Hint"));
    EXPECT_NE(Overlay(), nullptr);
}

// The toast answers each failed request, while the report has a time limit of its own. The
// requests below are 10 seconds apart.
TEST_F(AdsTest, NoFillToastsEveryTimeAndReportsAtMostEveryThirtySeconds) {
    std::size_t lines0 = 0;
    net->SetFill(AdFormat::Rewarded, Fill::Empty);
    // The one loaded at the start goes first; its reload finds nothing.
    ASSERT_TRUE(rules->ShowRvAds("x"));
    Tap(Overlay()->closeButton->gameObject());
    eng->StepSeconds(1);
    // The ad shown first has already left a line, so the reports are counted from here.
    lines0 = RvAsks().size();
    ui->ForceUnlockTouch();
    std::vector<int> reportedAt;
    for (int i = 1; i <= 9; ++i) {
        const auto before = RvAsks().size();
        EXPECT_FALSE(rules->ShowRvAds("pause_rv"));
        EXPECT_EQ(Toasts().back(), Quendra::I18N::T("UI_COMMON_ADFAIL"));
        if (RvAsks().size() > before) reportedAt.push_back(i);
        eng->clock().Advance(10);
    }
    // Request 1 is at 0 s and request 4 at 30 s, which is still too early; request 5 at 40 s
    // reports. Counting starts again there: request 8 is 30 s later and silent, request 9 reports.
    EXPECT_EQ(reportedAt, (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(RvAsks().size(), lines0 + 3);
    // Every toast was queued, one a request.
    EXPECT_GE(ui->FloatMessageQueue().size() + 1, 9u);
}

TEST_F(AdsTest, FailedLoadsRetryAfterTwoFourAndEightSecondsThenTheWaitStartsOver) {
    // The game-time moments of the next n load requests of the interstitial.
    auto nextLoads = [&](int n) {
        std::vector<double> at;
        // Starts from the present count, so the load that the close has just asked for is not
        // taken for the first retry.
        int seen = net->LoadRequests(AdFormat::Interstitial);
        // The frame limit ends the loop when no further load comes; the caller then fails on the
        // size of the list instead of hanging.
        for (int frame = 0; frame < 60 * 80 && static_cast<int>(at.size()) < n; ++frame) {
            eng->StepFrames(1);
            if (net->LoadRequests(AdFormat::Interstitial) > seen) {
                seen = net->LoadRequests(AdFormat::Interstitial);
                at.push_back(eng->time().time);
                // Asking while a load is out starts nothing more.
                EXPECT_FALSE(ads->IsInterstitialAdReady());
                EXPECT_EQ(net->LoadRequests(AdFormat::Interstitial), seen);
            }
        }
        return at;
    };
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Interstitial));
    net->SetFill(AdFormat::Interstitial, Fill::Empty);
    user->SetCanAdsShow(true);
    rules->ShowInterAds("x");  // shows the loaded one; every reload fails from now on
    ASSERT_NE(Overlay(), nullptr);
    Tap(Overlay()->closeButton->gameObject());
    double closedAt = eng->time().time;  // the close asks for the next one at once
    auto at = nextLoads(3);
    ASSERT_EQ(at.size(), 3u);
    // Each wait follows a load that takes 0.5 s to fail.
    const double load = LocalAdNetwork::kLoadSeconds;
    // The load asked for at the close fails after 0.5 s and the wait is 2 s, so the first retry
    // comes 2.5 s after the close. The next gaps are 4.5 s and 8.5 s.
    EXPECT_NEAR(at[0] - closedAt, load + 2, 0.05);
    EXPECT_NEAR(at[1] - at[0], load + 4, 0.05);
    EXPECT_NEAR(at[2] - at[1], load + 8, 0.05);
    // Three loads have failed: the one from the close and the first two retries. The third retry
    // has only just been sent.
    EXPECT_EQ(ads->retryAttemptInterstitial, 3);
    // That last one succeeds and the count starts over.
    net->SetFill(AdFormat::Interstitial, Fill::Loaded);
    eng->StepSeconds(1);
    EXPECT_TRUE(net->IsAdReady(AdFormat::Interstitial));
    EXPECT_EQ(ads->retryAttemptInterstitial, 0);
    net->SetFill(AdFormat::Interstitial, Fill::Empty);
    // Moves past the 15-second spacing, or the request for "y" would be refused and no ad would
    // open.
    eng->clock().Advance(20);
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Interstitial));
    net->SetFill(AdFormat::Interstitial, Fill::Empty);
    rules->ShowInterAds("y");
    ASSERT_NE(Overlay(), nullptr);
    Tap(Overlay()->closeButton->gameObject());
    closedAt = eng->time().time;
    at = nextLoads(1);
    ASSERT_EQ(at.size(), 1u);
    // Again 2.5 s, as after the first failure. Without the reset on success the wait would have
    // gone on from the earlier count.
    EXPECT_NEAR(at[0] - closedAt, load + 2, 0.05);
}

// The bid belongs to the first load of a format only; later loads go out without asking the bidder
// again.
TEST_F(AdsTest, OnlyTheFirstLoadOfEachFormatCarriesABid) {
    // No slot ids are configured, so the bid answers with an error that travels along.
    EXPECT_EQ(net->LocalExtras(AdFormat::Interstitial).count("amazon_ad_error"), 1u);
    EXPECT_EQ(net->LocalExtras(AdFormat::Rewarded).count("amazon_ad_error"), 1u);
    EXPECT_EQ(net->LocalExtras(AdFormat::Banner).count("amazon_ad_error"), 1u);
    const int bids = ads::LocalBidder::Of().Requests();
    // One bid for each of the three formats, all made while the fixture was starting up.
    EXPECT_EQ(bids, 3);
    WatchRewarded("x");
    eng->StepSeconds(1);
    EXPECT_EQ(ads::LocalBidder::Of().Requests(), bids);
    // Shows that a second rewarded load did take place, without which the unchanged bid count
    // would prove nothing.
    EXPECT_GE(net->LoadRequests(AdFormat::Rewarded), 2);
}

// Each impression has its own line, while the running total is reported only when it reaches one
// cent: 0.004 and 0.008 stay silent, 0.012 is sent.
TEST_F(AdsTest, RevenueIsReportedPerImpressionAndInOneCentSteps) {
    net->SetRevenuePerImpression(0.004);
    for (int i = 0; i < 3; ++i) {
        WatchRewarded("x");
        eng->StepSeconds(1);
    }
    const auto lines = AnalyticsLines();
    int impressions = 0;
    std::vector<nlohmann::json> totals;
    for (const auto& l : lines) {
        if (l["event"] == "ad_impression") {
            ++impressions;
            EXPECT_EQ(servicestest::Keys(l), (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                                                        "ad_format", "value", "currency"}));
            EXPECT_EQ(Param(l, "ad_format"), "REWARDED");
            EXPECT_EQ(Param(l, "value"), 0.004);
        }
        if (l["event"] == "Total_Ads_Revenue_001") totals.push_back(l);
    }
    EXPECT_EQ(impressions, 3);
    ASSERT_EQ(totals.size(), 1u);
    // The whole sum is sent, not the cent it passed, and the total then starts again from zero
    // with no 0.002 carried over.
    EXPECT_NEAR(Param(totals[0], "value").get<double>(), 0.012, 1e-6);
    EXPECT_EQ(Param(totals[0], "currency"), "USD");
    EXPECT_FLOAT_EQ(user->TaichiAdsRevenue(), 0.0f);
    // Without this the load could answer from the cache; the zero has to be in the file too, or
    // the next run would count the reported revenue again.
    save::SaveFile::ResetCache();
    EXPECT_FLOAT_EQ(save::SaveFile::Load<Quendra::GoogleAdsTaichiData>(Quendra::UserProxy::GOOGLEADS_TAICHI_DATA_SAVE_KEY,
                                                                       {}, user->mGoogleAdsTaichiSettings)
                        .taichiAdsRevenue,
                    0.0f);
}

TEST_F(AdsTest, SmallRevenueIsWrittenEveryTwentyReportsAndBadSumsAreIgnored) {
    // Reads the stored total from disk and leaves the player's total in memory alone, so it can be
    // called between two reports.
    auto onDisk = [&] {
        save::SaveFile::ResetCache();
        return save::SaveFile::Load<Quendra::GoogleAdsTaichiData>(Quendra::UserProxy::GOOGLEADS_TAICHI_DATA_SAVE_KEY, {},
                                                                  user->mGoogleAdsTaichiSettings)
            .taichiAdsRevenue;
    };
    // 19 reports of 0.0001 are held in memory only. The 20th writes the sum, 20 x 0.0001 = 0.002,
    // which is far below the cent that would send a report.
    for (int i = 1; i <= 19; ++i) rules->OnTaichiAdRevenueCallback(0.0001);
    EXPECT_FLOAT_EQ(onDisk(), 0.0f);
    rules->OnTaichiAdRevenueCallback(0.0001);
    EXPECT_NEAR(onDisk(), 0.002f, 1e-6);
    EXPECT_EQ(servicestest::AnalyticsEvents("Total_Ads_Revenue_001").size(), 0u);
    testing::internal::CaptureStderr();
    // A NaN added to the total would stay there for good and make later comparisons with the limit
    // false; a negative value would take earned revenue away. Each is dropped with one line on
    // stderr.
    rules->OnTaichiAdRevenueCallback(std::numeric_limits<double>::quiet_NaN());
    rules->OnTaichiAdRevenueCallback(-1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2);
    EXPECT_NEAR(user->TaichiAdsRevenue(), 0.002f, 1e-6);
}

// One rewarded placement and what it should pay. An empty prepare means that the common starting
// state will do.
struct PlacementCase {
    const char* pos;
    std::function<void(AdsTest*)> prepare;
    std::function<void(AdsTest*)> check;
};

// Runs through the rewarded placements one after another in a single game, so each round has to
// undo what the last one left behind.
TEST_F(AdsTest, EachRewardedPlacementPaysOnce) {
    // Comparing the heard list as a whole also catches a notification sent twice or one meant for
    // another placement. The order of the last two cases matters, because the final count includes
    // the first of them.
    const std::vector<PlacementCase> cases = {
        {"rv_get_Hint", nullptr, [](AdsTest* t) { EXPECT_EQ(t->user->HintItemNum(), 3); }},
        {"rv_get_Undo", nullptr, [](AdsTest* t) { EXPECT_EQ(t->user->UndoItemNum(), 5); }},
        {"pause_rv", nullptr,
         [](AdsTest* t) { EXPECT_EQ(t->notes->heard, std::vector<std::string>{Quendra::NotiName::PAUSE_RV_ITEM_REWARD}); }},
        {"twice.reward.in.reward", nullptr,
         [](AdsTest* t) {
             EXPECT_EQ(t->notes->heard, std::vector<std::string>{Quendra::NotiName::JUST_RECEIVE_BY_CHAP_REWARD});
         }},
        {"spin_wheel_rv", nullptr,
         [](AdsTest* t) { EXPECT_EQ(t->notes->heard, std::vector<std::string>{Quendra::NotiName::FREE_SPIN_RV}); }},
        {"daily_bonus_double", nullptr,
         [](AdsTest* t) {
             EXPECT_EQ(t->notes->heard, std::vector<std::string>{Quendra::NotiName::UPDATE_DAILY_BONUS_DOUBLE});
         }},
        {"shop_Hint", nullptr, [](AdsTest* t) { EXPECT_EQ(t->user->HintItemNum(), 3); }},
        {"shop_Undo", nullptr, [](AdsTest* t) { EXPECT_EQ(t->user->UndoItemNum(), 5); }},
        {"shop_Swap", nullptr, [](AdsTest* t) { EXPECT_EQ(t->ui->GetUI<Quendra::UI::ChapRewardUI>(), nullptr); }},
        {"shop_Bomb", nullptr, [](AdsTest* t) { EXPECT_EQ(t->ui->GetUI<Quendra::UI::ChapRewardUI>(), nullptr); }},
        {"survival_continue_play", nullptr, [](AdsTest* t) { EXPECT_TRUE(t->notes->heard.empty()); }},
        {"lose_add_revive", [](AdsTest* t) { t->game->SetGameState(QuendraGame::GameState::Lose); },
         [](AdsTest* t) {
             EXPECT_EQ(t->game->GameState(), QuendraGame::GameState::Running);
             EXPECT_EQ(t->game->SingleUseData().reviveTimes, 0);  // counted by the lose window, not here
         }},
        {"lose_add_revive", [](AdsTest* t) { t->game->SetGameState(QuendraGame::GameState::Running); },
         // Only the revive of the case before: a running game is not revived.
         [](AdsTest*) { EXPECT_EQ(servicestest::AnalyticsEvents("ReviveGame").size(), 1u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        // Both counts start at zero, so the checks can name plain totals: 3 hints or 5 undos are
        // exactly one reward.
        user->SetHintItemNum(0);
        user->SetUndoItemNum(0);
        notes->heard.clear();
        // A pop-up left open by the case before would be found by the shop checks that expect
        // none.
        if (auto* popup = ui->GetUI<Quendra::UI::ChapRewardUI>()) ui->CloseUIWindow(popup, false);
        eng->StepSeconds(0.5);
        if (c.prepare) c.prepare(this);
        const int watched = user->RvAdWatched();
        WatchRewarded(c.pos);
        eng->StepSeconds(1.5);  // the reward pop-up grants when it has opened
        EXPECT_EQ(user->RvAdWatched(), watched + 1);
        c.check(this);
        // A second completion of the same show pays nothing.
        const auto hint = user->HintItemNum();
        // Repeats the completion by hand with no ad showing: items and watch count must both stay
        // as they are.
        rules->OnRvAdCompleted();
        EXPECT_EQ(user->HintItemNum(), hint);
        EXPECT_EQ(user->RvAdWatched(), watched + 1);
    }
}

// Two ways to end without a reward, each with its own toast: the player leaves early, or the
// loaded ad cannot be displayed.
TEST_F(AdsTest, ClosedEarlyPaysNothingAndSaysSo) {
    user->SetHintItemNum(0);
    user->SetUndoItemNum(0);
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Rewarded));
    ASSERT_TRUE(rules->ShowRvAds("rv_get_Hint"));
    eng->StepSeconds(2);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(Overlay()->WatchedToEnd());
    // The back key closes the ad just as its button does, so it must not become a way to collect
    // the reward early.
    eng->input().PressBack();
    eng->StepFrames(1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(user->HintItemNum(), 0);
    EXPECT_EQ(Toasts().back(), Quendra::I18N::T("UI_AD_STANDIN_NO_REWARD"));
    // Shown but failing to display: nothing either, and the no-fill toast.
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Rewarded));
    net->SetFill(AdFormat::Rewarded, Fill::ShowFails);
    // True means only that the show was started. The failure arrives later, which is why frames
    // are stepped before the result is checked.
    EXPECT_TRUE(rules->ShowRvAds("rv_get_Hint"));
    eng->StepFrames(2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Toasts().back(), Quendra::I18N::T("UI_COMMON_ADFAIL"));
    EXPECT_EQ(user->HintItemNum(), 0);
    // A failed show must also end the playing state, just as a closed ad does.
    EXPECT_FALSE(ads->IsPlayingAd());
}

// The second request must not disturb the first: no toast, no report, and no change to the
// placement that is waiting for its reward.
TEST_F(AdsTest, ARequestWhileAnAdIsOnScreenIsRefusedQuietly) {
    user->SetHintItemNum(0);
    user->SetUndoItemNum(0);
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Rewarded));
    ASSERT_TRUE(rules->ShowRvAds("rv_get_Hint"));
    const auto toasts = ui->FloatMessageQueue().size();
    EXPECT_FALSE(rules->ShowRvAds("rv_get_Undo"));
    EXPECT_EQ(ui->FloatMessageQueue().size(), toasts);
    EXPECT_EQ(RvAsks(), std::vector<std::string>{"rv_get_Hint"});
    eng->StepSeconds(LocalAdNetwork::kRewardedSeconds + 0.1);
    Tap(Overlay()->closeButton->gameObject());
    // The reward follows the placement that opened the ad. Had the refused request replaced it,
    // the undos would have grown instead of the hints.
    EXPECT_EQ(user->HintItemNum(), 3);
    EXPECT_EQ(user->UndoItemNum(), 0);
}

TEST_F(AdsTest, ATapOnTheAdReportsAClick) {
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Rewarded));
    rules->ShowRvAds("x");
    Tap(Overlay()->adBody->gameObject());
    const auto steps = servicestest::AnalyticsEvents("AdStep");
    ASSERT_EQ(steps.size(), 2u);
    // The click is the second of two steps reported for this ad. Its position is a fixed word, not
    // the placement "x" that was asked for.
    EXPECT_EQ(Param(steps[1], "step"), "click");
    EXPECT_EQ(Param(steps[1], "adType"), "rv");
    EXPECT_EQ(Param(steps[1], "pos"), "noUse");
}

// A screen size in pixels, whether the device counts as a tablet, and whether the banner is
// expected there.
struct BannerCase {
    int width, height;
    bool tablet;
    bool shown;
};

TEST_F(AdsTest, TheBannerShowsOnTallScreensAndTablets) {
    user->SetCanAdsShow(true);
    // Height over width decides on phones: 1920/1080 is about 1.78 and passes, 1600/1080 is about
    // 1.48 and does not, and 1728/1080 is exactly 1.6, which is not enough. The tablet has only
    // 1.33 and still shows the banner.
    const std::vector<BannerCase> cases = {
        {1080, 1920, false, true}, {1080, 1600, false, false}, {1080, 1728, false, false}, {1536, 2048, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The size and the tablet flag are set before the request, since ShowBanner decides from
        // the screen as it is at that moment.
        eng->screen().width = c.width;
        eng->screen().height = c.height;
        net->SetTablet(c.tablet);
        rules->ShowBanner();
        EXPECT_EQ(net->BannerVisible(), c.shown);
        auto* strip = Quendra::AdStandInPresenter::Of().Banner();
        // The network's state and the strip on screen have to agree. The strip may not exist yet
        // when no banner has been shown.
        EXPECT_EQ(strip && strip->activeInHierarchy(), c.shown);
        // Hidden after each case, so a banner from a tall screen is not still there when a short
        // one is tested.
        rules->HideBanner();
        EXPECT_FALSE(net->BannerVisible());
    }
}

// One script line with the message it should be refused with.
struct ScriptCase {
    const char* line;
    const char* error;  // empty: the line runs
};

TEST_F(AdsTest, ScriptCommandsAskThroughTheRulesAndRefuseUnknownPlacementsAndFills) {
    Quendra::RegisterAdScriptCommands();
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Rewarded));
    // Placement names are matched with their exact case, and rv and inter each accept only their
    // own. The line that opens an ad has to stay last, because the refused lines expect an empty
    // screen.
    const std::vector<ScriptCase> cases = {
        {"rv", "s.script:1: rv: expected one placement"},
        {"rv pause_rv extra", "s.script:1: rv: expected one placement"},
        {"rv pause_RV", "s.script:1: rv: unknown placement 'pause_RV'"},
        {"inter pause_rv", "s.script:1: inter: unknown placement 'pause_rv'"},
        {"rv normal_win", "s.script:1: rv: unknown placement 'normal_win'"},
        {"adfill rewarded full", "s.script:1: adfill: unknown fill 'full'"},
        {"adfill video loaded", "s.script:1: adfill: unknown format 'video'"},
        {"adfill rewarded", "s.script:1: adfill: expected a format and loaded, empty or show_fails"},
        {"adfill banner empty", ""},
        {"rv pause_rv", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        backend::ScriptRunner runner(*eng);
        // Loading succeeds even for wrong arguments; they are found only when the line runs, and
        // the message then names file and line.
        ASSERT_TRUE(runner.LoadText(std::string(c.line) + "\n", "s.script"));
        testing::internal::CaptureStderr();
        const bool ok = runner.Run();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, *c.error == 0);
        if (*c.error) {
            EXPECT_NE(runner.error().find(c.error), std::string::npos) << runner.error();
            EXPECT_EQ(Overlay(), nullptr) << "a refused line asks for nothing";
        }
    }
    // Set by the one accepted adfill line, so the command reached the network and did more than
    // parse.
    EXPECT_EQ(net->GetFill(AdFormat::Banner), Fill::Empty);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->Format(), AdFormat::Rewarded);
    // A single ask from the whole table: the refused rv lines stopped before they came to the
    // placement rules.
    EXPECT_EQ(RvAsks(), std::vector<std::string>{"pause_rv"});
}

// The region answer comes from the local network and is false until it is set. The consent flow
// opens one of the game's own dialogs, looked up here by its class name.
TEST_F(AdsTest, ConsentFlowIsALocalDialog) {
    EXPECT_FALSE(ads->IsGDPRRegionUser());
    net->SetGdprRegion(true);
    EXPECT_TRUE(ads->IsGDPRRegionUser());
    ads->LoadAndShowCmpFlow();
    EXPECT_NE(ui->GetUI("Quendra.UI.CommonTipsDialog"), nullptr);
}

}  // namespace

namespace {

// The same placement as pause_rv above, but started from the real pause window, so the reward goes
// all the way to the pop-up and the item counts.
TEST_F(AdsTest, PauseWatchCountdownCloseThenTheRewardPopUp) {
    user->SetUndoItemNum(0);
    user->SetHintItemNum(0);
    StartGame();
    eng->StepSeconds(3);
    ui->ForceUnlockTouch();
    Tap(Screen()->pause);
    eng->StepSeconds(0.6);
    auto* pause = ui->GetUI<Quendra::UI::PauseView>();
    ASSERT_NE(pause, nullptr);
    Tap(pause->watchRv);
    AdOverlayView* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->countdownText->text, "Reward in 5 s");
    eng->StepSeconds(2.05);
    // 5 - 2.05 = 2.95 seconds are left and the text rounds up, so it reads 3. The extra 0.05 s
    // keeps the check clear of the moment when the number changes.
    EXPECT_EQ(overlay->countdownText->text, "Reward in 3 s");
    // The overlay takes every tap: the pause window below does not see one.
    Tap(pause->watchRv);
    EXPECT_EQ(RvAsks().size(), 1u);
    // 2.05 + 3 = 5.05 seconds in all, just past the end of the countdown.
    eng->StepSeconds(3);
    EXPECT_EQ(overlay->countdownText->text, Quendra::I18N::T("UI_AD_STANDIN_EARNED"));
    EXPECT_EQ(ui->GetUI<Quendra::UI::ChapRewardUI>(), nullptr);  // paid when closed
    Tap(overlay->closeButton->gameObject());
    eng->StepSeconds(1.5);
    EXPECT_EQ(Overlay(), nullptr);
    auto* reward = ui->GetUI<Quendra::UI::ChapRewardUI>();
    ASSERT_NE(reward, nullptr);
    // Both items started at zero, so this placement pays two of each.
    EXPECT_EQ(user->UndoItemNum(), 2);
    EXPECT_EQ(user->HintItemNum(), 2);
    EXPECT_EQ(user->RvAdWatched(), 1);
}

// The delay is checked from both sides: nothing after 1.9 s, and the ad is there after 1.9 + 0.2 =
// 2.1 s.
TEST_F(AdsTest, TheGameOverWindowShowsItsInterstitialTwoSecondsLater) {
    user->SetCanAdsShow(true);
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Interstitial));
    StartGame();
    eng->clock().Advance(20);  // past the spacing of the start's interstitial
    // Starting the game may have opened an interstitial of its own. Closing it restarts the
    // spacing, which is why the clock moves on by another 20 s afterwards.
    if (Overlay()) Tap(Overlay()->closeButton->gameObject());
    eng->clock().Advance(20);
    // An ad has to be ready before the window opens, or the check after two seconds could fail for
    // lack of fill instead of timing.
    ASSERT_TRUE(LoadFormat(*eng, AdFormat::Interstitial));
    ui->OpenUIWindow(Quendra::UI::GameWinView::kFullClassName, true);
    eng->StepSeconds(1.9);
    EXPECT_EQ(Overlay(), nullptr);
    eng->StepSeconds(0.2);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->Format(), AdFormat::Interstitial);
    EXPECT_EQ(InterAsks().back(), "normal_win");
    eng->StepSeconds(LocalAdNetwork::kInterstitialSeconds + 0.1);
    EXPECT_EQ(Overlay(), nullptr);  // closed itself
    // The ad lay over the win window and did not replace it, so the player comes back to the
    // result.
    EXPECT_NE(ui->GetUI<Quendra::UI::GameWinView>(), nullptr);
}

}  // namespace
