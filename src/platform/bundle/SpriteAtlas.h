#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "BundleManager.h"

namespace bundle {

// A sprite atlas (".spriteatlas", JSON):
//   {"sprites": {"name": {"shape": "rect|roundedRect|circle|glyph|picture", "color": "#RRGGBBAA",
//     "radius": r, "outline": w, "outlineColor": "#..", "size": [w, h], "pivot": [x, y],
//     "glyph": "text", "glyphColor": "#..", "picture": "Assets/...png", "region": [x, y, w, h]}}}
// A region is in pixels of the picture, x and y from its top-left corner; without one the sprite covers it all.
// Every key of a sprite is optional; a picture sprite without a size takes the size of its region.
class SpriteAtlasAsset : public Asset {
public:
    // Null when the atlas has no sprite of that name.
    engine::SpritePtr GetSprite(std::string_view name) const;
    bool HasSprite(std::string_view name) const { return GetSprite(name) != nullptr; }
    std::vector<std::string> SpriteNames() const;
    std::size_t SpriteCount() const { return mSprites.size(); }

    // Builds an atlas from its JSON. Null and the reason in `error` when the file is not an atlas;
    // a bad sprite entry is reported on stderr (naming the file and the sprite) and built with defaults.
    static std::shared_ptr<SpriteAtlasAsset> Parse(const std::string& path, const nlohmann::json& doc, std::string& error);

private:
    std::map<std::string, engine::SpritePtr, std::less<>> mSprites;
};

}  // namespace bundle
