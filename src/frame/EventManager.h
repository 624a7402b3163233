#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/engine/Signal.h"

namespace Quendra {

// Optional id an event class may carry:  static constexpr EventID EventIDAttribute{7};
struct EventID {
    int ID = 0;
};

template <class T>
concept HasEventIDAttribute = requires {
    { T::EventIDAttribute.ID } -> std::convertible_to<int>;
};

// A handler's subscription to an event stream; Dispose ends it (from the next send on).
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::function<void()> dispose) : mDispose(std::move(dispose)) {}
    void Dispose() {
        if (auto d = std::move(mDispose)) d();
        mDispose = nullptr;
    }

private:
    std::function<void()> mDispose;
};

// The multicast stream of one event class. Each send reaches the handlers subscribed when it
// starts, synchronously, in subscription order; a handler that throws is reported and the others
// still run.
template <class T>
class EventStream {
public:
    using Handler = std::function<void(const T&)>;

    EventSubscription Subscribe(Handler handler) {
        auto id = mSignal->Connect(std::move(handler));
        std::weak_ptr<engine::Signal<const T&>> signal = mSignal;
        return EventSubscription([signal, id] {
            if (auto s = signal.lock()) s->Disconnect(id);
        });
    }
    void OnNext(const T& evt) { mSignal->Emit(evt); }
    std::size_t HandlerCount() const { return mSignal->Count(); }

private:
    std::shared_ptr<engine::Signal<const T&>> mSignal = std::make_shared<engine::Signal<const T&>>();
};

class IEventDispatcher {
public:
    virtual ~IEventDispatcher() = default;
    virtual int EventID() = 0;
    virtual void SetEventID(int id) = 0;
    virtual std::type_index Iterator() const = 0;
    // The event as a std::any holding a T; anything else is ignored.
    virtual void Send(const std::any& evt) = 0;
};

template <class T>
class EventDispatcher : public IEventDispatcher {
public:
    int EventID() override {
        if (mEventID > 0) return mEventID;
        if constexpr (HasEventIDAttribute<T>) mEventID = T::EventIDAttribute.ID;
        return mEventID;
    }
    void SetEventID(int id) override { mEventID = id; }
    std::type_index Iterator() const override { return typeid(T); }
    void Send(const std::any& evt) override {
        if (const T* e = std::any_cast<T>(&evt)) SendEvent(*e);
    }
    void SendEvent(const T& evt) {
        if (mEventType) mEventType->OnNext(evt);
    }
    EventStream<T>& Stream() {
        if (!mEventType) mEventType = std::make_unique<EventStream<T>>();
        return *mEventType;
    }

private:
    int mEventID = 0;
    std::unique_ptr<EventStream<T>> mEventType;
};

class IEventCollector {
public:
    virtual ~IEventCollector() = default;
};

class EventCollector : public IEventCollector {
public:
    template <class T>
    EventStream<T>& Register() {
        auto it = mDispatchers.find(typeid(T));
        if (it == mDispatchers.end()) {
            auto made = std::make_unique<EventDispatcher<T>>();
            if (made->EventID() > 0) mDispatcherDict[made->EventID()] = made.get();
            it = mDispatchers.emplace(typeid(T), std::move(made)).first;
        }
        return static_cast<EventDispatcher<T>&>(*it->second).Stream();
    }
    template <class T>
    void Send(const T& evt) {
        auto it = mDispatchers.find(typeid(T));
        if (it == mDispatchers.end()) return;  // nobody registered this event: dropped
        static_cast<EventDispatcher<T>&>(*it->second).SendEvent(evt);
    }
    const std::map<int, IEventDispatcher*>& DispatcherDict() const { return mDispatcherDict; }
    bool IsRegistered(std::type_index type) const { return mDispatchers.count(type) != 0; }

private:
    std::map<std::type_index, std::unique_ptr<IEventDispatcher>> mDispatchers;
    std::map<int, IEventDispatcher*> mDispatcherDict;
};

// The typed event bus: views command the managers through it. Main thread only.
class EventManager {
public:
    // The stream of events of class T; subscribe handlers to it.
    template <class T>
    static EventStream<T>& Register() {
        return Collector().Register<T>();
    }
    // Delivers evt to every handler of T before returning; dropped when T was never registered.
    template <class T>
    static void Send(const T& evt) {
        Collector().Send<T>(evt);
    }
    static EventCollector& Collector();

private:
    static std::unique_ptr<EventCollector> mEventCollector;
};

}  // namespace Quendra
