#pragma once
#include "platform/mvc/Command.h"

namespace Quendra {

// "init.proxies": registers the profile store, which loads the saved profile at once.
class InitProxyCommand : public mvc::SimpleCommand {
public:
    void Execute(const mvc::Notification& notification) override;
};

}  // namespace Quendra
