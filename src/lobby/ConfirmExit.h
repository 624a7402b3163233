#pragma once
#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// "Leave the game?": yes quits the application (saving as every quit does), no and close stay.
class ConfirmExit : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.ConfirmExit")

    engine::Button* close = nullptr;
    engine::Button* yes = nullptr;
    engine::Button* no = nullptr;
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;

    void Awake() override;
    void SkinUpdate() override;
    // The back key does nothing while the question is open.
    void OnBackPressed() override {}

    void OnCloseClick();
    void OnYesClick();

    static void RegisterType();
};

class ConfirmExitMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "ConfirmExitMediator";
    explicit ConfirmExitMediator(ConfirmExit* view);
    void OnRegister() override;

private:
    engine::Weak<ConfirmExit> mView;
};

}  // namespace Quendra::UI
