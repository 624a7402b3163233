/*
 * Runs the lobby page: it starts a normal game or the tutorial, leads to the other windows, and
 * shows the badges, the event countdown, the skin and the best score. Awake collects the graphics
 * that SkinUpdate and the two animations later walk over, and OnOpen brings the entries up to date
 * from the profile and the managers. Clicks, toggle reports and notifications come in through the
 * mediator, which holds the page weakly and forwards them to its methods. The event countdown is
 * the one subscription the page keeps, and UpdateEventIcon ends the old one before a new one can
 * start.
 */
#include "HomePageUI.h"

#include <string>

#include "LobbyUiTypes.h"
#include "events/CalendarChallengeManager.h"
#include "events/EventActivityManager.h"
#include "frame/ConstDefine.h"
#include "frame/CustomParam.h"
#include "frame/EventManager.h"
#include "frame/GameEvents.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/TimeTool.h"
#include "frame/ui/UIAnimationHelper.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "game/GameEnums.h"
#include "game/StatisticManager.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiTweens.h"
#include "profile/UserProxy.h"
#include "progression/WheelView.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "frame/ui/PopupHelpers.h"

namespace Quendra::UI {

namespace {

using popup::Profile;
Parlow::Scripts::Log::GameLogManager* Analytics() { return Parlow::Scripts::Log::GameLogManager::Instance(); }

// Both overloads accept null, so callers can pass optional template fields unchecked. The
// component form switches the whole object that owns the component.
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void SetActive(engine::Component* c, bool on) {
    if (c) SetActive(c->gameObject(), on);
}

// Fades one graphic; a dead graphic is left alone.
tween::Tween FadeTo(engine::Graphic* g, float alpha, const AnimationParam& p) {
    tween::Tween t = tween::DOFade(g, alpha, p.Duration);
    // An empty curve leaves the tween on its default ease.
    if (!p.AnimationCurve.empty()) t.SetEase(p.AnimationCurve);
    return t;
}

// The built-in default stands in when there is no CustomParam instance, so the page can still
// fade.
AnimationParam FadeParam() {
    CustomParam* param = CustomParam::Instance();
    return param ? param->windowFadeToParam : CustomParam::DefaultWindowFadeToParam();
}

}  // namespace

// The lists are built once, with inactive children included, and hold raw pointers. SkinUpdate and
// the animations use them without a null check, so the lines and numbers have to live as long as
// the page. Note that mTexts comes from horLine alone.
void HomePageUI::Awake() {
    if (!gameObject()) return;
    allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
    if (vertLine) mVertLines = vertLine->GetComponentsInChildren<engine::Image>(true);
    if (horLine) {
        mHorLines = horLine->GetComponentsInChildren<engine::Image>(true);
        mTexts = horLine->GetComponentsInChildren<engine::Text>(true);
    }
}

void HomePageUI::OnOpen() {
    UIWindowBase::OnOpen();
    // Shown as the profile has it, without counting as the player's switch.
    if (themeToggle)
        if (UserProxy* user = Profile()) themeToggle->SetIsOnWithoutNotify(user->DarkMode());
    UpdateEventIcon();
    UpdateChallengeRedTips();
    UpdateWheelTips();
    UpdateAwardRedTip();
    SetBtnVisibleByPassStageNum();
    // ShowGuideTips ends with the bubble's children faded to 0, so they are made opaque again
    // while the bubble is hidden.
    if (guideBubble) {
        guideBubble->SetActive(false);
        QuendraAPIExtension::OpaqueChildren(guideBubble);
    }
    SendNotification(NotiName::PLAY_GAME_BG_MUSIC);
    const std::int32_t statBest = QuendraGame::StatisticManager::Instance()->GetMaxScoreByMode(QuendraGame::GameMode::Diagonal);
    if (newPlayGameText) newPlayGameText->SetText(UIAnimationHelper::FormatN0(BestScore()));
    // Visibility follows the recorded best alone, while the text above may show the temporary one.
    // With 0 recorded and 500 temporary, the text is set to 500 and maxScoreInfo stays hidden.
    SetActive(maxScoreInfo, statBest > 0);
    Parlow::Scripts::Ads::GameAdsManager::Instance()->HideBanner();
}

// Takes the larger of the two bests, with a missing profile counting as 0: 1200 recorded and 1500
// temporary give 1500.
std::int32_t HomePageUI::BestScore() {
    const std::int32_t statBest = QuendraGame::StatisticManager::Instance()->GetMaxScoreByMode(QuendraGame::GameMode::Diagonal);
    const UserProxy* user = Profile();
    return std::max(statBest, user ? user->TempMaxScore() : 0);
}

// With no arguments this is a plain arrival, and the event pop-ups get their turn: the end pop-up
// is tried first, and the start pop-up only when that call returns false. With arguments, only the
// guide string has an effect.
void HomePageUI::OnRefresh(const UIObjs& args) {
    if (args.empty()) {
        auto* events = QuendraGame::EventActivityManager::Instance();
        if (!events->PopEventEndView()) events->PopEventStartView();
        return;
    }
    // The pointer form of any_cast gives null for another type instead of throwing. A plain const
    // char* is another type too, so the sender has to pass a std::string.
    const std::string* first = std::any_cast<std::string>(&args[0]);
    if (first && *first == SHOW_GUIDE_TIPS) ShowGuideTips();
}

// Grows the bubble from nothing to full size in one second after a 0.15 s wait, leaves it up for 3
// seconds, then fades its children out in half a second. The bubble object itself stays active
// after the fade, until OnOpen or SkinUpdate switches it off.
void HomePageUI::ShowGuideTips() {
    Analytics()->SendGuideLog("Guide16_BackToLobby");
    if (!guideBubble) return;
    guideBubble->SetActive(true);
    QuendraAPIExtension::OpaqueChildren(guideBubble);
    auto* rt = guideBubble->transform();
    rt->SetLocalScale({0, 0, 1});
    // The tween and the delay can outlast the page, so each callback asks the weak reference again
    // before it touches anything.
    engine::Weak<HomePageUI> self(this);
    tween::DOScale(rt, 1.0f, 1.0f).SetDelay(0.15f).SetEase(tween::Ease::OutElastic).OnComplete([self] {
        HomePageUI* page = self.get();
        if (!page) return;
        page->Delay(3.0, [self] {
            if (HomePageUI* p = self.get(); p && p->guideBubble)
                QuendraAPIExtension::FadeToChildren(p->guideBubble, 0.0f, 0.5f, tween::Ease::OutCirc);
        });
    });
}

// ---- tips and entries

void HomePageUI::UpdateChallengeRedTips() {
    SetActive(challengeRedTips, !QuendraGame::CalendarChallengeManager::Instance()->TodayIsCompleted());
}

// Without a profile the badge is off and the wheel is not asked at all.
void HomePageUI::UpdateWheelTips() {
    SetActive(wheelTips, Profile() && WheelView::IsSpinDue());
}

void HomePageUI::UpdateAwardRedTip() {
    const UserProxy* user = Profile();
    SetActive(awardRedTip, user && user->HasNewAward());
}

// The button needs more than one passed stage: at 1 it is hidden, at 2 it appears.
void HomePageUI::SetBtnVisibleByPassStageNum() {
    const UserProxy* user = Profile();
    SetActive(challengeBtn, user && user->PassStageNum() > 1);
}

// Starts from a hidden entry and a stopped countdown, so each early return leaves the page without
// an event. It runs on opening and again on UPDATE_EVENT_ENTRY_WHEN_END, and without the Dispose
// the earlier interval would go on writing the old event's time.
void HomePageUI::UpdateEventIcon() {
    SetActive(eventEntryBtn, false);
    mTimerDisposal.Dispose();
    mTimerDisposal = {};
    auto* events = QuendraGame::EventActivityManager::Instance();
    const UserProxy* user = Profile();
    // The lambda reads CurEventParam anew on each call, so the second test below sees whatever
    // CheckCurEventParam has changed. An event counts as unusable without parameters, past its
    // end, without a profile, or with fewer than 2 passed stages.
    auto unusable = [&] {
        const auto& param = events->CurEventParam();
        return !param || TimeTool::IsOutEventEnd(param->endTimestamp) || !user || user->PassStageNum() < 2;
    };
    if (unusable()) {
        events->CheckCurEventParam();
        if (unusable()) return;
    }
    // Reached only after unusable() returned false, so the parameter is known to exist here.
    UpdateEventDetail(events->CurEventParam()->endTimestamp);
}

// Writes the remaining time at once instead of leaving the text to the interval, then repeats it
// each second. The end time is captured by value, so a changed event reaches the countdown only
// through another UpdateEventIcon call.
void HomePageUI::UpdateEventDetail(std::int64_t endTimestamp) {
    if (eventTimerText) eventTimerText->SetText(TimeTool::GetTimerFromEventEnd(endTimestamp));
    engine::Weak<HomePageUI> self(this);
    mTimerDisposal = Interval(1.0, [self, endTimestamp] {
        if (HomePageUI* p = self.get(); p && p->eventTimerText)
            p->eventTimerText->SetText(TimeTool::GetTimerFromEventEnd(endTimestamp));
    });
    if (eventEntryBtn)
        if (auto* image = eventEntryBtn->GetComponent<engine::Image>())
            if (engine::SpritePtr icon = QuendraGame::EventActivityManager::Instance()->GetEventEntryIcon()) {
                image->SetSprite(icon);
                // The new sprite may differ in size from the one before, so the image is resized
                // to it.
                image->SetNativeSize();
            }
    // Shown last, once the text and icon are set. Without an icon the entry still appears, with
    // the image it already had.
    SetActive(eventEntryBtn, true);
}

// ---- skin

void HomePageUI::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    // The general pass goes first, so the explicit colours and sprites below win where both touch
    // the same image.
    UIHelper::ChangeImages(allImages);
    const bool dark = UIHelper::IsDarkMode();
    ColourTexts(uiRoot, "Caption", engine::Color(0.78f, 0.7f, 0.95f), ConstDefine::LIGHT_DESC_COLOR, dark);
    if (dark) {
        if (guideBubbleText) guideBubbleText->SetColor(ConstDefine::DARK_TITLE_COLOR);
        if (eventTimerText) eventTimerText->SetColor(ConstDefine::DARK_TITLE_COLOR);
        if (newPlayGameText) newPlayGameText->SetColor(engine::Color(0.73f, 0.67f, 0.77f, 1));
    } else {
        if (guideBubbleText) guideBubbleText->SetColor(engine::Color::White());
        if (eventTimerText) eventTimerText->SetColor(engine::Color::Black());
        if (newPlayGameText) newPlayGameText->SetColor(engine::Color::Black());
    }
    SetActive(upAlpha, !dark);
    SetActive(downAlpha, !dark);
    if (gridNode) gridNode->SetColor(dark ? ConstDefine::DARK_BG_COLOR : engine::Color::White());
    // The logo keeps its present sprite when the one for this skin is not assigned.
    if (logo)
        if (const engine::SpritePtr& s = dark ? darkLogo : lightLogo) logo->SetSprite(s);
    for (engine::Image* line : mVertLines) line->SetColor(dark ? ConstDefine::DARK_LINE_COLOR : ConstDefine::LIGHT_LINE_COLOR);
    for (engine::Image* line : mHorLines) line->SetColor(dark ? ConstDefine::DARK_LINE_COLOR : ConstDefine::LIGHT_LINE_COLOR);
    for (engine::Text* t : mTexts) t->SetColor(dark ? ConstDefine::DARK_LINE_NUMBER_COLOR : ConstDefine::LIGHT_TEXT_COLOR);
    // A skin change also cuts the guide bubble short; its delayed fade may still run on the hidden
    // object.
    SetActive(guideBubble, false);
}

