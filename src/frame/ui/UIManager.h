#pragma once
#include <deque>
#include <map>
#include <string>

#include "UIAnimManager.h"
#include "UICallBack.h"
#include "UILayerManager.h"
#include "UIStackManager.h"
#include "UIWindowBase.h"
#include "frame/MonoSingleton.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Camera.h"
#include "platform/rx/ReactiveProperty.h"

namespace Quendra::UI {

// The single entry for windows: opens, closes, hides, reuses and destroys them by class name, places
// them in their layers, drives their animations and life-cycle events, counts touch locks behind the
// touch shield, queues toasts and opens the common dialog. Lives on the UI root of the main scene.
class UIManager : public MonoSingleton<UIManager> {
public:
    ENGINE_COMPONENT(UIManager)

    // Set on the UI root.
    engine::RectTransform* uiRootNode = nullptr;
    engine::Camera* uiCamera = nullptr;
    engine::GameObject* touchShield = nullptr;

    void Init() override;
    bool IsInit() const { return mIsInit; }

    // ---- companions (Init runs first when they have not been found yet)
    UILayerManager* LayerManager();
    UIAnimManager* AnimManager();
    UIStackManager* StackManager();

    // ---- opening and closing
    template <class T>
    T* OpenUIWindow(UICallBack callBack = nullptr, bool isPlayAnim = true, UIObjs param = {}) {
        return dynamic_cast<T*>(OpenUIWindow(T::kFullClassName, isPlayAnim, std::move(callBack), std::move(param)));
    }
    // The window, or null when it cannot be made (class not configured, template missing).
    UIWindowBase* OpenUIWindow(const std::string& uiClassName, bool isPlayAnim = true, UICallBack callback = nullptr,
                               UIObjs objs = {});
    template <class T>
    void CloseUIWindow(bool isPlayAnim = true, UICallBack callback = nullptr, UIObjs objs = {}) {
        CloseUIWindow(std::string(T::kFullClassName), isPlayAnim, std::move(callback), std::move(objs));
    }
    // The open window of that class; nothing when none is open.
    void CloseUIWindow(const std::string& uiClassName, bool isPlayAnim = false, UICallBack callback = nullptr,
                       UIObjs objs = {});
    void CloseUIWindow(UIWindowBase* ui, bool isPlayAnim = true, UICallBack callback = nullptr, UIObjs objs = {});

    template <class T>
    T* GetUI() {
        return dynamic_cast<T*>(GetUI(std::string(T::kFullClassName)));
    }
    UIWindowBase* GetUI(const std::string& uiName);
    int GetOpenedUIs() const { return static_cast<int>(mOpenedUIDict.size()); }

    void DestroyUI(UIWindowBase* uiWindow);
    void DestroyAllUI();
    void DestroyAllActiveUI();
    void DestroyAllHideUI();

    // SkinUpdate on every open window; hidden ones recolour when next opened.
    void SkinUpdate();

    void OpenCommonDialog(const std::string& title, const std::string& content);
    void PushMessage(const std::string& msg);

    // The shield is up exactly while the count is above 0; the count never goes below 0.
    void LockTouch();
    void UnlockTouch();
    void ForceUnlockTouch();
    int LockTouchCount() const { return mLockTouchRefCount.Value(); }

    engine::Vector2 GetRealGameSize() const;

    // ---- internal, also public
    UIWindowBase* CreateUIWindow(const std::string& uiClassName);
    void RegisterUIMediator(UIWindowBase* ui);
    void CloseUIWindowCallBack(UIWindowBase* uiBaseWindow, const UIObjs& objs);
    void AddUI(UIWindowBase* ui);
    void RemoveUI(UIWindowBase* ui);
    bool GetIsExits(const std::string& uiName) const;
    void AddHideUI(UIWindowBase* ui);
    UIWindowBase* GetHideUI(const std::string& uiName);
    // A window of that class still playing its exit animation, taken back from its close; null when none.
    UIWindowBase* TakeClosingUI(const std::string& uiName);
    void RemoveHideUI(UIWindowBase* ui);
    bool GetIsExitsHide(const std::string& uiName) const;
    void ShowMessage();

    using WindowMap = std::map<std::string, engine::Weak<UIWindowBase>>;
    const WindowMap& OpenedUIs() const { return mOpenedUIDict; }
    const WindowMap& HiddenUIs() const { return mHideUIDict; }
    const std::deque<std::string>& FloatMessageQueue() const { return mFloatMessageQueue; }

    // The window the back key goes to in this frame: the topmost open window whose object is active.
    // Null when none. Computed once per frame, so one press reaches at most one window.
    static UIWindowBase* BackKeyTarget();
    // The manager placed in the scene (or already made), without making one.
    static UIManager* Find();

    void OnDestroy() override;

    static void RegisterType();

private:
    void FindCompanions();
    std::vector<engine::Weak<UIWindowBase>> mClosingUIs;

    UILayerManager* mUILayerManager = nullptr;
    UIAnimManager* mUIAnimManager = nullptr;
    UIStackManager* mUIStackManager = nullptr;
    WindowMap mOpenedUIDict;
    WindowMap mHideUIDict;
    rx::ReactiveProperty<int> mLockTouchRefCount{0};
    rx::Subscription mShieldSubscription;
    std::deque<std::string> mFloatMessageQueue;
    bool mIsInit = false;
};

}  // namespace Quendra::UI
