#pragma once

namespace Quendra::UI {

// The seasonal event's commands of the scripted driver (quendra --script):
//   eventmap [fromWin]   opens the card map of the running event, refreshed as the lobby or the win pop-up does
//   eventwin             the running event level reaches its target score (the score is raised to it)
//   eventwon COUNT       the first COUNT levels of the running event are won, as played wins are saved
// Until the start-up chain initialises the game's managers, these do it, in that chain's order.
void RegisterEventScriptCommands();

}  // namespace Quendra::UI
