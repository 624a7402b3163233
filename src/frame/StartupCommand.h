#pragma once
#include <functional>

#include "platform/mvc/Command.h"

namespace Quendra {

// "start.up": the profile first, so every later step finds it loaded; then the table file, and once
// it is read the analytics, the object pools and the light atlases; then the loading screen's end.
class StartupCommand : public mvc::SimpleCommand {
public:
    void Execute(const mvc::Notification& notification) override;

    // Starts the asynchronous read of the table file; tableLoaded runs only when it was read.
    static void LoadTablesFormBundle(std::function<void()> tableLoaded);
    static void LoadTables(std::function<void()> tableLoaded) { LoadTablesFormBundle(std::move(tableLoaded)); }
    static void GameLogInit();
    static void GameLogicInit();
};

}  // namespace Quendra
