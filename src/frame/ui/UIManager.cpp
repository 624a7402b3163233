/*
 * Moves windows between an open map, a list of those playing their exit and a hidden map, and
 * sends life-cycle events on the way. Opening reuses a window from one of these before it builds
 * one from a template. Closing takes the window out of the open map at once, but the close event,
 * unstacking and hiding wait for CloseUIWindowCallBack, which runs after the exit animation or
 * directly when there is none. Window code that throws is logged and the sequence goes on. Toasts,
 * touch locks and the back-key choice keep their own state beside this.
 */
#include "UIManager.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "CommonFloatTipsUI.h"
#include "CommonTipsDialog.h"
#include "UIHelper.h"
#include "UISystemEvent.h"
#include "UIWindowRegistry.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/ParlowConst.h"
#include "frame/assets/PoolManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Canvas.h"
#include "services/GameLogManager.h"

namespace Quendra::UI {

namespace {

// "Name (Quendra.UI.Class)": how log lines show a window.
std::string WindowText(const UIWindowBase* ui) {
    if (!ui || !ui->gameObject()) return "null";
    return ui->gameObject()->name() + " (" + ui->TypeName() + ")";
}

// Where an object is drawn: the sorting of its canvas group, then its place in the hierarchy.
std::vector<int> DrawKey(const engine::GameObject* go) {
    // Keys compare element by element: sorting layer, sorting order, root index, then sibling
    // indices downwards. Layer 1 with order 0 beats layer 0 with order 500. With equal sorting,
    // path {0,2} beats {0,1,5}, and a child {0,2,0} beats its parent {0,2}, since a longer key
    // wins over its own prefix.
    std::vector<int> key;
    const engine::Canvas* sorting = nullptr;
    // The nearest ancestor canvas that sorts on its own decides, the object itself included;
    // canvases further up are not looked at.
    for (const engine::GameObject* o = go; o && !sorting; o = o->parent())
        if (auto* c = o->GetComponent<engine::Canvas>(); c && c->SortsOnItsOwn()) sorting = c;
    key.push_back(sorting ? sorting->sortingLayerIndex() : 0);
    key.push_back(sorting ? sorting->sortingOrder : 0);
    std::vector<int> path;
    const engine::GameObject* o = go;
    for (; o->parent(); o = o->parent()) path.push_back(o->GetSiblingIndex());
    const auto& roots = engine::Engine::Current().roots();
    // The climb has ended at a root, which has no parent to be a sibling under, so its place in
    // the engine's root list stands in.
    path.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), o) - roots.begin()));
    key.insert(key.end(), path.rbegin(), path.rend());
    return key;
}

// Per engine: the frame the back-key target was last chosen in, and the window chosen.
struct BackKeyFrame {
    explicit BackKeyFrame(engine::Engine&) {}
    // Starts at -1, so a frame count of 0 or more does not match before the first choice.
    std::int64_t frame = -1;
    // Weak, so a window destroyed later in the same frame answers null instead of leaving a
    // dangling pointer.
    engine::Weak<UIWindowBase> target;
};

}  // namespace

UIManager* UIManager::Find() {
    // Remembered, since the window code asks for it at every step; a search of the scene otherwise.
    static engine::Weak<UIManager> found;
    // A remembered manager that is gone or being destroyed is passed over and the scene searched
    // again. A failed search stores null, so the next call searches too.
    if (UIManager* m = found.get(); m && !m->IsDestroying()) return m;
    UIManager* m = MonoSingletonCreator::FindInScene<UIManager>();
    found = engine::Weak<UIManager>(m);
    return m;
}

void UIManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<UIManager>("UIManager")
        .Field("uiRootNode", &UIManager::uiRootNode)
        .Field("uiCamera", &UIManager::uiCamera)
        .Field("touchShield", &UIManager::touchShield);
}

