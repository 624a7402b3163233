#pragma once
#include <string>
#include <vector>

#include "frame/Singleton.h"

namespace Parlow::Scripts::Ads {

// The single entry for advertisements, by placement string. Only the requests the game makes so far
// are here, recorded in order; the placement rules and the rewards come with the advertisement services.
class GameAdsManager : public Quendra::Singleton<GameAdsManager> {
public:
    // Starts the advertisement layer; the argument is not used.
    void InitByAuth(bool) { Init(); }
    // An interstitial for a placement.
    void ShowInterAds(const std::string& pos);
    // A rewarded advertisement for a placement; false while none is loaded (always, for now).
    bool ShowRvAds(const std::string& pos);
    // The bottom banner of the game screen; counted until the banner rules come.
    void ShowBanner() { ++mShowBannerCalls; }
    int ShowBannerCalls() const { return mShowBannerCalls; }
    // Hides it while a lobby window covers the screen; counted likewise.
    void HideBanner() { ++mHideBannerCalls; }
    int HideBannerCalls() const { return mHideBannerCalls; }

    const std::vector<std::string>& InterAdRequests() const { return mInterAdRequests; }
    const std::vector<std::string>& RvAdRequests() const { return mRvAdRequests; }

private:
    friend class Quendra::Singleton<GameAdsManager>;
    GameAdsManager() = default;
    std::vector<std::string> mInterAdRequests;
    std::vector<std::string> mRvAdRequests;
    int mShowBannerCalls = 0;
    int mHideBannerCalls = 0;
};

}  // namespace Parlow::Scripts::Ads
