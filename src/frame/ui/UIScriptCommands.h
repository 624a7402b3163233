#pragma once
#include <string>

namespace Quendra::UI {

// Adds the window commands to the scripted driver (quendra --script):
//   open CLASS [ARG...] opens a window by its full class name, with its animation; with arguments, then
//                       refreshes it with them (whole numbers as int32, or int64 when larger; true/false as
//                       bools; decimals as floats; other words as texts)
//   close CLASS         closes the open window of that class, with its animation
//   dialog TITLE TEXT   opens the common dialog (the title is one word; the text is the rest of the line)
//   toast TEXT          queues a toast
void RegisterUIScriptCommands();

// A launch still on its loading screen steps frames until loading has ended, so a script's window
// commands act on the first screen, not under it; false (and why) when it does not end in ten seconds.
bool FinishLoading(std::string& error);

// The host's game entry: the component types, the main scene (the UI root with the sound manager and
// the application's parameters) and the loading screen in it, which runs the start-up chain.
void StartMainScene();

}  // namespace Quendra::UI
