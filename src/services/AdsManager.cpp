/*
 * Keeps an interstitial and a rewarded advertisement loaded, shows them on request and runs the
 * banner. InitAdUnits reads the settings, prepares the network and starts it; once the start is
 * confirmed, callbacks are set and the first loads begin. From then on the network's callbacks
 * drive the cycle: a load ends in success or a delayed retry, and a hidden or failed showing leads
 * to the next load. Each format has its own loading flag and retry count, which hold it to one
 * load at a time. Other code follows along through the emitted signals.
 */
#include "AdsManager.h"

#include <charconv>
#include <cmath>

#include "frame/LogManager.h"
#include "platform/analytics/LocalServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/rx/Timers.h"
#include "services/AdOverlayView.h"
#include "services/AdStandInPresenter.h"
#include "services/GameSettings.h"

namespace Quendra {

using ads::AdFormat;
using ads::LocalAdNetwork;
using ads::LocalBidder;

namespace {

// A setting that is missing or not of the given form becomes an empty text, so callers need no
// separate check.
std::string Setting(const char* key, bool (*form)(const std::string&), const char* formText) {
    return GameSettings::GetChecked(key, form, formText).value_or("");
}

bool IsUnitId(const std::string& v) { return GameSettings::IsHex(v, 16); }
bool IsSdkKey(const std::string& v) { return GameSettings::IsKeyText(v, 86); }
bool IsSlot(const std::string& v) { return GameSettings::IsUuid(v); }

// False when the setting is missing or is none of the four accepted words.
bool ReadBool(const char* key) {
    auto v = GameSettings::GetChecked(
        key, [](const std::string& s) { return s == "true" || s == "false" || s == "1" || s == "0"; }, "true or false");
    return v && (*v == "true" || *v == "1");
}

}  // namespace

void AdsManager::Init() { Singleton::Init(); }

void AdsManager::ReadSettings() {
    interstitialAdUnitId = Setting(INTER_UNIT_SETTING, IsUnitId, "16 hexadecimal digits");
    rewardedAdUnitId = Setting(REWARDED_UNIT_SETTING, IsUnitId, "16 hexadecimal digits");
    bannerAdUnitId = Setting(BANNER_UNIT_SETTING, IsUnitId, "16 hexadecimal digits");
    amazonAppId = Setting(AMAZON_APP_SETTING, IsSlot, "a UUID");
    amazonLeaderSlotId = Setting(AMAZON_LEADER_SETTING, IsSlot, "a UUID");
    amazonBannerSlotId = Setting(AMAZON_BANNER_SETTING, IsSlot, "a UUID");
    amazonInterSlotId = Setting(AMAZON_INTER_SETTING, IsSlot, "a UUID");
    amazonRewardSlotId = Setting(AMAZON_REWARD_SETTING, IsSlot, "a UUID");

    auto& network = LocalAdNetwork::Of();
    for (auto [format, name] : {std::pair{AdFormat::Interstitial, "interstitial"}, std::pair{AdFormat::Rewarded, "rewarded"},
                                std::pair{AdFormat::Banner, "banner"}}) {
        const std::string key = std::string(FILL_SETTING_PREFIX) + name;
        auto fill = GameSettings::GetChecked(
            key, [](const std::string& v) { ads::Fill f; return ads::ParseFill(v, f); }, "loaded, empty or show_fails");
        // Without a valid setting the format serves advertisements normally. The check above only
        // validates, so the word is parsed again here for its value.
        ads::Fill f = ads::Fill::Loaded;
        if (fill) ads::ParseFill(*fill, f);
        network.SetFill(format, f);
    }
    auto revenue = GameSettings::GetChecked(
        REVENUE_SETTING,
        [](const std::string& v) {
            double d = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), d);
            // The whole text must be used up: "0.05" passes, while "0.05x" stops early and fails.
            // The parser also accepts "inf" and "nan", which the finite check turns away.
            return r.ec == std::errc() && r.ptr == v.data() + v.size() && std::isfinite(d) && d >= 0;
        },
        "a number of US dollars, 0 or more");
    // Stays 0 when no valid amount is set, so impressions then carry no revenue.
    double usd = 0;
    if (revenue) std::from_chars(revenue->data(), revenue->data() + revenue->size(), usd);
    network.SetRevenuePerImpression(usd);
    network.SetTablet(ReadBool(TABLET_SETTING));
    network.SetGdprRegion(ReadBool(GDPR_SETTING));
}

