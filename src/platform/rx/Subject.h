#pragma once
#include "Observable.h"

namespace rx {

// A stream fed by hand: OnNext delivers to every subscriber in subscription order, from a snapshot
// (see detail::SubjectCore::Emit). After OnCompleted nothing more is delivered and new subscribers
// are completed at once.
template <class T>
class Subject {
    struct Core {
        detail::SubjectCore<T> list;
    };

public:
    Subject() : mCore(std::make_shared<Core>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& v) { mCore->list.Emit(v); }
    void OnCompleted() { mCore->list.Complete(); }
    bool IsCompleted() const { return mCore->list.completed; }
    bool HasObservers() const { return !mCore->list.slots.empty(); }
    std::size_t ObserverCount() const { return mCore->list.slots.size(); }

    Observable<T> AsObservable() const {
        std::shared_ptr<Core> core = mCore;
        return Observable<T>([core](const ObserverPtr<T>& o) { return Add(core, o); });
    }
    template <class F>
    Subscription Subscribe(F&& onNext, std::function<void()> onCompleted = {}) const {
        return AsObservable().Subscribe(std::forward<F>(onNext), std::move(onCompleted));
    }

private:
    static Subscription Add(const std::shared_ptr<Core>& core, const ObserverPtr<T>& o) {
        if (core->list.completed) {
            engine::Guard("rx subscriber", [&] { o->Completed(); });
            return {};
        }
        return detail::SubjectCore<T>::Add(core, core->list, o);
    }
    std::shared_ptr<Core> mCore;
};

}  // namespace rx
