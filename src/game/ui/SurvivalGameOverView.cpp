/*
 * Runs the game-over window of one mode, leaving score display, going home and playing on to the
 * helpers in ModesShared. Each opening allows one continue, guarded by a flag that OnOpen clears.
 * Again asks for a new game by event, while close only removes the window.
 */
#include "SurvivalGameOverView.h"

#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameManager.h"
#include "game/UndoManager.h"
#include "game/ui/ModesShared.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

void SurvivalGameOverView::OnOpen() {
    ModesPanelWindow::OnOpen();
    // The window may be opened more than once, so the guard is lifted here; otherwise continue
    // would work only the first time.
    mContinueUsed = false;
    QuendraGame::UndoManager::Instance()->ClearSave();
    Parlow::Scripts::Log::GameLogManager::Instance()->SendPopupLog("ShowFailGame_Survival");
    ModesShared::ShowScoreAndTime(scoreText, timeText);
}

// No reward is bound to this placement, so no advertisement is asked for: the game simply plays on.
void SurvivalGameOverView::OnContinueClick() {
    if (mContinueUsed) return;
    // Set before anything else happens, so a second click while the window is closing cannot call
    // PlayOn twice. It also has to precede PlayOn, which may end the game again and reopen this
    // window with the flag cleared.
    mContinueUsed = true;
    // Closed before PlayOn, so a game that ends again at once does not have its new game-over
    // window closed by this call.
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
    ModesShared::PlayOn();
}

void SurvivalGameOverView::OnCloseClick() {
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void SurvivalGameOverView::OnHomeClick() { ModesShared::LeaveToHome(this, true, "survival_game_lose_back_to_home"); }

void SurvivalGameOverView::OnAgainClick() {
    // Always asks for a game of the Normal type, whatever type the manager holds at the moment.
    EventManager::Send(GameEvents::GameAgain{static_cast<int>(QuendraGame::GameType::Normal)});
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void SurvivalGameOverView::RegisterType() {
    RegisterWindowType<SurvivalGameOverView>()
        .Field("continuePlay", &SurvivalGameOverView::continuePlay)
        .Field("home", &SurvivalGameOverView::home)
        .Field("again", &SurvivalGameOverView::again)
        .Field("close", &SurvivalGameOverView::close)
        .Field("scoreText", &SurvivalGameOverView::scoreText)
        .Field("timeText", &SurvivalGameOverView::timeText);
    UIWindowRegistry::RegisterMediator<SurvivalGameOverView, SurvivalGameOverViewMediator>();
}

void SurvivalGameOverViewMediator::OnRegister() {
    SurvivalGameOverView* view = mView.get();
    if (!view) return;
    BindClick(view, view->continuePlay, &SurvivalGameOverView::OnContinueClick);
    BindClick(view, view->close, &SurvivalGameOverView::OnCloseClick);
    BindClick(view, view->home, &SurvivalGameOverView::OnHomeClick);
    BindClick(view, view->again, &SurvivalGameOverView::OnAgainClick);
}

}  // namespace Quendra::UI
