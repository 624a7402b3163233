#include "GameAdsManager.h"

#include "GameAdsRecorder.h"
#include "game/GameManager.h"
#include "services/AdsManager.h"

namespace Parlow::Scripts::Ads {

void GameAdsManager::ShowInterAds(const std::string& pos) { GameAdsRecorder::Instance()->RecordInterAd(pos); }

bool GameAdsManager::ShowRvAds(const std::string& pos) {
    GameAdsRecorder::Instance()->RecordRvAd(pos);
    if (!Quendra::AdsManager::Instance()->IsRewardedAdReady()) return false;
    rvPlayPos = pos;
    return true;
}

void GameAdsManager::OnRvAdCompleted() {
    const std::string pos = rvPlayPos;
    rvPlayPos.clear();
    if (pos == "lose_add_revive") QuendraGame::GameManager::Instance()->GameRevive();
}

void GameAdsManager::ShowBanner() { GameAdsRecorder::Instance()->RecordBanner(); }

void GameAdsManager::HideBanner() { GameAdsRecorder::Instance()->RecordHideBanner(); }

}  // namespace Parlow::Scripts::Ads
