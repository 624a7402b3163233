/*
 * Gives windows their default behaviour: notch offset, translated texts, enter and exit
 * animations, timers and the back key. Both animations report through the children's fade and hand
 * the caller's callback and arguments to animComplete. NoteBeforeExit has to run before ExitAnim
 * changes anything, because RestoreBeforeExit puts back exactly what it recorded. Tweens and their
 * callbacks hold windows and graphics weakly, so either may be destroyed while an animation runs.
 */
#include "UIWindowBase.h"

#include "UIManager.h"
#include "UISystemEvent.h"
#include "frame/CustomParam.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/I18NText.h"
#include "frame/QuendraAPIExtension.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// Cuts after the last dot; a name without a dot comes back whole.
std::string ShortClassName(const std::string& fullClassName) {
    auto dot = fullClassName.rfind('.');
    return dot == std::string::npos ? fullClassName : fullClassName.substr(dot + 1);
}

namespace {
// Screen pixels per canvas unit of the UI the window will be shown in.
float CanvasScale(const engine::GameObject* go) {
    if (const engine::Canvas* c = engine::FindCanvasInParents(go)) return c->rootCanvas()->scaleFactor();
    if (UIManager* mgr = UIManager::Find())
        if (mgr->uiRootNode)
            if (const engine::Canvas* c = engine::FindCanvasInParents(mgr->uiRootNode->gameObject()))
                return c->rootCanvas()->scaleFactor();
    if (const engine::Canvas* c = engine::FirstRootCanvas()) return c->scaleFactor();
    return 1.0f;
}

// The graphic is also the tween's target, which is how KillExitTweens finds this fade. An empty
// curve leaves the tween's default ease in place.
tween::Tween FadeGraphic(engine::Graphic* g, float to, const AnimationParam& p) {
    engine::Weak<engine::Graphic> weak(g);
    tween::Tween t = tween::To([weak] { return weak ? weak->color().a : 0.0f; },
                               [weak](float a) {
                                   if (weak) weak->SetAlpha(a);
                               },
                               to, p.Duration)
                         .SetTarget(g);
    if (!p.AnimationCurve.empty()) t.SetEase(p.AnimationCurve);
    return t;
}
}  // namespace

void UIWindowBase::NotchScreenAdpater() {
    CustomParam* param = CustomParam::Instance();
    if (!param || !param->isNotchScreen) return;
    const engine::Screen& screen = engine::Engine::Current().screen();
    float dPixels = static_cast<float>(screen.height) - screen.safeArea.yMax();
    // The safe area is in screen pixels but offsets are in canvas units. With a height of 2400, a
    // safe top at 2310 and a scale of 1.5, 90 pixels become 60 units and the top edges move to
    // -60.
    float d = dPixels / CanvasScale(gameObject());
    if (topRectTrans) topRectTrans->SetOffsetMax({0, -d});
    if (midRectTrans) midRectTrans->SetOffsetMax({0, -d});
}

void UIWindowBase::UpdateI18NText() {
    for (I18NText* code : gameObject()->GetComponentsInChildren<I18NText>(true)) {
        // A text without a code keeps what its template gave it.
        if (code->i18nCode.empty()) continue;
        if (auto* text = code->gameObject()->GetComponent<engine::Text>()) text->SetText(I18N::T(code->i18nCode));
    }
}

void UIWindowBase::OnBackPressed() {
    if (UIManager* mgr = UIManager::Find()) mgr->CloseUIWindow(this, true, nullptr, {});
}

// An override that does not call this base loses both the translation and the skin step.
void UIWindowBase::OnOpen() {
    UpdateI18NText();
    SkinUpdate();
}

// Makes the content transparent and the root zero-sized first, so the window grows and fades in
// from nothing. Zoom and fade have separate durations, and animComplete hangs on the children's
// fade: with a zoom of 0.5 and a fade of 0.3 it does not wait for the zoom.
void UIWindowBase::EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) {
    CustomParam* param = CustomParam::Instance();
    AnimationParam zoom = param ? param->windowZoomInParam : CustomParam::DefaultWindowZoomInParam();
    AnimationParam fade = param ? param->windowFadeToParam : CustomParam::DefaultWindowFadeToParam();
    QuendraAPIExtension::TransparentChildren(uiRoot);
    if (bgMask) QuendraAPIExtension::TransparentChildren(bgMask->gameObject());
    if (uiRoot) {
        uiRoot->transform()->SetLocalScale({0, 0, 0});
        tween::Tween s = tween::DOScale(uiRoot->transform(), 1.0f, zoom.Duration);
        if (!zoom.AnimationCurve.empty()) s.SetEase(zoom.AnimationCurve);
    }
    // The mask stops at 0.7, so what lies behind the window stays partly visible.
    if (bgMask) FadeGraphic(bgMask, 0.7f, fade);
    engine::Weak<UIWindowBase> self(this);
    QuendraAPIExtension::FadeToChildren(uiRoot, 1.0f, fade, [self, animComplete, callBack, objs] {
        // If the window was destroyed meanwhile, animComplete is skipped, and callBack with it,
        // since callBack is only passed along.
        if (UIWindowBase* w = self.get(); w && animComplete) animComplete(w, callBack, objs);
    });
}