// Companions already on this object are used and absent ones are added, so after this call all
// three pointers are set.
void UIManager::FindCompanions() {
    mUILayerManager = gameObject()->GetOrAddComponent<UILayerManager>();
    mUIAnimManager = gameObject()->GetOrAddComponent<UIAnimManager>();
    mUIStackManager = gameObject()->GetOrAddComponent<UIStackManager>();
}

UILayerManager* UIManager::LayerManager() {
    // Init returns at once when it has already begun, so the second check covers a call made from
    // within Init before it has found the companions. The other two accessors work the same way.
    if (!mUILayerManager) Init();
    if (!mUILayerManager) FindCompanions();
    return mUILayerManager;
}

UIAnimManager* UIManager::AnimManager() {
    if (!mUIAnimManager) Init();
    if (!mUIAnimManager) FindCompanions();
    return mUIAnimManager;
}

UIStackManager* UIManager::StackManager() {
    if (!mUIStackManager) Init();
    if (!mUIStackManager) FindCompanions();
    return mUIStackManager;
}

void UIManager::Init() {
    if (mIsInit) return;
    // Set before any work, because the accessors call Init again while their pointers are null. A
    // second run would subscribe the shield and add the event listeners below once more.
    mIsInit = true;
    engine::Weak<UIManager> self(this);
    mShieldSubscription = mLockTouchRefCount.Subscribe([self](int count) {
        if (self && self->touchShield) self->touchShield->SetActive(count > 0);
    });
    FindCompanions();
    // The mark goes on the topmost ancestor, not on this object, so it applies to the root of the
    // tree the manager sits in.
    engine::GameObject* top = gameObject();
    while (top->parent()) top = top->parent();
    top->SetKeepAcrossLoads(true);
    UIHelper::InitUIAssetPath();

    // The listeners live in the static maps of UISystemEvent and can outlast this manager, so they
    // capture nothing and look the manager up at each event. CreateUIWindow sends OnInit before
    // the window's own Init, so the mediator is registered by then.
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnInit, [](UIWindowBase* ui, const UIObjs&) {
        if (auto* mgr = UIManager::Find()) mgr->RegisterUIMediator(ui);
        ui->NotchScreenAdpater();
    });
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnOpen, [](UIWindowBase* ui, const UIObjs&) {
        Parlow::Scripts::Log::GameLogManager::Instance()->LogUIOpenEvents(ui->UIClassName());
    });
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnClose, [](UIWindowBase* ui, const UIObjs&) {
        Parlow::Scripts::Log::GameLogManager::Instance()->LogUICloseEvents(ui->UIClassName());
    });
    // Removal goes by name, so a mediator has to be registered under the window's short class name
    // plus "Mediator" to be found here.
    UISystemEvent::RegisterAllUIEvent(UIEvent::OnDestroy, [](UIWindowBase* ui, const UIObjs&) {
        if (auto* facade = GameFacade::Instance()) facade->RemoveMediator(ShortClassName(ui->TypeName()) + "Mediator");
    });
}

void UIManager::OnDestroy() {
    mShieldSubscription.Dispose();
    MonoSingleton<UIManager>::OnDestroy();
}

// A mediator is optional: a window type without a factory, or whose factory gives null, is passed
// over silently. The factory is looked up by the full type name plus "Mediator".
void UIManager::RegisterUIMediator(UIWindowBase* ui) {
    if (engine::IsNull(ui)) return;
    const auto* factory = UIWindowRegistry::FindMediator(std::string(ui->TypeName()) + "Mediator");
    if (!factory || !*factory) return;
    std::shared_ptr<mvc::Mediator> mediator = (*factory)(ui);
    if (!mediator) return;
    if (auto* facade = GameFacade::Instance()) facade->RegisterMediator(std::move(mediator));
}