// ---- animations

void HomePageUI::EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) {
    const AnimationParam fade = FadeParam();
    if (gridNode) {
        // All alphas drop to 0 before the fades begin, so the board rises from invisible whatever
        // alpha the skin colours left. The lines and numbers stop at GRID_DECORATION_ALPHA, while
        // the grid itself goes to 1. Without gridNode none of them is touched.
        for (engine::Image* line : mVertLines) line->SetAlpha(0);
        for (engine::Image* line : mHorLines) line->SetAlpha(0);
        for (engine::Text* t : mTexts) t->SetAlpha(0);
        for (engine::Image* line : mVertLines) FadeTo(line, GRID_DECORATION_ALPHA, fade);
        for (engine::Image* line : mHorLines) FadeTo(line, GRID_DECORATION_ALPHA, fade);
        for (engine::Text* t : mTexts) FadeTo(t, GRID_DECORATION_ALPHA, fade);
        gridNode->SetAlpha(0);
        FadeTo(gridNode, 1.0f, fade);
    }
    UIWindowBase::EnterAnim(std::move(animComplete), std::move(callBack), std::move(objs));
}

void HomePageUI::ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs) {
    const AnimationParam fade = FadeParam();
    if (gridNode) {
        // No starting alpha is set here, so each graphic fades from the value it has at this
        // moment.
        for (engine::Image* line : mVertLines) FadeTo(line, 0, fade);
        for (engine::Image* line : mHorLines) FadeTo(line, 0, fade);
        for (engine::Text* t : mTexts) FadeTo(t, 0, fade);
        FadeTo(gridNode, 0, fade);
    }
    // The callbacks go to the base class alone. The fades above report to nobody, so completion
    // does not wait for them.
    UIWindowBase::ExitAnim(std::move(animComplete), std::move(callBack), std::move(objs));
}

