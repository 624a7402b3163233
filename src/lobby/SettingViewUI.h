/*
 * Declares the settings window and its mediator. The window holds the controls and what they do,
 * while the mediator connects them and keeps the state those connections need.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// The settings: sound, music and vibration switches; privacy, support and rating.
class SettingViewUI : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.SettingViewUI")

    engine::Button* privacyBtn = nullptr;
    engine::Button* supportButton = nullptr;
    engine::Button* rateusButton = nullptr;
    engine::Button* rateusButton_iOS = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Toggle* soundToggle = nullptr;
    engine::Toggle* musicToggle = nullptr;
    engine::Toggle* shakeToggle = nullptr;
    engine::Text* title = nullptr;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    void SkinUpdate() override;

    void OnPrivacyClick();
    void OnRateUsClick();
    void OnSupportClick();
    void OnCloseClick();
    void OnSoundToggle(bool value);
    void OnMusicToggle(bool value);
    void OnShakeToggle(bool value);

    static void RegisterType();
};

class SettingViewUIMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "SettingViewUIMediator";
    explicit SettingViewUIMediator(SettingViewUI* view);
    // Clears the flag before the members go, so a toggle report arriving from then on returns
    // without touching the counters.
    ~SettingViewUIMediator() override { *mAlive = false; }
    void OnRegister() override;

    // Reports seen per toggle. Bindings point straight at these, so they must live as long as
    // mAlive says the mediator does.
    int soundToggleCount = 0;
    int musicToggleCount = 0;
    int shakeToggleCount = 0;

private:
    engine::Weak<SettingViewUI> mView;
    // The mediator is the sole lasting owner; bindings hold weak pointers, which expire with it.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace Quendra::UI
