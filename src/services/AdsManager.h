#pragma once

#include "frame/Singleton.h"

namespace Quendra {

// The advertisement mediation layer. Only the readiness question the game asks so far is here; the
// answer is false until the mediation service comes, and tests may set it.
// forward: the mediation service (loads, shows, callbacks) comes with the advertisement services.
class AdsManager : public Singleton<AdsManager> {
public:
    bool IsInterstitialAdReady() const { return mInterstitialReady; }
    void SetInterstitialReadyForTests(bool ready) { mInterstitialReady = ready; }

    // forward: the consent region and flow, and the paused-by-an-ad mark, until the mediation layer comes.
    bool IsGDPRRegionUser() const { return mGdprRegion; }
    void SetGDPRRegionUserForTests(bool on) { mGdprRegion = on; }
    void LoadAndShowCmpFlow();
    void ResetShowAdPausedGame();

private:
    friend class Singleton<AdsManager>;
    AdsManager() = default;
    bool mInterstitialReady = false;
    bool mGdprRegion = false;
};

}  // namespace Quendra
