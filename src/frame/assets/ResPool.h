#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/bundle/BundleManager.h"

namespace Quendra {

// Loaded assets by path (it holds the sprite atlases); entries are added or overwritten, never removed.
class ResPool {
public:
    static void Push(const std::string& assetPath, bundle::AssetPtr asset);
    // The stored asset as a T; null when of another kind, and a warning line when nothing is stored.
    template <class T>
    static std::shared_ptr<T> Get(const std::string& assetPath) {
        return std::dynamic_pointer_cast<T>(GetAny(assetPath));
    }
    static bundle::AssetPtr GetAny(const std::string& assetPath);
    static bool Contains(const std::string& assetPath);
    static void LoadAsync(const std::function<void()>& onCompleted) {
        if (onCompleted) onCompleted();
    }
    static void OnOneAssetLoadComplete(const std::string& assetPath, bundle::AssetPtr obj) { Push(assetPath, std::move(obj)); }

    static std::map<std::string, bundle::AssetPtr>& mResDict();
};

}  // namespace Quendra
