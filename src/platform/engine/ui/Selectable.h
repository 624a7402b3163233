#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine {

class Graphic;

// Base of the controls the player presses. It takes the press itself, so a press on a control never
// reaches the objects around it.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    ENGINE_COMPONENT(Selectable)

    // Off: the control takes presses but does nothing with them.
    bool interactable = true;
    // The graphic that shows the control (tinted by skins and tweens; kept for templates).
    Graphic* targetGraphic = nullptr;

    void SetInteractable(bool on) { interactable = on; }
    // interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    // Active in the hierarchy and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }
    bool isPointerDown() const { return mPointerDown; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Awake() override;
    void OnDisable() override { mPointerDown = false; }

private:
    bool mPointerDown = false;
};

}  // namespace engine