void AdsManager::InitAdUnits(const std::string& interUnitId, const std::string& rewardedUnitId,
                             const std::string& bannerUnitId) {
    // Must run before the ids passed in are applied, since it overwrites all three unit ids.
    ReadSettings();
    LocalBidder::Of().Initialize(amazonAppId, "MAX");
    // All three or none: if one id is empty, the other two are ignored as well and the ids from
    // the settings stay.
    if (!interUnitId.empty() && !rewardedUnitId.empty() && !bannerUnitId.empty()) {
        interstitialAdUnitId = interUnitId;
        rewardedAdUnitId = rewardedUnitId;
        bannerAdUnitId = bannerUnitId;
    }
    auto& network = LocalAdNetwork::Of();
    // The overlay's window type, before any advertisement can show.
    UI::RegisterAdWindows();
    // Set before the start, so the network has something to draw with when the first advertisement
    // is shown.
    network.SetPresenter(&AdStandInPresenter::Of());
    network.SetSdkKey(Setting(SDK_KEY_SETTING, IsSdkKey, "86 letters, digits, '-' or '_'"));
    network.InitializeSdk([] {
        AdsManager* self = AdsManager::Instance();
        // Set before the loads below, because Load returns at once while it is false.
        self->isMaxAdInited = true;
        self->LoadBannerAd();
        auto& net = LocalAdNetwork::Of();
        // The callbacks are registered before the matching load, so that its answer finds a
        // handler even if it comes at once. They fetch the instance when they run instead of
        // capturing a pointer.
        ads::AdCallbacks inter;
        inter.onLoaded = [](const ads::AdInfo&) { AdsManager::Instance()->OnInterstitialLoadedEvent(); };
        inter.onLoadFailed = [](const ads::ErrorInfo&) { AdsManager::Instance()->OnInterstitialLoadFailedEvent(); };
        inter.onDisplayFailed = [](const ads::ErrorInfo&, const ads::AdInfo&) {
            AdsManager::Instance()->OnInterstitialDisplayFailedEvent();
        };
        inter.onHidden = [](const ads::AdInfo&) { AdsManager::Instance()->OnInterstitialHiddenEvent(); };
        inter.onRevenuePaid = [](const ads::AdInfo& i) { AdsManager::Instance()->OnAdRevenuePaidEvent(i); };
        net.SetCallbacks(AdFormat::Interstitial, std::move(inter));
        self->LoadInterstitialAd();
        ads::AdCallbacks rv;
        rv.onLoaded = [](const ads::AdInfo&) { AdsManager::Instance()->OnRewardedAdLoadedEvent(); };
        rv.onLoadFailed = [](const ads::ErrorInfo&) { AdsManager::Instance()->OnRewardedAdLoadFailedEvent(); };
        rv.onDisplayFailed = [](const ads::ErrorInfo&, const ads::AdInfo&) {
            AdsManager::Instance()->OnRewardedAdDisplayFailedEvent();
        };
        // Only the rewarded format listens for displayed, clicked and reward events; the
        // interstitial registers no handlers for these.
        rv.onDisplayed = [](const ads::AdInfo&) { AdsManager::Instance()->OnRewardedAdDisplayedEvent(); };
        rv.onClicked = [](const ads::AdInfo&) { AdsManager::Instance()->OnRewardedAdClickedEvent(); };
        rv.onHidden = [](const ads::AdInfo&) { AdsManager::Instance()->OnRewardedAdHiddenEvent(); };
        rv.onRewardReceived = [](const ads::AdInfo&) { AdsManager::Instance()->OnRewardedAdReceivedRewardEvent(); };
        rv.onRevenuePaid = [](const ads::AdInfo& i) { AdsManager::Instance()->OnAdRevenuePaidEvent(i); };
        net.SetCallbacks(AdFormat::Rewarded, std::move(rv));
        self->LoadRewardedAd();
    });
}

