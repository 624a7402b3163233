/*
 * Turns a click on a shop row's button into a request for a rewarded advertisement and repaints
 * the row for the dark or light skin. The template fills the fields through the registration at
 * the end; Start then wires the button, and a click reaches OnWatchRvClick, which builds the
 * placement name from the row's item. Widgets are optional, so each is tested before use.
 */
#include "ShopRVItem.h"

#include "frame/QuendraAPIExtension.h"
#include "frame/ParlowConst.h"
#include "frame/assets/AssetLoader.h"
#include "platform/engine/TypeRegistry.h"
#include "services/GameAdsManager.h"

namespace Quendra::UI {

using Parlow::Scripts::Game::ItemType;

// The handler holds the row weakly and AddTo ties the subscription to the row's object, so a click
// that arrives after the row has gone does nothing.
void ShopRVItem::Start() {
    if (!watchRv) return;
    engine::Weak<ShopRVItem> weak(this);
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(watchRv)
        .Subscribe([weak](const engine::PointerEventData&) {
            if (ShopRVItem* row = weak.get()) row->OnWatchRvClick();
        })
        .AddTo(gameObject());
}

void ShopRVItem::OnWatchRvClick() {
    if (!isRVItem || rvItemType == ItemType::None) return;
    Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowRvAds("shop_" + Parlow::Scripts::Game::ItemTypeName(rvItemType));
}

void ShopRVItem::SkinUpdate(bool dark) {
    const char* atlas = ParlowConst::Res::ATLAS_HOMEPAGE_W;
    if (btnBg) {
        // A sprite that fails to load leaves the old one in place; the tint changes regardless.
        if (auto s = AssetLoader::LoadSprite(dark ? "tex_shop_item_btn" : "tex_btn_general", atlas)) btnBg->SetSprite(s);
        btnBg->SetColor(dark ? engine::Color::White() : engine::Color(0.05f, 0.73f, 0.55f));
    }
    if (itemBg) {
        if (auto s = AssetLoader::LoadSprite(dark ? "tex_shop_itembg" : "tex_shop_item_bg_l", atlas)) itemBg->SetSprite(s);
        itemBg->SetColor(dark ? engine::Color(0.35f, 0.28f, 0.5f) : engine::Color::White());
    }
    if (num) num->SetColor(dark ? engine::Color(0.78f, 0.7f, 0.95f) : engine::Color::Black());
    if (name) name->SetColor(dark ? engine::Color(0.78f, 0.7f, 0.95f) : engine::Color(0.56f, 0.56f, 0.56f));
    if (watchRv) watchRv->gameObject()->transform()->SetSizeDelta(dark ? engine::Vector2{240, 100} : engine::Vector2{300, 170});
    if (price) {
        engine::RectTransform* rt = price->gameObject()->transform();
        if (dark) {
            rt->SetAnchoredPosition({0, 0});
        } else {
            rt->SetOffsetMin({0, 24});
            rt->SetOffsetMax({0, -12});
        }
    }
}

void ShopRVItem::RegisterType() {
    auto b = engine::TypeRegistry::Instance()
                 .Register<ShopRVItem>("Quendra.UI.ShopRVItem")
                 .Field("itemBg", &ShopRVItem::itemBg)
                 .Field("btnBg", &ShopRVItem::btnBg)
                 .Field("num", &ShopRVItem::num)
                 .Field("name", &ShopRVItem::name)
                 .Field("price", &ShopRVItem::price)
                 .Field("watchRv", &ShopRVItem::watchRv)
                 .Field("isRVItem", &ShopRVItem::isRVItem);
    // The kind is given as a name, so the text is compared with ItemTypeName of each listed kind.
    // An unknown name or a value that is not a string is reported and leaves rvItemType as it was,
    // None on a fresh row.
    b.Setter("rvItemType", [](ShopRVItem& row, const nlohmann::json& v, engine::FieldContext& ctx) {
        if (v.is_string()) {
            for (ItemType t : {ItemType::None, ItemType::Hint, ItemType::Undo, ItemType::Swap, ItemType::Bomb, ItemType::Coin})
                if (Parlow::Scripts::Game::ItemTypeName(t) == v.get<std::string>()) {
                    row.rvItemType = t;
                    return;
                }
        }
        ctx.Error("field 'rvItemType': expected an item name such as \"Hint\", got " + v.dump());
    });
}

}  // namespace Quendra::UI
