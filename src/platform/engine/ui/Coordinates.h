#pragma once
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {

// Three spaces meet in the UI:
// - screen pixels, origin bottom-left (what the backend reports);
// - world units, what cameras show and the renderer draws;
// - canvas units of a root canvas, origin at its bottom-left corner (what the scripted driver uses;
//   1080 x 1920 on the reference screen). One world unit is 100 canvas units.

// The view a canvas is seen through: an overlay canvas fills the screen exactly; a camera or world canvas
// uses its camera (or the main camera); without any camera, it is treated as an overlay.
View ViewOf(const Canvas* canvas);
// The view of the UI tree an object belongs to (its root canvas), else the main camera's, else the first root canvas's.
View ViewOf(const GameObject* go);

// Canvas units (origin bottom-left) <-> world. A null canvas means the first root canvas.
Vector2 CanvasToWorld(Vector2 canvasPoint, const Canvas* canvas = nullptr);
Vector2 WorldToCanvas(Vector2 world, const Canvas* canvas = nullptr);
Vector2 CanvasToScreen(Vector2 canvasPoint, const Canvas* canvas = nullptr);
Vector2 ScreenToCanvas(Vector2 screenPx, const Canvas* canvas = nullptr);

// A screen point in the local space of a rect (through the view of its canvas); false when the rect's
// transform cannot be inverted.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPx, Vector2& local);
// The world rect of an object in the canvas units of a root canvas (null = first root canvas).
Rect WorldRectToCanvas(const Rect& world, const Canvas* canvas = nullptr);

}  // namespace engine