const std::string& AdsManager::UnitId(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial: return interstitialAdUnitId;
        case AdFormat::Rewarded: return rewardedAdUnitId;
        case AdFormat::Banner: break;
    }
    // Banner leaves the switch to end up here, which also gives a value outside the enum a valid
    // reference to return.
    return bannerAdUnitId;
}

// Also true while a failed load waits for its retry, not just while a request is under way.
bool AdsManager::IsLoading(AdFormat format) const { return mStates[static_cast<std::size_t>(format)].loading; }

// Doubles with each failure and is capped: 1 gives 2, 3 gives 8, and 6 or more gives 64. Negative
// counts are treated as 0, which gives 1.
double AdsManager::RetryDelay(int attempts) { return std::pow(2.0, std::min(6, std::max(attempts, 0))); }

// ---- loading

void AdsManager::Load(AdFormat format) {
    // Requests made before the network has started are dropped, not queued; the start callback
    // makes the first loads itself.
    if (!isMaxAdInited) return;
    FormatState& st = State(format);
    // One load at a time per format, counting the wait for a retry.
    if (st.loading) return;
    // Stays set until Loaded clears it or the retry timer fires, so every path below must lead to
    // a load request or the format would be blocked for good.
    st.loading = true;
    auto& network = LocalAdNetwork::Of();
    // A bid is asked for only once per format; later loads and retries go straight to the network.
    if (!st.firstLoad) {
        network.LoadAd(format, UnitId(format));
        return;
    }
    // Cleared before the bid is requested, so a load that fails after it is retried without a
    // second bid.
    st.firstLoad = false;
    const bool inter = format == AdFormat::Interstitial;
    // The bid never holds the load back: its answer or its error goes along as a local extra.
    LocalBidder::Of().RequestVideo(
        320, 480, inter ? amazonInterSlotId : amazonRewardSlotId,
        [format, inter](const std::string& response) {
            LogManager::Log(inter ? "Amazon load inter success." : "Amazon load rv success.");
            auto& net = LocalAdNetwork::Of();
            net.SetLocalExtraParameter(format, "amazon_ad_response", response);
            // The unit id is looked up when the bid answers, so the load uses the id valid at that
            // moment.
            net.LoadAd(format, AdsManager::Instance()->UnitId(format));
        },
        [format, inter](const ads::ErrorInfo& error) {
            LogManager::Log(inter ? "Amazon load inter error: " : "Amazon load rv error: ", error.message);
            auto& net = LocalAdNetwork::Of();
            net.SetLocalExtraParameter(format, "amazon_ad_error", error.message);
            // A failed bid still loads. Without this call the loading flag would never be cleared
            // and no further load could start.
            net.LoadAd(format, AdsManager::Instance()->UnitId(format));
        });
}

void AdsManager::LoadFailed(AdFormat format) {
    int& attempts = RetryAttempts(format);
    // Counted before the delay is worked out, so the first failure waits 2 and the second 4.
    ++attempts;
    FormatState& st = State(format);
    // Drops a timer still pending from an earlier failure, so that two retries cannot run for one
    // format.
    st.retry.Dispose();
    st.retry = rx::Timer(RetryDelay(attempts)).Subscribe([format](rx::Unit) {
        AdsManager* self = AdsManager::Instance();
        // The flag is held through the wait, which keeps readiness checks from cutting the delay
        // short. It must be cleared just before Load, which would otherwise return without doing
        // anything.
        self->State(format).loading = false;
        self->Load(format);
    });
}

void AdsManager::LoadInterstitialAd() { Load(AdFormat::Interstitial); }
void AdsManager::LoadRewardedAd() { Load(AdFormat::Rewarded); }

