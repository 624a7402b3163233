#pragma once

namespace Quendra::UI {

// The window types of the daily rewards and the awards gallery: the daily bonus, the lucky wheel and
// its segments, the gallery and its tiles; and the script command `popwindow`, which runs the start-up
// pop-up chain (bonus, wheel, event pair) as a returning player's launch does.
void RegisterRewardUiTypes();

}  // namespace Quendra::UI
