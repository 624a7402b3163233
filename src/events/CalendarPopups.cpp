/*
 * Runs the four windows around a calendar challenge: the continue-or-restart question, the win,
 * the loss and the month's trophy. Each gathers its images once in Awake, clears a once-only flag
 * in OnOpen, recolours itself in SkinUpdate and gets its clicks bound by its mediator's
 * OnRegister. The flag lets one choice through per opening, because the buttons can still be
 * pressed while the closing animation runs. The outcome leaves as a notification, as a game-again
 * event or as a refresh of the calendar window.
 */
#include "CalendarPopups.h"

#include <algorithm>
#include <cmath>

#include "events/CalendarChallengeManager.h"
#include "events/CalendarChallengeView.h"
#include "frame/ConstDefine.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/assets/AssetLoader.h"
#include "frame/ui/ClickBinding.h"
#include "frame/ui/PopupHelpers.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameEnums.h"
#include "game/GameManager.h"
#include "platform/tween/Shortcuts.h"
#include "profile/UserProxy.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "services/NativeManager.h"

namespace Quendra::UI {

using QuendraGame::CalendarChallengeManager;
using QuendraGame::GameManager;
using QuendraGame::GameType;

namespace {

constexpr const char* CORE_GAME_VIEW = "Quendra.UI.CoreGameView";

using popup::CloseAnimated;
using popup::PlaySound;
using popup::TintCloseButton;

// Fills the list that SkinUpdate later hands to ChangeImages. An image added under the window
// afterwards is not in it unless the list is collected again.
void CollectImages(UIWindowBase* w) { w->allImages = popup::ImagesUnder(w->gameObject(), true); }

// The event carries the game type as a plain int, hence the cast; Challenge makes the new game a
// challenge again.
void SendGameAgain() { EventManager::Send(GameEvents::GameAgain(static_cast<int>(GameType::Challenge))); }

}  // namespace

// ---- continue or restart

void CalendarConfirmView::Awake() { CollectImages(this); }

void CalendarConfirmView::OnOpen() {
    UIWindowBase::OnOpen();
    // Without this reset, a window object opened a second time would ignore all three buttons.
    mActed = false;
}

void CalendarConfirmView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    TintCloseButton(close, dark);
    UIHelper::ChangeImages(allImages);
}

// Claims the window's single choice: the first call after OnOpen returns true, later ones false.
// Close, go on and restart share the flag, so pressing restart and then close quickly still only
// restarts.
bool CalendarConfirmView::Act() {
    if (mActed) return false;
    mActed = true;
    return true;
}

void CalendarConfirmView::OnCloseClick() {
    if (Act()) CloseAnimated(this);
}

// The window starts no game itself; it begins to close and leaves the continuing to whoever
// listens for the notification.
void CalendarConfirmView::OnGoOnClick() {
    if (!Act()) return;
    CloseAnimated(this);
    SendNotification(NotiName::CONTINUE_CHALLENGE);
}

// Save has to stay behind the notification: moved ahead of it, it would run before the restart had
// even been asked for, and store the state of the earlier game.
void CalendarConfirmView::OnRestartClick() {
    if (!Act()) return;
    CloseAnimated(this);
    SendNotification(NotiName::RESTART_CHALLENGE);
    // The game that has just started again is the date's record from now on.
    CalendarChallengeManager::Instance()->Save(false);
}

void CalendarConfirmView::RegisterType() {
    RegisterWindowType<CalendarConfirmView>()
        .Field("close", &CalendarConfirmView::close)
        .Field("goOn", &CalendarConfirmView::goOn)
        .Field("restart", &CalendarConfirmView::restart)
        .Field("title", &CalendarConfirmView::title);
    UIWindowRegistry::RegisterMediator<CalendarConfirmView, CalendarConfirmViewMediator>();
}

// Only OnRegister is written separately for each window; the mediator's other members come from
// the shared template. The view is held weakly, so it is checked before its buttons are bound.
template <>
void CalendarPopupMediator<CalendarConfirmView>::OnRegister() {
    CalendarConfirmView* view = mView.get();
    if (!view) return;
    BindClick(view, view->close, &CalendarConfirmView::OnCloseClick);
    BindClick(view, view->goOn, &CalendarConfirmView::OnGoOnClick);
    BindClick(view, view->restart, &CalendarConfirmView::OnRestartClick);
}

// ---- won

void CalendarGameWinView::Awake() { CollectImages(this); }

