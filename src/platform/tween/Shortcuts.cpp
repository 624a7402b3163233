/*
 * Builds tweens that drive one property of a RectTransform. Each function rejects a null pointer,
 * wraps the property's getter and setter in lambdas, and hands them to To or Punch from Tween.h.
 * The lambdas hold the raw pointer, so the closing SetTarget is essential: it stores the
 * transform's Life(), and the tween cores skip the setter once TargetGone() is true. The getter
 * runs when the tween starts and not when it is built, so a tween placed later in a sequence
 * begins from the value its predecessors left.
 */
#include "Shortcuts.h"

#include "platform/engine/Log.h"

namespace tween {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {
// Must run before the lambdas are built, because they use rt without a test of their own. `what`
// is the public function's name, so the log line points at the call that failed.
bool Check(const RectTransform* rt, const char* what) {
    if (rt) return true;
    engine::LogWarning("tween.", what, ": no transform");
    return false;
}

// One axis of a vector property: the tween reads and writes the whole vector and moves only that axis.
template <auto Get, auto Set, auto Axis>
Tween AxisTo(RectTransform* rt, const char* what, float to, float duration) {
    if (!Check(rt, what)) return {};
    return To([rt] { return (rt->*Get)().*Axis; },
              [rt](float v) {
                  // The vector is read again on each write, so changes made to the other axes
                  // since the last step survive. An x tween from 0 to 100 at its linear midpoint
                  // writes x = 50 with whatever y holds at that moment.
                  auto p = (rt->*Get)();
                  p.*Axis = v;
                  (rt->*Set)(p);
              },
              to, duration)
        .SetTarget(rt);
}
}  // namespace

Tween DOLocalMove(RectTransform* rt, Vector3 to, float duration) {
    if (!Check(rt, "DOLocalMove")) return {};
    return To([rt] { return rt->localPosition(); }, [rt](Vector3 v) { rt->SetLocalPosition(v); }, to, duration)
        .SetTarget(rt);
}
Tween DOLocalMoveX(RectTransform* rt, float to, float duration) {
    return AxisTo<&RectTransform::localPosition, &RectTransform::SetLocalPosition, &Vector3::x>(rt, "DOLocalMoveX", to, duration);
}
Tween DOLocalMoveY(RectTransform* rt, float to, float duration) {
    return AxisTo<&RectTransform::localPosition, &RectTransform::SetLocalPosition, &Vector3::y>(rt, "DOLocalMoveY", to, duration);
}

// The target is a world position, so a parent that moves during the tween does not shift the end
// point. DOLocalMove works on the local position instead.
Tween DOMove(RectTransform* rt, Vector3 to, float duration) {
    if (!Check(rt, "DOMove")) return {};
    return To([rt] { return rt->position(); }, [rt](Vector3 v) { rt->SetPosition(v); }, to, duration).SetTarget(rt);
}
Tween DOMoveX(RectTransform* rt, float to, float duration) {
    return AxisTo<&RectTransform::position, &RectTransform::SetPosition, &Vector3::x>(rt, "DOMoveX", to, duration);
}
Tween DOMoveY(RectTransform* rt, float to, float duration) {
    return AxisTo<&RectTransform::position, &RectTransform::SetPosition, &Vector3::y>(rt, "DOMoveY", to, duration);
}

// Writes both axes at each step. Running it beside DOAnchorPosX on the same transform makes the
// two overwrite each other, and the one updated later in the frame wins.
Tween DOAnchorPos(RectTransform* rt, Vector2 to, float duration) {
    if (!Check(rt, "DOAnchorPos")) return {};
    return To([rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, to, duration)
        .SetTarget(rt);
}
Tween DOAnchorPosX(RectTransform* rt, float to, float duration) {
    return AxisTo<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, &Vector2::x>(
        rt, "DOAnchorPosX", to, duration);
}
Tween DOAnchorPosY(RectTransform* rt, float to, float duration) {
    return AxisTo<&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, &Vector2::y>(
        rt, "DOAnchorPosY", to, duration);
}
Tween DOAnchorPos3D(RectTransform* rt, Vector3 to, float duration) {
    if (!Check(rt, "DOAnchorPos3D")) return {};
    return To([rt] { return rt->anchoredPosition3D(); }, [rt](Vector3 v) { rt->SetAnchoredPosition3D(v); }, to, duration)
        .SetTarget(rt);
}

// The uniform form drives z as well: a target of 0.5 ends at (0.5, 0.5, 0.5). A null transform is
// caught by the vector overload.
Tween DOScale(RectTransform* rt, float to, float duration) { return DOScale(rt, Vector3{to, to, to}, duration); }
Tween DOScale(RectTransform* rt, Vector3 to, float duration) {
    if (!Check(rt, "DOScale")) return {};
    return To([rt] { return rt->localScale(); }, [rt](Vector3 v) { rt->SetLocalScale(v); }, to, duration).SetTarget(rt);
}
Tween DOScaleX(RectTransform* rt, float to, float duration) {
    return AxisTo<&RectTransform::localScale, &RectTransform::SetLocalScale, &Vector3::x>(rt, "DOScaleX", to, duration);
}
Tween DOScaleY(RectTransform* rt, float to, float duration) {
    return AxisTo<&RectTransform::localScale, &RectTransform::SetLocalScale, &Vector3::y>(rt, "DOScaleY", to, duration);
}

// The angle is interpolated as a plain number. From a reading of 350, a target of 10 turns back
// through 340 degrees and not forward through 20.
Tween DOLocalRotateZ(RectTransform* rt, float degrees, float duration) {
    if (!Check(rt, "DOLocalRotateZ")) return {};
    return To([rt] { return rt->localEulerZ(); }, [rt](float z) { rt->SetLocalEulerZ(z); }, degrees, duration).SetTarget(rt);
}

Tween DOSizeDelta(RectTransform* rt, Vector2 to, float duration) {
    if (!Check(rt, "DOSizeDelta")) return {};
    return To([rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->SetSizeDelta(v); }, to, duration).SetTarget(rt);
}

// `punch` is the offset that gets scaled by the swing, not a destination.
Tween DOPunchPosition(RectTransform* rt, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!Check(rt, "DOPunchPosition")) return {};
    return Punch([rt] { return rt->localPosition(); }, [rt](Vector3 v) { rt->SetLocalPosition(v); }, punch, duration,
                 vibrato, elasticity)
        .SetTarget(rt);
}
Tween DOPunchAnchorPos(RectTransform* rt, Vector2 punch, float duration, int vibrato, float elasticity) {
    if (!Check(rt, "DOPunchAnchorPos")) return {};
    // Punch works on three components, so the position and the offset are widened to Vector3, and
    // xy() drops z again before the write.
    return Punch([rt] { return Vector3(rt->anchoredPosition()); }, [rt](Vector3 v) { rt->SetAnchoredPosition(v.xy()); },
                 Vector3(punch), duration, vibrato, elasticity)
        .SetTarget(rt);
}
// The offset is added to the scale: a punch of 0.2 on a scale of 1 swings towards 1.2 and does not
// multiply.
Tween DOPunchScale(RectTransform* rt, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!Check(rt, "DOPunchScale")) return {};
    return Punch([rt] { return rt->localScale(); }, [rt](Vector3 v) { rt->SetLocalScale(v); }, punch, duration, vibrato,
                 elasticity)
        .SetTarget(rt);
}

}  // namespace tween
