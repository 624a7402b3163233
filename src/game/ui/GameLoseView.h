#pragma once
#include "game/ui/ModesShared.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// The lose window of the classic mode: score and game time, new game, home, or back to the board.
class GameLoseView : public ModesPanelWindow {
public:
    QUENDRA_WINDOW("Quendra.UI.GameLoseView")

    engine::Button* newGame = nullptr;
    engine::Button* home = nullptr;
    engine::Button* close = nullptr;
    engine::Text* score = nullptr;
    engine::Text* time = nullptr;
    engine::Image* gapLine = nullptr;

    void OnOpen() override;

    void OnNewGameClick();
    void OnHomeClick();
    void OnCloseClick();

    static void RegisterType();
};

class GameLoseViewMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "GameLoseViewMediator";
    explicit GameLoseViewMediator(GameLoseView* view) : mvc::Mediator(NAME, view), mView(view) {}
    void OnRegister() override;

private:
    engine::Weak<GameLoseView> mView;
};

}  // namespace Quendra::UI
