#pragma once
#include "Tween.h"
#include "platform/engine/RectTransform.h"

// Tweens of a rect transform's properties. Each tween targets the transform: it dies with it and
// KillAll(transform) finds it. A null transform gives an empty handle (and a warning line).
// The one-axis forms write only their axis, so another tween may drive the other one.
namespace tween {

Tween DOLocalMove(engine::RectTransform* rt, engine::Vector3 to, float duration);
Tween DOLocalMoveX(engine::RectTransform* rt, float to, float duration);
Tween DOLocalMoveY(engine::RectTransform* rt, float to, float duration);
// World position (world units; 1 world unit = 100 canvas units).
Tween DOMove(engine::RectTransform* rt, engine::Vector3 to, float duration);
Tween DOMoveX(engine::RectTransform* rt, float to, float duration);
Tween DOMoveY(engine::RectTransform* rt, float to, float duration);

Tween DOAnchorPos(engine::RectTransform* rt, engine::Vector2 to, float duration);
Tween DOAnchorPosX(engine::RectTransform* rt, float to, float duration);
Tween DOAnchorPosY(engine::RectTransform* rt, float to, float duration);
Tween DOAnchorPos3D(engine::RectTransform* rt, engine::Vector3 to, float duration);

Tween DOScale(engine::RectTransform* rt, float to, float duration);  // uniform
Tween DOScale(engine::RectTransform* rt, engine::Vector3 to, float duration);
Tween DOScaleX(engine::RectTransform* rt, float to, float duration);
Tween DOScaleY(engine::RectTransform* rt, float to, float duration);

// Degrees about z; no wrapping, so 0 -> 360 is one full turn.
Tween DOLocalRotateZ(engine::RectTransform* rt, float degrees, float duration);
Tween DOSizeDelta(engine::RectTransform* rt, engine::Vector2 to, float duration);

// Punches (see tween::Punch): they end exactly where they started.
Tween DOPunchPosition(engine::RectTransform* rt, engine::Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);  // local position
Tween DOPunchAnchorPos(engine::RectTransform* rt, engine::Vector2 punch, float duration, int vibrato = 10,
                       float elasticity = 1);
Tween DOPunchScale(engine::RectTransform* rt, engine::Vector3 punch, float duration, int vibrato = 10,
                   float elasticity = 1);

// Every tween whose target is this object (see KillAll).
inline int DOKill(const engine::Object* target, bool complete = false) { return KillAll(target, complete); }

}  // namespace tween
