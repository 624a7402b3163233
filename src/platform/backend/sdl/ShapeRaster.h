#pragma once
// Rasterises the simple sprite definitions (rectangles, rounded rectangles, circles, outlines) at a pixel size.
#include <cstdint>

#include "SdlHandles.h"
#include "platform/engine/Sprite.h"

namespace backend {

struct ShapeSpec {
    engine::SpriteShape shape = engine::SpriteShape::Rect;
    std::uint32_t fill = 0xffffffff;     // straight ARGB
    std::uint32_t outline = 0;           // straight ARGB
    float radius = 0;                    // pixels
    float outlineWidth = 0;              // pixels
    int width = 0, height = 0;           // pixels
};

// Antialiased straight-alpha pixels of the shape; null for an empty size. A glyph shape has no body.
SurfacePtr RasterShape(const ShapeSpec& spec);
// Whether every pixel RasterShape makes for this spec is opaque (the frame can copy instead of mixing).
bool ShapeIsOpaque(const ShapeSpec& spec);

}  // namespace backend
