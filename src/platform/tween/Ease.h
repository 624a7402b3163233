#pragma once
#include <string>
#include <string_view>

namespace tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr float kDefaultBackOvershoot = 1.70158f;

// The eased fraction for t in [0, 1] (t outside is clamped). `overshoot` is the Back overshoot or the
// Elastic amplitude; `period` the Elastic period; a value <= 0 or NaN picks the usual default
// (1.70158, amplitude 1, period 0.3, or 0.45 for InOutElastic).
float Evaluate(Ease ease, float t, float overshoot = 0, float period = 0);

// "OutQuad", "outQuad", "out-quad", "OUT_QUAD" all name OutQuad. False when the text names no ease.
bool ParseEase(std::string_view text, Ease& out);
const char* EaseName(Ease ease);

}  // namespace tween
