/*
 * Keeps per-object layout sizes that start at -1, with an ignore flag that starts off. The setters
 * share one private helper, so a write reaches the owning object's layout notification only when
 * the value differs from the stored one. The getters return the raw fields, so a caller sees the
 * negative number for a size left alone.
 */
#pragma once
#include "platform/engine/Object.h"

namespace engine {

// Overrides of the sizes a layout group reads from its child; negative = not set. Written through the
// setters, which tell the layout around the object.
class LayoutElement : public Component {
public:
    ENGINE_COMPONENT(LayoutElement)

    bool ignoreLayout() const { return mIgnoreLayout; }
    float minWidth() const { return mMinWidth; }
    float minHeight() const { return mMinHeight; }
    float preferredWidth() const { return mPreferredWidth; }
    float preferredHeight() const { return mPreferredHeight; }
    float flexibleWidth() const { return mFlexibleWidth; }
    float flexibleHeight() const { return mFlexibleHeight; }

    void SetIgnoreLayout(bool on) { Change(mIgnoreLayout, on); }
    void SetMinWidth(float v) { Change(mMinWidth, v); }
    void SetMinHeight(float v) { Change(mMinHeight, v); }
    void SetPreferredWidth(float v) { Change(mPreferredWidth, v); }
    void SetPreferredHeight(float v) { Change(mPreferredHeight, v); }
    void SetFlexibleWidth(float v) { Change(mFlexibleWidth, v); }
    void SetFlexibleHeight(float v) { Change(mFlexibleHeight, v); }

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class T>
    void Change(T& field, T v) {
        // Setting the same value every frame costs nothing. The field is written before the
        // notification, so code reacting to it reads the new value.
        if (field == v) return;
        field = v;
        if (GameObject* go = gameObject()) go->LayoutInputsChanged();
    }

    bool mIgnoreLayout = false;
    float mMinWidth = -1, mMinHeight = -1;
    float mPreferredWidth = -1, mPreferredHeight = -1;
    float mFlexibleWidth = -1, mFlexibleHeight = -1;
};

}  // namespace engine
