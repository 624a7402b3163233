#pragma once
#include <limits>
#include <string>

#include "frame/Singleton.h"
#include "platform/engine/Signal.h"

namespace Parlow::Scripts::Ads {

// The single entry for advertisements, by placement string: the spacing of interstitials, the
// ads-allowed flag, what happens when nothing is loaded, the advertisement analytics, the reward of
// each rewarded placement, and the revenue reported in one-cent steps.
class GameAdsManager : public Quendra::Singleton<GameAdsManager> {
public:
    // "NoAdsLoad_Rv" at most this often, in seconds (strictly more must have passed).
    static constexpr double NO_RV_LOG_GAP = 30;
    static constexpr int TAICHI_SAVE_EVERY = 20;
    static constexpr float TAICHI_REPORT_STEP = 0.01f;

    // Starts the advertisement layer; the argument is not used.
    void InitByAuth(bool auth);
    void ShowInterAds(const std::string& pos);
    // True when a rewarded advertisement is being shown; false when none was loaded.
    bool ShowRvAds(const std::string& pos);
    void ShowBanner();
    void HideBanner();

    bool IsRvPlayed() const { return mIsRVPlayed; }
    void SetIsRvPlayed(bool v) { mIsRVPlayed = v; }
    engine::Signal<> OnRvAdCompletedCallback;

    // The mediation layer's events.
    void OnRvAdCompleted();
    void OnRvAdClicked();
    void OnInterAdCompleted();
    void OnInterAdClicked() {}
    void OnTaichiAdRevenueCallback(double adRevenue);

    // UTC seconds; the smallest time until set.
    double lastNoRvLoadLogTime = std::numeric_limits<double>::lowest();
    double lastShowInterAdsTime = std::numeric_limits<double>::lowest();
    std::string rvPlayPos;
    int taichiDataSaveCount = 0;

    // The reward of a placement; a placement without one earns nothing.
    void GrantReward(const std::string& pos);
    // Whether the game asks for this placement (scripts name only those).
    static bool IsRewardedPlacement(const std::string& pos);
    static bool IsInterstitialPlacement(const std::string& pos);

private:
    friend class Quendra::Singleton<GameAdsManager>;
    GameAdsManager() = default;
    static double Now();

    bool mIsRVPlayed = false;
    bool mSubscribed = false;
    // A rewarded show waits for its reward; one show pays once.
    bool mRewardPending = false;
};

}  // namespace Parlow::Scripts::Ads
