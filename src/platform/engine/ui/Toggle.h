#pragma once
#include <vector>

#include "platform/engine/Signal.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Tracked.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup : public Component {
public:
    ENGINE_COMPONENT(ToggleGroup)

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns every other toggle of the group off (with notification).
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Toggle*>& toggles() const { return mToggles; }

    void OnDestroy() override;

private:
    std::vector<Toggle*> mToggles;
};

// An on/off switch. onValueChanged fires on changes only, never on connect.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    ENGINE_COMPONENT(Toggle)

    Signal<bool> onValueChanged;
    // The checkmark, shown while on.
    Graphic* graphic = nullptr;

    bool isOn() const { return mIsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return mGroup; }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The value a template gives, before anything listens.
    void SetInitialIsOn(bool on) { mIsOn = on; }
    ToggleGroup* pendingGroup = nullptr;  // a group set by a template, joined on enable

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void RefreshGraphic();
    bool mIsOn = true;
    ToggleGroup* mGroup = nullptr;
    Tracked<Graphic> mGraphic;
};

}  // namespace engine