void CalendarGameWinView::OnOpen() {
    UIWindowBase::OnOpen();
    mContinued = false;
    PlaySound(ParlowConst::Res::SND_GAME_WIN);
    if (lightEffect) {
        auto* rt = lightEffect->transform();
        // The rotation loops without end, so whatever an earlier opening left running on this
        // transform is stopped first; otherwise two rotations would drive the same angle.
        tween::KillAll(rt);
        if (mSeq.IsActive()) mSeq.Kill();
        mSeq = tween::Sequence::Create();
        // Two linear half turns of 25 seconds make one turn in 50, a steady 7.2 degrees per
        // second. Since 360 degrees looks the same as 0, the loop restarts without a visible jump;
        // another easing would make the light slow down or speed up at each half.
        mSeq.Append(tween::DOLocalRotateZ(rt, 180, 25).SetEase(tween::Ease::Linear));
        mSeq.Append(tween::DOLocalRotateZ(rt, 360, 25).SetEase(tween::Ease::Linear));
        mSeq.SetLoops(-1);
        // With the transform as its target, the sequence can be found by the KillAll above at the
        // next opening.
        mSeq.SetTarget(rt);
    }
    Parlow::Scripts::Ads::GameAdsManager::Instance()->HideBanner();
    // The flag is set before the permission is requested, so whatever the player answers, later
    // wins do not ask again while it stays set. With no profile loaded, nothing is asked.
    if (UserProxy* user = popup::Profile(); user && !user->PopNoti()) {
        user->SetPopNoti(true);
        Parlow::Scripts::Native::NativeManager::Instance()->RequestNotificationPermissionOnAndroid13();
    }
}

void CalendarGameWinView::OnClose() {
    UIWindowBase::OnClose();
    // An endless sequence never finishes by itself, so it is killed here and the handle is
    // replaced by an empty one.
    if (mSeq.IsActive()) mSeq.Kill();
    mSeq = tween::Sequence();
}

void CalendarGameWinView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    if (bg) bg->SetColor(dark ? ConstDefine::DARK_BG_COLOR : popup::kLightWinBg);
    if (lightBg) lightBg->SetActive(!dark);
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : engine::Color::White());
    if (desc) desc->SetColor(dark ? ConstDefine::DARK_DESC_COLOR : engine::Color::White());
    UIHelper::ChangeImages(allImages);
}

// The calendar is opened before this window and the game view are closed, so a page is already
// there when they go. FROM_WIN makes it fly the crown to the date just won. The nested conditions
// cover only that refresh: the reset and the closing animation also run when there is no UI
// manager or the calendar does not open.
void CalendarGameWinView::OnContinueClick() {
    if (mContinued) return;
    mContinued = true;
    auto* ui = UIManager::Instance();
    if (ui)
        if (UIWindowBase* calendar = ui->OpenUIWindow(CalendarChallengeView::kFullClassName, true))
            calendar->Refresh({std::string(CalendarChallengeView::FROM_WIN)});
    GameManager::Instance()->Reset();
    CloseAnimated(this);
    if (ui) ui->CloseUIWindow(CORE_GAME_VIEW, false);
}

void CalendarGameWinView::RegisterType() {
    RegisterWindowType<CalendarGameWinView>()
        .Field("bg", &CalendarGameWinView::bg)
        .Field("title", &CalendarGameWinView::title)
        .Field("desc", &CalendarGameWinView::desc)
        .Field("lightBg", &CalendarGameWinView::lightBg)
        .Field("continueBtn", &CalendarGameWinView::continueBtn)
        .Field("lightEffect", &CalendarGameWinView::lightEffect);
    UIWindowRegistry::RegisterMediator<CalendarGameWinView, CalendarGameWinViewMediator>();
}

template <>
void CalendarPopupMediator<CalendarGameWinView>::OnRegister() {
    if (CalendarGameWinView* view = mView.get()) BindClick(view, view->continueBtn, &CalendarGameWinView::OnContinueClick);
}

// ---- lost

void CalendarGameLoseView::Awake() { CollectImages(this); }

void CalendarGameLoseView::OnOpen() {
    UIWindowBase::OnOpen();
    mActed = false;
    PlaySound(ParlowConst::Res::SND_GAME_LOSE);
    const auto* record = CalendarChallengeManager::Instance()->GetSelectDateCalendarChallengeStruct();
    // With no record for the selected date the target is passed as 0, so ReachedPercent has to
    // cope with a zero target and must not simply divide by it.
    const int p = popup::ReachedPercent(GameManager::Instance()->Score(), record ? record->targetScore : 0);
    if (completedText) completedText->SetText(popup::ReachedText(p));
}

void CalendarGameLoseView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    for (engine::Text* t : {completedText, subText})
        if (t) t->SetColor(dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    TintCloseButton(closeBtn, dark);
    UIHelper::ChangeImages(allImages);
}

bool CalendarGameLoseView::Act() {
    if (mActed) return false;
    mActed = true;
    return true;
}

// The lost game is logged before the event asks for a new one; in the other order the log could
// pick up the new game's values.
void CalendarGameLoseView::OnRestartClick() {
    if (!Act()) return;
    Parlow::Scripts::Log::GameLogManager::Instance()->SendFailedGameLog();
    SendGameAgain();
    CloseAnimated(this);
}

