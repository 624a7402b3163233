/*
 * Fills and skins the message dialog, and closes it from its OK button. The view handles texts and
 * colours; its mediator, registered with the window type, subscribes to the button and asks the
 * UIManager to close the window.
 */
#include "CommonTipsDialog.h"

#include "UIHelper.h"
#include "UIManager.h"
#include "UIWindowFields.h"
#include "UIWindowRegistry.h"
#include "frame/ConstDefine.h"
#include "frame/QuendraAPIExtension.h"

namespace Quendra::UI {

// Inactive images are included, so parts shown later get the skin too. The list is taken once;
// images added afterwards are not in it.
void CommonTipsDialog::Awake() { allImages = gameObject()->GetComponentsInChildren<engine::Image>(true); }

void CommonTipsDialog::SkinUpdate() {
    UIWindowBase::SkinUpdate();
    bool dark = UIHelper::IsDarkMode();
    if (title) title->SetColor(dark ? ConstDefine::DARK_TITLE_COLOR : ConstDefine::LIGHT_TITLE_COLOR);
    if (content) content->SetColor(dark ? ConstDefine::DARK_DESC_COLOR : ConstDefine::LIGHT_DESC_COLOR);
    UIHelper::ChangeImages(allImages);
}

namespace {
// A string literal put in std::any is held as const char*, hence the second cast. The pointer form
// of any_cast gives null on a mismatch instead of throwing.
std::string AsText(const std::any& v) {
    if (const auto* s = std::any_cast<std::string>(&v)) return *s;
    if (const auto* c = std::any_cast<const char*>(&v)) return *c ? *c : "";
    return "";
}
}  // namespace

void CommonTipsDialog::OnRefresh(const UIObjs& args) {
    UIWindowBase::OnRefresh(args);
    // No arguments keep the present texts, while a title alone clears the content, so no text of
    // an earlier refresh remains under a new title.
    if (args.empty()) return;
    if (title) title->SetText(AsText(args[0]));
    if (content) content->SetText(args.size() > 1 ? AsText(args[1]) : "");
}

void CommonTipsDialog::RegisterType() {
    RegisterWindowType<CommonTipsDialog>()
        .Field("title", &CommonTipsDialog::title)
        .Field("content", &CommonTipsDialog::content)
        .Field("okBtn", &CommonTipsDialog::okBtn);
    UIWindowRegistry::RegisterMediator<CommonTipsDialog, CommonTipsDialogMediator>();
}

CommonTipsDialogMediator::CommonTipsDialogMediator(CommonTipsDialog* view)
    : mvc::Mediator(NAME, view), mView(view) {}

void CommonTipsDialogMediator::OnRegister() {
    CommonTipsDialog* view = mView.get();
    if (!view) return;
    // The handler holds the view weakly, so a click arriving after the dialog is gone does
    // nothing.
    engine::Weak<CommonTipsDialog> weak(view);
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(view->okBtn)
        .Subscribe([weak](const engine::PointerEventData&) {
            if (CommonTipsDialog* v = weak.get())
                if (UIManager* mgr = UIManager::Find()) mgr->CloseUIWindow(v, true, nullptr, {});
        })
        .AddTo(view->gameObject());
}

}  // namespace Quendra::UI
