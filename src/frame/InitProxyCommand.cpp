/*
 * Registers a new player profile with the command's facade; without a facade it logs an error and
 * registers nothing.
 */
#include "InitProxyCommand.h"

#include "platform/engine/Log.h"
#include "platform/mvc/Facade.h"
#include "profile/UserProxy.h"

namespace Quendra {

void InitProxyCommand::Execute(const mvc::Notification&) {
    mvc::Facade* facade = GetFacade();
    if (!facade) {
        engine::LogError("InitProxyCommand: no facade to register the profile with");
        return;
    }
    facade->RegisterProxy(std::make_shared<UserProxy>());
}

}  // namespace Quendra