// Leaves the new window hidden and filed in the hidden map, not open; OpenUIWindow then takes it
// out of there. Called alone, it prepares a window that a later open will reuse.
UIWindowBase* UIManager::CreateUIWindow(const std::string& uiClassName) {
    std::optional<std::string> path = UIHelper::GetAssetPathByUIName(uiClassName);
    // An empty class name gives null without a log line; a name without a configured template is
    // logged.
    if (!path) {
        if (!uiClassName.empty())
            engine::LogError("UIManager: the window class '", uiClassName, "' has no template in ",
                             ParlowConst::Res::UIASSETPATHCONFIG);
        return nullptr;
    }
    engine::GameObject* go = Pool::PoolManager::Instance()->TakeUIWindow(*path);
    if (!go) return nullptr;  // the asset layer has said why
    auto* ui = go->GetComponent<UIWindowBase>();
    if (!ui) {
        engine::LogError("UIManager: the template ", *path, " of '", uiClassName, "' has no window component");
        engine::Destroy(go);
        return nullptr;
    }
    UISystemEvent::Dispatch(ui, UIEvent::OnInit, {});
    ui->windowStatus = UIWindowBase::WindowStatus::Create;
    // A window whose Init throws is kept: it is still filed, put in its layer and returned.
    try {
        ui->Init(uiClassName);
    } catch (const std::exception& e) {
        LogManager::LogError("[异常]: ", uiClassName, " 初始化(OnInit)出错: ", e.what());
    }
    AddHideUI(ui);
    LayerManager()->SetLayer(ui, "");
    return ui;
}

UIWindowBase* UIManager::OpenUIWindow(const std::string& uiClassName, bool isPlayAnim, UICallBack callback,
                                      UIObjs objs) {
    // On a first open all three lookups miss, and CreateUIWindow files the new window as hidden.
    // RemoveHideUI and AddUI below then move it to the open map. A window found open or closing
    // has no hidden entry, so RemoveHideUI merely logs that and the open goes on.
    UIWindowBase* ui = GetHideUI(uiClassName);
    if (!ui) ui = GetUI(uiClassName);
    if (!ui) ui = TakeClosingUI(uiClassName);
    if (!ui) ui = CreateUIWindow(uiClassName);
    if (!ui) return nullptr;
    ui->RestoreBeforeExit();
    RemoveHideUI(ui);
    // Filed as open before Show and OnOpen run, so code called from them can already find the
    // window with GetUI.
    AddUI(ui);
    ui->Show();
    StackManager()->PushBackUI(ui);
    LayerManager()->SetLayer(ui, "");
    ui->windowStatus = UIWindowBase::WindowStatus::OpenAnim;
    UISystemEvent::Dispatch(ui, UIEvent::OnOpen, {});
    // A throwing OnOpen does not undo the open: OnOpened is still sent and the enter animation
    // still starts or ends.
    try {
        ui->OnOpen();
    } catch (const std::exception& e) {
        LogManager::LogError("[异常]: ", uiClassName, " 打开(OnOpen)出错: ", e.what());
    }
    UISystemEvent::Dispatch(ui, UIEvent::OnOpened, {});
    if (isPlayAnim)
        AnimManager()->StartEnterAnim(ui, callback, objs);
    else
        AnimManager()->EndEnterAnim(ui, callback, objs);
    return ui;
}

void UIManager::CloseUIWindow(const std::string& uiClassName, bool isPlayAnim, UICallBack callback, UIObjs objs) {
    // A window playing its exit has already left the open map, so a second close by name finds
    // nothing and leaves that exit alone.
    if (UIWindowBase* ui = GetUI(uiClassName)) CloseUIWindow(ui, isPlayAnim, std::move(callback), std::move(objs));
}

