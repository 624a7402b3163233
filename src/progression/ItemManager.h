#pragma once
#include <cstdint>

#include "frame/Singleton.h"
#include "progression/ItemType.h"

namespace Parlow::Scripts::Game {

// Grants, checks and spends the player's items; the counts live in the player profile.
class ItemManager : public Quendra::Singleton<ItemManager> {
public:
    // Whether one item may be spent now. Counts the press in the running game's counters first, so a
    // press with nothing owned counts as well; with nothing owned it offers the rewarded advertisement.
    bool UseItem(ItemType type);
    // Shows the rewarded advertisement "rv_get_<type>".
    void NotEnoughItemHandler(ItemType type);
    // Hints and undos raise their count (stopping at 65535); every kind sends "update.item.info".
    void AddItem(ItemType type, std::uint16_t count);
    // Hints and undos lower their count (stopping at 0) and count a lifetime use.
    void ConsumeItem(ItemType type, std::uint16_t count);
    // Called after every spend; reads the count and changes nothing.
    void ItemUseupHandler(ItemType type);

private:
    friend class Quendra::Singleton<ItemManager>;
    ItemManager() = default;
};

}  // namespace Parlow::Scripts::Game