// Asking has a side effect: when nothing is ready it also starts a load, unless one is running or
// waiting. The answer is still false for this call, so callers ask again later.
bool AdsManager::Ready(AdFormat format) {
    if (LocalAdNetwork::Of().IsAdReady(format)) return true;
    Load(format);
    return false;
}

bool AdsManager::IsInterstitialAdReady() { return Ready(AdFormat::Interstitial); }
bool AdsManager::IsRewardedAdReady() { return Ready(AdFormat::Rewarded); }

void AdsManager::Show(AdFormat format) {
    auto& network = LocalAdNetwork::Of();
    // Without a ready advertisement nothing happens: no flag changes and no signal is sent, so
    // callers must check readiness first if they wait for a closing.
    if (!network.IsAdReady(format)) return;
    isShowAdPausedGame = true;
    // Set before the showing starts, so that a failure reported during the call can clear it and
    // is not overwritten afterwards. The end handlers here reset this flag but leave
    // isShowAdPausedGame as it is.
    mIsPlayingAd = true;
    network.ShowAd(format, UnitId(format));
}

void AdsManager::ShowInterstitialAd() { Show(AdFormat::Interstitial); }
void AdsManager::ShowRewardedAd() { Show(AdFormat::Rewarded); }

// ---- callbacks

void AdsManager::Loaded(AdFormat format) {
    // Frees the format for its next load. Resetting the count means that a later failure starts
    // again at the shortest wait.
    State(format).loading = false;
    RetryAttempts(format) = 0;
}

void AdsManager::OnInterstitialLoadedEvent() { Loaded(AdFormat::Interstitial); }

void AdsManager::OnInterstitialLoadFailedEvent() { LoadFailed(AdFormat::Interstitial); }

// No signal goes out for an interstitial that fails to display, unlike the rewarded case, so
// listeners to the closed signal are not called.
void AdsManager::OnInterstitialDisplayFailedEvent() {
    mIsPlayingAd = false;
    LoadInterstitialAd();
}

void AdsManager::OnInterstitialHiddenEvent() {
    // Cleared before the signal, so listeners already see that no advertisement is playing. The
    // next load is requested before they run.
    mIsPlayingAd = false;
    LoadInterstitialAd();
    OnInterstitialAdClosed.Emit();
}

void AdsManager::OnRewardedAdLoadedEvent() { Loaded(AdFormat::Rewarded); }

void AdsManager::OnRewardedAdLoadFailedEvent() { LoadFailed(AdFormat::Rewarded); }

