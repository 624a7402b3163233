/*
 * Shows the picture of the card whose index was stored when the level was entered, and lets the
 * player close the window with one button. The mediator turns a click on that button into
 * OnCollectClick, which accepts the first click of an opening and asks UIManager to close.
 * ExitAnim then shrinks and fades the window, and the end of the fade runs the callback that
 * OnRefresh stored.
 */
#include "CompleteCardRewardView.h"

#include "events/EventActivityManager.h"
#include "frame/CustomParam.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameManager.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"

namespace Quendra::UI {

void CompleteCardRewardView::Awake() {
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void CompleteCardRewardView::OnOpen() {
    UIWindowBase::OnOpen();
    // Reset here so that a window opened a second time can be collected again.
    mCollected = false;
    auto* events = QuendraGame::EventActivityManager::Instance();
    const int card = QuendraGame::GameManager::Instance()->cardIndexWhenEnterLevel;
    if (cardImage)
        if (auto sprite = UIHelper::GetEventCardImage(events->GetCardName(card))) cardImage->SetSprite(sprite);
}

void CompleteCardRewardView::OnRefresh(const UIObjs& args) {
    // Cleared first, so a refresh without a callback does not keep the one from an earlier
    // opening. The cast matches the exact type std::function<void()>; an argument holding a bare
    // lambda is ignored.
    mCloseCallback = nullptr;
    if (!args.empty())
        if (const auto* cb = std::any_cast<std::function<void()>>(&args[0])) mCloseCallback = *cb;
}

void CompleteCardRewardView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    UIHelper::ChangeImages(allImages);
}

void CompleteCardRewardView::OnCollectClick() {
    if (mCollected) return;
    mCollected = true;
    // The card's hints were granted when it was settled, before the celebration began.
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(this, true);
}

void CompleteCardRewardView::ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) {
    CustomParam* param = CustomParam::Instance();
    const AnimationParam fade = param ? param->windowFadeToParam : CustomParam::DefaultWindowFadeToParam();
    if (uiRoot) {
        tween::Tween s = tween::DOScale(uiRoot->transform(), 0.0f, fade.Duration);
        if (!fade.AnimationCurve.empty()) s.SetEase(fade.AnimationCurve);
    }
    if (bgMask) {
        tween::Tween f = tween::DOFade(bgMask, 0.0f, fade.Duration);
        if (!fade.AnimationCurve.empty()) f.SetEase(fade.AnimationCurve);
    }
    engine::Weak<CompleteCardRewardView> weak(this);
    // The fade may outlive the window, so its end goes through a weak reference and does nothing
    // once the view is gone.
    QuendraAPIExtension::FadeToChildren(uiRoot, 0.0f, fade, [weak, animComplete, callBack, objs] {
        CompleteCardRewardView* self = weak.get();
        if (!self) return;
        // Copied before animComplete runs, so the callback can still be called after the view has
        // been closed or refreshed.
        std::function<void()> after = self->mCloseCallback;
        if (animComplete) animComplete(self, callBack, objs);
        if (after) after();
    });
}

void CompleteCardRewardView::RegisterType() {
    RegisterWindowType<CompleteCardRewardView>()
        .Field("cardImage", &CompleteCardRewardView::cardImage)
        .Field("collectBtn", &CompleteCardRewardView::collectBtn);
    UIWindowRegistry::RegisterMediator<CompleteCardRewardView, CompleteCardRewardViewMediator>();
}

CompleteCardRewardViewMediator::CompleteCardRewardViewMediator(CompleteCardRewardView* view)
    : mvc::Mediator(NAME, view), mView(view) {}

void CompleteCardRewardViewMediator::OnRegister() {
    CompleteCardRewardView* view = mView.get();
    if (!view) return;
    // The click handler holds the view weakly, and AddTo ties the subscription to the view's game
    // object.
    engine::Weak<CompleteCardRewardView> weak(view);
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(view->collectBtn)
        .Subscribe([weak](const engine::PointerEventData&) {
            if (CompleteCardRewardView* v = weak.get()) v->OnCollectClick();
        })
        .AddTo(view->gameObject());
}

}  // namespace Quendra::UI
