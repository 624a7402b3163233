/*
 * Keeps a list of windows for each stacked layer, in the order they were opened, newest at the
 * back. UIManager pushes a window as it opens and removes it as its close finishes or is taken
 * back. The list is chosen by the window's uiType at each call, so that type must not change in
 * between, or removal searches the wrong list.
 */
#include "UIStackManager.h"

#include <algorithm>

#include "UIManager.h"
#include "UIWindowBase.h"
#include "frame/LogManager.h"

namespace Quendra::UI {

UIStackManager::Stack* UIStackManager::StackOf(UIType uiType) {
    switch (uiType) {
        case UIType::Fixed: return &fixedStack;
        case UIType::Normal: return &normalStack;
        case UIType::TopBar: return &topBarStack;
        case UIType::PopUp: return &popupStack;
        case UIType::GameUI:
        case UIType::Upper: return nullptr;
    }
    return nullptr;
}

void UIStackManager::PushBackUI(UIWindowBase* ui) {
    if (!ui) return;
    if (auto* s = StackOf(ui->uiType)) s->push_back(ui);
}

void UIStackManager::RemoveUI(UIWindowBase* ui) {
    if (!ui) return;
    if (auto* s = StackOf(ui->uiType)) {
        auto it = std::find_if(s->begin(), s->end(), [ui](const engine::Weak<UIWindowBase>& w) { return w.get() == ui; });
        if (it != s->end()) s->erase(it);
    }
}

UIWindowBase* UIStackManager::GetLastUI(UIType uiType) {
    if (uiType == UIType::GameUI) {
        LogManager::LogError("不能删除GameUI层的元素...");
        return nullptr;
    }
    auto* s = StackOf(uiType);
    if (!s || s->empty()) return nullptr;
    return s->back().get();
}

void UIStackManager::CloseLastUIWindow(UIType uiType) {
    // The window leaves its stack later, when UIManager finishes the close and calls RemoveUI.
    if (UIWindowBase* ui = GetLastUI(uiType))
        if (auto* mgr = UIManager::Instance()) mgr->CloseUIWindow(ui, true);
}

}  // namespace Quendra::UI
