/*
 * Drives the rating prompt. Awake gathers the window's images, SkinUpdate recolours the texts, the
 * close button and those images for the dark or light skin, and the mediator connects the buttons.
 * Up-vote calls the rate controller before closing; the other two buttons only close.
 */
#include "RateUsView.h"

#include "frame/ConstDefine.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "services/RateController.h"
#include "frame/ui/PopupHelpers.h"

namespace Quendra::UI {

void RateUsView::Awake() {
    // Gathered once, so SkinUpdate can recolour the images without searching the children at each
    // skin change.
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void RateUsView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    if (desc) desc->SetColor(dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    popup::TintCloseButton(closeBtn, dark);
    UIHelper::ChangeImages(allImages);
}

void RateUsView::CloseWithAnim() {
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

// The window closes as soon as the call returns; no result from the controller is looked at.
void RateUsView::OnUpVote() {
    Parlow::Scripts::Rate::RateController::Instance()->PreparePlayerReivewInfo();
    CloseWithAnim();
}

void RateUsView::RegisterType() {
    RegisterWindowType<RateUsView>()
        .Field("closeBtn", &RateUsView::closeBtn)
        .Field("downVoteBtn", &RateUsView::downVoteBtn)
        .Field("upVoteBtn", &RateUsView::upVoteBtn)
        .Field("desc", &RateUsView::desc)
        .Field("title", &RateUsView::title);
    UIWindowRegistry::RegisterMediator<RateUsView, RateUsViewMediator>();
}

RateUsViewMediator::RateUsViewMediator(RateUsView* view) : mvc::Mediator(NAME, view), mView(view) {}

void RateUsViewMediator::OnRegister() {
    RateUsView* view = mView.get();
    // The weak reference gives null once the view is gone, and the bindings below would
    // dereference it.
    if (!view) return;
    BindClick(view, view->closeBtn, &RateUsView::CloseWithAnim);
    // Shares the close button's handler, so a down-vote records nothing here.
    BindClick(view, view->downVoteBtn, &RateUsView::CloseWithAnim);
    BindClick(view, view->upVoteBtn, &RateUsView::OnUpVote);
}

}  // namespace Quendra::UI
