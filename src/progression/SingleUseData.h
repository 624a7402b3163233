#pragma once
#include <cstdint>

namespace Parlow::Scripts::Game {

// The usage counters of one game; the running game owns one and resets it with every game.
struct SingleUseData {
    std::int32_t clearPairs = 0;
    std::int32_t clearRows = 0;
    std::int32_t addTimes = 0;
    std::int32_t useHints = 0;
    std::int32_t useUndos = 0;
    std::int32_t useBombs = 0;
    std::int32_t useSwaps = 0;
    std::int32_t leftPairs = 0;
    bool isBreak = false;
    std::int32_t reviveTimes = 0;

    void Reset() { *this = SingleUseData(); }
};

}  // namespace Parlow::Scripts::Game
