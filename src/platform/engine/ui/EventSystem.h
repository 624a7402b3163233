#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/DrawOrder.h"

namespace engine {

class Canvas;
class Graphic;

enum class PointerEventType { PointerDown, PointerUp, PointerClick, InitializePotentialDrag, BeginDrag, Drag, EndDrag, Scroll };

// One pointer's state as handlers see it. Objects are valid during the dispatch that hands them out.
struct PointerEventData {
    Vector2 position;        // screen pixels, origin bottom-left
    Vector2 delta;           // screen pixels since the previous event of this pointer
    Vector2 pressPosition;   // screen pixels where the press began
    Vector2 canvasPosition;  // units of the first root canvas, origin bottom-left
    Vector2 worldPosition;   // through the view of the first root canvas
    Vector2 scrollDelta;     // wheel notches (Scroll only); positive y = away from the user
    GameObject* pointerCurrentRaycast = nullptr;  // topmost object hit by this event
    GameObject* pointerPress = nullptr;           // object that got the pointer-down (or takes the click)
    GameObject* rawPointerPress = nullptr;        // topmost object hit at the press
    GameObject* pointerDrag = nullptr;            // object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

// Components that take pointer events implement one or more of these. A handler may decline an event type
// (an event trigger declines the types nobody listens to), and the event goes on up the hierarchy.
struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
    virtual bool HandlesEvent(PointerEventType) const { return true; }
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& e) = 0;
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int depth = 0;  // 0 = topmost
    Vector2 worldPosition;
};

// The first object at or above `go` with an active, enabled component that takes this event type; null when none.
GameObject* FindEventHandler(GameObject* go, PointerEventType type);
// Runs the event on every component of `go` that takes it (from a snapshot, each call guarded); false when none.
bool ExecuteEvent(GameObject* go, PointerEventType type, PointerEventData& e);
// FindEventHandler, then ExecuteEvent there; the object that took it, or null.
GameObject* ExecuteHierarchy(GameObject* go, PointerEventType type, PointerEventData& e);

// Turns the frame's pointer events into UI events: hit-tests in draw order (topmost first), sends
// pointer-down to the nearest handler up from the topmost hit, pointer-up to that same object, a click when
// the release lands on the object that took the press, and drags (past a small threshold) to the nearest
// drag handler up from the press. One per engine, made on first use; runs in the input phase of each frame.
class EventSystem {
public:
    explicit EventSystem(Engine& eng);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current engine's event system, made on first use.
    static EventSystem& Current();

    // Every hit under a point, topmost first. Canvas units of a root canvas (null = the first root canvas).
    std::vector<RaycastResult> RaycastAll(Vector2 canvasPoint, const Canvas* canvas = nullptr);
    std::vector<RaycastResult> RaycastScreen(Vector2 screenPx);
    // The topmost object hit at a screen point, or null.
    GameObject* TopHit(Vector2 screenPx);

    // Handles one pointer event now (the frame does this for every event of the frame).
    void Process(const PointerEvent& e);

    // Every press and every release, wherever it lands (also on a blocker or on nothing).
    Signal<const PointerEventData&>& OnPointerPressed() { return mOnPressed; }
    Signal<const PointerEventData&>& OnPointerReleased() { return mOnReleased; }
    bool pointerPressedThisFrame() const { return mPressedFrame == mEngine.time().frameCount; }
    bool pointerReleasedThisFrame() const { return mReleasedFrame == mEngine.time().frameCount; }

    bool isPointerDown() const { return mDown; }
    bool isDragging() const { return mDown && mData.dragging; }
    GameObject* pressedObject() const { return mPress.get(); }
    GameObject* draggedObject() const { return mDrag.get(); }
    // Whether the pointer is over any hit-testable graphic.
    bool IsPointerOverGameObject(Vector2 screenPx) { return TopHit(screenPx) != nullptr; }

    // Movement (canvas units) before a press turns into a drag.
    float dragThreshold = 10;
    // Off: pointer events are ignored (the release signal still fires).
    bool enabled = true;

private:
    void Tick();
    void OnDown(const PointerEvent& e);
    void OnMove(const PointerEvent& e);
    void OnUp(const PointerEvent& e);
    void OnScrollEvent(const PointerEvent& e);
    void FillPositions(Vector2 screenPx);
    void RefreshObjects();

    Engine& mEngine;
    Engine::TickId mTicker = 0;
    RenderQueue mQueue;
    PointerEventData mData;
    bool mDown = false;
    Weak<GameObject> mPress, mRawPress, mDrag, mCurrent;
    std::int64_t mPressedFrame = -1, mReleasedFrame = -1;
    Signal<const PointerEventData&> mOnPressed, mOnReleased;
};

}  // namespace engine
