#pragma once

namespace Quendra::UI {

// The daily challenge's window types (the calendar, its day cells and its pop-ups) and its script
// command `challengewin`, which lifts the running challenge's score to its target.
void RegisterCalendarUiTypes();

}  // namespace Quendra::UI
