#pragma once
#include <cstdint>

namespace QuendraGame {

// The values are part of saved data and of the typed events: never renumber them.

// The kind of the running game.
enum class GameType : std::int32_t { None = -1, Normal = 0, Challenge = 1, Event = 2 };

// The rule set; every game played today is Diagonal, the others remain as statistics keys.
enum class GameMode : std::int32_t { None = -1, Classic = 0, Dynamic = 1, Survival = 2, Diagonal = 3 };

enum class GameState : std::int32_t {
    None = 0,
    Init = 1,
    Running = 2,
    Lose = 3,
    Win = 4,
    ChallengeWin = 5,
    HintGuideState = 6,
    AddGuideState = 7,
    StageChange = 8,
};

enum class AddScorePos : std::int32_t { None = 0, Normal = 1, Stage = 2 };

// The pending tool of the running game; nothing sets anything but None.
enum class OperationType : std::int32_t { None = 0, SwapSelect = 1, BombSelect = 2 };

}  // namespace QuendraGame
