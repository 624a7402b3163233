#pragma once

namespace Quendra::UI {

// The window types of the daily rewards and the awards gallery: the daily bonus, the lucky wheel and
// its segments, the gallery and its tiles.
void RegisterRewardUiTypes();

}  // namespace Quendra::UI
