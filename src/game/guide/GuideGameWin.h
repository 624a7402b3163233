#pragma once
#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// The tutorial's end: a turning light, congratulations, and the way home.
class GuideGameWin : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.GuideGameWin")

    static constexpr const char* HOME_PAGE = "Quendra.UI.HomePageUI";
    static constexpr const char* SHOW_GUIDE_TIPS = "show_guide_tips";
    static constexpr float LIGHT_TURN_SECONDS = 20;
    static constexpr float HAND_DELAY = 0.5f;

    engine::Button* home = nullptr;
    engine::Text* homeText = nullptr;
    engine::Image* hand = nullptr;
    engine::RectTransform* lightTrans = nullptr;

    void OnOpen() override;
    void OnClose() override;
    // Leaves for the home page, like the home button.
    void OnBackPressed() override;

    // Closes this window, opens the home page with its tutorial bubble and ends the tutorial window.
    // Nothing once this window is no longer open, so it closes once.
    void ReturnHomePage();
    // The home button and the back key: home, and the first-run flag cleared.
    void LeaveToHome();

    bool LightTurning() const { return mLightTween.IsActive(); }
    bool HandLooping() const { return mHandSeq.IsActive(); }

    static void RegisterType();

private:
    void StopAnims();
    tween::Tween mLightTween;
    tween::Sequence mHandSeq;
};

class GuideGameWinMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "GuideGameWinMediator";
    explicit GuideGameWinMediator(GuideGameWin* view);
    void OnRegister() override;

private:
    engine::Weak<GuideGameWin> mView;
};

}  // namespace Quendra::UI
