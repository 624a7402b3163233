#pragma once
#include <functional>
#include <string>

#include "frame/Singleton.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/engine/Signal.h"
#include "platform/rx/Disposable.h"

namespace Quendra {

// The advertisement mediation layer: one ad unit per format kept loaded, reloads with exponential
// back-off after a failed load, the first load of each format carrying a header-bidding answer, the
// banner's screen rule, every impression's revenue reported to analytics and attribution, the consent
// flow. It knows no placements; the rules live in GameAdsManager.
class AdsManager : public Singleton<AdsManager> {
public:
    // Settings of the mediation and header-bidding accounts; checked for their form, never logged.
    static constexpr const char* SDK_KEY_SETTING = "ads_sdk_key";
    static constexpr const char* INTER_UNIT_SETTING = "ad_unit_interstitial";
    static constexpr const char* REWARDED_UNIT_SETTING = "ad_unit_rewarded";
    static constexpr const char* BANNER_UNIT_SETTING = "ad_unit_banner";
    static constexpr const char* AMAZON_APP_SETTING = "amazon_app_id";
    static constexpr const char* AMAZON_LEADER_SETTING = "amazon_slot_leader";
    static constexpr const char* AMAZON_BANNER_SETTING = "amazon_slot_banner";
    static constexpr const char* AMAZON_INTER_SETTING = "amazon_slot_inter";
    static constexpr const char* AMAZON_REWARD_SETTING = "amazon_slot_reward";
    // Knobs of the local network: "loaded" / "empty" / "show_fails" per format, the revenue of one
    // impression in US dollars (0 by default: a local ad earns nothing), tablet and consent region.
    static constexpr const char* FILL_SETTING_PREFIX = "ad_fill_";  // + interstitial / rewarded / banner
    static constexpr const char* REVENUE_SETTING = "ad_revenue_per_impression";
    static constexpr const char* TABLET_SETTING = "ad_tablet";
    static constexpr const char* GDPR_SETTING = "ad_gdpr_region";

    static constexpr float BANNER_RATIO_MIN = 1.6f;

    // ---- fields
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string amazonAppId;
    std::string amazonLeaderSlotId;
    std::string amazonBannerSlotId;
    std::string amazonInterSlotId;
    std::string amazonRewardSlotId;
    bool isShowAdPausedGame = false;
    bool isMaxAdInited = false;
    int retryAttemptInterstitial = 0;
    int retryAttemptRewarded = 0;

    void Init() override;
    // Starts both services; non-empty ids replace the configured ones only when all three are given.
    void InitAdUnits(const std::string& interUnitId, const std::string& rewardedUnitId, const std::string& bannerUnitId);

    bool IsInterstitialAdReady();
    void ShowInterstitialAd();
    void LoadInterstitialAd();
    bool IsRewardedAdReady();
    void ShowRewardedAd();
    void LoadRewardedAd();

    void ShowBannerAd();
    void HideBannerAd();
    void LoadBannerAd();
    void CreateMaxBannerAd();
    void InitBannerAds() { LoadBannerAd(); }

    bool IsGDPRRegionUser();
    void LoadAndShowCmpFlow();

    bool IsShowAdPausedGame() const { return isShowAdPausedGame; }
    void SetShowAdPausedGame() { isShowAdPausedGame = true; }
    void ResetShowAdPausedGame() { isShowAdPausedGame = false; }
    bool IsPlayingAd() const { return mIsPlayingAd; }

