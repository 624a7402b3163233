#pragma once
#include <cstdint>
#include <string>

namespace Parlow::Scripts::Game {

// Booster kinds. Only hints and undos are owned and counted; None marks the lucky wheel's upgrade segments.
enum class ItemType : std::int32_t { None = -1, Hint = 0, Undo = 1, Swap = 2, Bomb = 3, Coin = 4 };

// The value's name ("Hint", "Undo", ...), as advertisement placements spell it.
std::string ItemTypeName(ItemType type);

// The body of "update.item.info": isAnim is true for a grant, false for a spend.
struct ItemParam {
    bool isAnim = false;
    ItemType itemType = ItemType::None;

    ItemParam() = default;
    ItemParam(bool anim, ItemType type) : isAnim(anim), itemType(type) {}
};

}  // namespace Parlow::Scripts::Game
