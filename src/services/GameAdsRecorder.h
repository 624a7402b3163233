#pragma once
#include <string>
#include <vector>

#include "frame/Singleton.h"

namespace Parlow::Scripts::Ads {

// What the game asked of the advertisement entry, in order, for tests to read. Kept beside
// GameAdsManager rather than in it, so the real manager replaces the stand-in and the record stays.
class GameAdsRecorder : public Quendra::Singleton<GameAdsRecorder> {
public:
    const std::vector<std::string>& InterAdRequests() const { return mInterAdRequests; }
    const std::vector<std::string>& RvAdRequests() const { return mRvAdRequests; }
    int ShowBannerCalls() const { return mShowBannerCalls; }
    int HideBannerCalls() const { return mHideBannerCalls; }

    void RecordInterAd(const std::string& pos) { mInterAdRequests.push_back(pos); }
    void RecordRvAd(const std::string& pos) { mRvAdRequests.push_back(pos); }
    void RecordBanner() { ++mShowBannerCalls; }
    void RecordHideBanner() { ++mHideBannerCalls; }

private:
    friend class Quendra::Singleton<GameAdsRecorder>;
    GameAdsRecorder() = default;
    std::vector<std::string> mInterAdRequests;
    std::vector<std::string> mRvAdRequests;
    int mShowBannerCalls = 0;
    int mHideBannerCalls = 0;
};

}  // namespace Parlow::Scripts::Ads
