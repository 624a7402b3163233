#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/tween/AnimationCurve.h"

namespace Quendra {

// An easing curve over normalised time and a duration in seconds, set on templates and on CustomParam.
struct AnimationParam {
    tween::AnimationCurve AnimationCurve;
    float Duration = 0.0f;

    AnimationParam() = default;
    AnimationParam(tween::AnimationCurve curve, float duration) : AnimationCurve(std::move(curve)), Duration(duration) {}

    // The eased fraction at normalised time t in [0, 1].
    float Evaluate(float t) const { return AnimationCurve.EvaluateNormalized(t); }

    // {"curve": <keys>, "duration": seconds}. On a bad or non-positive value the param keeps what it
    // had, and the reason goes to error.
    static bool FromJson(const nlohmann::json& j, AnimationParam& out, std::string* error = nullptr);
};

}  // namespace Quendra
