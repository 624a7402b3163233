#pragma once
#include "Observable.h"

namespace rx {

// A value with a change stream. A subscriber gets the current value at once, inside Subscribe, then
// every change. SetValue notifies only when the new value differs (operator==); SetValueAndForceNotify
// notifies even when it is equal, for observers that must re-apply the same state.
template <class T>
class ReactiveProperty {
    struct Core {
        T value;
        detail::SubjectCore<T> list;
    };

public:
    ReactiveProperty() : mCore(std::make_shared<Core>(Core{T{}, {}})) {}
    explicit ReactiveProperty(T initial) : mCore(std::make_shared<Core>(Core{std::move(initial), {}})) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return mCore->value; }
    void SetValue(T v) {
        if (mCore->value == v) return;
        SetValueAndForceNotify(std::move(v));
    }
    void SetValueAndForceNotify(T v) {
        auto core = mCore;  // a subscriber may not destroy us mid-dispatch, but keep the list alive anyway
        core->value = std::move(v);
        T copy = core->value;  // subscribers may change the value while it is being delivered
        core->list.Emit(copy);
    }
    ReactiveProperty& operator=(T v) {
        SetValue(std::move(v));
        return *this;
    }

    std::size_t ObserverCount() const { return mCore->list.slots.size(); }

    Observable<T> AsObservable() const {
        std::shared_ptr<Core> core = mCore;
        return Observable<T>([core](const ObserverPtr<T>& o) {
            // Listed first, so a change made by the subscriber's own first call reaches it too.
            Subscription s = detail::SubjectCore<T>::Add(core, core->list, o);
            T current = core->value;
            engine::Guard("rx subscriber", [&] { o->Next(current); });
            return s;
        });
    }
    template <class F>
    Subscription Subscribe(F&& onNext, std::function<void()> onCompleted = {}) const {
        return AsObservable().Subscribe(std::forward<F>(onNext), std::move(onCompleted));
    }

private:
    std::shared_ptr<Core> mCore;
};

}  // namespace rx
