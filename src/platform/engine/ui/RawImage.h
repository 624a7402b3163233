#pragma once
#include <memory>

#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

// A texture drawn over its rect, through a region of it in normalised coordinates.
class RawImage : public Graphic {
public:
    ENGINE_COMPONENT(RawImage)

    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    // Makes the rect the texture's pixel size times the uv rect's size.
    void SetNativeSize();

    float PreferredWidth() const override;
    float PreferredHeight() const override;
};

}  // namespace engine
