/*
 * Turns project paths into assets through the bundle manager, and sprite names into sprites
 * through atlases shared in ResPool. Preloading fills that pool asynchronously ahead of time; a
 * sprite lookup takes an atlas from the pool or, failing that, loads it synchronously on the spot
 * and pushes it there. Lookups therefore work without a preload, but the first one may then block
 * on loading an atlas.
 */
#include "AssetLoader.h"

#include "ResPool.h"
#include "frame/ParlowConst.h"
#include "platform/engine/Log.h"
#include "platform/rx/Timers.h"

namespace Quendra {

// The order matters when two atlases hold a sprite of the same name: the earlier atlas wins.
const std::array<std::string, 3> AssetLoader::LightModeAtlasSprites = {
    ParlowConst::Res::ATLAS_HOMEPAGE_W, ParlowConst::Res::ATLAS_TROPHY, ParlowConst::Res::ATLAS_GAME};

bundle::AssetPtr AssetLoader::LoadAsset(const std::string& assetPath, bundle::AssetKind type) {
    if (assetPath.empty()) return nullptr;
    return bundle::BundleManager::Instance().Load(assetPath, type);
}

void AssetLoader::LoadAssetAsync(const std::string& assetPath, bundle::AssetKind type,
                                 std::function<void(bundle::AssetPtr)> loadCallback) {
    bundle::BundleManager::Instance().LoadAsync(
        assetPath, type, [assetPath, cb = std::move(loadCallback)](bundle::AssetPtr asset, const std::string& error) {
            // An error is only logged and the callback still runs, which lets PreloadSpriteAtlas
            // count a failed atlas as done instead of waiting forever.
            if (!error.empty()) engine::LogError("AssetLoader: ", assetPath, ": ", error);
            if (cb) cb(std::move(asset));
        });
}

void AssetLoader::DelayReleaseAsset(const std::string& assetPath) {
    rx::Timer(10).Subscribe([assetPath] { ReleaseAsset(assetPath); });
}

void AssetLoader::PreloadSpriteAtlas(std::function<void()> callback, const std::vector<std::string>& preloadSprites) {
    struct State {
        std::size_t left = 0;
        std::function<void()> callback;
    };
    // Shared by the load callbacks and the timer, which run after this function has returned.
    auto st = std::make_shared<State>();
    st->left = preloadSprites.size();
    st->callback = std::move(callback);
    auto oneDone = [st] {
        // With three paths and one already pooled, left goes 3, 2, 1, 0, and only the step to 0
        // starts the timer. The test for 0 comes first because left is unsigned and would wrap if
        // decremented again.
        if (st->left == 0 || --st->left > 0) return;
        rx::Timer(0.5).Subscribe([st] {
            if (st->callback) st->callback();
        });
    };
    if (preloadSprites.empty()) {
        // Raises left to 1 so that oneDone can bring it to 0; an empty list thus still gets its
        // callback, after the same delay.
        ++st->left;
        oneDone();
        return;
    }
    // Count first, so atlases already in the pool cannot finish the batch before the others are asked for.
    std::vector<std::string> toLoad;
    std::size_t already = 0;
    for (const auto& path : preloadSprites) {
        if (ResPool::Contains(path))
            ++already;
        else
            toLoad.push_back(path);
    }
    for (std::size_t i = 0; i < already; ++i) oneDone();
    for (const auto& path : toLoad) {
        LoadAssetAsync<bundle::SpriteAtlasAsset>(path, [path, oneDone](std::shared_ptr<bundle::SpriteAtlasAsset> atlas) {
            ResPool::Push(path, atlas);
            oneDone();
        });
    }
}

std::shared_ptr<bundle::SpriteAtlasAsset> AssetLoader::GetOrLoadAtlas(const std::string& path) {
    auto atlas = ResPool::Get<bundle::SpriteAtlasAsset>(path);
    if (!atlas) {
        atlas = LoadAsset<bundle::SpriteAtlasAsset>(path);
        ResPool::Push(path, atlas);
    }
    return atlas;
}

engine::SpritePtr AssetLoader::LoadLightModeSprite(const std::string& spriteName, const std::string& spriteAtlas) {
    std::string name = spriteName;
    // Atlas lookups use the name without its extension: "icon.png" becomes "icon".
    for (auto at = name.find(".png"); at != std::string::npos; at = name.find(".png")) name.erase(at, 4);
    if (!spriteAtlas.empty()) {
        // A missing atlas or sprite here is not final; the search goes on through the default
        // atlases.
        if (auto atlas = GetOrLoadAtlas(spriteAtlas))
            if (auto s = atlas->GetSprite(name)) return s;
    }
    for (const auto& path : LightModeAtlasSprites) {
        if (auto atlas = GetOrLoadAtlas(path))
            if (auto s = atlas->GetSprite(name)) return s;
    }
    return nullptr;
}

}  // namespace Quendra