void UIWindowBase::ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) {
    CustomParam* param = CustomParam::Instance();
    AnimationParam fade = param ? param->windowFadeToParam : CustomParam::DefaultWindowFadeToParam();
    if (uiRoot) {
        // The shrink uses the fade's duration and curve, so scale and alpha run in step.
        tween::Tween s = tween::DOScale(uiRoot->transform(), 0.0f, fade.Duration);
        if (!fade.AnimationCurve.empty()) s.SetEase(fade.AnimationCurve);
    }
    if (bgMask) FadeGraphic(bgMask, 0.0f, fade);
    engine::Weak<UIWindowBase> self(this);
    QuendraAPIExtension::FadeToChildren(uiRoot, 0.0f, fade, [self, animComplete, callBack, objs] {
        // The window is the target of this fade so that KillAll(this) in KillExitTweens reaches
        // it.
        if (UIWindowBase* w = self.get(); w && animComplete) animComplete(w, callBack, objs);
    }).SetTarget(this);
}

// Records the current alphas, not an assumed 1: a panel drawn at 0.4 returns to 0.4. Called after
// the exit has begun, it would record half-faded values. An earlier note is discarded.
void UIWindowBase::NoteBeforeExit() {
    mAlphaBeforeExit.clear();
    for (auto* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true))
        mAlphaBeforeExit.emplace_back(engine::Weak<engine::Graphic>(g), g->color().a);
    mHasRootScaleBeforeExit = uiRoot != nullptr;
    if (uiRoot) mRootScaleBeforeExit = uiRoot->transform()->localScale();
}

// Uses the note up once, so a second call, or one without a note, changes nothing. Exit tweens
// still running would overwrite the restored values, so they have to be ended first.
void UIWindowBase::RestoreBeforeExit() {
    for (auto& [g, a] : mAlphaBeforeExit)
        if (g) g->SetAlpha(a);
    mAlphaBeforeExit.clear();
    if (mHasRootScaleBeforeExit && uiRoot) uiRoot->transform()->SetLocalScale(mRootScaleBeforeExit);
    mHasRootScaleBeforeExit = false;
}

// Covers the three targets ExitAnim uses: the window for the children's fade, the root's transform
// for the shrink, and the graphics for the mask. Targets are all it goes by, so an enter fade on
// the same mask ends too.
void UIWindowBase::KillExitTweens() {
    tween::KillAll(this);
    if (uiRoot) tween::KillAll(uiRoot->transform());
    for (auto* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true)) tween::KillAll(g);
}

void UIWindowBase::Show() { gameObject()->SetActive(true); }

void UIWindowBase::Hide() { gameObject()->SetActive(false); }

void UIWindowBase::Refresh(const UIObjs& args) {
    // Subscribers run before the window's own OnRefresh and get an empty list; args goes to
    // OnRefresh alone.
    UISystemEvent::Dispatch(this, UIEvent::OnRefresh, {});
    OnRefresh(args);
}

rx::Subscription UIWindowBase::Delay(double secs, std::function<void()> action) {
    rx::Subscription s = rx::Timer(secs).Subscribe([action] {
        if (action) action();
    });
    // Binding to the object keeps an action that captured the window from firing after the window
    // is destroyed. The returned subscription allows cancelling earlier.
    s.AddTo(gameObject());
    return s;
}

rx::Subscription UIWindowBase::Interval(double secs, std::function<void()> action) {
    rx::Subscription s = rx::Interval(secs).Subscribe([action] {
        if (action) action();
    });
    s.AddTo(gameObject());
    return s;
}

void UIWindowBase::SendNotification(const std::string& notiName, std::any body) {
    // Without a facade the notification is dropped silently.
    if (auto* facade = GameFacade::Instance()) facade->SendNotification(notiName, std::move(body));
}

void UIWindowBase::PollBackKey() {
    if (!engine::Engine::Current().input().GetBackKeyDown()) return;
    // Each window polls for itself, so this check keeps one key press from reaching every open
    // window.
    if (UIManager::BackKeyTarget() != this) return;
    OnBackPressed();
}

}  // namespace Quendra::UI
