/*
 * Declares the window for the end of a normal game and the mediator that connects its two buttons.
 * The pointers start null and are registered by name in RegisterType, and the painting code tests
 * them before use. The one piece of running state is the light's tween, started in OnOpen and
 * ended in OnClose.
 */
#pragma once
#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// The end of a normal game: its score, a trophy when it beat the best score, new game or home.
class GameWinView : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.GameWinView")

    static constexpr const char* HOME_PAGE = "Quendra.UI.HomePageUI";
    static constexpr const char* RATE_US_VIEW = "Quendra.UI.RateUsView";

    engine::Button* newGame = nullptr;
    engine::Button* home = nullptr;
    engine::Text* score = nullptr;
    engine::Image* bg = nullptr;
    engine::Text* homeText = nullptr;
    // Despite the names, images 1 and 3 are shown in light mode too, while ApplyContent keeps 2
    // and 4 hidden in both.
    engine::Image* darkModeLayerImage1 = nullptr;
    engine::Image* darkModeLayerImage2 = nullptr;
    engine::Image* darkModeLayerImage3 = nullptr;
    engine::Image* darkModeLayerImage4 = nullptr;
    engine::Image* leftHoloLight = nullptr;
    engine::Image* trophy = nullptr;
    engine::GameObject* breakRecordNode = nullptr;
    engine::RectTransform* lightTrans = nullptr;
    engine::GameObject* breakRecordTitleFlag = nullptr;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    void SkinUpdate() override;
    // Closes with the exit animation, then goes home.
    void OnBackPressed() override;

    void OnNewGameClick();
    void ReturnHomePage();
    bool LightTurning() const { return mLightSeq.IsActive(); }

    static void RegisterType();

private:
    void ApplyContent();
    void StartLight();
    void StopLight();
    // Kept so the endless turn can be killed; overwriting it without StopLight would leave the old
    // tween running with no handle.
    tween::Tween mLightSeq;
};

class GameWinViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "GameWinViewMediator";
    explicit GameWinViewMediator(GameWinView* view);
    void OnRegister() override;

private:
    // Weak, so it has to be checked at each use.
    engine::Weak<GameWinView> mView;
};

}  // namespace Quendra::UI
