#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace backend {

// The scripted driver's coordinates: canvas units, origin bottom-left, 1080 x 1920 on the reference
// screen. These are the only places that map them to screen pixels and to objects.
engine::Vector2 CanvasToScreen(engine::Vector2 canvasPoint);
engine::Vector2 ScreenToCanvas(engine::Vector2 screenPx);
// The object's rect in canvas units (the axis-aligned bound of its corners).
engine::Rect CanvasRectOf(const engine::GameObject* go);

}  // namespace backend
