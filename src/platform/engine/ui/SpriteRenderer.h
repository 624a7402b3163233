#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"

namespace engine {

// A sprite placed in the world at its object's position rather than on a canvas. The frame renderer
// draws canvases only, so these are for world-space logic (overlaps, placement).
class SpriteRenderer : public Component {
public:
    ENGINE_COMPONENT(SpriteRenderer)
    SpritePtr sprite;
    Color color = Color::White();
};

}  // namespace engine
