#pragma once
#include <map>
#include <string>

#include "UICallBack.h"
#include "UIEvent.h"

namespace Quendra::UI {

// The window life-cycle event hub: subscriptions for every window, and per window object name.
// Its error lines go to the engine's console directly.
class UISystemEvent {
public:
    static void RegisterAllUIEvent(UIEvent e, const UICallBack& callBack);
    static void RemoveAllUIEvent(UIEvent e, const UICallBack& l_CallBack);
    static void RegisterEvent(const std::string& UIName, UIEvent e, const UICallBack& callBack);
    static void RemoveEvent(const std::string& UIName, UIEvent e, const UICallBack& callBack);
    // The event's subscriptions for every window, then those of the window's object name. A throwing
    // subscription is logged and stops the rest of its own chain only.
    static void Dispatch(UIWindowBase* UI, UIEvent e, const UIObjs& objs = {});

    static std::map<UIEvent, UICallBack>& s_allUIEvents();
    static std::map<std::string, std::map<UIEvent, UICallBack>>& s_singleUIEvents();
};

}  // namespace Quendra::UI
