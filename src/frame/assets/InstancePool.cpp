/*
 * Hands out instances of one template and takes them back into a queue of limited size. Get takes
 * from the front and Release adds to the back; a new instance is made only when no usable one
 * waits. The queue holds weak references, so an instance destroyed elsewhere leaves a dead entry
 * that Get discards.
 */
#include "InstancePool.h"

#include "PoolObject.h"
#include "frame/LogManager.h"
#include "frame/assets/AssetLoader.h"
#include "platform/engine/RectTransform.h"

namespace Quendra::Pool {

void MarkRecycled(engine::GameObject* go, bool recycled) {
    if (engine::IsNull(go)) return;
    go->GetOrAddComponent<PoolObject>()->isRecycled = recycled;
}

bool IsRecycled(engine::GameObject* go) {
    if (engine::IsNull(go)) return false;
    // Asking has a side effect: an instance without a PoolObject gains one.
    return go->GetOrAddComponent<PoolObject>()->isRecycled;
}

InstancePool::InstancePool(std::string assetPath, int initialCount, int capacity, Action actionOnGet,
                           Action actionOnRelease)
    : mActionOnGet(std::move(actionOnGet)),
      mActionOnRelease(std::move(actionOnRelease)),
      mAssetPath(std::move(assetPath)),
      mInitialCount(initialCount),
      mCapacity(capacity) {}

engine::GameObject* InstancePool::Get() {
    engine::GameObject* go = nullptr;
    // Waiting instances destroyed from outside are skipped.
    while (!go && !mStack.empty()) {
        go = mStack.front().get();
        mStack.pop_front();
        if (go && go->IsDestroying()) go = nullptr;
    }
    if (!go) {
        auto tmpl = AssetLoader::LoadAsset<bundle::TemplateAsset>(mAssetPath);
        if (!tmpl) return nullptr;
        go = tmpl->Instantiate(nullptr);
        if (!go) return nullptr;
        // Only new instances are reset here; a reused one keeps its transform and active state
        // unless the callbacks change them.
        go->transform()->SetLocalPosition({0, 0, 0});
        go->transform()->SetLocalScale({1, 1, 1});
        go->SetActive(true);
        ++mCountAll;
    }
    MarkRecycled(go, false);
    if (mActionOnGet) mActionOnGet(go);
    return go;
}

void InstancePool::Release(engine::GameObject* element) {
    if (engine::IsNull(element)) return;
    // With a capacity of 2 and two waiting, a third is destroyed without its release action. Dead
    // entries count as waiting until Get removes them.
    if (static_cast<int>(mStack.size()) < mCapacity) {
        if (mActionOnRelease) mActionOnRelease(element);
        mStack.emplace_back(element);
        return;
    }
    LogManager::LogError("超出缓存池容量，当前元素已销毁...");
    engine::Destroy(element);
}

bool InstancePool::Holds(const engine::GameObject* go) const {
    for (auto& w : mStack)
        if (w.get() == go) return true;
    return false;
}

}  // namespace Quendra::Pool
