#include "PairsGuideView.h"

#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/ui/ModesShared.h"
#include "profile/UserProxy.h"

namespace Quendra::UI {

namespace {
constexpr const char* HOME_PAGE = "Quendra.UI.HomePageUI";
}

void PairsGuideView::OnNextClick() {
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, false);
    SendNotification(NotiName::GUIDE_STEP_13);
}

// Leaving ends the tutorial as its skip button does: its window goes, the home page opens and the
// first-run flag is cleared, so the player is never left without a screen.
void PairsGuideView::OnSkipClick() {
    auto* ui = UIManager::Instance();
    if (ui) ui->CloseUIWindow(this, false);
    SendNotification(NotiName::CLOSE_GAME_GUIDE);
    if (ui) {
        ui->ForceUnlockTouch();
        if (UIWindowBase* home = ui->OpenUIWindow(HOME_PAGE, true)) home->Refresh({});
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
