#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Tracked.h"

namespace engine {

// A view onto a larger content rect, moved by dragging, the wheel or code. Positions are normalised:
// vertical 1 = top of the content in view, 0 = bottom; horizontal 0 = left, 1 = right.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    ENGINE_COMPONENT(ScrollRect)

    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content = nullptr;
    // The visible area; null = this object's own rect.
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    // Elastic is treated as clamped: the content never leaves its bounds.
    MovementType movementType = MovementType::Clamped;
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the speed kept after one second of coasting.
    float decelerationRate = 0.135f;
    // Canvas units per wheel notch.
    float scrollSensitivity = 60;

    // Fires with the normalised position whenever the content moves.
    Signal<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);

    Vector2 velocity() const { return mVelocity; }
    void SetVelocity(Vector2 v) { mVelocity = v; }
    void StopMovement() { mVelocity = {}; }
    bool isDragging() const { return mDragging; }

    // The visible rect and the content's bounds, both in the content's parent space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void Update() override;
    bool WantsUpdate() const override { return true; }
    void OnDisable() override;

private:
    RectTransform* ViewRect() const;
    bool ContentValid() const;
    RectTransform* Content() const { return mContent.Get(content); }
    // Bounds of the content, grown to the view size (around the content pivot) when smaller, as the clamp sees them.
    Rect ClampBounds(const Rect& view, Vector2 contentShift) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    bool CursorInContentParent(Vector2 screenPx, Vector2& out) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalized(float value, int axis);
    float GetNormalized(int axis) const;

    Tracked<RectTransform> mContent, mViewport;
    Vector2 mVelocity;
    bool mDragging = false;
    Vector2 mPointerStart, mContentStart, mPrevPosition;
    bool mHasPrev = false;
};

}  // namespace engine