void UIManager::CloseUIWindow(UIWindowBase* ui, bool isPlayAnim, UICallBack callback, UIObjs objs) {
    // Done first, so the class no longer counts as open while the exit animation plays. A window
    // without an entry is logged and still closed.
    RemoveUI(ui);
    if (engine::IsNull(ui)) return;
    if (isPlayAnim) {
        // Runs when the animation ends, by which time the manager may be gone, so it is looked up
        // then and not captured.
        UICallBack finish = [](UIWindowBase* w, const UIObjs& o) {
            if (auto* mgr = UIManager::Find()) mgr->CloseUIWindowCallBack(w, o);
        };
        // The caller's callback is placed ahead of the manager's finish, the same order as in the
        // close without animation below.
        UICallBack chain = callback ? callback + finish : finish;
        ui->windowStatus = UIWindowBase::WindowStatus::CloseAnim;
        // Listed before the animation starts, so that CloseUIWindowCallBack finds the entry to
        // erase even if the exit ends within that call.
        mClosingUIs.emplace_back(ui);
        AnimManager()->StartExitAnim(ui, chain, objs);
        return;
    }
    if (callback) {
        // A throwing callback is logged here so that the window still gets closed and hidden.
        try {
            callback(ui, objs);
        } catch (const std::exception& e) {
            LogManager::LogError(e.what());
        }
    }
    CloseUIWindowCallBack(ui, objs);
}

void UIManager::CloseUIWindowCallBack(UIWindowBase* uiBaseWindow, const UIObjs&) {
    if (engine::IsNull(uiBaseWindow)) return;
    // Also drops entries whose window has been destroyed, so the list does not gather dead ones.
    std::erase_if(mClosingUIs, [uiBaseWindow](const engine::Weak<UIWindowBase>& w) { return !w || w.get() == uiBaseWindow; });
    uiBaseWindow->windowStatus = UIWindowBase::WindowStatus::Close;
    UISystemEvent::Dispatch(uiBaseWindow, UIEvent::OnClose, {});
    try {
        uiBaseWindow->OnClose();
    } catch (const std::exception& e) {
        LogManager::LogError("[异常]: ", WindowText(uiBaseWindow), " 关闭(OnClose)出错: ", e.what());
    }
    // OnClose listeners run while the window is still in its stack. OnClosed listeners run after
    // it has been unstacked, filed as hidden and hidden.
    StackManager()->RemoveUI(uiBaseWindow);
    AddHideUI(uiBaseWindow);
    UISystemEvent::Dispatch(uiBaseWindow, UIEvent::OnClosed, {});
}

UIWindowBase* UIManager::GetUI(const std::string& uiName) {
    auto it = mOpenedUIDict.find(uiName);
    // Null means either no entry or an entry whose window has been destroyed.
    return it == mOpenedUIDict.end() ? nullptr : it->second.get();
}

void UIManager::AddUI(UIWindowBase* ui) {
    if (engine::IsNull(ui)) return;
    // An existing entry is kept, so opening an already open window again does not file it twice.
    mOpenedUIDict.try_emplace(ui->UIClassName(), ui);
}

void UIManager::RemoveUI(UIWindowBase* ui) {
    if (engine::IsNull(ui)) {
        LogManager::LogError("[错误] 将要移队的UI为null");
        return;
    }
    auto it = mOpenedUIDict.find(ui->UIClassName());
    if (it == mOpenedUIDict.end()) {
        LogManager::Log("[错误] 找不到需要移除的UI名字: ->", ui->UIClassName(), "<-  ", WindowText(ui));
        return;
    }
    mOpenedUIDict.erase(it);
}

// Counts the entry, not the window: an entry whose window has been destroyed still gives true,
// where GetUI gives null.
bool UIManager::GetIsExits(const std::string& uiName) const { return mOpenedUIDict.count(uiName) > 0; }

void UIManager::AddHideUI(UIWindowBase* ui) {
    if (engine::IsNull(ui)) return;
    mHideUIDict.try_emplace(ui->UIClassName(), ui);
    // Hide runs even when the class already had an entry.
    ui->Hide();
}

UIWindowBase* UIManager::TakeClosingUI(const std::string& uiName) {
    for (auto it = mClosingUIs.begin(); it != mClosingUIs.end(); ++it) {
        UIWindowBase* ui = it->get();
        if (!ui || ui->UIClassName() != uiName || ui->windowStatus != UIWindowBase::WindowStatus::CloseAnim) continue;
        mClosingUIs.erase(it);
        // The generation moves on before the tweens are killed, so code that compares it can tell
        // that this exit was taken back, even if the kill itself runs that code. The window now
        // belongs to no map, list or stack, and the caller has to file it again.
        ++ui->exitGeneration;
        ui->KillExitTweens();
        StackManager()->RemoveUI(ui);  // it is pushed again as it opens
        return ui;
    }
    return nullptr;
}