// ---- back key and buttons

void HomePageUI::OnBackPressed() {
    UIManager* ui = UIManager::Find();
    // The exit prompt belongs to the page standing alone: with a second window open the count is 2
    // and the key does nothing here.
    if (!ui || ui->GetOpenedUIs() != 1 || !gameObject()->activeInHierarchy()) return;
    ui->OpenUIWindow(CONFIRM_EXIT, true);
}

// The start event goes out even without a UIManager; only the closing depends on one.
void HomePageUI::OnNewPlayGameClick() {
    EventManager::Send(GameEvents::DiagonalGameStart(static_cast<int>(QuendraGame::GameType::Normal)));
    if (UIManager* ui = UIManager::Find()) ui->CloseUIWindow(this, true);
}

void HomePageUI::LeaveTo(const char* windowClass) {
    UIManager* ui = UIManager::Find();
    if (!ui) return;
    UIWindowBase* next = ui->OpenUIWindow(windowClass, true);
    if (!next) return;  // nothing to go to: the player stays here
    // The empty argument list marks a plain arrival: LevelView then pages to the current card
    // instead of playing the unlock that follows a win.
    next->Refresh({});
    ui->CloseUIWindow(this, true);
}

void HomePageUI::OnChallengeClick() { LeaveTo(CALENDAR_VIEW); }
void HomePageUI::OnEventEntryClick() { LeaveTo(LEVEL_VIEW); }

