/*
 * Implements handles that end something once by running stored actions, and groups that end many
 * handles together. Copies share their state, so disposing one ends them all. Tying a handle to an
 * engine object connects Dispose to the object's destroyed signal and stores an action that
 * disconnects it again if the handle ends first. Groups reuse that path by wrapping their own
 * Dispose in a Subscription.
 */
#include "Disposable.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace rx {

// An empty onDispose still gives a live handle, to which actions can be added later.
Subscription Subscription::Create(std::function<void()> onDispose) {
    Subscription s;
    s.mState = std::make_shared<detail::DisposeState>();
    if (onDispose) s.mState->actions.push_back(std::move(onDispose));
    return s;
}

void Subscription::Dispose() {
    if (!mState || mState->disposed) return;
    // Keep the state alive while its actions run: an action may drop the last other copy.
    auto state = mState;
    // Set before the actions run, so an action that disposes again returns at once, and one that
    // calls OnDispose gets its function run immediately instead of stored in a finished list.
    state->disposed = true;
    auto actions = std::move(state->actions);
    state->actions.clear();
    for (auto& a : actions) engine::Guard("subscription dispose", a);
}

void Subscription::OnDispose(std::function<void()> fn) const {
    if (!fn) return;
    if (IsDisposed()) {
        engine::Guard("subscription dispose", fn);
        return;
    }
    mState->actions.push_back(std::move(fn));
}

Subscription Subscription::AddTo(engine::GameObject* go) const {
    if (IsDisposed()) return *this;
    if (!go || go->IsDestroyed()) {
        // This method is const, so a copy is disposed; it shares the state, which ends this handle
        // too.
        Subscription(*this).Dispose();
        return *this;
    }
    engine::Weak<engine::GameObject> weak(go);
    Subscription self = *this;
    // The signal holds a copy of the handle, so the binding works even when the caller keeps none.
    auto id = go->OnDestroyed().Connect([self]() mutable { self.Dispose(); });
    // Held weakly because the handle may end after the object is gone, when there is nothing left
    // to disconnect.
    OnDispose([weak, id] {
        if (auto* o = weak.get()) o->OnDestroyed().Disconnect(id);
    });
    return *this;
}

// Follows the component's own destroyed signal, not that of its game object.
Subscription Subscription::AddTo(engine::Component* c) const {
    if (IsDisposed()) return *this;
    if (!c || c->IsDestroyed()) {
        Subscription(*this).Dispose();
        return *this;
    }
    engine::Weak<engine::Component> weak(c);
    Subscription self = *this;
    auto id = c->OnDestroyed().Connect([self]() mutable { self.Dispose(); });
    OnDispose([weak, id] {
        if (auto* o = weak.get()) o->OnDestroyed().Disconnect(id);
    });
    return *this;
}

Subscription Subscription::AddTo(CompositeDisposable& group) const {
    group.Add(*this);
    return *this;
}

CompositeDisposable::CompositeDisposable() : mCore(std::make_shared<Core>()) {}

void CompositeDisposable::Add(const Subscription& s) const {
    if (s.IsDisposed()) return;
    if (mCore->disposed) {
        Subscription(s).Dispose();
        return;
    }
    // Drop members that ended on their own, so a long-lived group does not grow without bound.
    auto& v = mCore->items;
    // Sweeps only at multiples of 16. If 10 of 16 members have ended, 6 remain and the new one
    // makes 7; if none have, the next sweep comes at 32.
    if (v.size() >= 16 && v.size() % 16 == 0)
        v.erase(std::remove_if(v.begin(), v.end(), [](const Subscription& x) { return x.IsDisposed(); }), v.end());
    v.push_back(s);
}

void CompositeDisposable::Dispose() {
    if (mCore->disposed) return;
    // Set before the members end, so anything their actions add to the group is disposed at once
    // instead of stored.
    mCore->disposed = true;
    Clear();
}

void CompositeDisposable::Clear() const {
    // The local copy keeps the shared state alive if an action destroys this group. With the list
    // moved out, members added meanwhile go into the emptied list and survive this Clear.
    auto core = mCore;
    auto items = std::move(core->items);
    core->items.clear();
    for (auto& s : items) s.Dispose();
}

// Can be lower than the stored number, since ended members stay listed until a sweep or Clear.
std::size_t CompositeDisposable::Count() const {
    return static_cast<std::size_t>(
        std::count_if(mCore->items.begin(), mCore->items.end(), [](const Subscription& s) { return !s.IsDisposed(); }));
}

// The wrapper holds a copy of the group, keeping it alive until the object is destroyed; Clear
// does not undo the binding. A null or destroyed object ends the group right away.
CompositeDisposable CompositeDisposable::AddTo(engine::GameObject* go) const {
    CompositeDisposable self = *this;
    Subscription::Create([self]() mutable { self.Dispose(); }).AddTo(go);
    return *this;
}

CompositeDisposable CompositeDisposable::AddTo(engine::Component* c) const {
    CompositeDisposable self = *this;
    Subscription::Create([self]() mutable { self.Dispose(); }).AddTo(c);
    return *this;
}

}  // namespace rx
