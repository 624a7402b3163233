#pragma once
#include "Tween.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"

// Fades and colours of UI components (images, raw images, texts, canvas groups) and image fills.
// Each tween targets the component it drives: it dies with it and KillAll(component) finds it.
// A null component gives an empty handle (and a warning line).
namespace tween {

// The colour's alpha only; the other channels stay free for other tweens or code.
Tween DOFade(engine::Graphic* g, float alpha, float duration);
Tween DOColor(engine::Graphic* g, engine::Color to, float duration);
Tween DOFade(engine::CanvasGroup* group, float alpha, float duration);
Tween DOFillAmount(engine::Image* image, float to, float duration);

// Lets animator clips drive "alpha", "color" and "fillAmount" (done by RegisterTweenComponents).
void RegisterUiAnimatedProperties();

}  // namespace tween
