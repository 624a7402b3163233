#pragma once

namespace Quendra::UI {

// The seasonal event's window and component types: the card map, its cells and pages, the
// completed-card reward and the event pop-ups.
void RegisterEventUiTypes();

}  // namespace Quendra::UI
