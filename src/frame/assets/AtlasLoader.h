#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/bundle/SpriteAtlas.h"
#include "platform/engine/Object.h"

namespace Quendra {

// Answers requests for a sprite atlas that is not loaded yet (late binding), while enabled.
// Our image layer resolves its sprites itself, so only code that asks for an atlas by name uses it.
class AtlasLoader : public engine::Component {
public:
    ENGINE_COMPONENT(AtlasLoader)

    using AtlasAnswer = std::function<void(std::shared_ptr<bundle::SpriteAtlasAsset>)>;

    void Awake() override;
    // The atlas named atlasName ("atlas_game"): at once from ResPool, else after an asynchronous load;
    // nothing on failure (an error line) or while disabled. False when the request was not taken.
    bool RequestAtlas(const std::string& atlasName, AtlasAnswer answer);
    static std::string AtlasPath(const std::string& atlasName);
};

}  // namespace Quendra
