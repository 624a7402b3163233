#pragma once
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace Quendra {

// Loads a scene of the build's scene list by its index (the main scene is 0), replacing the open
// scene on a later frame; objects kept across loads stay.
class BuildinSceneLoader : public engine::Component {
public:
    ENGINE_COMPONENT(BuildinSceneLoader)
    static constexpr const char* SCENE_LIST = "Assets/Game/GameRes/Configs/BuildScenes.asset";

    // False (and one error line) when the index is not in the list; the scene then stays.
    bool Load(int sceneIndex);

    // The template paths of the scene list, in order; empty (and one line) when the list is unreadable.
    static std::vector<std::string> SceneList();
};

}  // namespace Quendra