UIWindowBase* UIManager::GetHideUI(const std::string& uiName) {
    auto it = mHideUIDict.find(uiName);
    return it == mHideUIDict.end() ? nullptr : it->second.get();
}

void UIManager::RemoveHideUI(UIWindowBase* ui) {
    if (engine::IsNull(ui)) {
        LogManager::LogError("[错误]: 将要移除的UI为空");
        return;
    }
    auto it = mHideUIDict.find(ui->UIClassName());
    if (it == mHideUIDict.end()) {
        LogManager::Log("[错误]: 找不到名为 ", ui->UIClassName(), " 的UI");
        return;
    }
    mHideUIDict.erase(it);
}

bool UIManager::GetIsExitsHide(const std::string& uiName) const { return mHideUIDict.count(uiName) > 0; }

void UIManager::DestroyUI(UIWindowBase* uiWindow) {
    if (engine::IsNull(uiWindow)) return;
    LogManager::Log("UIManager DestroyUI ", uiWindow->UIClassName());
    // The hidden entry has to hold this very window; one holding another window of the same class
    // is left alone. Either entry is erased before OnDestroy is sent, so its listeners no longer
    // find the window by name.
    if (auto it = mHideUIDict.find(uiWindow->UIClassName()); it != mHideUIDict.end() && it->second.get() == uiWindow)
        mHideUIDict.erase(it);
    else if (auto op = mOpenedUIDict.find(uiWindow->UIClassName()); op != mOpenedUIDict.end())
        mOpenedUIDict.erase(op);
    UISystemEvent::Dispatch(uiWindow, UIEvent::OnDestroy, {});
    try {
        uiWindow->OnUIDestroy();
    } catch (const std::exception& e) {
        LogManager::LogError("OnDestroy :", e.what());
    }
}

namespace {
void DestroyAllOf(UIManager::WindowMap& map) {
    // A copy is walked because destroy handlers may change the map, which could invalidate the
    // iterator. The copied references are weak, so a window destroyed by an earlier handler is
    // skipped.
    auto snapshot = map;
    for (auto& [name, weak] : snapshot) {
        UIWindowBase* ui = weak.get();
        if (!ui) continue;
        UISystemEvent::Dispatch(ui, UIEvent::OnDestroy, {});
        try {
            ui->OnUIDestroy();
        } catch (const std::exception& e) {
            LogManager::LogError("OnDestroy :", e.what());
        }
    }
    // Emptied last, so unlike in DestroyUI a window can still be looked up while its own OnDestroy
    // runs.
    map.clear();
}
}  // namespace

void UIManager::DestroyAllActiveUI() { DestroyAllOf(mOpenedUIDict); }
void UIManager::DestroyAllHideUI() { DestroyAllOf(mHideUIDict); }
void UIManager::DestroyAllUI() {
    // Open windows go first, so one that a handler closes into the hidden map during this pass is
    // met by the next.
    DestroyAllActiveUI();
    DestroyAllHideUI();
}

void UIManager::SkinUpdate() {
    // Walks a copy, so a window may open or close others from its SkinUpdate.
    auto snapshot = mOpenedUIDict;
    for (auto& [name, weak] : snapshot)
        if (UIWindowBase* ui = weak.get()) ui->SkinUpdate();
}

void UIManager::OpenCommonDialog(const std::string& title, const std::string& content) {
    // There is one window per class, so a call while the dialog is open gets the same window back
    // and gives it the new texts.
    if (UIWindowBase* ui = OpenUIWindow(CommonTipsDialog::kFullClassName, true, nullptr, {}))
        ui->Refresh({title, content});
}

