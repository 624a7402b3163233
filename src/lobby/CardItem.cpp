/*
 * Builds one card of the event map and keeps its grid of pooled level masks in step with the
 * player's progress. InitCard decides from the current card index whether the page shows a bare
 * picture, a grid, or a grid under lock overlays. The other methods work on the mask list that
 * FillMaskGrid fills, so they do nothing useful before it has run. Masks are held weakly and go
 * back to the pool before each refill.
 */
#include "CardItem.h"

#include "events/CardMapManager.h"
#include "events/EventActivityManager.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/assets/PoolManager.h"
#include "frame/ui/UIHelper.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/rx/Timers.h"

namespace Quendra::UI {

using Parlow::Scripts::Game::CardMapManager;
using QuendraGame::EventActivityManager;

namespace {
Pool::PoolManager* Pools() { return Pool::PoolManager::Instance(); }
}  // namespace

void CardItem::SetOverlays(bool on) {
    // The casts give images and text one common element type, which the braced list needs.
    for (engine::Component* c : {static_cast<engine::Component*>(comingsoon), static_cast<engine::Component*>(lockIcon),
                                 static_cast<engine::Component*>(lockText)})
        if (c && c->gameObject()) c->gameObject()->SetActive(on);
}

void CardItem::InitCard(int divideNum, int pageIndex) {
    // Without a sprite for this card the picture already shown stays.
    if (cardImage)
        if (auto sprite = UIHelper::GetEventCardImage(EventActivityManager::Instance()->GetCardName(pageIndex)))
            cardImage->SetSprite(sprite);
    SetOverlays(false);
    mDivideNum = divideNum;
    const int current = CardMapManager::Instance()->CurCardIndex();
    // With the current card at 2, page 1 is finished and shows its picture without masks, page 2
    // gets its grid, and page 3 gets the grid and the overlays.
    if (pageIndex < current) {
        RecycleCardMasks();
        return;
    }
    FillMaskGrid();
    if (pageIndex > current) ShowUnCompleteCard();
}

void CardItem::RecycleCardMasks() {
    // Masks already destroyed are skipped. The list is cleared even without a pool manager, so no
    // old entry survives into the next grid.
    for (auto& weak : mCardMaskList)
        if (CardMask* mask = weak.get())
            if (auto* pools = Pools()) pools->Return(ParlowConst::Res::PREFAB_CARD_MASK, mask->gameObject());
    mCardMaskList.clear();
}

void CardItem::FillMaskGrid() {
    // Returning the old masks first lets UpdateItem run repeatedly without stacking one grid on
    // another.
    RecycleCardMasks();
    auto* pools = Pools();
    if (!pools || !cardImage || mDivideNum <= 0) return;
    const auto& starts = CardMapManager::Instance()->mapStartLevel;
    auto start = starts.find(index);
    if (start == starts.end()) return;
    const int n = mDivideNum;
    // w is the side of a cell and h half of it. With three cells a side, w is about 296.7 and h
    // about 148.3.
    const float w = CARD_SIDE / n, h = CARD_SIDE / (2.0f * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            engine::GameObject* go = pools->Take(ParlowConst::Res::PREFAB_CARD_MASK);
            CardMask* mask = go ? go->GetComponent<CardMask>() : nullptr;
            if (!mask) continue;
            go->SetParent(cardImage->gameObject(), false);
            go->transform()->SetLocalScale({1, 1, 1});
            go->transform()->SetLocalPosition({0, 0, 0});
            // Cells are laid from the picture's top-left corner.
            go->transform()->SetAnchors({0, 1}, {0, 1});
            // A pooled mask may still carry the state of its last use, so it is reset before it
            // gets its size and level.
            mask->Reset();
            mask->Resize(w, w);
            // Levels run row by row. With a first level of 10 and n = 3, row 1, column 2 is level
            // 15, placed at about (741.2, -444.5); y is negative because rows go down from the top
            // anchor.
            mask->InitMask(start->second + r * n + c);
            go->transform()->SetAnchoredPosition({h + w * c - 0.5f, -(h + w * r - 0.5f)});
            mCardMaskList.emplace_back(mask);
        }
}

void CardItem::ShowUnCompleteCard() { SetOverlays(true); }

void CardItem::PlayUnlockMask() {
    if (mCardMaskList.empty()) return;
    // Started before the completeness check, so the progress update goes out even when levels are
    // still open. Tied to this object, it does not outlive the card.
    rx::Timer(0.1)
        .Subscribe([] {
            if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::UPDATE_CARD_PROGRESS);
        })
        .AddTo(gameObject());
    const auto& starts = CardMapManager::Instance()->mapStartLevel;
    auto start = starts.find(index);
    if (start == starts.end()) return;
    auto* events = EventActivityManager::Instance();
    const int cells = static_cast<int>(mCardMaskList.size());
    // Nine masks from level 10 cover levels 10 to 18; the first one not completed ends the check
    // without a notice.
    for (int level = start->second; level < start->second + cells; ++level)
        if (!events->IsCompleted(level)) return;
    if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::COMPLETE_CARD);
}

bool CardItem::DefaultSelect(int level) {
    for (auto& weak : mCardMaskList)
        if (CardMask* mask = weak.get(); mask && mask->Level() == level && mask->gameObject()->activeSelf()) {
            mask->SelectGrid();
            // Reports the state the mask ended up in, so a cell that refuses the selection gives
            // false.
            return mask->IsSelected();
        }
    return false;
}

void CardItem::CancelSelectGrids() {
    for (auto& weak : mCardMaskList)
        if (CardMask* mask = weak.get()) mask->UnSelectGrid();
}

void CardItem::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<CardItem>("Quendra.UI.CardItem")
        .Field("cardImage", &CardItem::cardImage)
        .Field("comingsoon", &CardItem::comingsoon)
        .Field("lockIcon", &CardItem::lockIcon)
        .Field("lockText", &CardItem::lockText)
        .Field("index", &CardItem::index);
}

}  // namespace Quendra::UI
