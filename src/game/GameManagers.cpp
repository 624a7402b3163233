#include "GameManagers.h"

#include "events/CalendarChallengeManager.h"
#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "game/guide/GameGuideManager.h"
#include "services/ABTestManager.h"
#include "services/RateController.h"

namespace QuendraGame {

void InitGameManagers() {
    Parlow::Scripts::Game::ABTestManager::Instance()->Init();
    GameGuideManager::Instance()->Init();
    GameManager::Instance()->Init();
    StatisticManager::Instance()->Init();
    SaveManager::Instance()->Init();
    UndoManager::Instance()->Init();
    Parlow::Scripts::Rate::RateController::Instance()->Init();
    CalendarChallengeManager::Instance()->Init();
    EventActivityManager::Instance()->Init();
    Parlow::Scripts::Game::CardMapManager::Instance()->Init();
}

}  // namespace QuendraGame