    // ---- events
    using Handler = std::function<void()>;
    using Id = engine::Signal<>::Id;
    Id SubscribeOnInterstitialAdClosed(Handler h) { return OnInterstitialAdClosed.Connect(std::move(h)); }
    void UnsubscribeOnInterstitialAdClosed(Id id) { OnInterstitialAdClosed.Disconnect(id); }
    Id SubscribeOnRewardedAdShowFailed(Handler h) { return OnRewardedAdShowFailed.Connect(std::move(h)); }
    void UnsubscribeOnRewardedAdShowFailed(Id id) { OnRewardedAdShowFailed.Disconnect(id); }
    Id SubscribeOnRewardedAdClicked(Handler h) { return OnRewardedAdClicked.Connect(std::move(h)); }
    void UnsubscribeOnRewardedAdClicked(Id id) { OnRewardedAdClicked.Disconnect(id); }
    Id SubscribeOnRewardedAdCompleted(Handler h) { return OnRewardedAdCompleted.Connect(std::move(h)); }
    void UnsubscribeOnRewardedAdCompleted(Id id) { OnRewardedAdCompleted.Disconnect(id); }
    Id SubscribeOnRewardedAdClosed(Handler h) { return OnRewardedAdClosed.Connect(std::move(h)); }
    void UnsubscribeOnRewardedAdClosed(Id id) { OnRewardedAdClosed.Disconnect(id); }
    Id SubscribeOnInterstitialAdClicked(Handler h) { return OnInterstitialAdClicked.Connect(std::move(h)); }
    void UnsubscribeOnInterstitialAdClicked(Id id) { OnInterstitialAdClicked.Disconnect(id); }
    Id SubscribeOnAllAdRevenuePaidCallback(std::function<void(double)> h) {
        return OnAllAdRevenuePaidCallback.Connect(std::move(h));
    }
    void UnsubscribeOnAllAdRevenuePaidCallback(Id id) { OnAllAdRevenuePaidCallback.Disconnect(id); }

    engine::Signal<> OnInterstitialAdClosed;
    engine::Signal<> OnRewardedAdShowFailed;
    engine::Signal<> OnRewardedAdClicked;
    engine::Signal<> OnRewardedAdCompleted;
    engine::Signal<> OnRewardedAdClosed;
    engine::Signal<> OnInterstitialAdClicked;  // never raised
    engine::Signal<double> OnAllAdRevenuePaidCallback;

    // ---- the mediation service's callbacks
    void OnInterstitialLoadedEvent();
    void OnInterstitialLoadFailedEvent();
    void OnInterstitialDisplayFailedEvent();
    void OnInterstitialHiddenEvent();
    void OnRewardedAdLoadedEvent();
    void OnRewardedAdLoadFailedEvent();
    void OnRewardedAdDisplayFailedEvent();
    void OnRewardedAdDisplayedEvent() {}
    void OnRewardedAdClickedEvent();
    void OnRewardedAdHiddenEvent();
    void OnRewardedAdReceivedRewardEvent();
    void OnAdRevenuePaidEvent(const ads::AdInfo& info);

    // A load is on its way or waits for its retry.
    bool IsLoading(ads::AdFormat format) const;
    // The wait before the retry after n failed loads in a row: 2^min(6, n) seconds.
    static double RetryDelay(int attempts);

private:
    friend class Singleton<AdsManager>;
    AdsManager() = default;

    struct FormatState {
        bool firstLoad = true;
        bool loading = false;  // asked and not answered, or waiting for the retry timer
        rx::Subscription retry;
    };
    FormatState& State(ads::AdFormat f) { return mStates[static_cast<std::size_t>(f)]; }
    void Load(ads::AdFormat format);
    void Loaded(ads::AdFormat format);
    void LoadFailed(ads::AdFormat format);
    bool Ready(ads::AdFormat format);
    void Show(ads::AdFormat format);
    int& RetryAttempts(ads::AdFormat format) {
        return format == ads::AdFormat::Interstitial ? retryAttemptInterstitial : retryAttemptRewarded;
    }
    const std::string& UnitId(ads::AdFormat format) const;
    // The name the local records give an ad unit instead of its id.
    static const char* UnitLabel(const std::string& format);
    void ReadSettings();

    bool mIsPlayingAd = false;
    FormatState mStates[3];
};

}  // namespace Quendra
