/*
 * Runs the settings window: it shows the profile's switches, writes the player's changes back and
 * opens the privacy, rating and support actions. The mediator's OnRegister connects the buttons
 * and toggles to the window's methods. Each toggle handler stores the value in the profile and
 * then sets the toggle from what the profile holds, without notifying, so the handler does not set
 * itself off again. Opening the window shows the ad banner and closing it hides the banner.
 */
#include "SettingViewUI.h"

#include "LobbyUiTypes.h"
#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "profile/UserProxy.h"
#include "services/AdsManager.h"
#include "services/GameAdsManager.h"
#include "services/GameLogManager.h"
#include "services/NativeManager.h"
#include "services/ServiceSettings.h"
#include "frame/ui/PopupHelpers.h"

namespace Quendra::UI {

namespace {
using popup::Profile;

// The sound goes out as a notification carrying the sound's name, so the window needs no direct
// link to whatever plays it.
void PlayClick(UIWindowBase* w) { w->SendNotification(NotiName::PLAY_SOUND, std::string(ParlowConst::Res::SND_UI_CLICK)); }
}  // namespace

void SettingViewUI::Awake() {
    // Collected once for SkinUpdate; images added under the window later are not in this list.
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void SettingViewUI::OnOpen() {
    UIWindowBase::OnOpen();
    Parlow::Scripts::Log::GameLogManager::Instance()->SendUserClickLog("ShowSetting");
    // As the profile has them, without counting as the player's switches.
    if (const UserProxy* user = Profile()) {
        if (soundToggle) soundToggle->SetIsOnWithoutNotify(user->SoundOpened());
        if (musicToggle) musicToggle->SetIsOnWithoutNotify(user->MusicOpened());
        if (shakeToggle) shakeToggle->SetIsOnWithoutNotify(user->ShakeOpened());
    }
    if (uiRoot) QuendraAPIExtension::TransparentChildren(uiRoot);
    // Both rating buttons run OnRateUsClick, and only this one is left active.
    if (rateusButton) rateusButton->gameObject()->SetActive(true);
    if (rateusButton_iOS) rateusButton_iOS->gameObject()->SetActive(false);
    Parlow::Scripts::Ads::GameAdsManager::Instance()->ShowBanner();
}

void SettingViewUI::OnClose() {
    UIWindowBase::OnClose();
    // Pairs with ShowBanner in OnOpen; without it the banner would stay up after the window has
    // closed.
    Parlow::Scripts::Ads::GameAdsManager::Instance()->HideBanner();
}

void SettingViewUI::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    UIHelper::ChangeImages(allImages);
    const bool dark = UIHelper::IsDarkMode();
    // Labels are found by object name, so a text renamed in the template no longer gets its skin
    // colour. The title is coloured after these two passes, so its own colour wins even if its
    // object bears one of these names.
    ColourTexts(gameObject(), "Name", kDarkNameColor, kLightNameColor, dark);
    ColourTexts(gameObject(), "Label", kDarkLinkColor, kLightLinkColor, dark);
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    popup::TintCloseButton(closeButton, dark);
}

void SettingViewUI::OnPrivacyClick() {
    auto* ads = AdsManager::Instance();
    // Users in the GDPR region get the consent flow, where they can change their choice; others
    // get the privacy page.
    if (ads->IsGDPRRegionUser())
        ads->LoadAndShowCmpFlow();
    else
        ServiceSettings::OpenLink(ServiceSettings::PRIVACY_URL);
}

void SettingViewUI::OnRateUsClick() { Parlow::Scripts::Native::NativeManager::Instance()->RateUs(); }

void SettingViewUI::OnSupportClick() {
    Parlow::Scripts::Log::GameLogManager::Instance()->SendUserClickLog("Click_Support_Setting");
    Parlow::Scripts::Native::NativeManager::Instance()->SendEmail();
}

void SettingViewUI::OnCloseClick() {
    // With no UI manager to be found, the click does nothing.
    if (UIManager* ui = UIManager::Find()) ui->CloseUIWindow(this, true);
}

void SettingViewUI::OnSoundToggle(bool value) {
    PlayClick(this);
    LogManager::Log("SettingViewUI 音效: ", value);
    UserProxy* user = Profile();
    // Without a profile there is nowhere to keep the value, so the handler stops after the click
    // sound and the log line.
    if (!user) return;
    user->SetSoundOpened(value);
    // Shows the value the profile now holds, which need not be the one asked for.
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(user->SoundOpened());
}

void SettingViewUI::OnMusicToggle(bool value) {
    PlayClick(this);
    LogManager::Log("SettingViewUI 音乐: ", value);
    UserProxy* user = Profile();
    if (!user) return;
    // Must be read before SetMusicOpened; afterwards the old state is gone and the comparison
    // below could not tell a real change from a repeat.
    const bool previous = user->MusicOpened();
    user->SetMusicOpened(value);
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(user->MusicOpened());
    // Starts or pauses the music only on a change: if music was on and the toggle reports on
    // again, nothing is sent and the playing track is not asked to start anew.
    if (value != previous) SendNotification(value ? NotiName::PLAY_HOME_BG_MUSIC : NotiName::PAUSE_BG_MUSIC);
}

void SettingViewUI::OnShakeToggle(bool value) {
    PlayClick(this);
    LogManager::Log("SettingViewUI 震动: ", value);
    UserProxy* user = Profile();
    if (!user) return;
    // Same course as the sound switch: store, then show what was stored. No notification follows
    // beyond the click sound.
    user->SetShakeOpened(value);
    if (shakeToggle) shakeToggle->SetIsOnWithoutNotify(user->ShakeOpened());
}

void SettingViewUI::RegisterType() {
    // The strings are the field names under which a template refers to these members, so they must
    // stay in step with the templates.
    RegisterWindowType<SettingViewUI>()
        .Field("privacyBtn", &SettingViewUI::privacyBtn)
        .Field("supportButton", &SettingViewUI::supportButton)
        .Field("rateusButton", &SettingViewUI::rateusButton)
        .Field("rateusButton_iOS", &SettingViewUI::rateusButton_iOS)
        .Field("closeButton", &SettingViewUI::closeButton)
        .Field("soundToggle", &SettingViewUI::soundToggle)
        .Field("musicToggle", &SettingViewUI::musicToggle)
        .Field("shakeToggle", &SettingViewUI::shakeToggle)
        .Field("title", &SettingViewUI::title);
    UIWindowRegistry::RegisterMediator<SettingViewUI, SettingViewUIMediator>();
}

SettingViewUIMediator::SettingViewUIMediator(SettingViewUI* view) : mvc::Mediator(NAME, view), mView(view) {}

void SettingViewUIMediator::OnRegister() {
    SettingViewUI* view = mView.get();
    if (!view) return;
    // BindToggle drops the report that finds its counter at 0, so the counters must be zero before
    // the toggles are bound. The report made on subscribing raises the counter to 1 and is
    // dropped; the player's first switch finds 1 and goes through.
    soundToggleCount = musicToggleCount = shakeToggleCount = 0;
    BindClick(view, view->privacyBtn, &SettingViewUI::OnPrivacyClick);
    BindClick(view, view->rateusButton, &SettingViewUI::OnRateUsClick);
    BindClick(view, view->rateusButton_iOS, &SettingViewUI::OnRateUsClick);
    BindClick(view, view->supportButton, &SettingViewUI::OnSupportClick);
    BindClick(view, view->closeButton, &SettingViewUI::OnCloseClick);
    // The binding keeps a bare pointer to the counter inside this mediator, and mAlive lets it
    // check that the mediator still exists before using it.
    BindToggle(view, view->soundToggle, &soundToggleCount, mAlive, &SettingViewUI::OnSoundToggle);
    BindToggle(view, view->musicToggle, &musicToggleCount, mAlive, &SettingViewUI::OnMusicToggle);
    BindToggle(view, view->shakeToggle, &shakeToggleCount, mAlive, &SettingViewUI::OnShakeToggle);
}

}  // namespace Quendra::UI
