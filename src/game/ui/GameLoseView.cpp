/*
 * Drives the lose window. Opening it logs the pop-up, drops the undo save and fills in score and
 * time, and the mediator then ties the three buttons to three ways out. New game and home both
 * call GameLoseDataUpdate, home by way of LeaveToHome, while close skips that call and goes back
 * to the same game through PlayOn.
 */
#include "GameLoseView.h"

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

void GameLoseView::OnOpen() {
    ModesPanelWindow::OnOpen();
    Parlow::Scripts::Log::GameLogManager::Instance()->SendPopupLog("ShowFailGame");
    QuendraGame::UndoManager::Instance()->ClearSave();
    ModesShared::ShowScoreAndTime(score, time);
}

void GameLoseView::OnNewGameClick() {
    // Called before GameAgain goes out, so it still works on the lost game and not on the new one.
    QuendraGame::GameManager::Instance()->GameLoseDataUpdate();
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, false);
    EventManager::Send(GameEvents::GameAgain{static_cast<int>(QuendraGame::GameType::Normal)});
}

void GameLoseView::OnHomeClick() { ModesShared::LeaveToHome(this, false, "game_lose_back_to_home"); }

void GameLoseView::OnCloseClick() {
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
    ModesShared::PlayOn();
}

void GameLoseView::RegisterType() {
    RegisterWindowType<GameLoseView>()
        .Field("newGame", &GameLoseView::newGame)
        .Field("home", &GameLoseView::home)
        .Field("close", &GameLoseView::close)
        .Field("score", &GameLoseView::score)
        .Field("time", &GameLoseView::time)
        .Field("gapLine", &GameLoseView::gapLine);
    UIWindowRegistry::RegisterMediator<GameLoseView, GameLoseViewMediator>();
}

void GameLoseViewMediator::OnRegister() {
    GameLoseView* view = mView.get();
    // The view is held weakly and may already be gone; then there are no buttons to bind.
    if (!view) return;
    BindClick(view, view->newGame, &GameLoseView::OnNewGameClick);
    BindClick(view, view->home, &GameLoseView::OnHomeClick);
    BindClick(view, view->close, &GameLoseView::OnCloseClick);
}

}  // namespace Quendra::UI
