/*
 * Works out an object's rect, local position and matrices on demand from its anchors, pivot, size
 * and anchored position, and caches none of them. A query needs the parent's rect, which in turn
 * needs the rect above it, so the recursion climbs to a top-level object. The In variants take a
 * known parent rect and skip that climb. Size changes go through SetSizeDelta, which tells the
 * surrounding layout, while moves write mAnchoredPosition directly and tell nobody.
 */
#include "RectTransform.h"

#include <algorithm>

namespace engine {

Rect RectTransform::ParentRect() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    if (!p) return {};
    return p->transform()->rect();
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
    // The anchors claim a share of the parent and mSizeDelta is added to it: a parent 800 wide,
    // anchors 0.25 to 0.75 and a delta of -20 give 400 - 20 = 380.
    Vector2 size{pr.width * (mAnchorMax.x - mAnchorMin.x) + mSizeDelta.x,
                 pr.height * (mAnchorMax.y - mAnchorMin.y) + mSizeDelta.y};
    return {-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::offsetMin() const {
    return {mAnchoredPosition.x - mSizeDelta.x * mPivot.x, mAnchoredPosition.y - mSizeDelta.y * mPivot.y};
}
Vector2 RectTransform::offsetMax() const {
    return {mAnchoredPosition.x + mSizeDelta.x * (1 - mPivot.x), mAnchoredPosition.y + mSizeDelta.y * (1 - mPivot.y)};
}
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    // Shrinking by the offset and shifting by 1 - pivot keeps the opposite corner still. With
    // pivot 0.5, size 100 and position 0, moving the minimum from -50 to -30 gives size 80 and
    // position 10, so the maximum stays 50.
    SetSizeDelta(mSizeDelta - offset);
    mAnchoredPosition.x += offset.x * (1 - mPivot.x);
    mAnchoredPosition.y += offset.y * (1 - mPivot.y);
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    // The mirror case: shifting by the pivot share holds the minimum corner.
    SetSizeDelta(mSizeDelta + offset);
    mAnchoredPosition.x += offset.x * mPivot.x;
    mAnchoredPosition.y += offset.y * mPivot.y;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentRect();
    Vector2 sd = mSizeDelta;
    // The anchors' share is taken off first, so filling anchors (0 to 1) in an 800 wide parent
    // need -500 for a size of 300.
    if (axis == 0)
        sd.x = size - pr.width * (mAnchorMax.x - mAnchorMin.x);
    else
        sd.y = size - pr.height * (mAnchorMax.y - mAnchorMin.y);
    SetSizeDelta(sd);
}

Vector3 RectTransform::localPosition() const {
    Rect pr = ParentRect();
    return LocalPositionIn(pr);
}

Vector3 RectTransform::LocalPositionIn(const Rect& pr) const {
    Vector2 amin = pr.min() + pr.size().Scale(mAnchorMin);
    Vector2 amax = pr.min() + pr.size().Scale(mAnchorMax);
    Vector2 ref = Vector2::Lerp(amin, amax, mPivot);
    return {ref.x + mAnchoredPosition.x, ref.y + mAnchoredPosition.y, mAnchoredPosition.z};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    Vector3 cur = localPosition();
    // x and y are stored relative to the anchor reference point, so only the difference is added;
    // z has no anchor and is stored as given.
    mAnchoredPosition.x += p.x - cur.x;
    mAnchoredPosition.y += p.y - cur.y;
    mAnchoredPosition.z = p.z;
}

Affine2 RectTransform::LocalToParent() const { return LocalToParentIn(ParentRect()); }

Affine2 RectTransform::LocalToParentIn(const Rect& parentRect) const {
    Vector3 lp = LocalPositionIn(parentRect);
    if (mRotationZ == 0) return {mLocalScale.x, 0, 0, mLocalScale.y, lp.x, lp.y};  // the common case, without trig
    return Affine2::TRS({lp.x, lp.y}, mRotationZ, {mLocalScale.x, mLocalScale.y});
}

Affine2 RectTransform::LocalToWorld() const {
    Affine2 m = LocalToParent();
    for (GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
        m = p->transform()->LocalToParent() * m;
    return m;
}

Vector3 RectTransform::TransformPoint(Vector3 local) const {
    Vector2 w = LocalToWorld().Apply({local.x, local.y});
    float z = local.z;
    // Depth is a plain sum up the chain, untouched by scale or rotation; InverseTransformPoint
    // subtracts the same sum.
    for (const GameObject* o = gameObject(); o; o = o->parent()) z += o->transform()->localPosition().z;
    return {w.x, w.y, z};
}

Vector3 RectTransform::InverseTransformPoint(Vector3 world) const {
    Vector2 l = WorldToLocal().Apply({world.x, world.y});
    float z = world.z;
    for (const GameObject* o = gameObject(); o; o = o->parent()) z -= o->transform()->localPosition().z;
    return {l.x, l.y, z};
}

Vector3 RectTransform::position() const { return TransformPoint({0, 0, 0}); }

void RectTransform::SetPosition(Vector3 world) {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    Vector3 local = p ? p->transform()->InverseTransformPoint(world) : world;
    SetLocalPosition(local);
}

Rect RectTransform::WorldRect() const { return LocalToWorld().ApplyBounds(rect()); }

Vector3 RectTransform::lossyScale() const {
    Vector3 s = mLocalScale;
    for (GameObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent()) {
        Vector3 ps = p->transform()->localScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

}  // namespace engine
