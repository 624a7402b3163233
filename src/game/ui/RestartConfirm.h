/*
 * Declares a yes-or-no window and its mediator. The window holds no answer: yes acts at once
 * through events and notifications, so whoever opens it gets no result back.
 */
#pragma once
#include "frame/ui/UIWindowBase.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/mvc/Mediator.h"

namespace Quendra::UI {

// Asks before a restart; yes starts the same kind of game again.
class RestartConfirm : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.RestartConfirm")

    engine::Button* close = nullptr;
    // Does the same as close; both are bound to OnCloseClick.
    engine::Button* cancel = nullptr;
    engine::Button* yes = nullptr;
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;

    void Awake() override;
    void OnOpen() override;
    void SkinUpdate() override;

    void OnCloseClick();
    void OnYesClick();

    static void RegisterType();
};

class RestartConfirmMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "RestartConfirmMediator";
    explicit RestartConfirmMediator(RestartConfirm* view);
    void OnRegister() override;

private:
    // The view may be destroyed before its mediator, so OnRegister checks this reference before
    // binding.
    engine::Weak<RestartConfirm> mView;
};

}  // namespace Quendra::UI
