#pragma once
#include <deque>
#include <functional>
#include <string>

#include "platform/engine/Object.h"

namespace Quendra::Pool {

// The instances of one template waiting to be handed out: the oldest returned goes out first.
class InstancePool {
public:
    using Action = std::function<void(engine::GameObject*)>;

    InstancePool(std::string assetPath, int initialCount, int capacity, Action actionOnGet, Action actionOnRelease);

    // The oldest waiting instance, else a new one from the template (null when it cannot be made).
    engine::GameObject* Get();
    // Parks the instance when there is room; otherwise it is destroyed (with an error line).
    void Release(engine::GameObject* element);

    int countAll() const { return mCountAll; }
    int PoolItemCount() const { return static_cast<int>(mStack.size()); }
    int Capacity() const { return mCapacity; }
    int InitialCount() const { return mInitialCount; }
    const std::string& AssetPath() const { return mAssetPath; }
    bool Holds(const engine::GameObject* go) const;

private:
    std::deque<engine::Weak<engine::GameObject>> mStack;
    Action mActionOnGet;
    Action mActionOnRelease;
    int mCountAll = 0;
    std::string mAssetPath;
    int mInitialCount = 0;
    int mCapacity = 0;
};

// Marks an instance as handed out or waiting, adding its PoolObject when missing.
void MarkRecycled(engine::GameObject* go, bool recycled);
bool IsRecycled(engine::GameObject* go);

}  // namespace Quendra::Pool
