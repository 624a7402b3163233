#pragma once

namespace Quendra::UI {

// Adds the game's commands to the scripted driver (quendra --script), so a flow can be replayed:
//   game normal|challenge|event   starts a game as the lobby does (DiagonalGameStart)
//   turn                          one move of a simple player: the first pair on the board, else an addition
//   turn N                        N such moves, each when the board takes it (animations done); stops
//                                 early when the board takes no more (the game is over)
//   turn until PATH [FIELD VALUE] moves until the object at PATH is active (or that field of it shows the
//                                 value, as `expect` reads it); fails when the board takes no more moves
//                                 first, or after 100000 moves
//   stagewin                      the developer command "sw": the stage is won (ForceGameWin)
// Until the start-up chain initialises the game's managers, "game" does it, in that chain's order.
void RegisterGameScriptCommands();

// The managers the running game talks to, in the start-up order, unless the game session already
// listens for its start (the start-up chain, or a test, has initialised them).
void EnsureGameManagers();

}  // namespace Quendra::UI
