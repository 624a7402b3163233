/*
 * Keeps the sorting layer list, sizes root canvases to the screen, tracks enabled cameras, and
 * converts points between canvas, world and screen space. World space is the middle step: canvas
 * conversions use the root canvas's transform, and screen conversions use a View, a centre and
 * half height taken from a camera or from the canvas's own world rectangle. CanvasScaler::Handle
 * sets the size and scale of that transform, so conversions reflect its last run. The layer table
 * is shared by the whole process, while cameras are registered per engine.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Coordinates.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

// ---- sorting layers

namespace {
struct LayerTable {
    std::vector<std::string> names{"Default"};
    // The transparent comparison lets IndexOf look up a string_view without building a string
    // first.
    std::set<std::string, std::less<>> warned;
};
LayerTable& Layers() {
    static LayerTable t;
    return t;
}
}  // namespace

int SortingLayers::Register(const std::string& name) {
    auto& t = Layers();
    for (std::size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return static_cast<int>(i);
    t.names.push_back(name);
    // Indexes are positions in the list, so appending leaves those handed out earlier valid, while
    // Set can change them.
    return static_cast<int>(t.names.size() - 1);
}

void SortingLayers::Set(const std::vector<std::string>& names) {
    auto& t = Layers();
    t.names.clear();
    t.names.push_back("Default");
    for (auto& n : names)
        if (n != "Default") Register(n);
    // Keep "Default" where the caller put it, when they did.
    auto it = std::find(names.begin(), names.end(), "Default");
    if (it != names.end()) {
        t.names.erase(t.names.begin());
        t.names.insert(t.names.begin() + (it - names.begin()), "Default");
    }
}

int SortingLayers::IndexOf(std::string_view name) {
    auto& t = Layers();
    for (std::size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return static_cast<int>(i);
    if (!t.warned.count(name)) {
        t.warned.emplace(name);
        LogWarning("unknown sorting layer '", name, "', drawn as Default");
    }
    // The recursion ends because the initial table, Set and Reset all put "Default" in the list.
    return IndexOf("Default");
}

bool SortingLayers::Exists(std::string_view name) {
    auto& t = Layers();
    return std::find(t.names.begin(), t.names.end(), name) != t.names.end();
}

std::vector<std::string> SortingLayers::Names() { return Layers().names; }

void SortingLayers::Reset() {
    auto& t = Layers();
    t.names = {"Default"};
    t.warned.clear();
}

// ---- canvas

bool Canvas::isRootCanvas() const {
    const GameObject* go = gameObject();
    // A canvas not attached to an object has no parents to search and counts as root.
    if (!go) return true;
    for (const GameObject* p = go->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    const GameObject* go = gameObject();
    if (!go) return root;
    for (const GameObject* p = go->parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

Camera* Canvas::camera() const { return mCamera.Get(worldCamera); }

void Canvas::ForceUpdateCanvases() { LayoutRebuilder::RebuildAll(true); }

void Canvas::Awake() { EventSystem::Current(); }

Canvas* FindCanvasInParents(const GameObject* go) {
    for (const GameObject* o = go; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

namespace {
Canvas* FirstCanvasBelow(const GameObject* go) {
    // Depth-first search: an inactive object hides its whole subtree, and an object's own canvas
    // wins over those of its children.
    if (!go->activeInHierarchy()) return nullptr;
    if (auto* c = go->GetComponent<Canvas>()) return c;
    for (auto* ch : go->children())
        if (auto* c = FirstCanvasBelow(ch)) return c;
    return nullptr;
}
}  // namespace

Canvas* FirstRootCanvas() {
    for (auto* r : Engine::Current().roots())
        if (auto* c = FirstCanvasBelow(r)) return c;
    return nullptr;
}

// ---- canvas scaler

float CanvasScaler::ScaleFactorFor(float sw, float sh) const {
    // Without a usable screen size the scale is 1, which also keeps zero out of the logarithms
    // below.
    if (sw <= 0 || sh <= 0) return 1;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor > 0 ? scaleFactor : 1;
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = Engine::Current().screen().dpi;
            // A 320 dpi screen gives a scale of 2; an unknown dpi gives 1.
            return dpi > 0 ? dpi / 160.0f : 1;
        }
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // A reference side that is zero or negative becomes 1, so the ratios below never divide by
    // zero.
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // For a 1080 x 1920 reference on a 1080 x 2400 screen the ratios are 1 and 1.25.
            // Expand takes 1, so the whole reference area fits; Shrink takes 1.25.
            return std::min(sw / rw, sh / rh);
        case ScreenMatchMode::Shrink:
            return std::max(sw / rw, sh / rh);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blend in log space, so 0.5 on a screen twice as wide and half as high keeps the scale at 1.
    float m = Mathf::Clamp01(matchWidthOrHeight);
    float lw = std::log2(sw / rw), lh = std::log2(sh / rh);
    // With the ratios 1 and 1.25 and a match of 0.5, the result is the square root of 1.25, about
    // 1.118. A match of 0 follows the width alone and 1 the height alone.
    return std::exp2(Mathf::Lerp(lw, lh, m));
}

void CanvasScaler::Handle() {
    auto* canvas = GetComponent<Canvas>();
    // Only a root canvas is sized from the screen; a nested one keeps the rectangle it has in its
    // parent.
    if (!canvas || !canvas->isRootCanvas()) return;
    const Screen& s = Engine::Current().screen();
    float f = ScaleFactorFor(static_cast<float>(s.width), static_cast<float>(s.height));
    // Written as a negated test so that NaN is replaced as well. The scale is used as a divisor
    // below and must be positive and finite.
    if (!(f > 0) || !std::isfinite(f)) f = 1;
    canvas->SetScaleFactor(f);
    RectTransform* rt = transform();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    float w = s.width > 0 ? static_cast<float>(s.width) : referenceResolution.x;
    float h = s.height > 0 ? static_cast<float>(s.height) : referenceResolution.y;
    // Dividing by the scale makes the canvas cover the screen in canvas units: 1620 x 2880 pixels
    // at a scale of 1.5 give 1080 x 1920.
    rt->SetSizeDelta({w / f, h / f});
    // The transform converts canvas units to world units, and the screen scale is already
    // accounted for in the size. Putting it in here as well would apply it twice.
    float unit = 1.0f / kCanvasUnitsPerWorldUnit;
    rt->SetLocalScale({unit, unit, unit});
}

// ---- camera

namespace {
struct CameraRegistry {
    explicit CameraRegistry(Engine&) {}
    std::vector<Weak<Camera>> cameras;
};
}  // namespace

void Camera::OnEnable() {
    auto& reg = Engine::Current().Service<CameraRegistry>();
    // Cameras are kept in the order they were enabled, which decides the fallback in main().
    // Enabling one again after a disable puts it last.
    reg.cameras.emplace_back(this);
}

void Camera::OnDisable() {
    auto* reg = Engine::Current().FindService<CameraRegistry>();
    if (!reg) return;
    auto& v = reg->cameras;
    // Removes this camera and, in the same pass, entries whose camera no longer exists.
    v.erase(std::remove_if(v.begin(), v.end(), [this](const Weak<Camera>& w) { return !w || w.get() == this; }), v.end());
}

Camera* Camera::main() {
    auto* reg = Engine::Current().FindService<CameraRegistry>();
    if (!reg) return nullptr;
    Camera* first = nullptr;
    for (auto& w : reg->cameras) {
        Camera* c = w.get();
        // An entry can outlive its camera or refer to one being destroyed or inactive, so each is
        // checked before use.
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        // Remembered only as a fallback; the search continues because a tagged camera may come
        // later.
        if (!first) first = c;
    }
    return first;
}

View Camera::view() const {
    View v;
    v.center = transform() ? transform()->position().xy() : Vector2{};
    v.orthographicSize = orthographicSize;
    return v;
}

Vector2 Camera::ScreenToWorldPoint(Vector2 px) const { return ScreenToWorld(view(), px); }
Vector2 Camera::WorldToScreenPoint(Vector2 w) const { return WorldToScreen(view(), w); }

namespace {
void ScreenSize(float& w, float& h) {
    const Screen& s = Engine::Current().screen();
    // A missing screen size becomes 1, so the conversions below can divide by the height.
    w = s.width > 0 ? static_cast<float>(s.width) : 1;
    h = s.height > 0 ? static_cast<float>(s.height) : 1;
}
}  // namespace

Vector2 ScreenToWorld(const View& view, Vector2 px) {
    float w, h;
    ScreenSize(w, h);
    // A half height of 9.6 on a 1920 pixel high screen gives 0.01 units per pixel, so the top edge
    // lies 960 * 0.01 = 9.6 above the centre. The same factor serves x, which keeps pixels square.
    float unitsPerPixel = 2 * view.orthographicSize / h;
    return {view.center.x + (px.x - w / 2) * unitsPerPixel, view.center.y + (px.y - h / 2) * unitsPerPixel};
}

Vector2 WorldToScreen(const View& view, Vector2 world) {
    float w, h;
    ScreenSize(w, h);
    // A half height of 0 would divide by zero, so 1 is used in its place.
    float size = view.orthographicSize != 0 ? view.orthographicSize : 1;
    float pixelsPerUnit = h / (2 * size);
    return {w / 2 + (world.x - view.center.x) * pixelsPerUnit, h / 2 + (world.y - view.center.y) * pixelsPerUnit};
}

// ---- coordinates

namespace {
View OverlayView(const Canvas* root) {
    Rect wr = root->transform()->WorldRect();
    View v;
    v.center = wr.center();
    // Half the rectangle's height makes the view exactly as high as the canvas, so an overlay
    // canvas fills the screen vertically without a camera.
    v.orthographicSize = wr.height > 0 ? wr.height / 2 : 9.6f;
    return v;
}
}  // namespace

View ViewOf(const Canvas* canvas) {
    if (!canvas) return View{};
    const Canvas* root = canvas->rootCanvas();
    // The root's render mode decides for the whole tree; that of a nested canvas is ignored. When
    // no camera is found, the overlay view below is used.
    if (root->renderMode != RenderMode::ScreenSpaceOverlay) {
        const Camera* cam = root->camera() ? root->camera() : Camera::main();
        if (cam) return cam->view();
    }
    return OverlayView(root);
}

View ViewOf(const GameObject* go) {
    // The order matters: an object in a UI tree uses its canvas's view, other objects the main
    // camera, and without a camera the first active canvas found.
    if (Canvas* c = FindCanvasInParents(go)) return ViewOf(c);
    if (Camera* cam = Camera::main()) return cam->view();
    if (Canvas* c = FirstRootCanvas()) return ViewOf(c);
    return View{};
}

namespace {
const Canvas* RootOrFirst(const Canvas* canvas) { return canvas ? canvas->rootCanvas() : FirstRootCanvas(); }
// Without any canvas the reference canvas is assumed: 1080 x 1920 centred on the world origin.
constexpr Vector2 kReferenceHalf{540, 960};
}  // namespace

Vector2 CanvasToWorld(Vector2 p, const Canvas* canvas) {
    const Canvas* c = RootOrFirst(canvas);
    if (!c) return (p - kReferenceHalf) / kCanvasUnitsPerWorldUnit;
    RectTransform* rt = c->transform();
    Rect r = rt->rect();
    // Canvas points are measured from the lower left corner, local ones from the pivot. On a
    // centred 1080 x 1920 canvas r.min() is (-540, -960), so the point (540, 960) becomes local
    // (0, 0).
    return rt->LocalToWorld().Apply(r.min() + p);
}

Vector2 WorldToCanvas(Vector2 world, const Canvas* canvas) {
    const Canvas* c = RootOrFirst(canvas);
    if (!c) return world * kCanvasUnitsPerWorldUnit + kReferenceHalf;
    RectTransform* rt = c->transform();
    Rect r = rt->rect();
    // Undoes CanvasToWorld: the corner is subtracted after the inverse transform, the reverse of
    // the order used there.
    return rt->WorldToLocal().Apply(world) - r.min();
}

Vector2 CanvasToScreen(Vector2 p, const Canvas* canvas) {
    const Canvas* c = RootOrFirst(canvas);
    // The resolved canvas is passed on, so the view and the transform belong to the same root.
    return WorldToScreen(c ? ViewOf(c) : View{}, CanvasToWorld(p, c));
}

Vector2 ScreenToCanvas(Vector2 px, const Canvas* canvas) {
    const Canvas* c = RootOrFirst(canvas);
    return WorldToCanvas(ScreenToWorld(c ? ViewOf(c) : View{}, px), c);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 px, Vector2& local) {
    if (!rect) return false;
    Affine2 m = rect->LocalToWorld();
    // A transform flattened to zero area, such as by a zero scale, has no inverse. The call then
    // returns false and leaves `local` untouched.
    if (m.a * m.d - m.b * m.c == 0) return false;
    Vector2 world = ScreenToWorld(ViewOf(rect->gameObject()), px);
    local = m.Inverse().Apply(world);
    return true;
}

Rect WorldRectToCanvas(const Rect& world, const Canvas* canvas) {
    Vector2 a = WorldToCanvas(world.min(), canvas), b = WorldToCanvas(world.max(), canvas);
    // A mirrored or half-turned canvas can swap the two corners, so the smaller and larger values
    // are sorted out again for each axis.
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace engine
