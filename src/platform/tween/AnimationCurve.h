#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tween {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

// A keyframed curve: cubic Hermite between neighbouring keys using their tangents; an infinite
// tangent holds the left key's value up to the next key (a step). Before the first key and after the
// last the curve holds the end values. An empty curve is 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // [{"t":0,"v":0,"in":0,"out":0}, ...], or {"keys": [...]}; "in"/"out" default to 0, a tangent may be
    // the string "inf" for a step. Keys are sorted by time. False and a reason on bad input.
    static bool FromJson(const nlohmann::json& j, AnimationCurve& out, std::string* error = nullptr);

    float Evaluate(float time) const;
    // The curve as an ease: t in [0, 1] spans the keys' time range.
    float EvaluateNormalized(float t) const;

    void AddKey(Keyframe k);
    const std::vector<Keyframe>& keys() const { return mKeys; }
    bool empty() const { return mKeys.empty(); }
    float StartTime() const { return mKeys.empty() ? 0 : mKeys.front().time; }
    float EndTime() const { return mKeys.empty() ? 0 : mKeys.back().time; }

private:
    std::vector<Keyframe> mKeys;
};

}  // namespace tween
