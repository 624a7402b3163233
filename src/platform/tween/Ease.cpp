/*
 * Maps linear progress to eased progress and converts eases to and from text. Evaluate clamps its
 * input, turns the optional parameters into working values and picks one formula per ease, with
 * OutBounce and ElasticShift supplying the shared parts of the bounce and elastic families.
 * ParseEase and EaseName read the same name table, so an ease added to the enum needs both a case
 * in the switch and a row in that table. Nothing here keeps state between calls.
 */
#include "Ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace tween {

namespace {

constexpr double kPi = std::numbers::pi;

double OutBounce(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Elastic with amplitude a (at least 1) and period p: the phase shift s makes the curve pass through the ends.
double ElasticShift(double& a, double p) {
    // Raises the caller's amplitude too, since asin(1 / a) has no real result below 1. At a = 1
    // both returns agree on p / 4.
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    return p / (2 * kPi) * std::asin(1 / a);
}

double Pow(double base, double e) { return std::pow(base, e); }

struct Named {
    const char* name;
    Ease ease;
};
// Lookups scan from the top and stop at the first match. An ease without a row cannot be parsed,
// and EaseName reports it as Linear.
constexpr Named kNames[] = {
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},       {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},     {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},     {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},     {"OutQuint", Ease::OutQuint},     {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},       {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},       {"OutCirc", Ease::OutCirc},       {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},       {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},   {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
};

// Drops separators and lowers case, so "in-out sine" and "InOutSine" both become "inoutsine". The
// cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Fold(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '-' && c != '_' && c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

float Evaluate(Ease ease, float tf, float overshoot, float period) {
    // NaN has to be replaced before the clamp, which would pass it through. The bounds also keep
    // the square roots of the Circ cases at or above zero.
    double t = std::isnan(tf) ? 0.0 : std::clamp(static_cast<double>(tf), 0.0, 1.0);
    const bool customOvershoot = overshoot > 0;  // false for NaN too
    const double s = customOvershoot ? overshoot : kDefaultBackOvershoot;
    // The same argument feeds s and a, but with different limits: 0.5 is used as it is by the Back
    // cases, while ElasticShift raises it to 1.
    double a = customOvershoot ? overshoot : 1.0;
    double r = t;
    switch (ease) {
        case Ease::Linear: r = t; break;
        case Ease::InSine: r = 1 - std::cos(t * kPi / 2); break;
        case Ease::OutSine: r = std::sin(t * kPi / 2); break;
        case Ease::InOutSine: r = -(std::cos(kPi * t) - 1) / 2; break;
        case Ease::InQuad: r = t * t; break;
        case Ease::OutQuad: r = 1 - (1 - t) * (1 - t); break;
        case Ease::InOutQuad: r = t < 0.5 ? 2 * t * t : 1 - Pow(-2 * t + 2, 2) / 2; break;
        case Ease::InCubic: r = t * t * t; break;
        case Ease::OutCubic: r = 1 - Pow(1 - t, 3); break;
        case Ease::InOutCubic: r = t < 0.5 ? 4 * t * t * t : 1 - Pow(-2 * t + 2, 3) / 2; break;
        case Ease::InQuart: r = Pow(t, 4); break;
        case Ease::OutQuart: r = 1 - Pow(1 - t, 4); break;
        case Ease::InOutQuart: r = t < 0.5 ? 8 * Pow(t, 4) : 1 - Pow(-2 * t + 2, 4) / 2; break;
        case Ease::InQuint: r = Pow(t, 5); break;
        case Ease::OutQuint: r = 1 - Pow(1 - t, 5); break;
        case Ease::InOutQuint: r = t < 0.5 ? 16 * Pow(t, 5) : 1 - Pow(-2 * t + 2, 5) / 2; break;
        // 2^-10 is about 0.001 and not 0, so the end is set by hand to make the curve start
        // exactly at 0. OutExpo does the same at 1.
        case Ease::InExpo: r = t <= 0 ? 0 : Pow(2, 10 * t - 10); break;
        case Ease::OutExpo: r = t >= 1 ? 1 : 1 - Pow(2, -10 * t); break;
        case Ease::InOutExpo:
            if (t <= 0) r = 0;
            else if (t >= 1) r = 1;
            else r = t < 0.5 ? Pow(2, 20 * t - 10) / 2 : (2 - Pow(2, -20 * t + 10)) / 2;
            break;
        case Ease::InCirc: r = 1 - std::sqrt(1 - t * t); break;
        case Ease::OutCirc: r = std::sqrt(1 - (t - 1) * (t - 1)); break;
        case Ease::InOutCirc:
            r = t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Pow(-2 * t + 2, 2)) + 1) / 2;
            break;
        case Ease::InElastic: {
            // At both ends r keeps t, giving exactly 0 or 1; the decaying power alone would leave
            // a small remainder.
            if (t <= 0 || t >= 1) break;
            double p = period > 0 ? period : 0.3;
            double shift = ElasticShift(a, p);
            r = -(a * Pow(2, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * kPi / p));
            break;
        }
        case Ease::OutElastic: {
            if (t <= 0 || t >= 1) break;
            double p = period > 0 ? period : 0.3;
            double shift = ElasticShift(a, p);
            r = a * Pow(2, -10 * t) * std::sin((t - shift) * 2 * kPi / p) + 1;
            break;
        }
        case Ease::InOutElastic: {
            if (t <= 0 || t >= 1) break;
            double p = period > 0 ? period : 0.45;
            double shift = ElasticShift(a, p);
            double u = 2 * t - 1;
            double wave = std::sin((u - shift) * 2 * kPi / p);
            r = u < 0 ? -0.5 * a * Pow(2, 10 * u) * wave : 0.5 * a * Pow(2, -10 * u) * wave + 1;
            break;
        }
        case Ease::InBack: r = t * t * ((s + 1) * t - s); break;
        // Passes 1 before settling: with the default overshoot, t = 0.5 gives u = -0.5 and a
        // result of about 1.088. Callers must accept fractions outside 0..1.
        case Ease::OutBack: {
            double u = t - 1;
            r = u * u * ((s + 1) * u + s) + 1;
            break;
        }
        case Ease::InOutBack: {
            double s2 = s * 1.525;
            double u = 2 * t;
            r = u < 1 ? (u * u * ((s2 + 1) * u - s2)) / 2 : ((u - 2) * (u - 2) * ((s2 + 1) * (u - 2) + s2) + 2) / 2;
            break;
        }
        case Ease::InBounce: r = 1 - OutBounce(1 - t); break;
        case Ease::OutBounce: r = OutBounce(t); break;
        // Each half runs OutBounce over its own 0..1 range. For t = 0.25 the result is (1 -
        // 0.765625) / 2, about 0.117.
        case Ease::InOutBounce: r = t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; break;
    }
    return static_cast<float>(r);
}

// On failure `out` is left untouched, so a caller can preset its default.
bool ParseEase(std::string_view text, Ease& out) {
    std::string key = Fold(text);
    for (const auto& n : kNames) {
        if (Fold(n.name) == key) {
            out = n.ease;
            return true;
        }
    }
    return false;
}

const char* EaseName(Ease ease) {
    for (const auto& n : kNames)
        if (n.ease == ease) return n.name;
    return "Linear";
}

}  // namespace tween
