#pragma once

namespace Quendra::UI {

// The tutorial's component and window types, so its templates can be read.
void RegisterGuideTypes();

// Adds the tutorial's commands to the scripted driver (quendra --script):
//   guide            starts the tutorial, as the first run and the home page's help button do
//   guidetap ROW COL taps the tutorial board's cell at that row and column (a press and its release,
//                    handled in the next frame); an error when the board has no such cell
void RegisterGuideScriptCommands();

}  // namespace Quendra::UI
