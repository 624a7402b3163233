/*
 * Builds UI tweens by handing To a pair of lambdas, one that reads the component's current value
 * and one that writes the next, along with the end value and the duration. The lambdas hold the
 * raw component pointer, and SetTarget ties the tween to that same component. The second half puts
 * these builders behind property names, so a clip, which brings just a GameObject and a ClipValue,
 * reaches them through a component lookup.
 */
#include "UiTweens.h"

#include "Animator.h"
#include "platform/engine/Log.h"

namespace tween {

using engine::CanvasGroup;
using engine::Color;
using engine::Graphic;
using engine::Image;

Tween DOFade(Graphic* g, float alpha, float duration) {
    if (!g) {
        engine::LogWarning("tween.DOFade: no graphic");
        return {};
    }
    return To([g] { return g->color().a; },
              [g](float a) {
                  // The colour is read again on each write, not captured at the start: if other
                  // code turns red from 1 to 0.5 during the fade, the next write keeps 0.5 and
                  // changes the alpha alone.
                  Color c = g->color();
                  c.a = a;
                  g->SetColor(c);
              },
              alpha, duration)
        .SetTarget(g);
}

Tween DOColor(Graphic* g, Color to, float duration) {
    if (!g) {
        engine::LogWarning("tween.DOColor: no graphic");
        return {};
    }
    // The whole colour is one tweened value, alpha included. Run beside DOFade on the same
    // graphic, both write the alpha and the later write wins.
    return To([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, to, duration).SetTarget(g);
}

Tween DOFade(CanvasGroup* group, float alpha, float duration) {
    if (!group) {
        engine::LogWarning("tween.DOFade: no canvas group");
        return {};
    }
    return To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha, duration)
        .SetTarget(group);
}

Tween DOFillAmount(Image* image, float to, float duration) {
    if (!image) {
        engine::LogWarning("tween.DOFillAmount: no image");
        return {};
    }
    return To([image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); }, to, duration)
        .SetTarget(image);
}

// Each property gets two lambdas: the first starts a tween towards the value and returns its
// handle, the second writes the value at once and answers whether a component took it. Components
// are looked up on each call, so one added after registration is found too.
void RegisterUiAnimatedProperties() {
    using engine::GameObject;
    // A canvas group on the object fades the whole subtree; otherwise the object's own graphic.
    RegisterAnimatedProperty("alpha", {ClipValueKind::Float,
                                       [](GameObject* go, ClipValue to, float d) -> Tween {
                                           // The order decides for an object that has both: the
                                           // value goes to the canvas group, and the graphic's own
                                           // alpha is left as it is.
                                           if (auto* cg = go->GetComponent<CanvasGroup>()) return DOFade(cg, to.x, d);
                                           if (auto* g = go->GetComponent<Graphic>()) return DOFade(g, to.x, d);
                                           // With neither component the handle is empty, without
                                           // the warning that a null argument to DOFade would log.
                                           return {};
                                       },
                                       [](GameObject* go, ClipValue v) {
                                           // Same order as in the tween above, so setting and
                                           // tweening drive the same component.
                                           if (auto* cg = go->GetComponent<CanvasGroup>()) {
                                               cg->SetAlpha(v.x);
                                               return true;
                                           }
                                           if (auto* g = go->GetComponent<Graphic>()) {
                                               g->SetAlpha(v.x);
                                               return true;
                                           }
                                           return false;
                                       }});
    RegisterAnimatedProperty("color", {ClipValueKind::Color,
                                       [](GameObject* go, ClipValue to, float d) -> Tween {
                                           auto* g = go->GetComponent<Graphic>();
                                           return g ? DOColor(g, {to.x, to.y, to.z, to.w}, d) : Tween();
                                       },
                                       [](GameObject* go, ClipValue v) {
                                           auto* g = go->GetComponent<Graphic>();
                                           if (g) g->SetColor({v.x, v.y, v.z, v.w});
                                           return g != nullptr;
                                       }});
    // Needs an Image: an object with some other graphic gives an empty handle or false here,
    // though "color" works on it.
    RegisterAnimatedProperty("fillAmount", {ClipValueKind::Float,
                                            [](GameObject* go, ClipValue to, float d) -> Tween {
                                                auto* img = go->GetComponent<Image>();
                                                return img ? DOFillAmount(img, to.x, d) : Tween();
                                            },
                                            [](GameObject* go, ClipValue v) {
                                                auto* img = go->GetComponent<Image>();
                                                if (img) img->SetFillAmount(v.x);
                                                return img != nullptr;
                                            }});
}

}  // namespace tween
