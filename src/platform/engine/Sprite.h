#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math.h"

namespace engine {

// Pixels decoded or to be decoded by the backend. Pictures made from bytes at run time keep their bytes.
struct Texture {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> encoded;  // PNG or JPEG bytes, when made from a picture
    std::vector<std::uint8_t> rgba;     // decoded pixels (width * height * 4), when known
    bool bilinear = true;
    bool clampWrap = false;
    std::uint64_t version = 0;  // bumped when the pixels change, so drawing caches can refresh
};

enum class SpriteShape { Rect, RoundedRect, Circle, Glyph, Picture };

// A sprite drawn from a simple definition, or a region of a picture.
struct Sprite {
    std::string name;
    std::string atlasPath;
    SpriteShape shape = SpriteShape::Rect;
    Color fill = Color::White();
    float cornerRadius = 0;
    float outlineWidth = 0;
    Color outlineColor = Color::Clear();
    Vector2 size{100, 100};  // native size in canvas units
    std::string glyph;       // text drawn centred (Glyph shape, or over any shape)
    Color glyphColor = Color::White();
    std::shared_ptr<Texture> texture;  // Picture shape
    Rect region;                       // Picture shape: pixel region of the texture (empty = whole)
    Vector2 pivot{0.5f, 0.5f};
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
