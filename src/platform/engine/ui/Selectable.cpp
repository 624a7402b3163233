/*
 * Turns pointer events into the state and signals of the pressable controls, and keeps the toggles
 * of a group in step. A click on a button or toggle is dropped unless the control is active and
 * interactable. Toggle clicks and the two public SetIsOn methods meet in Set, which writes the
 * state, lets the group turn the others off, updates the checkmark and emits last. Toggle and
 * group hold raw pointers to each other, so each clears the other's link in its OnDestroy.
 */
#include "platform/engine/ui/Selectable.h"

#include <algorithm>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Toggle.h"

namespace engine {

// ---- selectable

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(gameObject()); }

void Selectable::OnPointerDown(PointerEventData&) { mPointerDown = true; }
void Selectable::OnPointerUp(PointerEventData&) { mPointerDown = false; }
void Selectable::Awake() { EventSystem::Current(); }

// ---- button

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Emit();
}

// ---- toggle

void Toggle::Awake() {
    Selectable::Awake();
    RefreshGraphic();
}

void Toggle::OnEnable() {
    if (pendingGroup) {
        ToggleGroup* g = pendingGroup;
        // Cleared before joining, so the template's group is applied once and a later enable
        // cannot undo a SetGroup made in between.
        pendingGroup = nullptr;
        SetGroup(g);
    } else if (mGroup) {
        mGroup->RegisterToggle(this);
    }
    RefreshGraphic();
}

void Toggle::OnDestroy() {
    if (mGroup) mGroup->UnregisterToggle(this);
    mGroup = nullptr;
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (mGroup == g) {
        if (g) g->RegisterToggle(this);
        return;
    }
    if (mGroup) mGroup->UnregisterToggle(this);
    mGroup = g;
    if (g) {
        g->RegisterToggle(this);
        // A toggle that joins while on wins: the others go off, with their signals.
        if (mIsOn && isActiveAndEnabled()) g->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (mIsOn == on) return;
    // The last toggle on in a group that must keep one stays on.
    if (!on && mGroup && !mGroup->allowSwitchOff && isActiveAndEnabled() && mGroup->ActiveToggle() == this) return;
    // Written before the group and the listeners hear of it, so a listener that sets the same
    // value again stops at the first check.
    mIsOn = on;
    if (on && mGroup && isActiveAndEnabled()) mGroup->NotifyToggleOn(this, notify);
    RefreshGraphic();
    if (notify) onValueChanged.Emit(on);
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = mGraphic.Get(graphic)) g->SetRendererAlpha(mIsOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!mIsOn);
}

// ---- toggle group

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (t && std::find(mToggles.begin(), mToggles.end(), t) == mToggles.end()) mToggles.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) { mToggles.erase(std::remove(mToggles.begin(), mToggles.end(), t), mToggles.end()); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // A copy, since a listener may join or leave the group, and changing mToggles would break the
    // loop over it.
    auto snapshot = mToggles;
    for (Toggle* t : snapshot) {
        if (t == on || !t->isOn()) continue;
        // Written directly because Set could refuse: when t comes before the new toggle,
        // ActiveToggle still returns t.
        t->mIsOn = false;
        t->RefreshGraphic();
        if (sendCallback) t->onValueChanged.Emit(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : mToggles)
        if (t->isOn() && t->isActiveAndEnabled()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Without this, Set would keep the last active toggle on.
    allowSwitchOff = true;
    auto snapshot = mToggles;
    for (Toggle* t : snapshot) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : mToggles)
        if (t->mGroup == this) t->mGroup = nullptr;
    mToggles.clear();
}

// ---- event trigger

bool EventTrigger::HandlesEvent(PointerEventType type) const {
    switch (type) {
        case PointerEventType::PointerDown: return !onPointerDown.Empty();
        case PointerEventType::PointerUp: return !onPointerUp.Empty();
        case PointerEventType::PointerClick: return !onPointerClick.Empty();
        // One drag listener answers for all three phases, so a trigger with only onDrag also
        // handles BeginDrag and EndDrag.
        case PointerEventType::BeginDrag:
        case PointerEventType::Drag:
        case PointerEventType::EndDrag: return !onBeginDrag.Empty() || !onDrag.Empty() || !onEndDrag.Empty();
        case PointerEventType::Scroll: return !onScroll.Empty();
        case PointerEventType::InitializePotentialDrag: return false;
    }
    return false;
}

void EventTrigger::Awake() { EventSystem::Current(); }

}  // namespace engine
