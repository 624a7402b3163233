#pragma once

namespace Quendra::UI {

// Adds the window commands to the scripted driver (quendra --script):
//   open CLASS [ARG...] opens a window by its full class name, with its animation; with arguments, then
//                       refreshes it with them (whole numbers as int32, or int64 when larger; true/false as
//                       bools; decimals as floats; other words as texts)
//   close CLASS         closes the open window of that class, with its animation
//   dialog TITLE TEXT   opens the common dialog (the title is one word; the text is the rest of the line)
//   toast TEXT          queues a toast
void RegisterUIScriptCommands();

// The main scene until the start-up chain comes: the component types, the UI root with the sound
// manager, the player's profile, the table file and the window manager. Used as the host's game entry.
void StartMainScene();

}  // namespace Quendra::UI
