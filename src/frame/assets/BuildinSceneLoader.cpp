/*
 * Reads the list of scene templates from a config asset and replaces the open scene with the one
 * at a given index. The list is read afresh for each load, and the swap happens in the callback of
 * an asynchronous template load.
 */
#include "BuildinSceneLoader.h"

#include <nlohmann/json.hpp>

#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Quendra {

std::vector<std::string> BuildinSceneLoader::SceneList() {
    std::string error;
    auto asset = std::dynamic_pointer_cast<bundle::ConfigAsset>(
        bundle::BundleManager::Instance().TryLoad(SCENE_LIST, bundle::AssetKind::Config, error));
    if (!asset) {
        engine::LogError("BuildinSceneLoader: no scene list at ", SCENE_LIST, ": ", error);
        return {};
    }
    const nlohmann::json& j = asset->data;
    std::vector<std::string> scenes;
    // The key is tested first because operator[] on a const json must not be given a missing key.
    const nlohmann::json* list = j.is_object() && j.contains("scenes") ? &j["scenes"] : nullptr;
    if (!list || !list->is_array()) {
        engine::LogError("BuildinSceneLoader: ", SCENE_LIST, " has no list of scenes");
        return {};
    }
    for (const auto& s : *list) {
        if (!s.is_string()) {
            engine::LogError("BuildinSceneLoader: ", SCENE_LIST, " holds a scene that is not a path");
            // One bad entry rejects the whole list: skipping entry 1 of 3 would turn scene 2 into
            // scene 1.
            return {};
        }
        scenes.push_back(s.get<std::string>());
    }
    return scenes;
}

bool BuildinSceneLoader::Load(int sceneIndex) {
    const std::vector<std::string> scenes = SceneList();
    // An unreadable list arrives here empty, so even index 0 is refused. The negative test must
    // precede the cast to size_t below.
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(scenes.size())) {
        engine::LogError("BuildinSceneLoader: no scene ", sceneIndex, " in the build's list of ", scenes.size());
        return false;
    }
    const std::string path = scenes[static_cast<std::size_t>(sceneIndex)];
    // This loader may be part of the scene it replaces, so the answer touches nothing of it.
    bundle::BundleManager::Instance().LoadAsync(path, bundle::AssetKind::Template, [path](bundle::AssetPtr asset, const std::string& error) {
        if (!asset) {
            engine::LogError("BuildinSceneLoader: cannot load ", path, ": ", error);
            return;
        }
        // The open scene is unloaded only once the new template has loaded, so a failed load
        // leaves it in place. Load has long since returned true by then, and later failures show
        // only in the log.
        engine::Engine::Current().UnloadScene();
        if (!bundle::Instantiate(path)) engine::LogError("BuildinSceneLoader: cannot make the scene ", path);
    });
    return true;
}

}  // namespace Quendra
