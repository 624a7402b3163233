#pragma once
#include <string>

#include "frame/Singleton.h"

namespace Parlow::Scripts::Ads {

// The single entry for advertisements, by placement string. Only the requests the game makes so far
// are here; each is recorded (GameAdsRecorder).
// forward: the placement rules, the loads and the rewards come with the advertisement services.
class GameAdsManager : public Quendra::Singleton<GameAdsManager> {
public:
    // Starts the advertisement layer; the argument is not used.
    void InitByAuth(bool) { Init(); }
    // An interstitial for a placement.
    void ShowInterAds(const std::string& pos);
    // A rewarded advertisement for a placement; false while none is loaded (always, for now).
    bool ShowRvAds(const std::string& pos);
    // The bottom banner of the game screen.
    void ShowBanner();
    void HideBanner();
    // A rewarded advertisement was started in this foreground period.
    bool IsRvPlayed() const { return mIsRVPlayed; }
    void SetIsRvPlayed(bool played) { mIsRVPlayed = played; }

private:
    friend class Quendra::Singleton<GameAdsManager>;
    GameAdsManager() = default;
    bool mIsRVPlayed = false;
};

}  // namespace Parlow::Scripts::Ads
