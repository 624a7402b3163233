#pragma once

namespace Quendra {

// Adds the services' commands to the scripted driver (quendra --script):
//   setting KEY VALUE   sets a setting the services read, for this run only (KEY as in settings.json or
//                       as the QUENDRA_ variable; the value is the rest of the line and is never printed)
void RegisterServicesScriptCommands();

}  // namespace Quendra
