#include "CanvasSpace.h"

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"

namespace backend {

namespace {
constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;

const engine::GameObject* TopOf(const engine::GameObject* go) {
    while (go && go->parent()) go = go->parent();
    return go;
}
}  // namespace

engine::Vector2 CanvasToScreen(engine::Vector2 c) {
    auto& s = engine::Engine::Current().screen();
    return {c.x * s.width / kCanvasWidth, c.y * s.height / kCanvasHeight};
}

engine::Vector2 ScreenToCanvas(engine::Vector2 p) {
    auto& s = engine::Engine::Current().screen();
    return {p.x * kCanvasWidth / s.width, p.y * kCanvasHeight / s.height};
}

engine::Rect CanvasRectOf(const engine::GameObject* go) {
    if (!go) return {};
    // The top-level object stands for the canvas: its rect's bottom-left corner is the canvas origin.
    const engine::GameObject* top = TopOf(go);
    auto* topT = top->transform();
    engine::Affine2 toTop = topT->WorldToLocal() * go->transform()->LocalToWorld();
    engine::Rect r = go->transform()->rect();
    engine::Vector2 origin = topT->rect().min();
    engine::Vector2 c[4] = {toTop.Apply(r.min()), toTop.Apply({r.xMax(), r.yMin()}), toTop.Apply(r.max()),
                            toTop.Apply({r.xMin(), r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return engine::Rect::MinMax(x0 - origin.x, y0 - origin.y, x1 - origin.x, y1 - origin.y);
}

}  // namespace backend