void UIManager::PushMessage(const std::string& msg) {
    mFloatMessageQueue.push_back(msg);
    // The message on screen stays at the front until its toast ends, so a size of 1 means nothing
    // was showing. Push A: size 1, shown at once. Push B: size 2, waits. When A ends it is popped
    // and B is shown.
    if (mFloatMessageQueue.size() == 1) ShowMessage();
}

void UIManager::ShowMessage() {
    if (mFloatMessageQueue.empty()) return;
    const char* path = ParlowConst::Res::PREFAB_COMMON_FLOAT_TIPS;
    engine::GameObject* go = Pool::PoolManager::Instance()->Take(path, 1);
    auto* tips = go ? go->GetComponent<CommonFloatTipsUI>() : nullptr;
    if (!tips) {
        // Without a toast template nothing can show; drop the queue so later messages try again.
        engine::LogError("UIManager: no toast from ", path, "; ", mFloatMessageQueue.size(), " message(s) dropped");
        mFloatMessageQueue.clear();
        if (go) Pool::PoolManager::Instance()->Return(path, go);
        return;
    }
    LayerManager()->SetLayer(tips, "");
    tips->Init(mFloatMessageQueue.front());
    engine::Weak<UIManager> self(this);
    // The toast may outlast the manager, hence the weak reference. The pop comes before
    // ShowMessage, or the same text would show again; the chain stops when the queue is empty.
    tips->Show([self] {
        UIManager* mgr = self.get();
        if (!mgr) return;
        if (!mgr->mFloatMessageQueue.empty()) mgr->mFloatMessageQueue.pop_front();
        mgr->ShowMessage();
    });
}

// Locks nest: after two locks, one unlock leaves the count at 1 and the shield up, and the second
// takes it down.
void UIManager::LockTouch() { mLockTouchRefCount.SetValue(mLockTouchRefCount.Value() + 1); }

// Clamped at 0 so that a surplus unlock is not carried over: from -1, the next lock would reach
// only 0 and leave the shield down.
void UIManager::UnlockTouch() { mLockTouchRefCount.SetValue(std::max(0, mLockTouchRefCount.Value() - 1)); }

// Drops every lock at once, whoever holds it.
void UIManager::ForceUnlockTouch() { mLockTouchRefCount.SetValue(0); }

engine::Vector2 UIManager::GetRealGameSize() const {
    // Without a root node the size is zero, so callers that divide by it must check.
    if (engine::IsNull(uiRootNode)) return {0, 0};
    return uiRootNode->rect().size();
}

UIWindowBase* UIManager::BackKeyTarget() {
    auto& eng = engine::Engine::Current();
    auto& cache = eng.Service<BackKeyFrame>();
    // Later calls in the frame get the first answer even if that window has since been closed, so
    // the one beneath is not chosen in its place.
    if (cache.frame == eng.time().frameCount) return cache.target.get();
    cache.frame = eng.time().frameCount;
    cache.target.reset();

    std::vector<UIWindowBase*> candidates;
    if (UIManager* mgr = Find()) {
        // Closing and hidden windows are not in the open map, so they cannot be chosen. Without a
        // manager the scene's roots are searched for window components instead.
        for (auto& [name, weak] : mgr->mOpenedUIDict)
            if (UIWindowBase* ui = weak.get(); ui && ui->gameObject()->activeInHierarchy()) candidates.push_back(ui);
    } else {
        for (engine::GameObject* r : eng.roots())
            for (UIWindowBase* ui : r->GetComponentsInChildren<UIWindowBase>(false)) candidates.push_back(ui);
    }
    UIWindowBase* best = nullptr;
    std::vector<int> bestKey;
    for (UIWindowBase* ui : candidates) {
        std::vector<int> key = DrawKey(ui->gameObject());
        // The greatest key is drawn last and so lies on top; on equal keys the earlier candidate
        // stays.
        if (!best || key > bestKey) {
            best = ui;
            bestKey = std::move(key);
        }
    }
    cache.target = engine::Weak<UIWindowBase>(best);
    return best;
}

}  // namespace Quendra::UI
