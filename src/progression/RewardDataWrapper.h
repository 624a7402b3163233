#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "progression/ItemType.h"

namespace Parlow::Scripts::Game {

// A bundle of item rewards handed between windows.
class RewardDataWrapper {
public:
    using Reward = std::pair<ItemType, std::uint16_t>;

    std::uint16_t undoNum = 0;
    std::uint16_t hintNum = 0;
    std::uint16_t swapNum = 0;
    std::uint16_t bombNum = 0;
    bool canDouble = false;

    RewardDataWrapper() = default;
    // One kind; a kind outside Hint to Bomb gives an empty bundle.
    RewardDataWrapper(ItemType type, std::uint16_t count);
    // Each pair sets its kind's count; a later pair of the same kind wins.
    RewardDataWrapper(const std::vector<Reward>& rewards, bool doubleFlag);

    bool CanDouble() const { return canDouble; }
    // Doubles every count; counts stop at 65535.
    void TwiceRewards();
    // The kinds with a non-zero count, in the order Undo, Hint, Bomb, Swap.
    std::vector<Reward> GetRewardTupples() const;
    void AssignItemNum(ItemType type, std::uint16_t count);
    // Sets `kinds` distinct kinds drawn at random from Hint, Undo, Bomb, Swap to `count` each; coins are ignored.
    void GenerateRandomItems(int kinds, std::uint16_t count, int coins);

    const std::vector<ItemType>& AllItemTypes() const { return mAllItemTypes; }

private:
    std::vector<ItemType> mAllItemTypes{ItemType::Hint, ItemType::Undo, ItemType::Bomb, ItemType::Swap};
};

}  // namespace Parlow::Scripts::Game
