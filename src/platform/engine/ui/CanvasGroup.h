#pragma once
#include "platform/engine/Object.h"

namespace engine {

// Fades, locks or makes click-through a whole subtree at once.
class CanvasGroup : public Component {
public:
    ENGINE_COMPONENT(CanvasGroup)

    float alpha() const { return mAlpha; }
    void SetAlpha(float a);

    // Selectables below are interactable only while every group above says so.
    bool interactable = true;
    // Off: nothing below is hit by the pointer.
    bool blocksRaycasts = true;
    // On: groups above this one are not applied below it.
    bool ignoreParentGroups = false;

private:
    float mAlpha = 1;
};

// Product of the alphas of the enabled canvas groups at and above an object (honouring ignoreParentGroups).
float GroupAlphaOf(const GameObject* go);
// Whether every enabled canvas group at and above an object allows interaction / raycasts.
bool GroupsAllowInteraction(const GameObject* go);
bool GroupsBlockRaycasts(const GameObject* go);

}  // namespace engine
