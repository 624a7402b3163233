#include "StartupCommand.h"

#include "Commands.h"

namespace Quendra {

void StartupCommand::Execute(const mvc::Notification&) { SendNotification(Commands::INIT_PROXIES); }

}  // namespace Quendra
