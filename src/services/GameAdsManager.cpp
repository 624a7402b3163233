#include "GameAdsManager.h"

#include "game/GameManager.h"
#include "services/AdsManager.h"

namespace Parlow::Scripts::Ads {

void GameAdsManager::ShowInterAds(const std::string& pos) { mInterAdRequests.push_back(pos); }

bool GameAdsManager::ShowRvAds(const std::string& pos) {
    mRvAdRequests.push_back(pos);
    if (!Quendra::AdsManager::Instance()->IsRewardedAdReady()) return false;
    rvPlayPos = pos;
    return true;
}

void GameAdsManager::OnRvAdCompleted() {
    const std::string pos = rvPlayPos;
    rvPlayPos.clear();
    if (pos == "lose_add_revive") QuendraGame::GameManager::Instance()->GameRevive();
}

}  // namespace Parlow::Scripts::Ads
