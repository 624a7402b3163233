/*
 * Answers a request for an atlas by name, turning the name into a project path and sharing loaded
 * atlases through ResPool. A pooled atlas is answered before RequestAtlas returns; otherwise the
 * answer comes from the load callback, after the atlas has been pooled.
 */
#include "AtlasLoader.h"

#include "AssetLoader.h"
#include "ResPool.h"
#include "frame/LogManager.h"
#include "platform/bundle/BundleManager.h"

namespace Quendra {

void AtlasLoader::Awake() { gameObject()->SetKeepAcrossLoads(true); }

std::string AtlasLoader::AtlasPath(const std::string& atlasName) {
    return "Assets/Game/GameRes/Atlas/" + atlasName + ".spriteatlas";
}

bool AtlasLoader::RequestAtlas(const std::string& atlasName, AtlasAnswer answer) {
    if (!isActiveAndEnabled()) return false;
    std::string path = AtlasPath(atlasName);
    LogManager::Log("图集LateBinding : ", path);
    if (ResPool::Contains(path)) {
        if (answer) answer(ResPool::Get<bundle::SpriteAtlasAsset>(path));
        return true;
    }
    // The callback captures no component, so disabling or destroying this one does not stop a
    // pending answer. A true result means only that the request was taken: on failure answer is
    // never called.
    bundle::BundleManager::Instance().LoadAsync(
        path, bundle::AssetKind::SpriteAtlas, [path, answer](bundle::AssetPtr asset, const std::string& error) {
            auto atlas = std::dynamic_pointer_cast<bundle::SpriteAtlasAsset>(asset);
            if (!error.empty() || !atlas) {
                LogManager::LogError(error.empty() ? "not a sprite atlas: " + path : error);
                return;
            }
            ResPool::Push(path, atlas);
            if (answer) answer(atlas);
        });
    return true;
}

}  // namespace Quendra
