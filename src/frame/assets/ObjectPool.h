#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Log.h"

namespace Quendra {

// A pool of plain objects: released ones wait on a stack of at most `capacity` for the next Get;
// beyond that they are dropped. Counts: every object made and still alive, the waiting ones, and the
// ones handed out.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {}, int capacity = 10)
        : mActionOnGet(std::move(actionOnGet)), mActionOnRelease(std::move(actionOnRelease)), mCapacity(capacity) {}

    std::shared_ptr<T> Get() {
        std::shared_ptr<T> element;
        if (mStack.empty()) {
            element = std::make_shared<T>();
            ++countAll;
        } else {
            element = std::move(mStack.back());
            mStack.pop_back();
        }
        if (mActionOnGet) mActionOnGet(*element);
        return element;
    }

    void Release(std::shared_ptr<T> element) {
        if (!element) return;
        if (!mStack.empty() && mStack.back() == element) {
            engine::LogError("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (mActionOnRelease) mActionOnRelease(*element);
        if (static_cast<int>(mStack.size()) < mCapacity)
            mStack.push_back(std::move(element));
        else
            --countAll;  // dropped: it goes when its last holder lets go
    }

    int countInactive() const { return static_cast<int>(mStack.size()); }
    int countActive() const { return countAll - countInactive(); }

    int countAll = 0;

private:
    std::vector<std::shared_ptr<T>> mStack;
    Action mActionOnGet, mActionOnRelease;
    int mCapacity;
};

}  // namespace Quendra
