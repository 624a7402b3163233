#pragma once

namespace Quendra::UI {

// The daily challenge's window types (the calendar, its day cells and its pop-ups) and its script
// commands: `lobby` starts the game's managers as the start-up chain does (when nothing has yet), and
// `challengewin` lifts the running challenge's score to its target.
void RegisterCalendarUiTypes();

}  // namespace Quendra::UI
