#pragma once
#include "frame/CustomParam.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/UiTweens.h"

namespace Quendra::UI {

// A full-screen page (the calendar, the gallery) hides what lies below it: its background fades to
// opaque with the window fade instead of a pop-up's dim.
inline void OpaqueBackground(engine::Image* mask) {
    if (!mask) return;
    CustomParam* p = CustomParam::Instance();
    const AnimationParam fade = p ? p->windowFadeToParam : CustomParam::DefaultWindowFadeToParam();
    tween::KillAll(mask);
    tween::Tween t = tween::DOFade(mask, 1.0f, fade.Duration).SetTarget(mask);
    if (!fade.AnimationCurve.empty()) t.SetEase(fade.AnimationCurve);
}

}  // namespace Quendra::UI
