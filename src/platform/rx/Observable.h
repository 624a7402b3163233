#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Disposable.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"

namespace rx {

// The value of streams that only say "it happened".
struct Unit {
    constexpr bool operator==(const Unit&) const = default;
};

template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;

    void Next(const T& v) const {
        if (onNext) onNext(v);
    }
    void Completed() const {
        if (onCompleted) onCompleted();
    }
};
template <class T>
using ObserverPtr = std::shared_ptr<const Observer<T>>;

namespace detail {
// Wraps a handler that takes the value, or one that takes nothing.
template <class T, class F>
std::function<void(const T&)> MakeOnNext(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_same_v<Fn, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_invocable_v<Fn&, const T&>) {
        return std::function<void(const T&)>(std::forward<F>(f));
    } else {
        static_assert(std::is_invocable_v<Fn&>, "handler must take the value or nothing");
        return [g = Fn(std::forward<F>(f))](const T&) mutable { g(); };
    }
}
}  // namespace detail

// A stream of values. Subscribing runs the stream's subscribe function, which delivers values to the
// observer (synchronously, on the main thread) until the returned subscription is disposed or the
// stream completes. A default-constructed observable never emits.
template <class T>
class Observable {
public:
    using value_type = T;
    using SubscribeFn = std::function<Subscription(const ObserverPtr<T>&)>;

    Observable() = default;
    explicit Observable(SubscribeFn fn) : mFn(std::make_shared<const SubscribeFn>(std::move(fn))) {}

    Subscription Subscribe(const ObserverPtr<T>& observer) const {
        if (!mFn || !observer) return {};
        return (*mFn)(observer);
    }

    // onNext may take the value (by value or const reference) or nothing.
    template <class F>
        requires(!std::is_convertible_v<F, ObserverPtr<T>>)
    Subscription Subscribe(F&& onNext, std::function<void()> onCompleted = {}) const {
        auto o = std::make_shared<Observer<T>>();
        o->onNext = detail::MakeOnNext<T>(std::forward<F>(onNext));
        o->onCompleted = std::move(onCompleted);
        return Subscribe(ObserverPtr<T>(std::move(o)));
    }

    // Values for which pred holds.
    Observable<T> Where(std::function<bool(const T&)> pred) const {
        auto src = *this;
        return Observable<T>([src, pred](const ObserverPtr<T>& down) {
            auto o = std::make_shared<Observer<T>>();
            o->onNext = [pred, down](const T& v) {
                if (pred(v)) down->Next(v);
            };
            o->onCompleted = [down] { down->Completed(); };
            return src.Subscribe(ObserverPtr<T>(std::move(o)));
        });
    }

    // Each value mapped through f.
    template <class F>
    auto Select(F f) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
        using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
        auto src = *this;
        return Observable<R>([src, f](const ObserverPtr<R>& down) {
            auto o = std::make_shared<Observer<T>>();
            o->onNext = [f, down](const T& v) mutable { down->Next(f(v)); };
            o->onCompleted = [down] { down->Completed(); };
            return src.Subscribe(ObserverPtr<T>(std::move(o)));
        });
    }

    // The first n values, then completion; the source subscription ends as soon as the n-th arrives.
    Observable<T> Take(int n) const {
        auto src = *this;
        return Observable<T>([src, n](const ObserverPtr<T>& down) {
            if (n <= 0) {
                engine::Guard("rx subscriber", [&] { down->Completed(); });
                return Subscription{};
            }
            struct State {
                int left;
                bool done = false;
                Subscription upstream;
            };
            auto st = std::make_shared<State>(State{n, false, {}});
            auto o = std::make_shared<Observer<T>>();
            o->onNext = [s = st, down](const T& v) {
                if (s->done) return;
                if (--s->left > 0) {
                    down->Next(v);
                    return;
                }
                s->done = true;
                s->upstream.Dispose();
                down->Next(v);
                down->Completed();
            };
            o->onCompleted = [s = st, down] {
                if (s->done) return;
                s->done = true;
                down->Completed();
            };
            st->upstream = src.Subscribe(ObserverPtr<T>(std::move(o)));
            // The source may have delivered everything while subscribing (a property's current value).
            if (st->done) st->upstream.Dispose();
            return Subscription::Create([st] {
                st->done = true;
                st->upstream.Dispose();
            });
        });
    }
    Observable<T> First() const { return Take(1); }

    // Drops the first n values.
    Observable<T> Skip(int n) const {
        auto src = *this;
        return Observable<T>([src, n](const ObserverPtr<T>& down) {
            auto left = std::make_shared<int>(n);
            auto o = std::make_shared<Observer<T>>();
            o->onNext = [left, down](const T& v) {
                if (*left > 0) {
                    --*left;
                    return;
                }
                down->Next(v);
            };
            o->onCompleted = [down] { down->Completed(); };
            return src.Subscribe(ObserverPtr<T>(std::move(o)));
        });
    }

    Observable<Unit> AsUnitObservable() const {
        return Select([](const T&) { return Unit{}; });
    }

    static Observable<T> Never() { return Observable<T>(); }

