#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Log.h"

namespace engine {

// Multicast callback list. Emit dispatches from a snapshot: slots connected or
// disconnected while emitting take part (or stop) from the next emit on.
template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Connect(Fn fn) {
        Id id = ++mNext;
        mSlots.push_back(std::make_shared<Slot>(Slot{id, std::move(fn)}));
        return id;
    }
    bool Disconnect(Id id) {
        for (auto it = mSlots.begin(); it != mSlots.end(); ++it) {
            if ((*it)->id == id) {
                mSlots.erase(it);
                return true;
            }
        }
        return false;
    }
    void Emit(Args... args) {
        if (mSlots.empty()) return;
        auto snapshot = mSlots;
        for (auto& s : snapshot) Guard("signal handler", [&] { s->fn(args...); });
    }
    void Clear() { mSlots.clear(); }
    std::size_t Count() const { return mSlots.size(); }
    bool Empty() const { return mSlots.empty(); }

private:
    struct Slot {
        Id id;
        Fn fn;
    };
    std::vector<std::shared_ptr<Slot>> mSlots;
    Id mNext = 0;
};

}  // namespace engine