// The page stays open beneath the wheel, so coming back does not depend on OnOpen; the badge is
// renewed when REFRESH_WHEEL_RED_TIP arrives.
void HomePageUI::OnWheelClick() {
    if (UIManager* ui = UIManager::Find())
        if (UIWindowBase* wheel = ui->OpenUIWindow(WHEEL_VIEW, true)) wheel->Refresh({});
}

void HomePageUI::OnArchieveClick() {
    if (UIManager* ui = UIManager::Find()) ui->OpenUIWindow(AWARDS_VIEW, true);
}

void HomePageUI::OnShopClick() {
    if (UIManager* ui = UIManager::Find()) ui->OpenUIWindow(SHOP_VIEW, true);
}

void HomePageUI::OnSettingClick() {
    if (UIManager* ui = UIManager::Find()) ui->OpenUIWindow(SETTING_VIEW, true);
}

void HomePageUI::OnHelpClick() {
    Analytics()->SendUserClickLog("ClickGuideBtn_Lobby");
    EventManager::Send(GameEvents::GuideGameStart{});
}

void HomePageUI::OnThemeToggle(bool value) {
    UserProxy* user = Profile();
    if (!user) return;
    LogManager::Log("HomePageUI 皮肤切换: ", value);
    // Read before the write, because the comparison below decides whether this was a real switch.
    // An unchanged value gets no sound, no log entry and no new skin.
    const bool previous = user->DarkMode();
    user->SetDarkMode(value);
    // The toggle is set to what the profile now holds, without notifying, so this call cannot lead
    // back into itself.
    if (themeToggle) themeToggle->SetIsOnWithoutNotify(user->DarkMode());
    if (value == previous) return;
    SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_UI_CLICK));
    Analytics()->SendUserClickLog("ClickChangeSkinBtn");
    if (UIManager* ui = UIManager::Find()) ui->SkinUpdate();
}

