/*
 * Keeps loaded assets in one map by path, which the other methods reach through mResDict.
 */
#include "ResPool.h"

#include "frame/LogManager.h"
#include "frame/SingletonRegistry.h"

namespace Quendra {

std::map<std::string, bundle::AssetPtr>& ResPool::mResDict() {
    static std::map<std::string, bundle::AssetPtr>* dict = [] {
        auto* d = new std::map<std::string, bundle::AssetPtr>();
        return d;
    }();
    // The reset clears the map and drops this flag, so the next call of mResDict registers a fresh
    // reset for the run that follows.
    static bool armed = false;
    if (!armed) {
        armed = true;
        // The game keeps its assets for the whole run; tests that restart it start from nothing.
        SingletonRegistry::Add([] {
            dict->clear();
            armed = false;
        });
    }
    return *dict;
}

void ResPool::Push(const std::string& assetPath, bundle::AssetPtr asset) { mResDict()[assetPath] = std::move(asset); }

bundle::AssetPtr ResPool::GetAny(const std::string& assetPath) {
    auto& dict = mResDict();
    auto it = dict.find(assetPath);
    if (it == dict.end()) {
        LogManager::LogWarning("当前资源(路径:", assetPath, ") 没有在资源字典中加载...");
        return nullptr;
    }
    // A path stored with a null asset comes back null without the warning.
    return it->second;
}

bool ResPool::Contains(const std::string& assetPath) { return mResDict().count(assetPath) > 0; }

}  // namespace Quendra
