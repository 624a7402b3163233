#pragma once

namespace Quendra {

// The events of the typed bus: each is made by its sender for one send.
class GameEvents {
public:
    struct AddRows {};
    struct DiagonalGameStart {
        int gameType = 0;  // a GameType value
        DiagonalGameStart() = default;
        explicit DiagonalGameStart(int type) : gameType(type) {}
    };
    struct DiagonalStartNextStage {};
    struct GameAgain {
        int gameType = 0;  // a GameType value
        GameAgain() = default;
        explicit GameAgain(int type) : gameType(type) {}
    };
    struct GuideAddRows {};
    struct GuideGameStart {};
    struct Hint {};
    struct Undo {};
    struct ResetGame {};
    struct GuideHint {};
    struct GuideUndo {};
    struct RateClose {};
    struct RecordHasRate {};
    struct RecordRateOpen {};
    struct RecordRateWinCount {};
};

}  // namespace Quendra
