/*
 * Hands out instances of templates by path and takes them back, with one InstancePool per path
 * kept in poolDict. At launch the eight start-up paths are queued, their pools are made, and a
 * batch load then fills each pool as its template comes in. A path without a pool gets one on its
 * first Take. The pools call OnGet and OnRelease through a weak reference to the manager. A
 * separate queue, mGoPool, recycles plain empty objects.
 */
#include "PoolManager.h"

#include "BatchAssetLoader.h"
#include "PoolObject.h"
#include "frame/LogManager.h"
#include "frame/ParlowConst.h"
#include "frame/assets/AssetLoader.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/RectTransform.h"

namespace Quendra::Pool {

const std::array<std::string, 3> PoolManager::mNeedChangeVisibleNames = {"prefab_clear_vfx", "prefab_clear_number",
                                                                         "prefab_win_gold_spark"};

void PoolManager::Awake() { transform()->SetPosition({99999, 99999, 99999}); }

// Matches by substring, so a longer name such as prefab_clear_vfx_2 counts too, and so would a new
// template whose name contains one of the three.
bool PoolManager::NeedChangeVisible(const std::string& name) {
    for (const auto& n : mNeedChangeVisibleNames)
        if (name.find(n) != std::string::npos) return true;
    return false;
}

InstancePool* PoolManager::GetPool(const std::string& path) const {
    auto it = poolDict.find(path);
    return it == poolDict.end() ? nullptr : it->second.get();
}

void PoolManager::OnGet(engine::GameObject* go) {
    if (NeedChangeVisible(go->name())) go->SetActive(true);
}

void PoolManager::OnRelease(engine::GameObject* go) {
    go->SetParent(gameObject());
    go->transform()->SetLocalPosition({0, 0, 0});
    if (NeedChangeVisible(go->name())) go->SetActive(false);
}

// Replaces and destroys a pool already stored for the path, so both callers check first that there
// is none. poolDict owns the pool; the returned pointer lasts as long as that entry.
InstancePool* PoolManager::MakePool(const std::string& path, int initialCount, int capacity) {
    engine::Weak<PoolManager> self(this);
    auto pool = std::make_unique<InstancePool>(
        path, initialCount, capacity,
        [self](engine::GameObject* go) {
            if (self) self->OnGet(go);
        },
        [self](engine::GameObject* go) {
            if (self) self->OnRelease(go);
        });
    InstancePool* raw = pool.get();
    poolDict[path] = std::move(pool);
    return raw;
}

engine::GameObject* PoolManager::Take(const std::string& path, int initSize) {
    if (InstancePool* pool = GetPool(path)) return pool->Get();
    auto tmpl = AssetLoader::LoadAsset<bundle::TemplateAsset>(path);
    // The pool is stored before the template is checked, so after a failed load the next Take goes
    // to pool->Get instead of coming back here.
    MakePool(path, initSize, DEFAULT_CAPACITY);
    if (!tmpl) return nullptr;
    engine::GameObject* go = tmpl->Instantiate(nullptr);
    if (!go) return nullptr;
    // This first instance does not come through pool->Get, so its mark and visibility are set by
    // hand.
    go->transform()->SetLocalPosition({0, 0, 0});
    MarkRecycled(go, false);
    if (NeedChangeVisible(go->name())) go->SetActive(true);
    return go;
}

bool PoolManager::Return(const std::string& path, engine::GameObject* item) {
    InstancePool* pool = GetPool(path);
    if (!pool) {
        LogManager::LogError("当前缓存池路径", path, "还未注册...");
        return false;
    }
    if (engine::IsNull(item) || item->IsDestroying()) return false;
    if (IsRecycled(item)) return false;
    // Marked before the release, so a second Return of the same instance stops at the check above.
    MarkRecycled(item, true);
    pool->Release(item);
    return true;
}

engine::GameObject* PoolManager::TakeUIWindow(const std::string& path) {
    auto tmpl = AssetLoader::LoadAsset<bundle::TemplateAsset>(path);
    if (!tmpl) return nullptr;
    // The template's own position stays: windows of the game layer keep it when placed.
    return tmpl->Instantiate(nullptr);
}

void PoolManager::InitPool() {
    if (isInited || mPreloadStarted) return;
    LoadAsyncWhenGameLaunch();
}

void PoolManager::LoadAsyncWhenGameLaunch(std::function<void()> onLoadCompleted) {
    mPreloadStarted = true;
    using R = ParlowConst::Res;
    AddPoolItem({R::PREFAB_GRID_ROW, 12, 96});
    AddPoolItem({R::PREFAB_GUIDE_GRID_ROW, 3, 4});
    AddPoolItem({R::PREFAB_CLEAR_VFX, 2, 8});
    AddPoolItem({R::PREFAB_CLEAR_NUMBER, 2, 8});
    AddPoolItem({R::PREFAB_CLEAR_ROW_VFX, 2, 4});
    AddPoolItem({R::PREFAB_CLEAR_ROW, 2, 4});
    AddPoolItem({R::PREFAB_SCORE_ITEM, 2, 4});
    AddPoolItem({R::PREFAB_CARD_MASK, 16, 64});
    // The pools must exist before the load starts: OnOneAssetLoadComplete fills a pool but never
    // makes one.
    CheckAndFilter();
    asyncLoading = true;
    std::vector<std::string> paths;
    for (const auto& item : poolItems) paths.push_back(item.assetPath);
    engine::Weak<PoolManager> self(this);
    BatchAssetLoader::Create()
        ->LoadAsync(paths)
        ->SetAssetLoadComplete([self](const std::string& path, bundle::AssetPtr asset) {
            if (self) self->OnOneAssetLoadComplete(path, asset);
        })
        ->SetOnComplete([self, onLoadCompleted] {
            if (!self) return;
            self->isInited = true;
            if (onLoadCompleted) onLoadCompleted();
        });
}

void PoolManager::OnOneAssetLoadComplete(const std::string& assetPath, const bundle::AssetPtr& asset) {
    const PoolItem* item = nullptr;
    for (const auto& p : poolItems)
        if (p.assetPath == assetPath) {
            item = &p;
            break;
        }
    auto tmpl = std::dynamic_pointer_cast<bundle::TemplateAsset>(asset);
    InstancePool* pool = GetPool(assetPath);
    if (item && pool && tmpl) {
        // Grid rows, for example, get 12 waiting instances in a pool made for 96.
        for (int i = 0; i < item->initialCount; ++i) {
            engine::GameObject* go = tmpl->Instantiate(nullptr);
            if (!go) break;
            go->transform()->SetLocalPosition({0, 0, 0});
            pool->Release(go);
        }
    } else if (item && !tmpl) {
        LogManager::LogError("PoolManager: no template at ", assetPath);
    }
    // The first asset to arrive clears this, usable or not; the end of the whole batch shows in
    // isInited.
    asyncLoading = false;
}

// A path that was already taken keeps its pool, with that pool's capacity of 2 instead of the
// queued one.
void PoolManager::CheckAndFilter() {
    for (const auto& item : poolItems)
        if (!CheckHasAsset(item.assetPath)) MakePool(item.assetPath, item.initialCount, item.overflowCount);
}

// Despite the name this removes nothing: each call adds 256 switched-off objects to mGoPool.
void PoolManager::ClearAll() {
    for (int i = 0; i < 256; ++i) {
        engine::GameObject* go = engine::GameObject::Create("EmptyObject", gameObject());
        go->SetActive(false);
        mGoPool.emplace_back(go);
    }
}

engine::GameObject* PoolManager::GetFromPool() {
    // The queue holds weak references, so entries whose object has gone are dropped on the way to
    // a live one.
    while (!mGoPool.empty()) {
        engine::GameObject* go = mGoPool.front().get();
        mGoPool.pop_front();
        if (go && !go->IsDestroying()) return go;
    }
    return engine::GameObject::Create("EmptyObject", gameObject());
}

engine::GameObject* PoolManager::TakeEmptyObject(engine::GameObject* parent) {
    engine::GameObject* go = GetFromPool();
    go->SetParent(parent);
    go->SetActive(true);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    return go;
}

void PoolManager::ReturnEmptyObject(engine::GameObject* go) {
    if (engine::IsNull(go)) return;
    go->transform()->SetLocalScale({1, 1, 1});
    go->SetActive(false);
    go->SetParent(gameObject());
    mGoPool.emplace_back(go);
}

}  // namespace Quendra::Pool
