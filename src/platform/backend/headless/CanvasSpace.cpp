/*
 * Converts between objects, canvas units and screen pixels for scripted input. CanvasRectOf
 * measures an object in its root canvas, or in its top-level object when it has no canvas, and
 * TapPointOf sends the centre of that rect on to the screen.
 */
#include "CanvasSpace.h"

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Coordinates.h"

namespace backend {

namespace {

const engine::GameObject* TopOf(const engine::GameObject* go) {
    while (go && go->parent()) go = go->parent();
    return go;
}

// Outside any canvas the top-level object stands for one: its rect's bottom-left corner is the origin.
engine::Rect RectInTopObject(const engine::GameObject* go) {
    const engine::GameObject* top = TopOf(go);
    auto* topT = top->transform();
    // Goes from the object's local space to world space and from there into the top object's local
    // space.
    engine::Affine2 toTop = topT->WorldToLocal() * go->transform()->LocalToWorld();
    engine::Rect r = go->transform()->rect();
    engine::Vector2 origin = topT->rect().min();
    engine::Vector2 c[4] = {toTop.Apply(r.min()), toTop.Apply({r.xMax(), r.yMin()}), toTop.Apply(r.max()),
                            toTop.Apply({r.xMin(), r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // All four corners are needed because the object may be turned: a 100 x 50 rect rotated by 90
    // degrees bounds 50 x 100.
    for (auto& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    // A 1080 x 1920 top rect with a centred pivot has its minimum at (-540, -960), so a corner at
    // x = -540 becomes 0.
    return engine::Rect::MinMax(x0 - origin.x, y0 - origin.y, x1 - origin.x, y1 - origin.y);
}

}  // namespace

engine::Vector2 CanvasToScreen(engine::Vector2 c) { return engine::CanvasToScreen(c); }

engine::Vector2 ScreenToCanvas(engine::Vector2 p) { return engine::ScreenToCanvas(p); }

engine::Rect CanvasRectOf(const engine::GameObject* go) {
    if (!go) return {};
    if (engine::Canvas* canvas = engine::FindCanvasInParents(go))
        return engine::WorldRectToCanvas(go->transform()->WorldRect(), canvas->rootCanvas());
    return RectInTopObject(go);
}

// A null object yields the centre of a default rect, converted without a particular canvas.
engine::Vector2 TapPointOf(const engine::GameObject* go) {
    engine::Vector2 centre = CanvasRectOf(go).center();
    engine::Canvas* canvas = go ? engine::FindCanvasInParents(go) : nullptr;
    // The centre goes to the screen through the object's own canvas, whichever canvas is first.
    return canvas ? engine::CanvasToScreen(centre, canvas->rootCanvas()) : engine::CanvasToScreen(centre);
}

}  // namespace backend
