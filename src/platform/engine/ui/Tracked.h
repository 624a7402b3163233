#pragma once
#include "platform/engine/Object.h"

namespace engine {

// Watches a plain reference field (set by templates or code) through a weak handle, so a referenced
// object destroyed later reads as null instead of dangling. The handle is taken when the field is first
// seen with a new value.
template <class T>
class Tracked {
public:
    T* Get(T* raw) const {
        if (raw != mRaw) {
            mRaw = raw;
            mWeak = Weak<T>(raw);
        }
        return mWeak.get();
    }

private:
    mutable T* mRaw = nullptr;
    mutable Weak<T> mWeak;
};

}  // namespace engine
