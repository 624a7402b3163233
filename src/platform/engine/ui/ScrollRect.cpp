/*
 * Moves a content rect behind a view rect in response to drags, the wheel, normalized positions
 * and coasting. Bounds are compared in the space of the content's parent, where a change of
 * anchored position shifts the content by the same amount. CalculateOffset supplies the correction
 * that keeps the view covered, and drag, wheel and Update add it before handing the position to
 * SetContentAnchoredPosition. Drag handlers record where a drag began, while Update measures its
 * speed and later coasts with it.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Coordinates.h"

namespace engine {

namespace {

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
float MinOf(const Rect& r, int axis) { return axis == 0 ? r.xMin() : r.yMin(); }
float SizeOf(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

}  // namespace

// Without a viewport the scroll rect's own transform is the view.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = mViewport.Get(viewport)) return v;
    return transform();
}

bool ScrollRect::ContentValid() const {
    RectTransform* c = Content();
    return c && c->gameObject();
}

// Goes through world space, so the viewport need not be the content's parent.
Rect ScrollRect::ViewBounds() const {
    RectTransform* view = ViewRect();
    if (!view) return {};
    if (!ContentValid()) return view->rect();
    GameObject* p = Content()->gameObject()->parent();
    Affine2 toParent = p ? p->transform()->WorldToLocal() : Affine2{};
    return (toParent * view->LocalToWorld()).ApplyBounds(view->rect());
}

Rect ScrollRect::ContentBounds() const {
    if (!ContentValid()) return {};
    return Content()->LocalToParent().ApplyBounds(Content()->rect());
}

// Needs valid content, since the pivot is read unchecked. For a view 300 high and content 100 high
// with pivot y 1, the excess of 200 moves the bottom down by 200 and the height becomes 300, so
// the top edge stays put.
Rect ScrollRect::ClampBounds(const Rect& view, Vector2 shift) const {
    Rect b = ContentBounds();
    b.x += shift.x;
    b.y += shift.y;
    // Content smaller than the view behaves as if it filled the view, anchored at its pivot: a column
    // pivoted at its top stays at the top.
    Vector2 pivot = Content()->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = SizeOf(view, axis) - SizeOf(b, axis);
        if (excess <= 0) continue;
        float p = Axis(pivot, axis);
        if (axis == 0) {
            b.x -= excess * p;
            b.width = view.width;
        } else {
            b.y -= excess * p;
            b.height = view.height;
        }
    }
    return b;
}

// Returns what must be added on top of delta to close a gap at an edge. With a view from 0 to 300
// and content from -500 to 300, a delta of -50 puts the content's top at 250, so the offset is 50.
// ClampBounds has made the content at least as large as the view, so a real gap shows on one side
// only; the 0.001 tolerance ignores rounding.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !ContentValid()) return offset;
    Rect view = ViewBounds();
    Rect b = ClampBounds(view, delta);
    if (horizontal) {
        float minOffset = view.xMin() - b.xMin(), maxOffset = view.xMax() - b.xMax();
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.yMin() - b.yMin(), maxOffset = view.yMax() - b.yMax();
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// 0 means the lower or left edges meet, 1 the upper or right ones. With a view from 0 to 300 and
// content from -500 to 300, 500 units are hidden and the result is 500 / 500 = 1. Content that
// fits has no range to divide by, so it reports just 0 or 1.
float ScrollRect::GetNormalized(int axis) const {
    if (!ContentValid()) return 0;
    Rect view = ViewBounds(), c = ContentBounds();
    float hidden = SizeOf(c, axis) - SizeOf(view, axis);
    if (hidden <= 0) return MinOf(view, axis) > MinOf(c, axis) + 0.001f ? 1.0f : 0.0f;
    return (MinOf(view, axis) - MinOf(c, axis)) / hidden;
}

void ScrollRect::SetNormalized(float value, int axis) {
    if (!ContentValid() || std::isnan(value)) return;
    if (movementType != MovementType::Unrestricted) value = Mathf::Clamp01(value);
    Rect view = ViewBounds(), c = ContentBounds();
    float hidden = SizeOf(c, axis) - SizeOf(view, axis);
    // With the view's minimum at 0 and 500 units hidden, a value of 0.25 puts the content's
    // minimum at -125. The anchored position then moves by the distance from the present minimum.
    float contentMin = MinOf(view, axis) - value * hidden;
    Vector2 pos = Content()->anchoredPosition();
    float target = Axis(pos, axis) + contentMin - MinOf(c, axis);
    if (std::fabs(Axis(pos, axis) - target) <= 0.01f) return;
    SetAxis(pos, axis, target);
    Content()->SetAnchoredPosition(pos);
    SetAxis(mVelocity, axis, 0);
    // Keeps Update from taking this jump for drag speed.
    mPrevPosition = pos;
    onValueChanged.Emit(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const { return {GetNormalized(0), GetNormalized(1)}; }
// The axes are set one after the other, so listeners can be called twice, the first time with only
// x moved.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return GetNormalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
float ScrollRect::verticalNormalizedPosition() const { return GetNormalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

// The caller must have checked the content. An axis that does not scroll keeps its position, and
// listeners hear only of real moves.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    Vector2 cur = Content()->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p == cur) return;
    Content()->SetAnchoredPosition(p);
    onValueChanged.Emit(normalizedPosition());
}

bool ScrollRect::CursorInContentParent(Vector2 screenPx, Vector2& out) const {
    if (!ContentValid()) return false;
    Vector2 world = ScreenToWorld(ViewOf(gameObject()), screenPx);
    GameObject* p = Content()->gameObject()->parent();
    if (!p) {
        out = world;
        return true;
    }
    Affine2 m = p->transform()->LocalToWorld();
    // A parent scaled to zero on an axis has no inverse, so no cursor position can be given.
    if (m.a * m.d - m.b * m.c == 0) return false;
    out = m.Inverse().Apply(world);
    return true;
}

// A press stops content that is still coasting, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { mVelocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !ContentValid()) return;
    // From the press point, so the content follows the finger exactly, threshold included.
    if (!CursorInContentParent(e.pressPosition, mPointerStart)) return;
    mContentStart = Content()->anchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!mDragging || !isActiveAndEnabled() || !ContentValid()) return;
    Vector2 cursor;
    if (!CursorInContentParent(e.position, cursor)) return;
    // Measured from the start of the drag, not added up per event, so clamping loses nothing: a
    // finger that goes 20 past the end must come back those 20 before the content moves again.
    Vector2 pos = mContentStart + (cursor - mPointerStart);
    pos = pos + CalculateOffset(pos - Content()->anchoredPosition());
    SetContentAnchoredPosition(pos);
}

// The velocity is left in place, and Update coasts with it from here.
void ScrollRect::OnEndDrag(PointerEventData&) { mDragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !ContentValid()) return;
    Vector2 delta = e.scrollDelta;
    delta.y = -delta.y;  // wheel away from the user shows what lies above
    // A view that scrolls one way takes the stronger wheel axis, so a delta of (5, 2) becomes (0,
    // 5) in a vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 pos = Content()->anchoredPosition() + delta * scrollSensitivity;
    if (movementType != MovementType::Unrestricted) pos = pos + CalculateOffset(pos - Content()->anchoredPosition());
    SetContentAnchoredPosition(pos);
}

// Corrects or coasts first, then measures drag speed, and stores the position last, because the
// measurement needs the one from the previous frame.
void ScrollRect::Update() {
    if (!ContentValid()) return;
    float dt = static_cast<float>(Engine::Current().time().deltaTime);
    Vector2 offset = CalculateOffset({0, 0});
    Vector2 pos = Content()->anchoredPosition();
    if (!mDragging && (offset != Vector2{} || mVelocity != Vector2{})) {
        for (int axis = 0; axis < 2; ++axis) {
            float off = Axis(offset, axis);
            float v = Axis(mVelocity, axis);
            if (off != 0) {
                // A gap at an edge is closed in a single frame and ends any coasting on that axis.
                SetAxis(pos, axis, Axis(pos, axis) + off);
                v = 0;
            } else if (inertia && dt > 0) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, two steps of half a second each halve the speed, taking 100 to 25.
                v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(pos, axis, Axis(pos, axis) + v * dt);
            } else {
                v = 0;
            }
            SetAxis(mVelocity, axis, v);
        }
        if (movementType != MovementType::Unrestricted) {
            // The offset above was taken before coasting moved the content, so the new position is
            // checked again.
            Vector2 clamp = CalculateOffset(pos - Content()->anchoredPosition());
            pos = pos + clamp;
            // Coasting into an end stops there.
            if (clamp.x != 0) mVelocity.x = 0;
            if (clamp.y != 0) mVelocity.y = 0;
        }
        SetContentAnchoredPosition(pos);
    }
    Vector2 now = Content()->anchoredPosition();
    if (mDragging && inertia && dt > 0 && mHasPrev) {
        Vector2 newVelocity = (now - mPrevPosition) / dt;
        // Smooths uneven pointer movement: a 0.02 s frame takes in 20% of the new speed, and
        // frames of 0.1 s or longer replace the old speed outright.
        float t = std::min(1.0f, dt * 10);
        mVelocity = mVelocity + (newVelocity - mVelocity) * t;
    }
    mPrevPosition = now;
    // Until one position has been stored, a drag has nothing to measure its speed against.
    mHasPrev = true;
}

// Ends the drag here, so that enabling the component again neither resumes it nor coasts on.
void ScrollRect::OnDisable() {
    mDragging = false;
    mVelocity = {};
}

}  // namespace engine
