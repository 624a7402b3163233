#pragma once
#include "platform/engine/Object.h"

namespace engine {

// Clips everything below it (drawing and pointer hits) to its own rect.
class RectMask2D : public Component {
public:
    ENGINE_COMPONENT(RectMask2D)
};

// The same clip, keyed to a graphic on the same object; that graphic itself is drawn only with showMaskGraphic.
class Mask : public Component {
public:
    ENGINE_COMPONENT(Mask)
    bool showMaskGraphic = true;
};

}  // namespace engine
