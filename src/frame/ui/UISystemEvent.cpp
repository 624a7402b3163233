/*
 * Holds the subscriptions to window events and calls them when an event is dispatched for a
 * window. One map serves all windows by event; the other is keyed by object name and then by
 * event. Dispatch copies the matching callbacks out of both and runs the general one before the
 * one for that name. The code also removes callbacks from a combined list and gives the log names
 * of events and layers.
 */
#include "UISystemEvent.h"

#include <exception>

#include "UIWindowBase.h"
#include "frame/SingletonRegistry.h"
#include "platform/engine/Log.h"

namespace Quendra::UI {

namespace {
struct Maps {
    std::map<UIEvent, UICallBack> all;
    std::map<std::string, std::map<UIEvent, UICallBack>> single;
};

// Made on first use and kept for the run; tests that restart the game start from empty maps.
Maps& TheMaps() {
    static Maps maps;
    static bool armed = false;
    if (!armed) {
        armed = true;
        // The reset clears the flag too, so the first use after it adds the reset again.
        SingletonRegistry::Add([] {
            maps.all.clear();
            maps.single.clear();
            armed = false;
        });
    }
    return maps;
}

// Exceptions end here, so the sender's sequence goes on: after a failing OnInit listener,
// CreateUIWindow still calls the window's Init. A failing general callback does not keep the one
// for the name from running either.
void RunGuarded(const UICallBack& cb, UIWindowBase* ui, const UIObjs& objs) {
    try {
        cb(ui, objs);
    } catch (const std::exception& e) {
        engine::LogError("UISystemEvent Dispatch error:", e.what());
    } catch (...) {
        engine::LogError("UISystemEvent Dispatch error:", "unknown exception");
    }
}
}  // namespace

std::map<UIEvent, UICallBack>& UISystemEvent::s_allUIEvents() { return TheMaps().all; }
std::map<std::string, std::map<UIEvent, UICallBack>>& UISystemEvent::s_singleUIEvents() { return TheMaps().single; }

void UISystemEvent::RegisterAllUIEvent(UIEvent e, const UICallBack& callBack) { s_allUIEvents()[e] += callBack; }

void UISystemEvent::RemoveAllUIEvent(UIEvent e, const UICallBack& l_CallBack) {
    auto& all = s_allUIEvents();
    auto it = all.find(e);
    if (it == all.end()) {
        engine::LogError("RemoveAllUIEvent don't exits: ", UIEventName(e));
        return;
    }
    // A callback that is not in the list is ignored silently; only an event without an entry is
    // logged. The entry stays even when its list becomes empty.
    it->second.Remove(l_CallBack);
}

void UISystemEvent::RegisterEvent(const std::string& UIName, UIEvent e, const UICallBack& callBack) {
    // The name is compared with the window object's name in Dispatch, not with its class name.
    s_singleUIEvents()[UIName][e] += callBack;
}

void UISystemEvent::RemoveEvent(const std::string& UIName, UIEvent e, const UICallBack& callBack) {
    auto& single = s_singleUIEvents();
    auto it = single.find(UIName);
    // When the name is unknown, ev is an empty iterator that must not be compared; the check below
    // tests the name first and stops there.
    auto ev = it == single.end() ? std::map<UIEvent, UICallBack>::iterator() : it->second.find(e);
    if (it == single.end() || ev == it->second.end()) {
        engine::LogError("RemoveEvent 不存在的事件！ UIName ", UIName, " UIEvent ", UIEventName(e));
        return;
    }
    ev->second.Remove(callBack);
}

void UISystemEvent::Dispatch(UIWindowBase* UI, UIEvent e, const UIObjs& objs) {
    if (UI == nullptr || UI->IsDestroyed() || !UI->gameObject() || UI->gameObject()->IsDestroyed()) {
        engine::LogError("Dispatch UI is null!");
        return;
    }
    // Copies, so a subscription that registers or removes others does not disturb this dispatch.
    UICallBack forAll, forOne;
    auto& all = s_allUIEvents();
    if (auto it = all.find(e); it != all.end()) forAll = it->second;
    auto& single = s_singleUIEvents();
    if (auto it = single.find(UI->gameObject()->name()); it != single.end())
        if (auto ev = it->second.find(e); ev != it->second.end()) forOne = ev->second;
    if (forAll) RunGuarded(forAll, UI, objs);
    // The general callback may have destroyed the window, so it is checked again.
    if (forOne && !UI->IsDestroyed()) RunGuarded(forOne, UI, objs);
}

bool UICallBack::Remove(const UICallBack& other) {
    if (other.mList.empty() || other.mList.size() > mList.size()) return false;
    // Looks for the other list as an unbroken run, from the back, and removes the last match only.
    // With A B A B C and A B, start begins at 3 (B C, no match), then 2 matches, leaving A B C.
    // The test comes before the decrement, so start 0 is tried too and the unsigned value is not
    // used after wrapping. The size check above keeps the subtraction from going below zero.
    for (std::size_t start = mList.size() - other.mList.size() + 1; start-- > 0;) {
        bool match = true;
        for (std::size_t k = 0; k < other.mList.size() && match; ++k) match = mList[start + k] == other.mList[k];
        if (match) {
            mList.erase(mList.begin() + static_cast<std::ptrdiff_t>(start),
                        mList.begin() + static_cast<std::ptrdiff_t>(start + other.mList.size()));
            return true;
        }
    }
    return false;
}

const char* UIEventName(UIEvent e) {
    switch (e) {
        case UIEvent::OnOpen: return "OnOpen";
        case UIEvent::OnOpened: return "OnOpened";
        case UIEvent::OnClose: return "OnClose";
        case UIEvent::OnClosed: return "OnClosed";
        case UIEvent::OnHide: return "OnHide";
        case UIEvent::OnShow: return "OnShow";
        case UIEvent::OnInit: return "OnInit";
        case UIEvent::OnDestroy: return "OnDestroy";
        case UIEvent::OnRefresh: return "OnRefresh";
        case UIEvent::OnStartEnterAnim: return "OnStartEnterAnim";
        case UIEvent::OnCompleteEnterAnim: return "OnCompleteEnterAnim";
        case UIEvent::OnStartExitAnim: return "OnStartExitAnim";
        case UIEvent::OnCompleteExitAnim: return "OnCompleteExitAnim";
    }
    // Reached only by a value that is none of the listed events, such as one made by a cast.
    return "Unknown";
}

const char* UITypeName(UIType type) {
    switch (type) {
        case UIType::GameUI: return "GameUI";
        case UIType::Fixed: return "Fixed";
        case UIType::Normal: return "Normal";
        case UIType::TopBar: return "TopBar";
        case UIType::Upper: return "Upper";
        case UIType::PopUp: return "PopUp";
    }
    return "Unknown";
}

}  // namespace Quendra::UI
