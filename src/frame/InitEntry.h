#pragma once
#include <functional>

namespace Quendra {

// The first step of the start-up chain: the asset system and the early services, then the caller's
// continuation.
class InitEntry {
public:
    // Stores the continuation and starts the asset system; returns at once.
    static void Init(std::function<void()> gameLogicExecuter);
    // Once the asset system is ready: the legacy audio singleton, the ad layer, the analytics relays,
    // then the stored continuation.
    static void InitResCompleted();

private:
    static inline std::function<void()> mGameLogicExecuter;
};

}  // namespace Quendra
