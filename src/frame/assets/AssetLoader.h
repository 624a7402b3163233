#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bundle/BundleManager.h"
#include "platform/bundle/SpriteAtlas.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Sprite.h"

namespace Quendra {

// The asset kind each asset class is loaded as.
template <class T>
constexpr bundle::AssetKind AssetKindOf() {
    if constexpr (std::is_same_v<T, bundle::TemplateAsset>) return bundle::AssetKind::Template;
    else if constexpr (std::is_same_v<T, bundle::SpriteAtlasAsset>) return bundle::AssetKind::SpriteAtlas;
    else if constexpr (std::is_same_v<T, bundle::BytesAsset>) return bundle::AssetKind::Bytes;
    else if constexpr (std::is_same_v<T, bundle::ConfigAsset>) return bundle::AssetKind::Config;
    else if constexpr (std::is_same_v<T, bundle::AudioClipAsset>) return bundle::AssetKind::AudioClip;
    else if constexpr (std::is_same_v<T, bundle::TextureAsset>) return bundle::AssetKind::Texture;
    else return bundle::AssetKind::Any;
}

// Loads by project path through the asset-bundle manager, and finds sprites in the three atlases.
class AssetLoader {
public:
    // Both skins' sprites live in these, looked up in this order.
    static const std::array<std::string, 3> LightModeAtlasSprites;

    // Synchronous; null when missing or of another kind (the bundle layer writes the reason).
    template <class T>
    static std::shared_ptr<T> LoadAsset(const std::string& assetPath) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetPath, AssetKindOf<T>()));
    }
    static bundle::AssetPtr LoadAsset(const std::string& assetPath, bundle::AssetKind type);

    // Asynchronous; the callback (when given) runs on a later frame with the asset or null.
    template <class T>
    static void LoadAssetAsync(const std::string& assetPath, std::function<void(std::shared_ptr<T>)> loadCallback) {
        LoadAssetAsync(assetPath, AssetKindOf<T>(), [cb = std::move(loadCallback)](bundle::AssetPtr a) {
            if (cb) cb(std::dynamic_pointer_cast<T>(a));
        });
    }
    static void LoadAssetAsync(const std::string& assetPath, bundle::AssetKind type,
                               std::function<void(bundle::AssetPtr)> loadCallback);

    static void ReleaseAsset(const std::string& assetPath) { (void)assetPath; }
    static void DelayReleaseAsset(const std::string& assetPath);

    // Loads the listed atlases that ResPool lacks; callback runs 0.5 s after the last one is done.
    static void PreloadSpriteAtlas(std::function<void()> callback, const std::vector<std::string>& preloadSprites);
    static void PreloadSpriteAtlas(std::function<void()> callback) {
        PreloadSpriteAtlas(std::move(callback), {LightModeAtlasSprites.begin(), LightModeAtlasSprites.end()});
    }

    // A sprite by name (".png" removed): in spriteAtlas first when given, then in the three atlases.
    static engine::SpritePtr LoadLightModeSprite(const std::string& spriteName, const std::string& spriteAtlas = "");
    static engine::SpritePtr LoadSprite(const std::string& spriteName, const std::string& spriteAtlas = "") {
        return LoadLightModeSprite(spriteName, spriteAtlas);
    }

private:
    static std::shared_ptr<bundle::SpriteAtlasAsset> GetOrLoadAtlas(const std::string& path);
};

}  // namespace Quendra