private:
    std::shared_ptr<const SubscribeFn> mFn;
};

// Emits one Unit once every source has completed, then completes; at once for an empty list.
template <class T>
Observable<Unit> WhenAll(std::vector<Observable<T>> sources) {
    return Observable<Unit>([sources](const ObserverPtr<Unit>& down) {
        if (sources.empty()) {
            engine::Guard("rx subscriber", [&] {
                down->Next(Unit{});
                down->Completed();
            });
            return Subscription{};
        }
        struct State {
            std::size_t left;
            bool done = false;
            std::vector<Subscription> subs;
        };
        auto st = std::make_shared<State>(State{sources.size(), false, {}});
        for (const auto& src : sources) {
            st->subs.push_back(src.Subscribe([](const T&) {}, [s = st, down] {
                if (s->done || --s->left > 0) return;
                s->done = true;
                down->Next(Unit{});
                down->Completed();
            }));
        }
        return Subscription::Create([st] {
            st->done = true;
            for (auto& s : st->subs) s.Dispose();
        });
    });
}

namespace detail {

// The multicast list shared by Subject and ReactiveProperty.
template <class T>
struct SubjectCore {
    struct Slot {
        std::uint64_t id;
        ObserverPtr<T> observer;
    };
    std::vector<std::shared_ptr<Slot>> slots;
    std::uint64_t next = 0;
    bool completed = false;

    // Dispatch from a snapshot: a subscriber added during the dispatch gets the next value, one removed
    // during it still gets this one. Each subscriber is guarded on its own.
    void Emit(const T& v) {
        if (completed || slots.empty()) return;
        auto snapshot = slots;
        for (auto& s : snapshot) engine::Guard("rx subscriber", [&] { s->observer->Next(v); });
    }
    void Complete() {
        if (completed) return;
        completed = true;
        auto snapshot = std::move(slots);
        slots.clear();
        for (auto& s : snapshot) engine::Guard("rx subscriber", [&] { s->observer->Completed(); });
    }
    void Remove(std::uint64_t id) {
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            if ((*it)->id == id) {
                slots.erase(it);
                return;
            }
        }
    }
    // `self` is the owner of this core; the subscription holds it weakly.
    template <class Owner>
    static Subscription Add(const std::shared_ptr<Owner>& owner, SubjectCore& core, const ObserverPtr<T>& o) {
        std::uint64_t id = ++core.next;
        core.slots.push_back(std::make_shared<Slot>(Slot{id, o}));
        std::weak_ptr<Owner> weak = owner;
        SubjectCore* raw = &core;
        return Subscription::Create([weak, raw, id] {
            if (auto keep = weak.lock()) raw->Remove(id);
        });
    }
};

template <class... A>
struct SignalValue {
    using type = std::tuple<std::decay_t<A>...>;
    template <class... B>
    static type Make(B&&... b) { return type(std::forward<B>(b)...); }
};
template <>
struct SignalValue<> {
    using type = Unit;
    static type Make() { return Unit{}; }
};
template <class A>
struct SignalValue<A> {
    using type = std::decay_t<A>;
    template <class B>
    static type Make(B&& b) { return type(std::forward<B>(b)); }
};

template <class... A>
Observable<typename SignalValue<A...>::type> FromSignalChecked(engine::Signal<A...>& sig, std::function<bool()> alive) {
    using V = typename SignalValue<A...>::type;
    engine::Signal<A...>* raw = &sig;
    return Observable<V>([raw, alive](const ObserverPtr<V>& down) {
        if (alive && !alive()) return Subscription{};
        auto id = raw->Connect([down](A... args) { down->Next(SignalValue<A...>::Make(args...)); });
        return Subscription::Create([raw, alive, id] {
            if (!alive || alive()) raw->Disconnect(id);
        });
    });
}

}  // namespace detail

// An engine signal as a stream: the value is Unit for Signal<>, the argument for Signal<A>, a tuple
// for more. The signal must outlive the subscriptions; use the owner form for a signal that belongs
// to a scene object or component, so a subscription that ends after its owner is gone is harmless.
template <class... A>
auto FromSignal(engine::Signal<A...>& sig) {
    return detail::FromSignalChecked(sig, {});
}
template <class... A>
auto FromSignal(engine::Signal<A...>& sig, const engine::Object* owner) {
    std::shared_ptr<engine::LifeToken> life = owner ? owner->Life() : nullptr;
    return detail::FromSignalChecked(sig, [life] { return life && life->alive; });
}

}  // namespace rx
