/*
 * Checks, grants and spends items against the counts in the player profile, and announces each
 * grant or spend with a notification. UseItem only decides whether a use may go ahead; the count
 * falls in ConsumeItem, which the caller has to run separately.
 */
#include "ItemManager.h"

#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "game/GameManager.h"
#include "profile/UserProxy.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"

namespace Parlow::Scripts::Game {

namespace {
// Null when the facade or its profile does not exist; callers test for that.
Quendra::UserProxy* Profile() {
    auto* facade = Quendra::GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}

void SendItemInfo(bool isAnim, ItemType type) {
    if (auto* facade = Quendra::GameFacade::Instance())
        facade->SendNotification(Quendra::NotiName::UPDATE_ITEM_INFO, ItemParam(isAnim, type));
}
}  // namespace

bool ItemManager::UseItem(ItemType type) {
    auto* user = Profile();
    std::int64_t owned = 0;
    auto& use = QuendraGame::GameManager::Instance()->SingleUseData();
    if (type == ItemType::Hint) {
        owned = user ? user->HintItemNum() : 0;
        use.useHints += 1;
    } else if (type == ItemType::Undo) {
        owned = user ? user->UndoItemNum() : 0;
        use.useUndos += 1;
    }
    // Swap, Bomb, Coin and None always fail this test, as does a missing profile, and go on to the
    // advertisement.
    if ((type == ItemType::Hint || type == ItemType::Undo) && owned != 0) return true;
    NotEnoughItemHandler(type);
    return false;
}

void ItemManager::NotEnoughItemHandler(ItemType type) {
    // A hint, for example, asks for "rv_get_Hint".
    Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowRvAds("rv_get_" + ItemTypeName(type));
}

void ItemManager::AddItem(ItemType type, std::uint16_t count) {
    // The profile keeps each count within 0..65535.
    if (auto* user = Profile()) {
        // Added in 64 bits so the setter sees the true sum: 65535 + 10 arrives as 65545 and can be
        // capped instead of wrapping to 9.
        if (type == ItemType::Hint) user->SetHintItemNum(static_cast<std::int64_t>(user->HintItemNum()) + count);
        if (type == ItemType::Undo) user->SetUndoItemNum(static_cast<std::int64_t>(user->UndoItemNum()) + count);
    }
    SendItemInfo(true, type);
}

void ItemManager::ConsumeItem(ItemType type, std::uint16_t count) {
    auto* log = Parlow::Scripts::Log::GameLogManager::Instance();
    if (auto* user = Profile()) {
        if (type == ItemType::Hint) {
            // A signed result lets the setter see a shortfall: 2 - 3 arrives as -1. The lifetime
            // counter below rises by one per call, whatever the count.
            user->SetHintItemNum(static_cast<std::int64_t>(user->HintItemNum()) - count);
            user->SetUseHintCount(user->UseHintCount() + 1);
            log->SendUseHintLog();
        } else if (type == ItemType::Undo) {
            user->SetUndoItemNum(static_cast<std::int64_t>(user->UndoItemNum()) - count);
            user->SetUseUndoCount(user->UseUndoCount() + 1);
            log->SendUseUndoLog();
        }
    }
    // Runs after the deduction, so it reads what remains.
    ItemUseupHandler(type);
    log->SendUseToolsLog(static_cast<int>(type), count);
    SendItemInfo(false, type);
}

void ItemManager::ItemUseupHandler(ItemType type) {
    auto* user = Profile();
    if (!user) return;
    const std::uint16_t left = type == ItemType::Hint ? user->HintItemNum() : user->UndoItemNum();
    (void)left;  // a hook for an out-of-items prompt; nothing reacts yet
}

}  // namespace Parlow::Scripts::Game
