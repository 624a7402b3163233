/*
 * Brings up the assets, then audio, ads and logging, and last runs the caller's continuation, kept
 * in a static member meanwhile.
 */
#include "InitEntry.h"

#include "LogManager.h"
#include "ResManager.h"
#include "services/AdsManager.h"
#include "sound/AudioManager.h"

namespace Quendra {

void InitEntry::Init(std::function<void()> gameLogicExecuter) {
    mGameLogicExecuter = std::move(gameLogicExecuter);
    ResManager::Instance()->InitAssets([] { InitResCompleted(); });
}

void InitEntry::InitResCompleted() {
    AudioManager::Instance()->Init();
    AdsManager::Instance()->Init();
    LogManager::Init3rdLogSDK();
    // Taken out first: the continuation belongs to one launch.
    auto next = std::move(mGameLogicExecuter);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    mGameLogicExecuter = nullptr;
    if (next) next();
}

}  // namespace Quendra
