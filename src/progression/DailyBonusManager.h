#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "frame/Singleton.h"
#include "progression/ItemType.h"

namespace Parlow::Scripts::Game {

// The daily bonus: one drawn item once per local day.
class DailyBonusManager : public Quendra::Singleton<DailyBonusManager> {
public:
    using Bonus = std::pair<ItemType, std::uint16_t>;

    // A new local day has begun since the day of the last claim.
    bool CheckDailyBonus() const;
    // One entry drawn uniformly; new players (every player) draw from the smaller pool.
    Bonus GetTodayDailyBonus() const;

    const std::vector<Bonus>& BonusPool() const { return mBonusPool; }
    const std::vector<Bonus>& NewBonusPool() const { return mNewBonusPool; }

private:
    friend class Quendra::Singleton<DailyBonusManager>;
    DailyBonusManager() = default;

    std::vector<Bonus> mBonusPool{{ItemType::Undo, 5}, {ItemType::Hint, 3}, {ItemType::Swap, 2}, {ItemType::Bomb, 1}};
    std::vector<Bonus> mNewBonusPool{{ItemType::Undo, 5}, {ItemType::Hint, 3}};
};

}  // namespace Parlow::Scripts::Game
