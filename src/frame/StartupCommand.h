#pragma once
#include "platform/mvc/Command.h"

namespace Quendra {

// "start.up": registers the proxies first, so every later step finds the profile loaded.
// The table load and what waits on it follow it here.
class StartupCommand : public mvc::SimpleCommand {
public:
    void Execute(const mvc::Notification& notification) override;
};

}  // namespace Quendra