// Does not go through Act: asking for the ad neither uses up the window's single choice nor closes
// it, so restart and close still work afterwards.
void CalendarGameLoseView::OnReviveClick() { Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowRvAds("lose_add_revive"); }

// Closing sends the same event as restarting, so the player gets a new challenge game either way;
// only the failed-game log is left out.
void CalendarGameLoseView::OnCloseClick() {
    if (!Act()) return;
    SendGameAgain();
    CloseAnimated(this);
}

void CalendarGameLoseView::RegisterType() {
    RegisterWindowType<CalendarGameLoseView>()
        .Field("title", &CalendarGameLoseView::title)
        .Field("restartBtn", &CalendarGameLoseView::restartBtn)
        .Field("completedText", &CalendarGameLoseView::completedText)
        .Field("addNumText", &CalendarGameLoseView::addNumText)
        .Field("reviveBtn", &CalendarGameLoseView::reviveBtn)
        .Field("closeBtn", &CalendarGameLoseView::closeBtn)
        .Field("subText", &CalendarGameLoseView::subText)
        .Field("addSign", &CalendarGameLoseView::addSign);
    UIWindowRegistry::RegisterMediator<CalendarGameLoseView, CalendarGameLoseViewMediator>();
}

template <>
void CalendarPopupMediator<CalendarGameLoseView>::OnRegister() {
    CalendarGameLoseView* view = mView.get();
    if (!view) return;
    BindClick(view, view->restartBtn, &CalendarGameLoseView::OnRestartClick);
    BindClick(view, view->reviveBtn, &CalendarGameLoseView::OnReviveClick);
    BindClick(view, view->closeBtn, &CalendarGameLoseView::OnCloseClick);
}

// ---- the month's trophy

void CalendarTrophyGetView::Awake() { CollectImages(this); }

void CalendarTrophyGetView::OnOpen() {
    UIWindowBase::OnOpen();
    mCollected = false;
    PlaySound(ParlowConst::Res::SND_GAME_WIN);
    // Marks the profile as holding a new award as soon as the window opens, without waiting for
    // the collect button.
    if (UserProxy* user = popup::Profile()) user->SetHasNewAward(true);
    const auto& entered = CalendarChallengeManager::Instance()->HasEnterDate();
    // The sprite name ends in the month number without padding: January gives tex_trophy_1,
    // October tex_trophy_10. The year is not part of it, so the same month of two years shows the
    // same trophy. Without an entered date or a matching sprite, the image keeps the picture it
    // had.
    if (trophyImage && entered)
        if (auto sprite = AssetLoader::LoadLightModeSprite("tex_trophy_" + std::to_string(entered->Month), ParlowConst::Res::ATLAS_TROPHY))
            trophyImage->SetSprite(sprite);
    Parlow::Scripts::Ads::GameAdsManager::Instance()->HideBanner();
}

void CalendarTrophyGetView::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    const bool dark = UIHelper::IsDarkMode();
    if (bg) bg->SetColor(dark ? ConstDefine::DARK_BG_COLOR : popup::kLightWinBg);
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : engine::Color::White());
    if (desc) desc->SetColor(dark ? ConstDefine::DARK_DESC_COLOR : engine::Color::White());
    UIHelper::ChangeImages(allImages);
}

// An existing calendar window is refreshed in place, and one is opened only if none is found. The
// empty arguments ask for a plain refresh, without the crown's flight that the win window
// requests. Closing comes before the manager check, so the window goes away even without a
// manager.
void CalendarTrophyGetView::OnCollectClick() {
    if (mCollected) return;
    mCollected = true;
    CloseAnimated(this);
    auto* ui = UIManager::Instance();
    if (!ui) return;
    UIWindowBase* calendar = ui->GetUI(CalendarChallengeView::kFullClassName);
    if (!calendar) calendar = ui->OpenUIWindow(CalendarChallengeView::kFullClassName, true);
    if (calendar) calendar->Refresh({});
}

void CalendarTrophyGetView::RegisterType() {
    RegisterWindowType<CalendarTrophyGetView>()
        .Field("trophyImage", &CalendarTrophyGetView::trophyImage)
        .Field("collectBtn", &CalendarTrophyGetView::collectBtn)
        .Field("title", &CalendarTrophyGetView::title)
        .Field("desc", &CalendarTrophyGetView::desc)
        .Field("bg", &CalendarTrophyGetView::bg);
    UIWindowRegistry::RegisterMediator<CalendarTrophyGetView, CalendarTrophyGetViewMediator>();
}

template <>
void CalendarPopupMediator<CalendarTrophyGetView>::OnRegister() {
    if (CalendarTrophyGetView* view = mView.get()) BindClick(view, view->collectBtn, &CalendarTrophyGetView::OnCollectClick);
}

}  // namespace Quendra::UI
