#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine {

// Pointer events of one object as signals. It takes only the event types someone listens to, so a
// pointer-down listener on a cell does not steal the drag from the scroll view around it.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
public:
    ENGINE_COMPONENT(EventTrigger)

    Signal<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag, onScroll;

    bool HandlesEvent(PointerEventType type) const override;
    void OnPointerDown(PointerEventData& e) override { onPointerDown.Emit(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Emit(e); }
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Emit(e); }
    void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Emit(e); }
    void OnDrag(PointerEventData& e) override { onDrag.Emit(e); }
    void OnEndDrag(PointerEventData& e) override { onEndDrag.Emit(e); }
    void OnScroll(PointerEventData& e) override { onScroll.Emit(e); }

    void Awake() override;
};

}  // namespace engine