void AdsManager::OnRewardedAdDisplayFailedEvent() {
    mIsPlayingAd = false;
    // Listeners hear of the failure before the replacement load is requested.
    OnRewardedAdShowFailed.Emit();
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdClickedEvent() { OnRewardedAdClicked.Emit(); }

// The closed signal alone does not mean that a reward was earned; that is told by the separate
// completed signal, sent when the network reports the reward.
void AdsManager::OnRewardedAdHiddenEvent() {
    mIsPlayingAd = false;
    OnRewardedAdClosed.Emit();
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedRewardEvent() { OnRewardedAdCompleted.Emit(); }

// Compares with the network's own format names; any name other than the first two counts as a
// banner.
const char* AdsManager::UnitLabel(const std::string& format) {
    if (format == ads::FormatName(AdFormat::Interstitial)) return INTER_UNIT_SETTING;
    if (format == ads::FormatName(AdFormat::Rewarded)) return REWARDED_UNIT_SETTING;
    return BANNER_UNIT_SETTING;
}

void AdsManager::OnAdRevenuePaidEvent(const ads::AdInfo& info) {
    const double revenue = info.revenue;
    // The finite check is needed beside the sign check, because a NaN is not below 0 and would
    // spoil any total a listener keeps. A revenue of 0 is accepted and reported.
    if (!std::isfinite(revenue) || revenue < 0) {
        engine::LogError("ads: ignored a revenue report that is not a sum of money (", revenue, ")");
        return;
    }
    // The ad unit is named by its setting in what this machine records, never by its id.
    const std::string unit = UnitLabel(info.adFormat);
    analytics::AnalyticsService::Of().LogEvent(
        "ad_impression", std::vector<analytics::Parameter>{{"ad_platform", std::string("AppLovin")},
                                                           {"ad_source", info.networkName},
                                                           {"ad_unit_name", unit},
                                                           {"ad_format", info.adFormat},
                                                           {"value", revenue},
                                                           {"currency", std::string("USD")}});
    // Listeners get the bare amount in US dollars, for all three formats, since each registers
    // this handler for its revenue.
    OnAllAdRevenuePaidCallback.Emit(revenue);
    analytics::AttributionService::Of().TrackAdRevenue("applovin_max_sdk", revenue, "USD", info.networkName, unit,
                                                       info.placement);
}

// ---- banner

void AdsManager::LoadBannerAd() {
    // A tablet asks for the 728 x 90 leaderboard with its own slot, a phone for 320 x 50.
    const bool tablet = LocalAdNetwork::Of().IsTablet();
    // Both answers of the bidder run this, so the banner is created with or without a bid, but not
    // before the bidder has answered.
    auto done = [] { AdsManager::Instance()->CreateMaxBannerAd(); };
    LocalBidder::Of().RequestBanner(
        tablet ? 728 : 320, tablet ? 90 : 50, tablet ? amazonLeaderSlotId : amazonBannerSlotId,
        [done](const std::string& response) {
            LogManager::Log("Amazon load banner success.");
            LocalAdNetwork::Of().SetLocalExtraParameter(AdFormat::Banner, "amazon_ad_response", response);
            done();
        },
        [done](const ads::ErrorInfo& error) {
            LogManager::Log("Amazon load banner error: ", error.message);
            LocalAdNetwork::Of().SetLocalExtraParameter(AdFormat::Banner, "amazon_ad_error", error.message);
            done();
        });
}

void AdsManager::CreateMaxBannerAd() {
    auto& network = LocalAdNetwork::Of();
    ads::AdCallbacks banner;
    banner.onRevenuePaid = [](const ads::AdInfo& i) { AdsManager::Instance()->OnAdRevenuePaidEvent(i); };
    // Set before the banner is created, so that its first paid impression is not missed. Revenue
    // is the only banner event handled.
    network.SetCallbacks(AdFormat::Banner, std::move(banner));
    // 320 x 50 (728 x 90 on tablets) at 2.625 canvas units a point, no wider than the canvas.
    const bool tablet = network.IsTablet();
    float w = (tablet ? 728.0f : 320.0f) * 2.625f;
    float h = (tablet ? 90.0f : 50.0f) * 2.625f;
    if (w > 1080) {
        // The height is scaled first, while w still holds the old width. A phone banner is 840 x
        // 131.25 and stays as it is; a tablet one is 1911 x 236.25 and shrinks to 1080 x about
        // 133.5.
        h *= 1080 / w;
        w = 1080;
    }
    network.CreateBanner(bannerAdUnitId, w, h);
}

void AdsManager::ShowBannerAd() {
    auto& network = LocalAdNetwork::Of();
    const auto& screen = engine::Engine::Current().screen();
    // Height over width, so 1080 x 1920 gives about 1.78. The cast keeps the division from being
    // done in whole numbers, and a width of 0 gives 0 instead of a division by zero.
    const float ratio = screen.width > 0 ? static_cast<float>(screen.height) / static_cast<float>(screen.width) : 0;
    // On anything but a tablet the screen must be taller than the minimum ratio, not just equal to
    // it; otherwise the request is dropped without a message.
    if (network.IsTablet() || ratio > BANNER_RATIO_MIN) network.ShowBanner();
}

void AdsManager::HideBannerAd() { LocalAdNetwork::Of().HideBanner(); }

// ---- consent

bool AdsManager::IsGDPRRegionUser() { return LocalAdNetwork::Of().ConsentFlowGeographyIsGdpr(); }

void AdsManager::LoadAndShowCmpFlow() {
    // The flow's result is ignored, so callers cannot learn from this method how it ended.
    LocalAdNetwork::Of().ShowCmpForExistingUser([](bool) {});
}

}  // namespace Quendra
