/*
 * Checks the singleton that holds display settings and animation parameters: what it does on
 * waking, the animations it has by default, and how scene data replaces them. Scene values go
 * through the setters in the type registry, which take the component, a JSON value and a context
 * that collects errors. A refused value must leave the default in place.
 */
#include "FrameFixture.h"
#include "frame/CustomParam.h"
#include "platform/engine/Application.h"
#include "platform/engine/TypeRegistry.h"
#include "services/NativeManager.h"

using Quendra::AnimationParam;
using Quendra::CustomParam;

namespace {

class RecordingContext : public engine::FieldContext {
public:
    engine::GameObject* ResolveObject(const std::string&) override { return nullptr; }
    engine::SpritePtr ResolveSprite(const std::string&, const std::string&) override { return nullptr; }
    // Deferred work runs at once, so whatever a setter puts off is finished when the setter
    // returns.
    void Defer(std::function<void()> fn) override { fn(); }
    void Error(const std::string& what) override { errors.push_back(what); }
    std::vector<std::string> errors;
};

using CustomParamTest = FrameTest;

}  // namespace

TEST_F(CustomParamTest, WakesWithFrameRateNotchFlagAndKeptAcrossLoads) {
    // Starting from 30 shows that the 60 read below was set by the component as it woke.
    engine::Application::SetTargetFrameRate(30);
    CustomParam* p = CustomParam::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Parlow::Scripts::Native::NativeManager::Instance()->IsNotchScreenCalls(), 1);
    EXPECT_TRUE(p->isNotchScreen);
    EXPECT_FALSE(p->fromNotificationClickLaunch);
    EXPECT_TRUE(p->gameObject()->keepAcrossLoads());
    eng->UnloadScene();
    // The same pointer after the unload shows that the object survived, not that a new one was
    // made on demand.
    EXPECT_EQ(CustomParam::Instance(), p);
}

TEST_F(CustomParamTest, BuiltInAnimationsAreNeverZeroLength) {
    CustomParam* p = CustomParam::Instance();
    for (const AnimationParam* a :
         {&p->windowFadeToParam, &p->windowZoomInParam, &p->rewardComeoutAnimParam, &p->postCardZoomInParam}) {
        EXPECT_GT(a->Duration, 0.0f);
        EXPECT_FALSE(a->AnimationCurve.empty());
        EXPECT_NEAR(a->Evaluate(0.0f), 0.0f, 1e-6);  // from nothing...
        EXPECT_NEAR(a->Evaluate(1.0f), 1.0f, 1e-6);  // ...to the full value
    }
    // The zoom pops past its end before settling; the fade never leaves [0, 1].
    float peak = 0;
    // Samples the curve at 101 evenly spaced points, since the overshoot lies somewhere between
    // the two ends.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, p->windowZoomInParam.Evaluate(i / 100.0f));
    EXPECT_GT(peak, 1.0f);
    for (int i = 0; i <= 100; ++i) {
        float v = p->windowFadeToParam.Evaluate(i / 100.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f + 1e-6f);
    }
    EXPECT_LT(p->windowFadeToParam.Duration, p->windowZoomInParam.Duration);
}

TEST_F(CustomParamTest, SceneValuesReplaceBuiltInsButNotWithZero) {
    const engine::ComponentType* type = engine::TypeRegistry::Instance().Find("CustomParam");
    ASSERT_NE(type, nullptr);
    engine::GameObject* go = engine::GameObject::Create("CustomParam");
    // Added before anything asks for Instance(), as a scene would do it. The last check relies on
    // this order.
    auto* p = go->AddComponent<CustomParam>();
    RecordingContext ctx;
    type->fields.at("windowZoomInParam")(*p, nlohmann::json::parse(R"({"curve":[{"t":0,"v":0},{"t":1,"v":1}],"duration":0.45})"), ctx);
    EXPECT_FLOAT_EQ(p->windowZoomInParam.Duration, 0.45f);
    EXPECT_TRUE(ctx.errors.empty());

    const float fadeBefore = p->windowFadeToParam.Duration;
    type->fields.at("windowFadeToParam")(*p, nlohmann::json::parse(R"({"duration":0})"), ctx);
    // The curve is a string instead of a list of keys, so the whole value is refused, including
    // its positive duration. With the zero duration before it, that makes the two errors counted
    // below.
    type->fields.at("windowFadeToParam")(*p, nlohmann::json::parse(R"({"curve":"bent","duration":0.1})"), ctx);
    EXPECT_FLOAT_EQ(p->windowFadeToParam.Duration, fadeBefore);
    EXPECT_EQ(ctx.errors.size(), 2u);
    EXPECT_EQ(CustomParam::Instance(), p);  // the placed one is the singleton
}
