#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace rx {

class CompositeDisposable;

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

namespace detail {
struct DisposeState {
    bool disposed = false;
    std::vector<std::function<void()>> actions;
};
}  // namespace detail

// Handle of one subscription (or timer). Copies share the same subscription; dropping every copy does
// not end it, only Dispose does (or the object it was added to being destroyed).
// A default-constructed handle is already disposed.
class Subscription : public IDisposable {
public:
    Subscription() = default;
    // A handle whose Dispose runs `onDispose` once.
    static Subscription Create(std::function<void()> onDispose);

    void Dispose() override;
    bool IsDisposed() const { return !mState || mState->disposed; }

    // Ends the subscription when the object is destroyed (hiding or deactivating it does not).
    // A null or already destroyed object ends it at once.
    Subscription AddTo(engine::GameObject* go) const;
    Subscription AddTo(engine::Component* c) const;
    Subscription AddTo(CompositeDisposable& group) const;

    // Runs `fn` when the subscription ends (at once when it already has).
    void OnDispose(std::function<void()> fn) const;

    bool operator==(const Subscription& o) const { return mState == o.mState; }

private:
    std::shared_ptr<detail::DisposeState> mState;
};

// A group of subscriptions ended together. Copies share the same group. Once disposed, anything added
// is disposed at once; Clear ends the members but keeps the group usable.
class CompositeDisposable : public IDisposable {
public:
    CompositeDisposable();

    void Add(const Subscription& s) const;
    void Dispose() override;
    void Clear() const;
    bool IsDisposed() const { return mCore->disposed; }
    // Members not yet disposed.
    std::size_t Count() const;

    // Ends the whole group when the object is destroyed.
    CompositeDisposable AddTo(engine::GameObject* go) const;
    CompositeDisposable AddTo(engine::Component* c) const;

private:
    struct Core {
        bool disposed = false;
        std::vector<Subscription> items;
    };
    std::shared_ptr<Core> mCore;
};

}  // namespace rx
