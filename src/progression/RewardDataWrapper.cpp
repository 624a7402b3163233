/*
 * Holds a reward as one count per item kind, filled from a single item, a list or a random draw,
 * and turns it back into a list for its users.
 */
#include "RewardDataWrapper.h"

#include <algorithm>

#include "frame/CommonUtils.h"

namespace Parlow::Scripts::Game {

std::string ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::None: return "None";
        case ItemType::Hint: return "Hint";
        case ItemType::Undo: return "Undo";
        case ItemType::Swap: return "Swap";
        case ItemType::Bomb: return "Bomb";
        case ItemType::Coin: return "Coin";
    }
    // A value outside the enum gives its number, so 7 becomes "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

RewardDataWrapper::RewardDataWrapper(ItemType type, std::uint16_t count) { AssignItemNum(type, count); }

RewardDataWrapper::RewardDataWrapper(const std::vector<Reward>& rewards, bool doubleFlag) : canDouble(doubleFlag) {
    for (const auto& [type, count] : rewards) AssignItemNum(type, count);
}

// Replaces the count instead of adding: a list with 2 hints and then 3 hints ends with 3. None and
// Coin are ignored.
void RewardDataWrapper::AssignItemNum(ItemType type, std::uint16_t count) {
    switch (type) {
        case ItemType::Hint: hintNum = count; break;
        case ItemType::Undo: undoNum = count; break;
        case ItemType::Swap: swapNum = count; break;
        case ItemType::Bomb: bombNum = count; break;
        default: break;
    }
}

void RewardDataWrapper::TwiceRewards() {
    // The product is computed as int and capped before narrowing, so 40000 gives 65535 and not the
    // wrapped 14464.
    auto twice = [](std::uint16_t& n) { n = static_cast<std::uint16_t>(std::min<int>(n * 2, 65535)); };
    twice(undoNum);
    twice(hintNum);
    twice(swapNum);
    twice(bombNum);
}

// Kinds with a zero count are left out, and the order is fixed whatever order they were assigned
// in.
std::vector<RewardDataWrapper::Reward> RewardDataWrapper::GetRewardTupples() const {
    std::vector<Reward> out;
    if (undoNum) out.emplace_back(ItemType::Undo, undoNum);
    if (hintNum) out.emplace_back(ItemType::Hint, hintNum);
    if (bombNum) out.emplace_back(ItemType::Bomb, bombNum);
    if (swapNum) out.emplace_back(ItemType::Swap, swapNum);
    return out;
}

void RewardDataWrapper::GenerateRandomItems(int kinds, std::uint16_t count, int /*coins*/) {
    // Drawn from a copy, so the bundle can draw again later.
    std::vector<ItemType> pool = mAllItemTypes;
    // Removing each drawn entry keeps it from being drawn twice, and the loop ends early when
    // kinds exceeds the pool. Counts of kinds not drawn keep their earlier values.
    for (int k = 0; k < kinds && !pool.empty(); ++k) {
        const auto i = static_cast<std::size_t>(Quendra::CommonUtils::GetRandom(0, static_cast<std::int32_t>(pool.size())));
        AssignItemNum(pool[i], count);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace Parlow::Scripts::Game
