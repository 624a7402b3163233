/*
 * Turns queued pointer events into handler calls on components. Each input tick copies the events
 * and passes them through Process to the press, move, release or scroll step; all but the move
 * hit-test against a freshly built RenderQueue. A press picks the objects that later moves and the
 * release talk to, held as weak references. Handlers may destroy objects, so the raw pointers in
 * mData are refreshed from the weak ones before and after the calls made for a press, move or
 * release.
 */
#include "platform/engine/ui/EventSystem.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Coordinates.h"

namespace engine {

namespace {

// The dynamic_cast looks at the component's real class, so null means that it does not implement
// the interface for this event type.
IEventSystemHandler* HandlerFor(Component* c, PointerEventType type) {
    switch (type) {
        case PointerEventType::PointerDown: return dynamic_cast<IPointerDownHandler*>(c);
        case PointerEventType::PointerUp: return dynamic_cast<IPointerUpHandler*>(c);
        case PointerEventType::PointerClick: return dynamic_cast<IPointerClickHandler*>(c);
        case PointerEventType::InitializePotentialDrag: return dynamic_cast<IInitializePotentialDragHandler*>(c);
        case PointerEventType::BeginDrag: return dynamic_cast<IBeginDragHandler*>(c);
        case PointerEventType::Drag: return dynamic_cast<IDragHandler*>(c);
        case PointerEventType::EndDrag: return dynamic_cast<IEndDragHandler*>(c);
        case PointerEventType::Scroll: return dynamic_cast<IScrollHandler*>(c);
    }
    return nullptr;
}

bool Takes(Component* c, PointerEventType type) {
    if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) return false;
    IEventSystemHandler* h = HandlerFor(c, type);
    return h && h->HandlesEvent(type);
}

// The cast results are used unchecked, so call this only after Takes has accepted the same
// component and type.
void Invoke(Component* c, PointerEventType type, PointerEventData& e) {
    switch (type) {
        case PointerEventType::PointerDown: dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown(e); break;
        case PointerEventType::PointerUp: dynamic_cast<IPointerUpHandler*>(c)->OnPointerUp(e); break;
        case PointerEventType::PointerClick: dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(e); break;
        case PointerEventType::InitializePotentialDrag:
            dynamic_cast<IInitializePotentialDragHandler*>(c)->OnInitializePotentialDrag(e);
            break;
        case PointerEventType::BeginDrag: dynamic_cast<IBeginDragHandler*>(c)->OnBeginDrag(e); break;
        case PointerEventType::Drag: dynamic_cast<IDragHandler*>(c)->OnDrag(e); break;
        case PointerEventType::EndDrag: dynamic_cast<IEndDragHandler*>(c)->OnEndDrag(e); break;
        case PointerEventType::Scroll: dynamic_cast<IScrollHandler*>(c)->OnScroll(e); break;
    }
}

const char* NameOf(PointerEventType type) {
    switch (type) {
        case PointerEventType::PointerDown: return "pointer-down handler";
        case PointerEventType::PointerUp: return "pointer-up handler";
        case PointerEventType::PointerClick: return "click handler";
        case PointerEventType::InitializePotentialDrag: return "drag start handler";
        case PointerEventType::BeginDrag: return "begin-drag handler";
        case PointerEventType::Drag: return "drag handler";
        case PointerEventType::EndDrag: return "end-drag handler";
        case PointerEventType::Scroll: return "scroll handler";
    }
    return "pointer handler";
}

bool HasHandler(const GameObject* go, PointerEventType type) {
    for (auto& c : go->components())
        if (Takes(c.get(), type)) return true;
    return false;
}

}  // namespace

// A disabled component, or one that declines the type, does not stop the climb: the search goes on
// to the parent.
GameObject* FindEventHandler(GameObject* go, PointerEventType type) {
    for (GameObject* o = go; o; o = o->parent())
        if (!o->IsDestroyed() && HasHandler(o, type)) return o;
    return nullptr;
}

bool ExecuteEvent(GameObject* go, PointerEventType type, PointerEventData& e) {
    if (!go || go->IsDestroyed()) return false;
    // Weak references let a handler destroy components or change the component list without
    // breaking the second loop.
    std::vector<Weak<Component>> targets;
    for (auto& c : go->components())
        if (Takes(c.get(), type)) targets.emplace_back(c.get());
    for (auto& w : targets) {
        Component* c = w.get();
        if (!Takes(c, type)) continue;  // switched off by an earlier handler of this dispatch
        Guard(NameOf(type), [&] { Invoke(c, type, e); });
    }
    return !targets.empty();
}

