/*
 * Starts the managers one after another, each Init returning before the next begins, so an Init
 * can count on those above it and on nothing below. A new manager therefore belongs after the ones
 * its Init uses.
 */
#include "GameManagers.h"

#include "events/CalendarChallengeManager.h"
#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/ui/UIManager.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "game/guide/GameGuideManager.h"
#include "platform/tween/Tween.h"
#include "services/ABTestManager.h"
#include "services/AdjustManager.h"
#include "services/RateController.h"

namespace QuendraGame {

void InitGameManagers() {
    // The attribution relay first; it also starts the advertisements.
    Parlow::Scripts::AdjustManager::Instance()->Init();
    // Set ahead of the Init calls below, so tweens they start find the capacity in place.
    tween::SetTweensCapacity(500, 50);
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
    // Instance may give null here, and the start then ends without the UI.
    if (auto* ui = Quendra::UI::UIManager::Instance()) ui->Init();
}

}  // namespace QuendraGame
