/*
 * Runs the tutorial's closing window. Opening it starts the turning light at once and the pointing
 * hand after a short delay, and StopAnims ends both on closing. The home button and the back key
 * share LeaveToHome, which goes through ReturnHomePage and then clears the first-run flag. Both
 * methods act only while the window manager still lists this window as the open one.
 */
#include "GuideGameWin.h"

#include <string>

#include "frame/CommonUtils.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/guide/GameGuide.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/tween/Shortcuts.h"
#include "profile/UserProxy.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

namespace {
// Added to the home button's world position: a button at (1, 2, 0) puts the hand at (1.8, 1.2, 0).
constexpr engine::Vector3 BUTTON_HAND_OFFSET{0.8f, -0.8f, 0};
}  // namespace

// Called on opening as well as on closing, so it copes with missing parts and with tweens that
// never started.
void GuideGameWin::StopAnims() {
    if (mLightTween.IsActive()) mLightTween.Kill();
    mLightTween = {};
    if (mHandSeq.IsActive()) mHandSeq.Kill();
    mHandSeq = {};
    if (lightTrans) tween::KillAll(lightTrans);
    if (hand) {
        tween::KillAll(hand->transform());
        hand->gameObject()->SetActive(false);
    }
}

void GuideGameWin::OnOpen() {
    UIWindowBase::OnOpen();
    StopAnims();
    Parlow::Scripts::Log::GameLogManager::Instance()->SendGuideLog("GuideNew07_GameSucceed");
    SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_GAME_WIN));
    if (lightTrans) {
        lightTrans->SetLocalEulerZ(0);
        // Each loop adds a relative 360 degrees over 20 seconds, a steady 18 degrees a second;
        // linear easing avoids a slowdown where loops meet.
        mLightTween = tween::DOLocalRotateZ(lightTrans, 360, LIGHT_TURN_SECONDS)
                          .SetRelative(true)
                          .SetEase(tween::Ease::Linear)
                          .SetLoops(-1, tween::LoopType::Incremental);
    }
    if (homeText) homeText->SetText(CommonUtils::NoBreakSpaces(homeText->text));
    Delay(HAND_DELAY, [this] {
        // The window may have closed during the delay, and a hand started then would loop with
        // nobody to stop it.
        if (!home || !hand || windowStatus == WindowStatus::Close) return;
        if (mHandSeq.IsActive()) mHandSeq.Kill();
        // Layout is brought up to date first, because the hand is placed from the button's current
        // position.
        engine::Canvas::ForceUpdateCanvases();
        mHandSeq = GameGuide::HandCycle(hand, home->transform()->position() + BUTTON_HAND_OFFSET);
        mHandSeq.SetLoops(-1);
        mHandSeq.SetTarget(this);
    });
}

void GuideGameWin::OnClose() {
    UIWindowBase::OnClose();
    StopAnims();
}

void GuideGameWin::ReturnHomePage() {
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->GetUI(kFullClassName) != this) return;
    // Closing comes first, so a repeated call fails the check above. The last notification makes
    // GameGuideMediator close the tutorial window too.
    ui->CloseUIWindow(this, false);
    if (UIWindowBase* homePage = ui->OpenUIWindow(HOME_PAGE, true)) homePage->Refresh({std::string(SHOW_GUIDE_TIPS)});
    Parlow::Scripts::Log::GameLogManager::Instance()->SendGuideLog("GuideNew08_BackToLobby");
    SendNotification(NotiName::CLOSE_GAME_GUIDE);
}

void GuideGameWin::LeaveToHome() {
    UIManager* ui = UIManager::Instance();
    // Repeats the check in ReturnHomePage, which reports no result; without it a second press
    // would still reach the flag below.
    if (!ui || ui->GetUI(kFullClassName) != this) return;
    ReturnHomePage();
    auto* facade = GameFacade::Instance();
    if (auto* p = facade ? facade->UserProxy() : nullptr) p->SetFirstEnterGame(false);
}

void GuideGameWin::OnBackPressed() { LeaveToHome(); }

void GuideGameWin::RegisterType() {
    RegisterWindowType<GuideGameWin>()
        .Field("home", &GuideGameWin::home)
        .Field("homeText", &GuideGameWin::homeText)
        .Field("hand", &GuideGameWin::hand)
        .Field("lightTrans", &GuideGameWin::lightTrans);
    UIWindowRegistry::RegisterMediator<GuideGameWin, GuideGameWinMediator>();
}

GuideGameWinMediator::GuideGameWinMediator(GuideGameWin* view) : mvc::Mediator(NAME, view), mView(view) {}

void GuideGameWinMediator::OnRegister() {
    GuideGameWin* view = mView.get();
    if (!view) return;
    engine::Weak<GuideGameWin> weak(view);
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(view->home)
        .Subscribe([weak](const engine::PointerEventData&) {
            if (GuideGameWin* v = weak.get()) v->LeaveToHome();
        })
        .AddTo(view->gameObject());
}

}  // namespace Quendra::UI
