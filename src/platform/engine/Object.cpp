/*
 * Keeps the tree of scene objects and turns changes of activity into component callbacks. A
 * component counts as active when its own flag is on and its object and all ancestors are active.
 * Awaken runs Awake once, and mEnabledCalled pairs each OnDisable with an earlier OnEnable.
 * SetActive and SetParent both end in RefreshActive, which carries the new state down the tree.
 * Callbacks run inside Guard, so one that throws doesn't stop the others. Destruction is handed to
 * the current Engine.
 */
#include "Object.h"

#include <algorithm>

#include "Engine.h"
#include "RectTransform.h"

namespace engine {

// Objects made while no engine is current share the id 0.
Object::Object() : mLife(std::make_shared<LifeToken>()), mInstanceId(Engine::HasCurrent() ? Engine::Current().NextInstanceId() : 0) {}
// The token is held by shared pointer, so a holder can still read it after the object is gone.
Object::~Object() { mLife->alive = false; }

RectTransform* Component::transform() const { return mGameObject ? mGameObject->transform() : nullptr; }

bool Component::isActiveAndEnabled() const { return mEnabled && mGameObject && mGameObject->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (mEnabled == on) return;
    mEnabled = on;
    if (mGameObject) mGameObject->TreeChanged();
    // While the object is inactive or the component not yet awake, only the flag changes; Awaken
    // or RefreshActive delivers OnEnable later.
    if (!mGameObject || !mGameObject->activeInHierarchy() || !mAwoken) return;
    if (on) {
        // Set before the callback, so a nested activity change inside OnEnable sees the component
        // as already enabled.
        mEnabledCalled = true;
        Engine::Current().ComponentAwoken(this);
        Guard("OnEnable", [&] { OnEnable(); });
    } else if (mEnabledCalled) {
        mEnabledCalled = false;
        Guard("OnDisable", [&] { OnDisable(); });
    }
}

GameObject::GameObject(std::string name) : mName(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto* go = new GameObject(std::move(name));
    Engine::Current().Register(go);
    auto t = std::make_unique<RectTransform>();
    go->mTransform = t.get();
    // Attached before SetParent, so if the transform awakes here it does so without a parent.
    go->Attach(std::move(t), true);
    if (parent) go->SetParent(parent);
    return go;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool awakeNow) {
    Component* raw = c.get();
    raw->mGameObject = this;
    mComponents.push_back(std::move(c));
    TreeChanged();
    if (awakeNow && mActiveInHierarchy) Awaken(raw);
    return raw;
}

void GameObject::Awaken(Component* c) {
    if (c->mAwoken || c->mDestroyPending) return;
    // Marked before Awake runs, so a nested Awaken returns at once.
    c->mAwoken = true;
    Guard("Awake", [&] { c->Awake(); });
    // Tested after Awake, which may have disabled the component, deactivated the object or already
    // caused OnEnable.
    if (c->mEnabled && mActiveInHierarchy && !c->mEnabledCalled) {
        c->mEnabledCalled = true;
        Guard("OnEnable", [&] { c->OnEnable(); });
    }
    Engine::Current().ComponentAwoken(c);
}

void GameObject::AwakeTree() {
    if (!mActiveInHierarchy) return;
    // Components may add objects while awaking; iterate by index over what exists now.
    for (std::size_t i = 0; i < mComponents.size(); ++i) Awaken(mComponents[i].get());
    // A copy, because callbacks may add or move children and change mChildren during the loop.
    auto kids = mChildren;
    for (auto* ch : kids) ch->AwakeTree();
}

void GameObject::SetActive(bool on) {
    if (mActiveSelf == on) return;
    mActiveSelf = on;
    TreeChanged();
    RefreshActive(mParent ? mParent->mActiveInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && mActiveSelf;
    // An unchanged result ends the walk, since the children depend on this object only through
    // mActiveInHierarchy.
    if (now == mActiveInHierarchy) return;
    mActiveInHierarchy = now;
    if (now) {
        for (std::size_t i = 0; i < mComponents.size(); ++i) {
            // Indexed rather than iterated, because a callback may attach components and
            // reallocate the vector.
            Component* c = mComponents[i].get();
            if (!c->mAwoken) {
                Awaken(c);
            } else if (c->mEnabled && !c->mEnabledCalled) {
                c->mEnabledCalled = true;
                Engine::Current().ComponentAwoken(c);
                Guard("OnEnable", [&] { c->OnEnable(); });
            }
        }
    } else {
        for (std::size_t i = 0; i < mComponents.size(); ++i) {
            Component* c = mComponents[i].get();
            if (c->mEnabledCalled) {
                c->mEnabledCalled = false;
                Guard("OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    auto kids = mChildren;
    for (auto* ch : kids) ch->RefreshActive(now);
}

void GameObject::SetParent(GameObject* parent, bool) {
    if (parent == mParent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    auto& eng = Engine::Current();
    TreeChanged();
    if (mParent) {
        auto& sib = mParent->mChildren;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        eng.RootRemoved(this);
    }
    mParent = parent;
    if (parent) {
        parent->mChildren.push_back(this);
        parent->ChildLayoutChanged();
    } else {
        eng.RootAdded(this);
    }
    // Moving under an inactive parent disables the components, and moving out can wake them; a
    // top-level object counts as having an active parent.
    RefreshActive(parent ? parent->mActiveInHierarchy : true);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = mParent ? mParent->mChildren : Engine::Current().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// Does nothing for top-level objects. The index applies to the list without this object: in A, B,
// C, moving A to 2 gives B, C, A.
void GameObject::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& sib = mParent->mChildren;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    mParent->ChildLayoutChanged();
}

// Any index past the end is clamped to the end.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// The walk starts at this object, so it counts as its own child; null is never matched.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (o == ancestor) return true;
    return false;
}

std::string GameObject::Path() const {
    if (!mParent) return mName;
    return mParent->Path() + "/" + mName;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto* ch : mChildren)
        if (ch->mName == name) return ch;
    return nullptr;
}

// Searches below this object, inactive children included. Empty segments are skipped, so "a//b"
// equals "a/b"; a path that names nothing gives null, not this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        if (!seg.empty()) cur = cur->FindChild(seg);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

void Destroy(GameObject* go) {
    if (go && !go->IsDestroying()) Engine::Current().QueueDestroy(go);
}
void Destroy(Component* c) {
    if (c && !c->IsDestroying()) Engine::Current().QueueDestroy(c);
}
void DestroyImmediate(GameObject* go) {
    // Tests IsDestroyed where Destroy tests IsDestroying, so the latter alone doesn't block the
    // call.
    if (go && !go->IsDestroyed()) Engine::Current().DestroyNow(go);
}

}  // namespace engine
