#pragma once
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

// Fires onClick when a press and its release land on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    ENGINE_COMPONENT(Button)

    Signal<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // A click from code, with the same checks as a tap.
    void Press();
};

}  // namespace engine
