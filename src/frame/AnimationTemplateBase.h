#pragma once
#include <vector>

#include "platform/rx/Disposable.h"

namespace Quendra {

// Holds the subscriptions of a small animation; Dispose ends them all.
class AnimationTemplateBase {
public:
    virtual ~AnimationTemplateBase() { Dispose(); }
    void AddDisposable(const rx::Subscription& disposable) {
        if (!disposable.IsDisposed()) mDisposables.push_back(disposable);
    }
    void Dispose() {
        auto list = std::move(mDisposables);
        mDisposables.clear();
        for (auto& d : list) d.Dispose();
    }

protected:
    std::vector<rx::Subscription> mDisposables;
};

}  // namespace Quendra
