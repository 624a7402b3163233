#pragma once

namespace Quendra {

// The developer console's commands in the scripted driver (quendra --script), parsed as the console
// parses them:
//   ai N       N items of each kind (0 to 65535)
//   st         the running A/B tests and their groups, written to the console
//   cg N       every running A/B test into group N (0 to 4; other whole numbers only log an error)
// ("stagewin", the console's "sw", is among the game's commands.)
void RegisterDevScriptCommands();

// The frame counter with its console toggle over everything (the developer option --dev). False,
// with a line on stderr, when there is no window manager or no template.
bool ShowFrameCounter();

}  // namespace Quendra
