#pragma once
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InstancePool.h"
#include "PoolItem.h"
#include "frame/MonoSingleton.h"
#include "platform/bundle/BundleManager.h"

namespace Quendra::Pool {

// One pool of instances per template path. Waiting instances are parked under this object, far
// outside every camera; apart from the three effects they stay switched on while they wait.
class PoolManager : public MonoSingleton<PoolManager> {
public:
    ENGINE_COMPONENT(PoolManager)

    static constexpr int DEFAULT_CAPACITY = 2;
    static const std::array<std::string, 3> mNeedChangeVisibleNames;

    std::vector<PoolItem> poolItems;
    std::map<std::string, std::unique_ptr<InstancePool>> poolDict;
    bool isInited = false;
    // Set while the first preloaded template of the start-up batch is being instanced.
    bool asyncLoading = false;

    void Awake() override;

    // The start-up preload (the eight templates); nothing once it has run or while it runs.
    void InitPool();
    // An instance from the pool of path (made on first take, capacity 2); null when it cannot be made.
    engine::GameObject* Take(const std::string& path, int initSize = 1);
    // False when the path has no pool or the instance is already back.
    bool Return(const std::string& path, engine::GameObject* item);
    // A fresh instance at the origin, never pooled (windows).
    engine::GameObject* TakeUIWindow(const std::string& path);
    bool CheckHasAsset(const std::string& path) const { return poolDict.count(path) > 0; }
    void AddPoolItem(const PoolItem& item) { poolItems.push_back(item); }
    void LoadAsyncWhenGameLaunch(std::function<void()> onLoadCompleted = {});
    void OnOneAssetLoadComplete(const std::string& assetPath, const bundle::AssetPtr& asset);
    void CheckAndFilter();
    static bool NeedChangeVisible(const std::string& name);

    // The pool of a path, or null.
    InstancePool* GetPool(const std::string& path) const;

    // The pool of empty objects; nothing in the game uses it.
    void ClearAll();
    engine::GameObject* TakeEmptyObject(engine::GameObject* parent);
    void ReturnEmptyObject(engine::GameObject* go);
    engine::GameObject* GetFromPool();

private:
    InstancePool* MakePool(const std::string& path, int initialCount, int capacity);
    void OnGet(engine::GameObject* go);
    void OnRelease(engine::GameObject* go);

    std::deque<engine::Weak<engine::GameObject>> mGoPool;
    bool mPreloadStarted = false;
};

}  // namespace Quendra::Pool
