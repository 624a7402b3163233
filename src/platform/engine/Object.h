#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Math.h"
#include "Signal.h"

namespace engine {

class GameObject;
class RectTransform;
using Transform = RectTransform;

// Shared by an object and every weak handle to it; flips once, when the object is really destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t GetInstanceID() const { return mInstanceId; }
    // True once the object is gone (after its destruction at the end of the frame, or at once with DestroyImmediate).
    bool IsDestroyed() const { return !mLife->alive; }
    // True from the Destroy call on, until the object is gone.
    bool IsDestroying() const { return mDestroyPending || IsDestroyed(); }
    const std::shared_ptr<LifeToken>& Life() const { return mLife; }

protected:
    friend class Engine;
    std::shared_ptr<LifeToken> mLife;
    std::int64_t mInstanceId;
    bool mDestroyPending = false;
};

// A weak handle: answers null once the object is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) : mPtr(p), mLife(p ? p->Life() : nullptr) {}
    T* get() const { return (mPtr && mLife && mLife->alive) ? mPtr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { mPtr = nullptr; mLife.reset(); }

private:
    T* mPtr = nullptr;
    std::shared_ptr<LifeToken> mLife;
};

// True when the pointer is null or the object was destroyed.
inline bool IsNull(const Object* o) { return o == nullptr || o->IsDestroyed(); }

class Component;
namespace roles {
unsigned Of(const Component* c);
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return mGameObject; }
    RectTransform* transform() const;
    // Registered type name, used by templates and scene dumps.
    virtual const char* TypeName() const { return "Component"; }

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool on);
    // Active in hierarchy and enabled.
    bool isActiveAndEnabled() const;

    // Life cycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Whether Update is worth calling for this component; components without per-frame work return false.
    virtual bool WantsUpdate() const { return false; }

    template <class T>
    T* GetComponent() const;

    // Fired once, when the component is destroyed (its object's destruction included).
    Signal<>& OnDestroyed() { return mOnDestroyed; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mEnabledCalled = false;
    bool mInUpdateList = false;  // inactive components leave the frame's list and rejoin when enabled
    friend unsigned roles::Of(const Component* c);
    mutable unsigned mRoles = ~0u;  // what its type is to the UI systems, once known
    Signal<> mOnDestroyed;
};

#define ENGINE_COMPONENT(Name) \
    const char* TypeName() const override { return #Name; }

class GameObject : public Object {
public:
    // Makes a new top-level object (owned by the current engine).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return mName; }
    void SetName(std::string n) { mName = std::move(n); }
    const std::string& tag() const { return mTag; }
    void SetTag(std::string t) { mTag = std::move(t); }
    bool CompareTag(std::string_view t) const { return mTag == t; }
    // The render layer (0 to 31). The canvas renderer draws every layer; the value is kept for the game.
    int layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool on);

    bool keepAcrossLoads() const { return mKeepAcrossLoads; }
    void SetKeepAcrossLoads(bool keep) { mKeepAcrossLoads = keep; }

    RectTransform* transform() const { return mTransform; }
    GameObject* parent() const { return mParent; }
    const std::vector<GameObject*>& children() const { return mChildren; }
    // worldPositionStays is accepted for familiarity; local values are always kept.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject* ancestor) const;
    // "/"-separated path from the top-level object, e.g. "UIRoot/Normal/HomePageUI".
    std::string Path() const;
    // Relative lookup among children (inactive ones included), "/"-separated.
    GameObject* Find(std::string_view path) const;
    GameObject* FindChild(std::string_view name) const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), true);
        return raw;
    }
    // Adds without running Awake; the template builder awakes the whole tree afterwards.
    Component* AttachDeferred(std::unique_ptr<Component> c) { return Attach(std::move(c), false); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (auto* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : mChildren)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->mParent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

    // Fired once, when the object is destroyed.
    Signal<>& OnDestroyed() { return mOnDestroyed; }

    // Awake every not-yet-awoken component of this tree (active ones; inactive ones awake on activation).
    void AwakeTree();

    // Moves whenever what a layout group reads of this object's children may have changed: the list of
    // children, a child's activity, components or size inputs. Groups hash their children again only then.
    std::uint64_t childLayoutVersion() const { return mChildLayoutVersion; }
    void ChildLayoutChanged() { ++mChildLayoutVersion; }
    // This object's own layout inputs changed (the layout around it reads them).
    void LayoutInputsChanged() {
        if (mParent) mParent->ChildLayoutChanged();
    }
    // Moves with every change of parents, activity or components, in any engine: which layouts run, and
    // how they nest, is worked out again only then.
    static std::uint64_t TreeVersion() { return sTreeVersion; }

private:
    friend class Engine;
    friend class Component;
    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> c, bool awakeNow);
    void RefreshActive(bool parentActive);
    void Awaken(Component* c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !mActiveInHierarchy) return;
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : mChildren) ch->CollectInChildren<T>(out, includeInactive);
    }

    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mKeepAcrossLoads = false;
    GameObject* mParent = nullptr;
    std::vector<GameObject*> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
    RectTransform* mTransform = nullptr;
    Signal<> mOnDestroyed;
    std::uint64_t mChildLayoutVersion = 0;
    static inline std::uint64_t sTreeVersion = 0;
    // A change of this object's place, activity or components.
    void TreeChanged() {
        ++sTreeVersion;
        LayoutInputsChanged();
    }
};

template <class T>
T* Component::GetComponent() const {
    return mGameObject ? mGameObject->GetComponent<T>() : nullptr;
}

// Destruction, deferred to the end of the frame (the object stays valid until then).
void Destroy(GameObject* go);
void Destroy(Component* c);
void DestroyImmediate(GameObject* go);

}  // namespace engine
