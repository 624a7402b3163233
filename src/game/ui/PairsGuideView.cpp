#include "PairsGuideView.h"

#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/guide/GameGuide.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GameGuideMediator.h"
#include "game/ui/ModesShared.h"
#include "profile/UserProxy.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

void PairsGuideView::OnNextClick() {
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, false);
    SendNotification(NotiName::GUIDE_STEP_13);
}

// Leaving ends the tutorial as its skip button does (its window goes, the home page opens, the
// first-run flag is cleared), so the player is never left without a screen.
void PairsGuideView::OnSkipClick() {
    auto* ui = UIManager::Instance();
    if (ui) ui->CloseUIWindow(this, false);
    if (GameGuide* guide = ui ? ui->GetUI<GameGuide>() : nullptr) {
        GameGuideMediator::SkipAction(guide);
        return;
    }
    // No tutorial window: what of the skip is left without one.
    SendNotification(NotiName::CLOSE_GAME_GUIDE);
    Parlow::Scripts::Log::GameLogManager::Instance()->SendGuideSkipClickLog(
        QuendraGame::GameGuideManager::Instance()->guideStep);
    if (ui) {
        ui->ForceUnlockTouch();
        if (UIWindowBase* home = ui->OpenUIWindow(GameGuide::HOME_PAGE, true)) home->Refresh({});
    }
    if (auto* facade = GameFacade::Instance())
        if (auto* p = facade->UserProxy()) p->SetFirstEnterGame(false);
}

void PairsGuideView::RegisterType() {
    RegisterWindowType<PairsGuideView>().Field("next", &PairsGuideView::next).Field("skip", &PairsGuideView::skip);
    UIWindowRegistry::RegisterMediator<PairsGuideView, PairsGuideViewMediator>();
}

void PairsGuideViewMediator::OnRegister() {
    PairsGuideView* view = mView.get();
    if (!view) return;
    BindClick(view, view->next, &PairsGuideView::OnNextClick);
    BindClick(view, view->skip, &PairsGuideView::OnSkipClick);
}

}  // namespace Quendra::UI
