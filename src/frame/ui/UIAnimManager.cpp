#include "UIAnimManager.h"

#include <exception>

#include "UISystemEvent.h"
#include "UIWindowBase.h"
#include "frame/LogManager.h"

namespace Quendra::UI {

namespace {
// The animation may end after the window or the manager is gone; then there is nothing left to do.
UIAnimCallBack Bound(UIAnimManager* self, void (UIAnimManager::*step)(UIWindowBase*, const UICallBack&, const UIObjs&)) {
    engine::Weak<UIAnimManager> weak(self);
    return [weak, step](UIWindowBase* ui, const UICallBack& cb, const UIObjs& objs) {
        if (UIAnimManager* m = weak.get()) (m->*step)(ui, cb, objs);
    };
}

// The end of an enter or exit animation: its event, the window's own step and state, then the caller's step.
void EndAnim(UIWindowBase* uiBase, UIEvent event, void (UIWindowBase::*own)(), UIWindowBase::WindowStatus status,
             const UICallBack& callBack, const UIObjs& objs) {
    if (engine::IsNull(uiBase)) return;
    UISystemEvent::Dispatch(uiBase, event, {});
    (uiBase->*own)();
    uiBase->windowStatus = status;
    if (!callBack) return;
    try {
        callBack(uiBase, objs);
    } catch (const std::exception& e) {
        LogManager::LogError(e.what());
    }
}
}  // namespace

void UIAnimManager::StartEnterAnim(UIWindowBase* uiBase, const UICallBack& callBack, const UIObjs& objs) {
    UISystemEvent::Dispatch(uiBase, UIEvent::OnStartEnterAnim, {});
    uiBase->EnterAnim(Bound(this, &UIAnimManager::EndEnterAnim), callBack, objs);
}

void UIAnimManager::EndEnterAnim(UIWindowBase* uiBase, const UICallBack& callBack, const UIObjs& objs) {
    EndAnim(uiBase, UIEvent::OnCompleteEnterAnim, &UIWindowBase::OnCompleteEnterAnim, UIWindowBase::WindowStatus::Open,
            callBack, objs);
}

void UIAnimManager::StartExitAnim(UIWindowBase* uiBase, const UICallBack& callBack, const UIObjs& objs) {
    UISystemEvent::Dispatch(uiBase, UIEvent::OnStartExitAnim, {});
    uiBase->NoteBeforeExit();
    const int generation = uiBase->exitGeneration;
    UIAnimCallBack end = Bound(this, &UIAnimManager::EndExitAnim);
    // A window opened again before its exit ended is open: the end step must not close it.
    uiBase->ExitAnim(
        [end, generation](UIWindowBase* ui, const UICallBack& cb, const UIObjs& o) {
            if (!engine::IsNull(ui) && ui->exitGeneration == generation) end(ui, cb, o);
        },
        callBack, objs);
}

void UIAnimManager::EndExitAnim(UIWindowBase* uiBase, const UICallBack& callBack, const UIObjs& objs) {
    EndAnim(uiBase, UIEvent::OnCompleteExitAnim, &UIWindowBase::OnCompleteExitAnim, UIWindowBase::WindowStatus::Close,
            callBack, objs);
}

}  // namespace Quendra::UI
