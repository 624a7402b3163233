#pragma once
#include <string>
#include <vector>

#include "frame/Singleton.h"

namespace Parlow::Scripts::Ads {

// What the game asked of the advertisement entry, in order, before any rule applies, for tests and
// scripts to read. Kept beside GameAdsManager so the rules stay free of bookkeeping.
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
