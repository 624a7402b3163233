/*
 * Declares the shop window, which holds the widgets and the rows, and its mediator, which binds
 * the close button to it.
 */
#pragma once
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/mvc/Mediator.h"
#include "progression/ShopRVItem.h"

namespace Quendra::UI {

// The shop: items the player can own, each for a rewarded advertisement.
class ShopView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.ShopView")

    engine::Image* bg = nullptr;
    std::vector<ShopRVItem*> items;
    engine::Button* close = nullptr;
    engine::ScrollRect* scrollView = nullptr;

    // Only sets capacity aside; the list stays empty until the registered field "items" fills it.
    ShopView() { items.reserve(6); }
    void OnOpen() override;
    void SkinUpdate() override;
    void OnCloseClick();

    static void RegisterType();
};

class ShopViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "ShopViewMediator";
    explicit ShopViewMediator(ShopView* view);
    void OnRegister() override;

private:
    // Weak, so the mediator does not reach for a window that has gone.
    engine::Weak<ShopView> mView;
};

}  // namespace Quendra::UI
