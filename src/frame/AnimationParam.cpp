/*
 * Reads an easing curve and a duration from JSON into a param. Both keys are optional, and a
 * missing one leaves the current value in place.
 */
#include "AnimationParam.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace Quendra {

bool AnimationParam::FromJson(const nlohmann::json& j, AnimationParam& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!j.is_object()) return fail("expected {\"curve\": ..., \"duration\": ...}");
    // Works on a copy so that failure changes nothing: a good duration followed by a bad curve
    // still leaves out with its old duration.
    AnimationParam read = out;
    if (auto it = j.find("duration"); it != j.end()) {
        if (!it->is_number()) return fail("duration is not a number");
        const float d = it->get<float>();
        // A zero-length window animation would end inside the frame that opens the window.
        if (!std::isfinite(d) || d <= 0) return fail("duration must be above 0");
        read.Duration = d;
    }
    if (auto it = j.find("curve"); it != j.end()) {
        tween::AnimationCurve curve;
        std::string why;
        if (!tween::AnimationCurve::FromJson(*it, curve, &why)) return fail("curve: " + why);
        if (curve.empty()) return fail("curve has no keys");
        read.AnimationCurve = std::move(curve);
    }
    out = std::move(read);
    return true;
}

}  // namespace Quendra
