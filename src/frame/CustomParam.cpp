#include "CustomParam.h"

#include "platform/engine/Application.h"
#include "platform/engine/TypeRegistry.h"
#include "services/NativeManager.h"

namespace Quendra {

namespace {
// A pop: rises fast, overshoots the end by 6 % at 70 % of the time, settles back.
tween::AnimationCurve BackOut() {
    return tween::AnimationCurve({{0.0f, 0.0f, 0.0f, 3.2f}, {0.7f, 1.06f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}
// Fast start, gentle stop.
tween::AnimationCurve QuadOut() { return tween::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}); }

struct Registrar {
    Registrar() { CustomParam::RegisterType(); }
} gRegistrar;
}  // namespace

// Window opening answers a tap: the zoom pops in 0.3 s, and the fade (0.2 s, also the whole close)
// is shorter, so the content is readable before the scale settles and dialogs opened back to back
// never queue behind a slow close. The reward pop-up and the completed card are moments to look at,
// so they take longer.
AnimationParam CustomParam::DefaultWindowZoomInParam() { return {BackOut(), 0.3f}; }
AnimationParam CustomParam::DefaultWindowFadeToParam() { return {QuadOut(), 0.2f}; }
AnimationParam CustomParam::DefaultRewardComeoutAnimParam() { return {BackOut(), 0.4f}; }
AnimationParam CustomParam::DefaultPostCardZoomInParam() {
    return {tween::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.5f};
}

CustomParam::CustomParam()
    : windowFadeToParam(DefaultWindowFadeToParam()),
      windowZoomInParam(DefaultWindowZoomInParam()),
      rewardComeoutAnimParam(DefaultRewardComeoutAnimParam()),
      postCardZoomInParam(DefaultPostCardZoomInParam()) {}

void CustomParam::Awake() {
    engine::Application::SetTargetFrameRate(60);
    // Multi-touch stays off: the engine reports a single pointer.
    isNotchScreen = Parlow::Scripts::Native::NativeManager::Instance()->IsNotchScreen();
    gameObject()->SetKeepAcrossLoads(true);
}

void CustomParam::RegisterType() {
    auto param = [](AnimationParam CustomParam::*member, const char* name) {
        return [member, name](CustomParam& c, const nlohmann::json& v, engine::FieldContext& ctx) {
            std::string why;
            if (!AnimationParam::FromJson(v, c.*member, &why))
                ctx.Error(std::string("field '") + name + "': " + why + "; keeping the built-in value");
        };
    };
    engine::TypeRegistry::Instance()
        .Register<CustomParam>("CustomParam")
        .Setter("windowFadeToParam", param(&CustomParam::windowFadeToParam, "windowFadeToParam"))
        .Setter("windowZoomInParam", param(&CustomParam::windowZoomInParam, "windowZoomInParam"))
        .Setter("rewardComeoutAnimParam", param(&CustomParam::rewardComeoutAnimParam, "rewardComeoutAnimParam"))
        .Setter("postCardZoomInParam", param(&CustomParam::postCardZoomInParam, "postCardZoomInParam"));
}

}  // namespace Quendra
