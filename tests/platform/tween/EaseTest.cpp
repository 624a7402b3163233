/*
 * Checks the two sources of tween shape: the named ease functions and the keyed AnimationCurve.
 * Eases are compared with known values, tested at and beyond both ends, and looked up by name.
 * Curves are tested for interpolation between keys, behaviour outside them, and loading from JSON.
 * Both parsers share a rule the tests rely on: failed input leaves the caller's old value in
 * place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

using tween::AnimationCurve;
using tween::Ease;

namespace {
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};
}  // namespace

TEST(Ease, KnownPoints) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.29289322f},     {Ease::OutSine, 0.5f, 0.70710678f},   {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},        {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},       {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},        {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},     {Ease::OutCirc, 0.5f, 0.86602540f},   {Ease::InOutCirc, 0.25f, 0.06698730f},
        {Ease::InBack, 0.5f, -0.08769750f},    {Ease::OutBack, 0.5f, 1.08769750f},   {Ease::InOutBack, 0.25f, -0.09968184f},
        {Ease::InElastic, 0.5f, -0.015625f},   {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InBounce, 0.5f, 0.234375f},     {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 1e-5) << tween::EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryEaseRunsFromZeroToOneAndClampsTime) {
    // The loop depends on Linear being the first and InOutBounce the last of a gapless run of
    // enumerators. An ease added outside that run would not be tested here.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(tween::Evaluate(e, 0), 0, 1e-6) << tween::EaseName(e);
        EXPECT_NEAR(tween::Evaluate(e, 1), 1, 1e-6) << tween::EaseName(e);
        EXPECT_FLOAT_EQ(tween::Evaluate(e, -3), tween::Evaluate(e, 0)) << tween::EaseName(e);
        EXPECT_FLOAT_EQ(tween::Evaluate(e, 7), tween::Evaluate(e, 1)) << tween::EaseName(e);
        // NaN passes through ordinary comparisons as false, so clamping with them alone can let it
        // through.
        EXPECT_FALSE(std::isnan(tween::Evaluate(e, NAN))) << tween::EaseName(e);
    }
}

TEST(Ease, OvershootAmplitudeAndPeriodAreHonoured) {
    EXPECT_NEAR(tween::Evaluate(Ease::InBack, 0.5f, 0.0001f), 0.125f, 1e-4);  // no overshoot: a cubic
    // The third argument is the overshoot for Back eases and the amplitude for Elastic ones. With
    // 3, InBack at 0.5 is 0.25 * (4 * 0.5 - 3) = -0.25, below the default's -0.0877.
    EXPECT_LT(tween::Evaluate(Ease::InBack, 0.5f, 3.0f), tween::Evaluate(Ease::InBack, 0.5f));
    // A larger amplitude swings further past the end.
    EXPECT_GT(tween::Evaluate(Ease::OutElastic, 0.1f, 2.0f), tween::Evaluate(Ease::OutElastic, 0.1f));
    // The fourth argument is the period of the elastic swing.
    EXPECT_NE(tween::Evaluate(Ease::OutElastic, 0.3f, 0, 0.6f), tween::Evaluate(Ease::OutElastic, 0.3f));
}

TEST(Ease, NamesParseInEveryUsualSpelling) {
    Ease e = Ease::Linear;
    for (const char* text : {"OutQuad", "outQuad", "out-quad", "OUT_QUAD", "Out Quad"}) {
        // Resetting e each time keeps the previous spelling's success from hiding a failed parse.
        e = Ease::Linear;
        EXPECT_TRUE(tween::ParseEase(text, e)) << text;
        EXPECT_EQ(e, Ease::OutQuad) << text;
    }
    EXPECT_TRUE(tween::ParseEase("inOutBounce", e));
    EXPECT_EQ(e, Ease::InOutBounce);
    e = Ease::InSine;
    EXPECT_FALSE(tween::ParseEase("Wobble", e));
    EXPECT_FALSE(tween::ParseEase("", e));
    // Neither failed parse may overwrite the output, so a caller can preset its default.
    EXPECT_EQ(e, Ease::InSine);
    EXPECT_STREQ(tween::EaseName(Ease::OutCubic), "OutCubic");
}

TEST(AnimationCurve, HermiteBetweenKeys) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_NEAR(linear.Evaluate(1), 5, 1e-5);
    EXPECT_NEAR(linear.Evaluate(0.5f), 2.5f, 1e-5);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6);
    // With flat tangents the curve is 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6);

    // Key fields are time, value, in tangent, out tangent. At the middle, the values contribute
    // 0.5 and the out tangent 0.125 * 2 = 0.25, together 0.75.
    AnimationCurve tangents({{0, 0, 0, 2}, {1, 1, 0, 0}});
    EXPECT_NEAR(tangents.Evaluate(0.5f), 0.75f, 1e-6);
}

TEST(AnimationCurve, HoldsEndsStepsOnInfiniteTangentsAndSortsKeys) {
    // The keys are given in reverse; the constructor must sort them, or the end values would be
    // swapped.
    AnimationCurve c({{1, 4, 0, 0}, {0, 2, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(9), 4);
    EXPECT_FLOAT_EQ(c.keys().front().time, 0);

    // An infinite tangent turns the segment into a step: the left value holds until the next key's
    // time is reached.
    AnimationCurve step({{0, 1, 0, INFINITY}, {1, 3, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 3);

    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
}

TEST(AnimationCurve, NormalizedTimeSpansTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 0.5f, 1);
    // The input is a fraction of the key span, so 0.5 means time 0.25 on this 0.5 s curve, where
    // the value is 0.5.
    EXPECT_NEAR(c.EvaluateNormalized(0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(c.EvaluateNormalized(1), 1, 1e-6);
}

TEST(AnimationCurve, LoadsFromJson) {
    AnimationCurve c;
    std::string err;
    auto j = nlohmann::json::parse(R"([{"t":1,"v":1,"in":0,"out":0},{"t":0,"v":0,"in":0,"out":2}])");
    ASSERT_TRUE(AnimationCurve::FromJson(j, c, &err)) << err;
    ASSERT_EQ(c.keys().size(), 2u);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.75f, 1e-6);

    // The key list may also be wrapped in an object, tangents may be left out, and "inf" stands
    // for an infinite one.
    auto wrapped = nlohmann::json::parse(R"({"keys":[{"t":0,"v":5},{"t":1,"v":5,"in":"inf"}]})");
    ASSERT_TRUE(AnimationCurve::FromJson(wrapped, c, &err)) << err;
    EXPECT_TRUE(std::isinf(c.keys()[1].inTangent));
}

TEST(AnimationCurve, BadJsonIsRefusedWithAReason) {
    const char* bad[] = {
        R"({"t":0})",
        R"([{"t":0}])",
        R"([{"v":1}])",
        R"([{"t":"zero","v":1}])",
        R"([{"t":0,"v":1,"in":"steep"}])",
        R"([3])",
    };
    for (const char* text : bad) {
        // A constant 7 makes any partial overwrite by a refused load visible.
        AnimationCurve c = AnimationCurve::Linear(0, 7, 1, 7);
        std::string err;
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(text), c, &err)) << text;
        EXPECT_FALSE(err.empty()) << text;
        EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 7) << "a refused curve must leave the old one: " << text;
    }
}
