#pragma once

namespace Quendra::UI {

// The layer a window lives in; each maps to a parent object of the UI root, drawn in this order.
enum class UIType { GameUI = 0, Fixed = 1, Normal = 2, TopBar = 3, Upper = 4, PopUp = 5 };

const char* UITypeName(UIType type);

}  // namespace Quendra::UI
