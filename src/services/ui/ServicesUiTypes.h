#pragma once

namespace Quendra::UI {

// The rating prompt and the consent window.
void RegisterServicesUiTypes();

}  // namespace Quendra::UI
