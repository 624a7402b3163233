#include "GameAdsManager.h"

#include "GameAdsRecorder.h"

namespace Parlow::Scripts::Ads {

void GameAdsManager::ShowInterAds(const std::string& pos) { GameAdsRecorder::Instance()->RecordInterAd(pos); }

bool GameAdsManager::ShowRvAds(const std::string& pos) {
    GameAdsRecorder::Instance()->RecordRvAd(pos);
    return false;
}

void GameAdsManager::ShowBanner() { GameAdsRecorder::Instance()->RecordBanner(); }

void GameAdsManager::HideBanner() { GameAdsRecorder::Instance()->RecordHideBanner(); }

}  // namespace Parlow::Scripts::Ads