GameObject* ExecuteHierarchy(GameObject* go, PointerEventType type, PointerEventData& e) {
    GameObject* target = FindEventHandler(go, type);
    if (target) ExecuteEvent(target, type, e);
    return target;
}

EventSystem::EventSystem(Engine& eng) : mEngine(eng) {
    // The ticker captures this, so the destructor has to remove it before the object goes away.
    mTicker = eng.AddTicker(FramePhase::Input, [this](double) { Tick(); });
}

EventSystem::~EventSystem() { mEngine.RemoveTicker(mTicker); }

EventSystem& EventSystem::Current() { return Engine::Current().Service<EventSystem>(); }

void EventSystem::Tick() {
    auto events = mEngine.input().PointerEvents();  // handlers may feed more input; those wait for the next frame
    for (auto& e : events) Process(e);
}

std::vector<RaycastResult> EventSystem::RaycastScreen(Vector2 px) {
    // Rebuilt for each query, so changes made by handlers earlier in the same frame count.
    mQueue.Build(mEngine);
    std::vector<RaycastResult> out;
    const auto& items = mQueue.items();
    bool haveView = false;
    View lastView;
    Vector2 world;
    // The list runs back to front, so walking it backwards yields the topmost hit first, and
    // out.size() can serve as the depth: 0, 1, 2.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const DrawItem& item = *it;
        if (!item.raycastable) continue;
        if (!haveView || item.view.center != lastView.center || item.view.orthographicSize != lastView.orthographicSize) {
            lastView = item.view;
            world = ScreenToWorld(lastView, px);
            haveView = true;
        }
        if (item.clipped && !item.clip.Contains(world)) continue;
        const Affine2& m = item.world;
        // A zero determinant has no inverse. Otherwise the point is taken into the item's local
        // space, which keeps the test exact for rotated rects.
        if (m.a * m.d - m.b * m.c == 0) continue;  // scaled to nothing
        if (!item.rect.Contains(m.Inverse().Apply(world))) continue;
        RaycastResult r;
        r.gameObject = item.gameObject;
        r.graphic = item.graphic;
        r.canvas = item.canvas;
        r.depth = static_cast<int>(out.size());
        r.worldPosition = world;
        out.push_back(r);
    }
    return out;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 canvasPoint, const Canvas* canvas) {
    return RaycastScreen(CanvasToScreen(canvasPoint, canvas));
}

GameObject* EventSystem::TopHit(Vector2 px) {
    auto hits = RaycastScreen(px);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::Process(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Down: OnDown(e); break;
        case PointerPhase::Move: OnMove(e); break;
        case PointerPhase::Up: OnUp(e); break;
        case PointerPhase::Scroll: OnScrollEvent(e); break;
    }
}

// Overwrites mData.position, so callers that need a delta must take it first.
void EventSystem::FillPositions(Vector2 px) {
    mData.position = px;
    Canvas* root = FirstRootCanvas();
    mData.canvasPosition = ScreenToCanvas(px, root);
    mData.worldPosition = ScreenToWorld(root ? ViewOf(root) : View{}, px);
}

// Brings the raw pointers that handlers see back in step with the weak references after code that
// may have destroyed something.
void EventSystem::RefreshObjects() {
    mData.pointerPress = mPress.get();
    mData.rawPointerPress = mRawPress.get();
    mData.pointerDrag = mDrag.get();
    mData.pointerCurrentRaycast = mCurrent.get();
}

void EventSystem::OnDown(const PointerEvent& e) {
    if (mDown) {
        // A press without a release before it (a lost event): finish that one first.
        PointerEvent up = e;
        up.phase = PointerPhase::Up;
        // The made-up release happens at the last known position, not at the new press, so its
        // delta is zero and a click can still land where the pointer was.
        up.screenPos = mData.position;
        OnUp(up);
    }
    mData = PointerEventData{};
    FillPositions(e.screenPos);
    mData.pressPosition = e.screenPos;
    mData.eligibleForClick = true;
    mData.clickTime = mEngine.time().time;
    mDown = true;
    mPressedFrame = mEngine.time().frameCount;

    auto hits = RaycastScreen(e.screenPos);
    GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
    mCurrent = over;
    mRawPress = over;
    mPress.reset();
    mDrag.reset();
    RefreshObjects();
    if (enabled && over) {
        // Pressing a label inside a button makes the label the raw press and the button the press
        // object, if only the button takes pointer-down.
        GameObject* pressed = FindEventHandler(over, PointerEventType::PointerDown);
        // The press object is known to handlers of the press itself.
        if (!pressed) pressed = FindEventHandler(over, PointerEventType::PointerClick);
        mPress = pressed;
        // Looked up separately from the press object: a button inside a scrolling list can take
        // the press while the list takes the drag.
        mDrag = FindEventHandler(over, PointerEventType::Drag);
        RefreshObjects();
        if (pressed && HasHandler(pressed, PointerEventType::PointerDown)) ExecuteEvent(pressed, PointerEventType::PointerDown, mData);
        RefreshObjects();
        if (GameObject* drag = mDrag.get()) {
            ExecuteEvent(drag, PointerEventType::InitializePotentialDrag, mData);
            RefreshObjects();
        }
    }
    mOnPressed.Emit(mData);
}

