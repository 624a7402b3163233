/*
 * Parses keyframed curves from JSON and evaluates them as cubic Hermite segments. The constructor
 * and AddKey keep mKeys in time order, which the binary search in Evaluate depends on. FromJson
 * and the two factories build through the constructor, so their keys may come in any order.
 * EvaluateNormalized maps an ease position to a time and hands it to Evaluate.
 */
#include "AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace tween {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : mKeys(std::move(keys)) {
    std::stable_sort(mKeys.begin(), mKeys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// The same slope on both inner tangents makes the cubic a straight line: Linear(0, 0, 2, 10) has
// slope 5 and gives 5 at time 1. Equal times get slope 0 instead of a division by zero.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe k) {
    // upper_bound puts the new key after those with an equal time, as the stable sort does.
    auto it = std::upper_bound(mKeys.begin(), mKeys.end(), k.time, [](float t, const Keyframe& x) { return t < x.time; });
    mKeys.insert(it, k);
}

float AnimationCurve::Evaluate(float time) const {
    if (mKeys.empty()) return 0;
    // The two end checks also guarantee that hi below is neither begin nor end, so *hi and hi - 1
    // both exist.
    if (std::isnan(time) || time <= mKeys.front().time) return mKeys.front().value;
    if (time >= mKeys.back().time) return mKeys.back().value;
    auto hi = std::upper_bound(mKeys.begin(), mKeys.end(), time, [](float t, const Keyframe& x) { return t < x.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // Must come before the blend, where an infinite tangent times a zero weight would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float u = (time - k0.time) / dt;
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    // Tangents are slopes per unit of time but the weights are in u, hence the factor dt.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float AnimationCurve::EvaluateNormalized(float t) const {
    // With no keys t comes back unchanged, a linear ease, where Evaluate would give 0.
    if (mKeys.empty()) return t;
    float t0 = StartTime(), t1 = EndTime();
    return Evaluate(t0 + (t1 - t0) * std::clamp(t, 0.0f, 1.0f));
}

namespace {
bool ReadNumber(const nlohmann::json& v, float& out, bool allowInf) {
    if (v.is_number()) {
        out = v.get<float>();
        return std::isfinite(out);
    }
    if (allowInf && v.is_string()) {
        auto s = v.get<std::string>();
        if (s == "inf" || s == "Infinity" || s == "+inf") {
            out = std::numeric_limits<float>::infinity();
            return true;
        }
        if (s == "-inf" || s == "-Infinity") {
            out = -std::numeric_limits<float>::infinity();
            return true;
        }
    }
    return false;
}
}  // namespace

// out is assigned after the last key has passed, so a failure leaves it untouched.
bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const nlohmann::json* arr = &j;
    if (j.is_object() && j.contains("keys")) arr = &j["keys"];
    if (!arr->is_array()) return fail("a curve is a list of keys");
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < arr->size(); ++i) {
        const auto& k = (*arr)[i];
        const std::string at = "curve key " + std::to_string(i) + ": ";
        if (!k.is_object()) return fail(at + "expected {\"t\", \"v\"}");
        Keyframe kf;
        if (!k.contains("t") || !ReadNumber(k["t"], kf.time, false)) return fail(at + "missing or bad \"t\"");
        if (!k.contains("v") || !ReadNumber(k["v"], kf.value, false)) return fail(at + "missing or bad \"v\"");
        if (k.contains("in") && !ReadNumber(k["in"], kf.inTangent, true)) return fail(at + "bad \"in\"");
        if (k.contains("out") && !ReadNumber(k["out"], kf.outTangent, true)) return fail(at + "bad \"out\"");
        keys.push_back(kf);
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

}  // namespace tween
