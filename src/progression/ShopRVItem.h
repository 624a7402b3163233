#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "progression/ItemType.h"

namespace Quendra::UI {

// One row of the shop: an item paid for with a rewarded advertisement. Its contents come with the template.
class ShopRVItem : public engine::Component {
public:
    ENGINE_COMPONENT(ShopRVItem)

    engine::Image* itemBg = nullptr;
    engine::Image* btnBg = nullptr;
    engine::Text* num = nullptr;
    engine::Text* name = nullptr;
    engine::Text* price = nullptr;
    engine::Button* watchRv = nullptr;
    bool isRVItem = false;
    Parlow::Scripts::Game::ItemType rvItemType = Parlow::Scripts::Game::ItemType::None;

    void Start() override;
    // The rewarded advertisement of the row's item ("shop_Hint", ...); nothing for a row without an item.
    void OnWatchRvClick();
    // The row's colours and the button's size for the skin.
    void SkinUpdate(bool dark);

    static void RegisterType();
};

}  // namespace Quendra::UI
