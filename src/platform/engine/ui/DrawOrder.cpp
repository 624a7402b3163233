/*
 * Flattens the active scene tree into one back-to-front list of draw items. Build walks the roots
 * through Visit, which hands the resolved rect, transform, alpha, clip and view down from parent
 * to child and drops items into sorting groups; Build then sorts the groups and joins their items.
 * Group storage is reused, so the list reflects the latest Build and is replaced by the next.
 */
#include "platform/engine/ui/DrawOrder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Coordinates.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/ParticleSystem.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Roles.h"
#include "platform/engine/ui/Text.h"

namespace engine {

Image* DrawItem::image() const { return kind == DrawKind::Image ? static_cast<Image*>(graphic) : nullptr; }
RawImage* DrawItem::rawImage() const { return kind == DrawKind::RawImage ? static_cast<RawImage*>(graphic) : nullptr; }
Text* DrawItem::textGraphic() const { return kind == DrawKind::Text ? static_cast<Text*>(graphic) : nullptr; }

namespace {

using namespace roles;

// Disjoint inputs give an empty rect, not an inverted one: x ranges 0..10 and 20..30 give x0 = 20
// and x1 = 10, which the max turns into 20..20.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

View RootView(const Canvas* canvas, const Rect& rect, const Affine2& world) {
    if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) {
        const Camera* cam = canvas->camera() ? canvas->camera() : Camera::main();
        if (cam) return cam->view();
    }
    // Without a camera the view is framed on the canvas rect itself. The length of (c, d) is the
    // vertical scale even under rotation: a height of 1920 at scale 0.01 is 19.2 world units, so
    // the half height is 9.6.
    View v;
    v.center = world.Apply(rect.center());
    float yScale = std::sqrt(world.c * world.c + world.d * world.d);
    float h = rect.height * yScale;
    v.orthographicSize = h > 0 ? h / 2 : 9.6f;
    return v;
}

}  // namespace

// What an object inherits from those above it. Visit copies it per object, so a change in one
// branch does not leak into its siblings. A group of -1 means no canvas yet.
struct RenderQueue::State {
    Rect rect;
    Affine2 world;
    float alpha = 1;
    bool blocks = true;
    bool raycaster = true;
    bool clipped = false;
    Rect clip;
    int group = -1;
    Canvas* canvas = nullptr;
    View view;
};

// Returns an index because emplace_back can move the groups and leave references dangling.
// Clearing a reused slot keeps the capacity of its item vector.
int RenderQueue::NewGroup(int layer, int order) {
    if (mUsedGroups == mGroups.size()) mGroups.emplace_back();
    Group& g = mGroups[mUsedGroups];
    g.layer = layer;
    g.order = order;
    g.seq = static_cast<int>(mUsedGroups);
    g.items.clear();
    return static_cast<int>(mUsedGroups++);
}

void RenderQueue::Build() { Build(Engine::Current()); }

