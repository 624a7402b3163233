#pragma once

namespace Quendra::UI {

// The seasonal event's commands of the scripted driver (quendra --script):
//   eventwin             the running event level reaches its target score (the score is raised to it)
//   eventwon COUNT       the first COUNT levels of the running event are won, as played wins are saved
// The map itself opens from the home page's entry, or with `open Quendra.UI.LevelView [fromWin]`.
// Until the start-up chain initialises the game's managers, these do it, in that chain's order.
void RegisterEventScriptCommands();

}  // namespace Quendra::UI
