#pragma once
#include <functional>

namespace Quendra {

// Remembers how to tear down every singleton the game made (plain and component singletons, the
// facade, the event bus), so tests can start the game several times in one process. The game
// itself never tears anything down.
class SingletonRegistry {
public:
    // Adds a teardown step; steps run newest first.
    static void Add(std::function<void()> reset);
    // Test only: runs every teardown step and forgets them; afterwards the game starts from nothing.
    static void ResetAllForTests();
};

}  // namespace Quendra
