#pragma once
#include <functional>
#include <string>
#include <vector>

#include "UIBase.h"
#include "UICallBack.h"
#include "UIType.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Image.h"
#include "platform/rx/Disposable.h"

namespace mvc {
class Mediator;
}

// Declares a window class's full dotted name ("Quendra.UI.HomePageUI"): the name templates use for its
// component type, the window manager files it under, and its mediator is found by ("...Mediator").
#define QUENDRA_WINDOW(FullName)                             \
    static constexpr const char* kFullClassName = FullName; \
    const char* TypeName() const override { return FullName; }

namespace Quendra::UI {

// Base of every window class. The window manager (UIManager) calls the virtual operations below in
// its fixed orders; a class that wants a default as well as its own behaviour calls the base.
class UIWindowBase : public UIBase {
public:
    QUENDRA_WINDOW("Quendra.UI.UIWindowBase")

    enum class WindowStatus { Create = 0, Open = 1, Close = 2, OpenAnim = 3, CloseAnim = 4, Hide = 5 };

    // Set on the template.
    std::string cameraKey;
    UIType uiType = UIType::Normal;
    WindowStatus windowStatus = WindowStatus::Create;  // written by the window manager only
    engine::Image* bgMask = nullptr;
    engine::GameObject* uiRoot = nullptr;
    float posZ = 0;
    engine::RectTransform* topRectTrans = nullptr;
    engine::RectTransform* midRectTrans = nullptr;
    // Images that follow the skin; filled by the window class itself.
    std::vector<engine::Image*> allImages;

    virtual void NotchScreenAdpater();
    virtual void UpdateI18NText();
    virtual void SkinUpdate() {}
    virtual void OnBackPressed();
    virtual void OnOpen();
    virtual void OnClose() {}
    virtual void OnHide() {}
    virtual void OnShow() {}
    virtual void OnRefresh(const UIObjs& args) { (void)args; }
    virtual void EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs);
    virtual void OnCompleteEnterAnim() {}
    virtual void ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIObjs objs);
    virtual void OnCompleteExitAnim() {}
    virtual void Show();
    virtual void Hide();

    void InitWindow(const std::string& uiClassName) { Init(uiClassName); }

    // Written by the window manager only. An exit animation fades and shrinks what it finds; what it
    // found is noted when it starts and put back when the window opens again, so a window whose own
    // enter animation restores less still shows everything. A reopen during the exit animation
    // raises the generation, and the exit's end step is then dropped.
    void NoteBeforeExit();
    void RestoreBeforeExit();
    // Ends the exit animation's tweens: those aimed at the window, its root and its pictures and texts.
    void KillExitTweens();
    int exitGeneration = 0;
    // Dispatches OnRefresh, then calls OnRefresh(args).
    void Refresh(const UIObjs& args);
    // Timers bound to the window's object: destroying it cancels them, hiding or closing does not.
    rx::Subscription Delay(double secs, std::function<void()> action);
    rx::Subscription Interval(double secs, std::function<void()> action);
    void SendNotification(const std::string& notiName, std::any body = {});

    // The per-frame step: the back key. A window class that replaces it (without calling the base)
    // takes the back key away from itself.
    void Update() override { PollBackKey(); }
    bool WantsUpdate() const override { return true; }

private:
    std::vector<std::pair<engine::Weak<engine::Graphic>, float>> mAlphaBeforeExit;
    bool mHasRootScaleBeforeExit = false;
    engine::Vector3 mRootScaleBeforeExit;

protected:
    // Calls OnBackPressed in the frame the back key went down, when this window is the one it goes to.
    void PollBackKey();
};

// The short class name: "HomePageUI" for "Quendra.UI.HomePageUI".
std::string ShortClassName(const std::string& fullClassName);

}  // namespace Quendra::UI
