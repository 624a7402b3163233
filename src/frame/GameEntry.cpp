/*
 * Takes the player from the loading screen to the first screen: it starts the managers, then
 * either sends the guide's start event or opens the home page with its pop-up chain. The chain is
 * carried by what each window gets in Refresh, a callback for the daily bonus and a string for the
 * wheel. A step whose window is not due or cannot open passes straight to the next.
 */
#include "GameEntry.h"

#include <string>

#include "CustomParam.h"
#include "EventManager.h"
#include "GameEvents.h"
#include "GameFacade.h"
#include "events/EventActivityManager.h"
#include "game/GameManagers.h"
#include "platform/engine/TypeRegistry.h"
#include "profile/UserProxy.h"
#include "progression/DailyBonusManager.h"
#include "progression/WheelView.h"
#include "services/NativeManager.h"
#include "ui/UIManager.h"

namespace Quendra {

void GameEntry::MainSceneLoad() {
    ++mMainSceneLoads;
    QuendraGame::InitGameManagers();

    UserProxy* user = GameFacade::Instance() ? GameFacade::Instance()->UserProxy() : nullptr;
    // A missing profile is treated like a returning player and leads to the home page.
    if (user && user->FirstEnterGame()) {
        if (user->RegTimeStamp() <= LEGACY_REG_TIME_STAMP) user->SetFirstEnterGame(false);
        EventManager::Send(GameEvents::GuideGameStart{});
    } else if (auto* ui = UI::UIManager::Instance()) {
        // The chain below starts even when the home page did not open.
        if (UI::UIWindowBase* home = ui->OpenUIWindow(HOME_PAGE, false)) home->Refresh({std::string("dont_pop_event_start")});
        PopWindow();
    }

    auto* native = Parlow::Scripts::Native::NativeManager::Instance();
    // The launch flag keeps its earlier value when notifications are off; the badge is cleared
    // either way.
    if (native->AreNotificationsEnabled())
        if (CustomParam* param = CustomParam::Instance()) param->fromNotificationClickLaunch = native->CheckAppLaunchFromNotification();
    native->ClearBadgeIconNum();
}

void GameEntry::PopWindow() {
    if (Parlow::Scripts::Game::DailyBonusManager::Instance()->CheckDailyBonus()) {
        UI::UIManager* ui = UI::UIManager::Instance();
        if (UI::UIWindowBase* bonus = ui ? ui->OpenUIWindow(DAILY_BONUS_VIEW, true) : nullptr) {
            // The callback captures nothing and calls a static method, so it does not depend on
            // this component still being alive.
            bonus->Refresh({std::function<void()>([] { PopWheelOrEvent(); })});
            return;
        }
    }
    PopWheelOrEvent();
}

void GameEntry::PopWheelOrEvent() {
    // The saved count alone would keep the wheel away on a new day until it is opened.
    if (UI::WheelView::IsSpinDue()) {
        UI::UIManager* ui = UI::UIManager::Instance();
        // The wheel runs the event pair itself when it closes.
        if (UI::UIWindowBase* wheel = ui ? ui->OpenUIWindow(WHEEL_VIEW, true) : nullptr) {
            wheel->Refresh({std::string("pop_event_end")});
            return;
        }
    }
    PopEventPair();
}

void GameEntry::PopEventPair() {
    auto* events = QuendraGame::EventActivityManager::Instance();
    // The start view is tried only when the end view reports false.
    if (!events->PopEventEndView()) events->PopEventStartView();
}

void GameEntry::RegisterType() { engine::TypeRegistry::Instance().Register<GameEntry>("GameEntry"); }

}  // namespace Quendra
