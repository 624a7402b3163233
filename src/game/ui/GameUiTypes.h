#pragma once

namespace Quendra::UI {

// Registers the component types and mediators of the game screen, its dialogs and the reward pop-up,
// and the "PopUp" sorting layer the target banner draws on. Safe to call more than once.
void RegisterGameUiTypes();

}  // namespace Quendra::UI
