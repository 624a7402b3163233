/*
 * Opens, skins and closes the shop window. Opening logs the pop-up and fits the list to the
 * camera, a skin change is handed down to the rows, and the close button reaches OnCloseClick
 * through the mediator, which binds it on registration.
 */
#include "ShopView.h"

#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "lobby/LobbyUiTypes.h"
#include "platform/engine/ui/Camera.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

void ShopView::OnOpen() {
    UIWindowBase::OnOpen();
    Parlow::Scripts::Log::GameLogManager::Instance()->SendPopupLog("ShowShop");
    if (scrollView) {
        const engine::Camera* cam = engine::Camera::main();
        const float ortho = cam ? cam->orthographicSize : 9.6f;
        // The list's height follows the camera: at the fallback size 9.6 it is 200 * 9.6 - 420 =
        // 1500, and a larger orthographic size gives a taller list.
        scrollView->gameObject()->transform()->SetSizeDelta({1080, 200 * ortho - 420});
    }
}

void ShopView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    // Read once, so the background and the rows get the same skin.
    const bool dark = UIHelper::IsDarkMode();
    if (bg) bg->SetColor(dark ? engine::Color(0.18f, 0.13f, 0.32f) : engine::Color(0.33f, 0.44f, 0.78f));
    for (ShopRVItem* row : items)
        if (row) row->SkinUpdate(dark);
}

void ShopView::OnCloseClick() {
    if (UIManager* ui = UIManager::Find()) ui->CloseUIWindow(this, true);
}

void ShopView::RegisterType() {
    RegisterWindowType<ShopView>()
        .Field("bg", &ShopView::bg)
        .Field("items", &ShopView::items)
        .Field("close", &ShopView::close)
        .Field("scrollView", &ShopView::scrollView);
    UIWindowRegistry::RegisterMediator<ShopView, ShopViewMediator>();
}

ShopViewMediator::ShopViewMediator(ShopView* view) : mvc::Mediator(NAME, view), mView(view) {}

void ShopViewMediator::OnRegister() {
    if (ShopView* view = mView.get()) BindClick(view, view->close, &ShopView::OnCloseClick);
}

}  // namespace Quendra::UI