void EventSystem::OnMove(const PointerEvent& e) {
    if (!mDown) return;
    RefreshObjects();
    mData.delta = e.screenPos - mData.position;
    FillPositions(e.screenPos);
    if (!enabled) return;
    GameObject* drag = mDrag.get();
    if (!drag) return;
    if (!mData.dragging) {
        const Canvas* c = FindCanvasInParents(drag);
        // Distance is measured from the press, not from the last event, so slow movement adds up.
        // In canvas units, an offset of (6, 8) has length 10, which is not below the default
        // threshold of 10, so the drag starts.
        Vector2 a = ScreenToCanvas(mData.pressPosition, c), b = ScreenToCanvas(e.screenPos, c);
        float dx = b.x - a.x, dy = b.y - a.y;
        // A handler of the potential-drag event can clear useDragThreshold, since it gets mData by
        // reference; the drag then begins on the first move.
        if (mData.useDragThreshold && std::sqrt(dx * dx + dy * dy) < dragThreshold) return;
        mData.dragging = true;
        mData.eligibleForClick = false;  // a drag is never a click
        ExecuteEvent(drag, PointerEventType::BeginDrag, mData);
        RefreshObjects();
    }
    // The move that begins a drag also delivers its first Drag. The weak reference is read again
    // because the begin-drag handler may have destroyed the object.
    if (GameObject* d = mDrag.get()) ExecuteEvent(d, PointerEventType::Drag, mData);
    RefreshObjects();
}

void EventSystem::OnUp(const PointerEvent& e) {
    RefreshObjects();
    mData.delta = e.screenPos - mData.position;
    FillPositions(e.screenPos);
    bool wasDown = mDown;
    // Cleared before the handlers run, so they already see the pointer as up.
    mDown = false;
    if (wasDown) {
        auto hits = RaycastScreen(e.screenPos);
        GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
        mCurrent = over;
        RefreshObjects();
        if (enabled) {
            if (GameObject* press = mPress.get()) ExecuteEvent(press, PointerEventType::PointerUp, mData);
            RefreshObjects();
            GameObject* clickTarget = over ? FindEventHandler(over, PointerEventType::PointerClick) : nullptr;
            GameObject* press = mPress.get();
            // Press on one button and release on another: the first gets its pointer-up and
            // neither gets a click. A drag has already cleared eligibleForClick, so dragging out
            // and back gives none either.
            if (press && press == clickTarget && mData.eligibleForClick) {
                ++mData.clickCount;
                ExecuteEvent(press, PointerEventType::PointerClick, mData);
                RefreshObjects();
            }
            // The dragging flag is still set up to here, so pointer-up handlers can tell the end
            // of a drag from a tap.
            if (mData.dragging) {
                if (GameObject* drag = mDrag.get()) ExecuteEvent(drag, PointerEventType::EndDrag, mData);
                RefreshObjects();
            }
        }
    }
    // Reached even without a press, so a stray release fires the signal too. Listeners can still
    // read the press and drag objects, because these are reset only after Emit; the last refresh
    // then clears the raw copies.
    mData.dragging = false;
    mData.eligibleForClick = false;
    mReleasedFrame = mEngine.time().frameCount;
    mOnReleased.Emit(mData);
    mPress.reset();
    mRawPress.reset();
    mDrag.reset();
    RefreshObjects();
}

void EventSystem::OnScrollEvent(const PointerEvent& e) {
    auto hits = RaycastScreen(e.screenPos);
    GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
    if (!enabled || !over) return;
    // Works on a copy, so scrolling in the middle of a press leaves that press's position and
    // current hit untouched.
    PointerEventData data = mData;
    data.position = e.screenPos;
    data.scrollDelta = e.scrollDelta;
    data.pointerCurrentRaycast = over;
    ExecuteHierarchy(over, PointerEventType::Scroll, data);
}

}  // namespace engine
