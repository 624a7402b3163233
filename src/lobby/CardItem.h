#pragma once
#include <cstdint>
#include <vector>

#include "lobby/CardMask.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/rx/Disposable.h"

namespace Quendra::UI {

// One card page of the event map: the card picture under its grid of level cells.
class CardItem : public engine::Component {
public:
    ENGINE_COMPONENT(CardItem)

    static constexpr float CARD_SIDE = 890;

    engine::Image* cardImage = nullptr;
    engine::Image* comingsoon = nullptr;
    engine::Image* lockIcon = nullptr;
    engine::Text* lockText = nullptr;
    // The card this page shows; set in the template.
    int index = 0;

    // Picture, overlays and cells for a card of divideNum cells a side.
    void InitCard(int divideNum, int pageIndex);
    void FillMaskGrid();
    void UpdateItem() { FillMaskGrid(); }
    void UpdateItemDirect() { FillMaskGrid(); }
    void RecycleCardMasks();
    void ShowUnCompleteCard();
    // After a win: the progress 0.1 s later, and the card-complete notice when every cell is won.
    void PlayUnlockMask();
    // Selects the cell of that level; false when this card has none.
    bool DefaultSelect(int level);
    void CancelSelectGrids();

    int DivideNum() const { return mDivideNum; }
    const std::vector<engine::Weak<CardMask>>& CardMasks() const { return mCardMaskList; }

    static void RegisterType();

private:
    void SetOverlays(bool on);
    int mDivideNum = 3;
    std::vector<engine::Weak<CardMask>> mCardMaskList;
};

}  // namespace Quendra::UI
