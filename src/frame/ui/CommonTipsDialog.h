#pragma once
#include "UIWindowBase.h"
#include "platform/mvc/Mediator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace Quendra::UI {

// The common message dialog: a title, a text and an OK button. Refreshed with (title, content).
class CommonTipsDialog : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.CommonTipsDialog")

    engine::Text* title = nullptr;
    engine::Text* content = nullptr;
    engine::Button* okBtn = nullptr;

    void Awake() override;
    void SkinUpdate() override;
    void OnRefresh(const UIObjs& args) override;

    static void RegisterType();
};

// Binds the OK button: each click closes the dialog with its animation.
class CommonTipsDialogMediator : public mvc::Mediator {
public:
    static constexpr const char* NAME = "CommonTipsDialogMediator";
    explicit CommonTipsDialogMediator(CommonTipsDialog* view);
    void OnRegister() override;

private:
    engine::Weak<CommonTipsDialog> mView;
};

}  // namespace Quendra::UI
