#pragma once
// Rasterises the simple sprite definitions (rectangles, rounded rectangles, circles, outlines) at a pixel size.
#include <cstdint>

#include "SdlHandles.h"
#include "platform/engine/Sprite.h"

namespace backend {

struct ShapeDef {
    engine::SpriteShape shape = engine::SpriteShape::Rect;
    std::uint32_t fill = 0xffffffff;     // straight ARGB
    std::uint32_t outline = 0;           // straight ARGB
    float radius = 0;                    // pixels
    float outlineWidth = 0;              // pixels
    int width = 0, height = 0;           // pixels
};

// Antialiased straight-alpha pixels of the shape; null for an empty size. A glyph shape has no body.
SurfacePtr RasterShape(const ShapeDef& def);
// Whether every pixel RasterShape makes for this def is opaque (the frame can copy instead of mixing).
bool ShapeIsOpaque(const ShapeDef& def);

}  // namespace backend
