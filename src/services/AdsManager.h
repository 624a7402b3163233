#pragma once

#include "frame/Singleton.h"

namespace Quendra {

// The advertisement mediation layer. Only the readiness question the game asks so far is here; the
// answer is false until the mediation service comes, and tests may set it.
class AdsManager : public Singleton<AdsManager> {
public:
    bool IsInterstitialAdReady() const { return mInterstitialReady; }
    void SetInterstitialReadyForTests(bool ready) { mInterstitialReady = ready; }
    bool IsRewardedAdReady() const { return mRewardedReady; }
    void SetRewardedReadyForTests(bool ready) { mRewardedReady = ready; }

private:
    friend class Singleton<AdsManager>;
    AdsManager() = default;
    bool mInterstitialReady = false;
    bool mRewardedReady = false;
};

}  // namespace Quendra