// The strings are the names by which templates fill these members, so a rename has to be made on
// both sides. Members that a template leaves out stay null, which is why the methods test them.
void HomePageUI::RegisterType() {
    RegisterWindowType<HomePageUI>()
        .Field("themeToggle", &HomePageUI::themeToggle)
        .Field("newPlayGame", &HomePageUI::newPlayGame)
        .Field("challengeBtn", &HomePageUI::challengeBtn)
        .Field("eventEntryBtn", &HomePageUI::eventEntryBtn)
        .Field("wheelBtn", &HomePageUI::wheelBtn)
        .Field("archieveBtn", &HomePageUI::archieveBtn)
        .Field("shop", &HomePageUI::shop)
        .Field("setting", &HomePageUI::setting)
        .Field("help", &HomePageUI::help)
        .Field("challengeRedTips", &HomePageUI::challengeRedTips)
        .Field("wheelTips", &HomePageUI::wheelTips)
        .Field("awardRedTip", &HomePageUI::awardRedTip)
        .Field("eventTimerText", &HomePageUI::eventTimerText)
        .Field("newPlayGameText", &HomePageUI::newPlayGameText)
        .Field("maxScoreInfo", &HomePageUI::maxScoreInfo)
        .Field("guideBubble", &HomePageUI::guideBubble)
        .Field("guideBubbleText", &HomePageUI::guideBubbleText)
        .Field("logo", &HomePageUI::logo)
        .Field("lightLogo", &HomePageUI::lightLogo)
        .Field("darkLogo", &HomePageUI::darkLogo)
        .Field("upAlpha", &HomePageUI::upAlpha)
        .Field("downAlpha", &HomePageUI::downAlpha)
        .Field("gridNode", &HomePageUI::gridNode)
        .Field("vertLine", &HomePageUI::vertLine)
        .Field("horLine", &HomePageUI::horLine);
    UIWindowRegistry::RegisterMediator<HomePageUI, HomePageUIMediator>();
}

// ---- mediator

HomePageUIMediator::HomePageUIMediator(HomePageUI* view) : mvc::Mediator(NAME, view), mView(view) {}

// Only names listed here are delivered to HandleNotification, so a new branch there needs its name
// added here.
std::vector<std::string> HomePageUIMediator::ListNotificationInterests() const {
    return {NotiName::REFRESH_WHEEL_RED_TIP, NotiName::UPDATE_AWARD_RED_TIP, NotiName::UPDATE_EVENT_ENTRY_WHEN_END};
}

// A notification that arrives after the page is gone is dropped.
void HomePageUIMediator::HandleNotification(const mvc::Notification& note) {
    HomePageUI* view = mView.get();
    if (!view) return;
    const std::string& name = note.GetName();
    if (name == NotiName::REFRESH_WHEEL_RED_TIP) view->UpdateWheelTips();
    else if (name == NotiName::UPDATE_AWARD_RED_TIP) view->UpdateAwardRedTip();
    else if (name == NotiName::UPDATE_EVENT_ENTRY_WHEN_END) view->UpdateEventIcon();
}

void HomePageUIMediator::OnRegister() {
    HomePageUI* view = mView.get();
    if (!view) return;
    themeToggleCount = 0;
    // The binding receives a pointer to a counter inside this mediator, so it also gets mAlive.
    // The destructor clears that shared flag, which can outlive the mediator and tell a late
    // report that the counter no longer exists.
    BindToggle(view, view->themeToggle, &themeToggleCount, mAlive, &HomePageUI::OnThemeToggle);
    BindClick(view, view->newPlayGame, &HomePageUI::OnNewPlayGameClick);
    BindClick(view, view->challengeBtn, &HomePageUI::OnChallengeClick);
    BindClick(view, view->eventEntryBtn, &HomePageUI::OnEventEntryClick);
    BindClick(view, view->wheelBtn, &HomePageUI::OnWheelClick);
    BindClick(view, view->archieveBtn, &HomePageUI::OnArchieveClick);
    BindClick(view, view->shop, &HomePageUI::OnShopClick);
    BindClick(view, view->setting, &HomePageUI::OnSettingClick);
    BindClick(view, view->help, &HomePageUI::OnHelpClick);
}

}  // namespace Quendra::UI
