#pragma once

namespace Quendra::UI {

// Adds the game's commands to the scripted driver (quendra --script), so a flow can be replayed:
//   game normal|challenge|event   starts a game as the lobby does (DiagonalGameStart)
//   turn                          one move of a simple player: the first pair on the board, else an addition
//   stagewin                      the developer command "sw": the stage is won (ForceGameWin)
// Until the start-up chain initialises the game's managers, "game" does it, in that chain's order.
void RegisterGameScriptCommands();

// The managers the running game talks to, in the start-up order, unless the game session already
// listens for its start (the start-up chain, or a test, has initialised them).
void EnsureGameManagers();

}  // namespace Quendra::UI
