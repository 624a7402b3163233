#include "GameAdsManager.h"

namespace Parlow::Scripts::Ads {

void GameAdsManager::ShowInterAds(const std::string& pos) { mInterAdRequests.push_back(pos); }

bool GameAdsManager::ShowRvAds(const std::string& pos) {
    mRvAdRequests.push_back(pos);
    return false;
}

}  // namespace Parlow::Scripts::Ads
