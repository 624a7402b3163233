/*
 * Asks whether to leave the game and either quits the application or closes itself. Awake gathers
 * the images that SkinUpdate later recolours, and the mediator connects the three buttons to the
 * two handlers once it is registered.
 */
#include "ConfirmExit.h"

#include "LobbyUiTypes.h"
#include "frame/ConstDefine.h"
#include "frame/ui/UIHelper.h"
#include "frame/ui/UIManager.h"
#include "frame/ui/UIWindowFields.h"
#include "frame/ui/UIWindowRegistry.h"
#include "platform/engine/Engine.h"
#include "frame/ui/PopupHelpers.h"

namespace Quendra::UI {

void ConfirmExit::Awake() {
    if (gameObject()) allImages = gameObject()->GetComponentsInChildren<engine::Image>(true);
}

void ConfirmExit::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    UIHelper::ChangeImages(allImages);
    const bool dark = UIHelper::IsDarkMode();
    // The labels are coloured before the title and description, whose own colours therefore win if
    // a text is covered by both.
    ColourTexts(gameObject(), "Label", kDarkLinkColor, kLightLinkColor, dark);
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    if (desc) desc->SetColor(dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    popup::TintCloseButton(close, dark);
}

void ConfirmExit::OnCloseClick() {
    // Without a UI manager the click has no effect.
    if (UIManager* ui = UIManager::Find()) ui->CloseUIWindow(this, true);
}

// The application's quit notice saves the running game before anything goes.
void ConfirmExit::OnYesClick() { engine::Engine::Current().Quit(); }

void ConfirmExit::RegisterType() {
    RegisterWindowType<ConfirmExit>()
        .Field("close", &ConfirmExit::close)
        .Field("yes", &ConfirmExit::yes)
        .Field("no", &ConfirmExit::no)
        .Field("title", &ConfirmExit::title)
        .Field("desc", &ConfirmExit::desc);
    // Pairs the window with its mediator; the button handlers are bound nowhere else here.
    UIWindowRegistry::RegisterMediator<ConfirmExit, ConfirmExitMediator>();
}

ConfirmExitMediator::ConfirmExitMediator(ConfirmExit* view) : mvc::Mediator(NAME, view), mView(view) {}

void ConfirmExitMediator::OnRegister() {
    ConfirmExit* view = mView.get();
    if (!view) return;
    BindClick(view, view->close, &ConfirmExit::OnCloseClick);
    // No and close share one handler, so both simply dismiss the question.
    BindClick(view, view->no, &ConfirmExit::OnCloseClick);
    BindClick(view, view->yes, &ConfirmExit::OnYesClick);
}

}  // namespace Quendra::UI