void RenderQueue::Build(Engine& eng) {
    mUsedGroups = 0;
    State top;
    for (GameObject* r : eng.roots())
        if (r->activeSelf() && !r->IsDestroyed()) Visit(r, top);

    mOrder.resize(mUsedGroups);
    for (std::size_t i = 0; i < mUsedGroups; ++i) mOrder[i] = static_cast<int>(i);
    // Sorting indices leaves the item vectors in place. std::sort is not stable, but seq is
    // unique, so groups with equal layer and order keep scene order.
    std::sort(mOrder.begin(), mOrder.end(), [this](int a, int b) {
        const Group& x = mGroups[a];
        const Group& y = mGroups[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        return x.seq < y.seq;
    });
    mItems.clear();
    bool haveLooseView = false;
    View looseView;
    for (int gi : mOrder) {
        Group& g = mGroups[gi];
        for (auto& item : g.items) {
            item.sortingLayer = g.layer;
            item.sortingOrder = g.order;
            if (item.kind == DrawKind::Particles && !item.canvas) {
                if (!haveLooseView) {
                    Camera* cam = Camera::main();
                    looseView = cam ? cam->view() : ViewOf(FirstRootCanvas());
                    haveLooseView = true;
                }
                item.view = looseView;
            }
            mItems.push_back(item);
        }
    }
}

void RenderQueue::Visit(GameObject* go, const State& parent) {
    RectTransform* rt = go->transform();
    State s = parent;
    s.rect = rt->RectIn(parent.rect);
    s.world = parent.world * rt->LocalToParentIn(parent.rect);

    const auto& comps = go->components();
    const std::size_t n = comps.size();
    unsigned all = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = comps[i].get();
        if (c != rt) all |= roles::Of(c);
    }
    if (all == 0) {
        for (GameObject* ch : go->children())
            if (ch->activeSelf()) Visit(ch, s);
        return;
    }

    bool hideOwnGraphic = false;
    bool clipsChildren = false;
    // State is settled in a pass of its own before items are stored, so a canvas group listed
    // after an image still fades it.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = comps[i].get();
        unsigned r = c == rt ? 0 : roles::Of(c);
        if (r & kCanvas) {
            auto* canvas = static_cast<Canvas*>(c);
            if (!canvas->enabled()) return;  // a disabled canvas shows nothing below it
            bool root = s.canvas == nullptr;
            // A nested canvas that overrides sorting opens its own group but keeps the root's
            // view; without the override it changes nothing here.
            if (root || canvas->overrideSorting) {
                s.group = NewGroup(canvas->sortingLayerIndex(), canvas->sortingOrder);
                if (root) s.view = RootView(canvas, s.rect, s.world);
                s.canvas = canvas;
            }
        } else if (r & kRaycaster) {
            s.raycaster = c->enabled();
        } else if (r & kCanvasGroup) {
            auto* g = static_cast<CanvasGroup*>(c);
            if (!g->enabled()) continue;
            // Under a parent at 0.5, a group at 0.5 yields 0.25, or 0.5 when it ignores its
            // parents.
            if (g->ignoreParentGroups) {
                s.alpha = g->alpha();
                s.blocks = g->blocksRaycasts;
            } else {
                s.alpha *= g->alpha();
                s.blocks = s.blocks && g->blocksRaycasts;
            }
        } else if (r & (kRectMask | kMask)) {
            if (!c->enabled()) continue;
            clipsChildren = true;
            // The hidden graphic is still listed, as not visible, so it can take hits.
            if ((r & kMask) && !static_cast<Mask*>(c)->showMaskGraphic) hideOwnGraphic = true;
        }
    }

    for (std::size_t i = 0; (all & (kGraphic | kParticles)) && i < n; ++i) {
        Component* c = comps[i].get();
        unsigned r = c == rt ? 0 : roles::Of(c);
        if (!(r & (kGraphic | kParticles))) continue;
        if (!c->enabled()) continue;
        DrawItem item;
        item.gameObject = go;
        item.world = s.world;
        item.rect = s.rect;
        item.clipped = s.clipped;
        item.clip = s.clip;
        item.canvas = s.canvas;
        item.view = s.view;
        if (r & kGraphic) {
            if (s.group < 0) continue;  // not in a UI tree
            auto* g = static_cast<Graphic*>(c);
            item.kind = (r & kText) ? DrawKind::Text : (r & kRawImage) ? DrawKind::RawImage : DrawKind::Image;
            item.graphic = g;
            item.alpha = g->color().a * g->rendererAlpha() * s.alpha;
            item.visible = !hideOwnGraphic;
            item.raycastable = g->raycastTarget && s.blocks && s.raycaster;
            mGroups[s.group].items.push_back(item);
        } else {
            auto* ps = static_cast<ParticleSystem*>(c);
            item.kind = DrawKind::Particles;
            item.particles = ps;
            item.alpha = s.alpha;
            // A particle system sorts by its own layer and order even inside a canvas. On a tie
            // with that canvas it comes after the canvas's graphics, because its group was created
            // later.
            int gi = NewGroup(ps->sortingLayerIndex(), ps->sortingOrder);
            mGroups[gi].items.push_back(item);
        }
    }

    // Clipping starts after the object's own items are stored, so a mask clips its descendants and
    // not itself. Nested masks narrow the area to their overlap.
    if (clipsChildren) {
        Rect b = s.world.ApplyBounds(s.rect);
        s.clip = s.clipped ? Intersect(s.clip, b) : b;
        s.clipped = true;
    }
    for (GameObject* ch : go->children())
        if (ch->activeSelf()) Visit(ch, s);
}

}  // namespace engine
