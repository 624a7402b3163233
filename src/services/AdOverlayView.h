#pragma once
#include "frame/ui/UIWindowBase.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// A full-screen advertisement of the local ad network: says it is a stand-in, counts down in game
// time and can be closed at any moment (the back key too). A rewarded one earns its reward when the
// countdown has run out and the player closes it; closed before, it pays nothing and says so. An
// interstitial closes itself at the end.
// Refreshed with (int format, double seconds).
class AdOverlayView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.AdOverlayView")

    engine::Button* closeButton = nullptr;
    engine::Button* adBody = nullptr;
    engine::Text* kindText = nullptr;
    engine::Text* countdownText = nullptr;

    void OnOpen() override;
    void OnRefresh(const UIObjs& args) override;
    void OnBackPressed() override { OnCloseClick(); }
    // Closed by anything but its own button: the ad ends unwatched, so the next one can show.
    void OnClose() override;
    void Update() override;

    void OnCloseClick();
    void OnBodyClick();

    ads::AdFormat Format() const { return mFormat; }
    double SecondsLeft() const { return mLeft; }
    bool WatchedToEnd() const { return mDone; }

    static void RegisterType();

private:
    void ShowCountdown();
    void Finish(bool watchedToEnd);

    ads::AdFormat mFormat = ads::AdFormat::Rewarded;
    double mLeft = 0;
    bool mDone = false;
    bool mActive = false;
};

class AdOverlayViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "AdOverlayViewMediator";
    explicit AdOverlayViewMediator(AdOverlayView* view);
    void OnRegister() override;

private:
    engine::Weak<AdOverlayView> mView;
};

// The overlay's window type; also registered when the program loads.
void RegisterAdWindows();

}  // namespace Quendra::UI
