/*
 * Asks for confirmation and, on yes, closes the books on the running game before a new one starts.
 * The score and the counter are updated first, then the GameAgain event and the UI refresh go out,
 * and the window closes last. Cancel and close leave the game untouched. The mediator only binds
 * the buttons to these handlers.
 */
#include "RestartConfirm.h"

#include "frame/ConstDefine.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameManager.h"
#include "game/StatisticManager.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "services/NativeManager.h"
#include "profile/UserProxy.h"
#include "frame/ui/PopupHelpers.h"

namespace Quendra::UI {

using QuendraGame::GameManager;
using QuendraGame::GameMode;
using QuendraGame::GameType;

// SkinUpdate works on this list, so images created later keep the look they were made with.
void RestartConfirm::Awake() {
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void RestartConfirm::OnOpen() {
    UIWindowBase::OnOpen();
    Parlow::Scripts::Log::GameLogManager::Instance()->SendPopupLog("ShowRestart");
}

void RestartConfirm::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    // The mode is read once and used for both texts and the close button, so they agree within one
    // update.
    const bool dark = UIHelper::IsDarkMode();
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    if (desc) desc->SetColor(dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    popup::TintCloseButton(close, dark);
    UIHelper::ChangeImages(allImages);
}

void RestartConfirm::OnCloseClick() {
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

// The order matters: everything that belongs to the old game is recorded before GameAgain is sent,
// since its listeners may replace the score and state read here.
void RestartConfirm::OnYesClick() {
    auto* gm = GameManager::Instance();
    // Only a confirmed restart of a normal game raises this counter, by one: 3 becomes 4. Without
    // a facade or a user proxy the step is skipped and the restart still goes on.
    if (gm->GameType() == GameType::Normal)
        if (auto* facade = GameFacade::Instance())
            if (auto* p = facade->UserProxy()) p->SetDiffControlWinCnt(p->DiffControlWinCnt() + 1);
    // Every game type records its score here, challenges and events included.
    QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(GameMode::Diagonal, gm->Score());
    Parlow::Scripts::Log::GameLogManager::Instance()->SendRestartGameLog();
    // The event carries the current game type as an int, so a challenge restarts as a challenge
    // and an event game as an event game.
    EventManager::Send(GameEvents::GameAgain{static_cast<int>(gm->GameType())});
    if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::REFRESH_GAME_UI_WHEN_RESTART);
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void RestartConfirm::RegisterType() {
    RegisterWindowType<RestartConfirm>()
        .Field("close", &RestartConfirm::close)
        .Field("cancel", &RestartConfirm::cancel)
        .Field("yes", &RestartConfirm::yes)
        .Field("title", &RestartConfirm::title)
        .Field("desc", &RestartConfirm::desc);
    UIWindowRegistry::RegisterMediator<RestartConfirm, RestartConfirmMediator>();
}

RestartConfirmMediator::RestartConfirmMediator(RestartConfirm* view) : mvc::Mediator(NAME, view), mView(view) {}

void RestartConfirmMediator::OnRegister() {
    RestartConfirm* view = mView.get();
    if (!view) return;
    // Copied into each click handler, so a click delivered after the window is destroyed does
    // nothing.
    engine::Weak<RestartConfirm> weak(view);
    auto bind = [&](engine::Button* button, void (RestartConfirm::*action)()) {
        QuendraAPIExtension::OnPointerWithSoundClickAsObservable(button)
            .Subscribe([weak, action](const engine::PointerEventData&) {
                if (RestartConfirm* v = weak.get()) (v->*action)();
            })
            .AddTo(view->gameObject());
    };
    bind(view->close, &RestartConfirm::OnCloseClick);
    bind(view->cancel, &RestartConfirm::OnCloseClick);
    bind(view->yes, &RestartConfirm::OnYesClick);
}

}  // namespace Quendra::UI
