#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace backend {

// The scripted driver's coordinates: canvas units, origin bottom-left, 1080 x 1920 on the reference
// screen, of the first root canvas (the reference canvas when there is none). These are the only places
// that map them to screen pixels and to objects.
engine::Vector2 CanvasToScreen(engine::Vector2 canvasPoint);
engine::Vector2 ScreenToCanvas(engine::Vector2 screenPx);
// The object's rect in canvas units of its root canvas (the axis-aligned bound of its corners); outside
// any canvas, in the units of its top-level object's rect.
engine::Rect CanvasRectOf(const engine::GameObject* go);
// Where a tap on the object lands, in screen pixels: the centre of its rect.
engine::Vector2 TapPointOf(const engine::GameObject* go);

}  // namespace backend
