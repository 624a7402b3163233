#pragma once
#include "Object.h"

namespace engine {

// Canvas units per world unit.
inline constexpr float kCanvasUnitsPerWorldUnit = 100.0f;

// Every scene object carries one. Local position is derived from the anchors inside the parent's rect,
// the pivot and the anchored position, the way UI layouts expect; objects outside a UI tree simply use
// zero anchors and their anchored position is their local position.
class RectTransform : public Component {
public:
    ENGINE_COMPONENT(RectTransform)

    Vector2 anchorMin() const { return mAnchorMin; }
    Vector2 anchorMax() const { return mAnchorMax; }
    Vector2 pivot() const { return mPivot; }
    Vector2 sizeDelta() const { return mSizeDelta; }
    Vector2 anchoredPosition() const { return {mAnchoredPosition.x, mAnchoredPosition.y}; }
    Vector3 anchoredPosition3D() const { return mAnchoredPosition; }
    Vector3 localScale() const { return mLocalScale; }
    float localEulerZ() const { return mRotationZ; }

    // Anchors, pivot and size are what the layout around an object reads: a change tells it.
    void SetAnchorMin(Vector2 v) { Change(mAnchorMin, v); }
    void SetAnchorMax(Vector2 v) { Change(mAnchorMax, v); }
    void SetAnchors(Vector2 min, Vector2 max) {
        Change(mAnchorMin, min);
        Change(mAnchorMax, max);
    }
    void SetPivot(Vector2 v) { Change(mPivot, v); }
    void SetSizeDelta(Vector2 v) { Change(mSizeDelta, v); }
    void SetAnchoredPosition(Vector2 v) { mAnchoredPosition.x = v.x; mAnchoredPosition.y = v.y; }
    void SetAnchoredPosition3D(Vector3 v) { mAnchoredPosition = v; }
    void SetLocalScale(Vector3 s) { mLocalScale = s; }
    void SetLocalEulerZ(float degrees) { mRotationZ = degrees; }

    // Offsets of the rect's corners from its anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis (0 = x, 1 = y) relative to the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rect in local space (pivot at the origin).
    Rect rect() const;
    // rect() and LocalToParent() for a known parent rect, so walks over a tree compute each rect once.
    Rect RectIn(const Rect& parentRect) const;
    Affine2 LocalToParentIn(const Rect& parentRect) const;
    Vector2 size() const { return rect().size(); }

    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);
    Vector3 position() const;  // world
    void SetPosition(Vector3 world);

    // Local space of this object -> world space.
    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Affine2 LocalToParent() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // World rect of the corners (axis-aligned bound).
    Rect WorldRect() const;
    Vector3 lossyScale() const;

private:
    void Change(Vector2& field, Vector2 v) {
        if (field.x == v.x && field.y == v.y) return;
        field = v;
        if (GameObject* go = gameObject()) go->LayoutInputsChanged();
    }
    Rect ParentRect() const;
    Vector3 LocalPositionIn(const Rect& parentRect) const;

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mSizeDelta{100, 100};
    Vector3 mAnchoredPosition{0, 0, 0};
    Vector3 mLocalScale{1, 1, 1};
    float mRotationZ = 0;
};

}  // namespace engine
