/*
 * Turns the JSON of a sprite atlas into named sprites and hands them out by name. Parse refuses a
 * document that has no usable "sprites" object; once past that check, faults in single entries are
 * logged and the atlas is still built. Each entry is read key by key through a SpriteReader, and a
 * second step then loads the picture and fills in the sizes that depend on it. Pictures come from
 * the BundleManager, so parsing an atlas can load textures as well.
 */
#include "SpriteAtlas.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace bundle {

namespace {

// The match is exact, case included. On an unknown name `out` is left alone, so the sprite keeps
// the shape it had.
bool ShapeFromName(const std::string& s, engine::SpriteShape& out) {
    using engine::SpriteShape;
    static const std::pair<const char*, SpriteShape> kShapes[] = {
        {"rect", SpriteShape::Rect},   {"roundedRect", SpriteShape::RoundedRect}, {"circle", SpriteShape::Circle},
        {"glyph", SpriteShape::Glyph}, {"picture", SpriteShape::Picture},
    };
    for (auto& [name, shape] : kShapes)
        if (s == name) { out = shape; return true; }
    return false;
}

// Carries the file and sprite names for the messages of one entry. It holds references, so both
// strings must outlive it; Parse makes a new reader for each sprite.
class SpriteReader {
public:
    SpriteReader(const std::string& file, const std::string& sprite) : mFile(file), mSprite(sprite) {}
    void Fail(const std::string& what) const {
        engine::LogError(mFile, ": sprite '", mSprite, "': ", what);
    }
    template <class T>
    void Read(const nlohmann::json& v, const char* key, T& out) const {
        // A value of the wrong type throws; catching it here costs that one key and lets the rest
        // of the sprite be read.
        try {
            if constexpr (std::is_same_v<T, engine::Color> || std::is_same_v<T, engine::Vector2> ||
                          std::is_same_v<T, engine::Rect>)
                engine::FromJson(v, out);
            else
                out = v.get<T>();
        } catch (const std::exception& e) {
            Fail(std::string("'") + key + "': " + e.what());
        }
    }

private:
    const std::string& mFile;
    const std::string& mSprite;
};

}  // namespace

// The map's transparent comparator lets a string_view be looked up without building a string
// first.
engine::SpritePtr SpriteAtlasAsset::GetSprite(std::string_view name) const {
    auto it = mSprites.find(name);
    return it == mSprites.end() ? nullptr : it->second;
}

// Names come out in the map's sorted order, not in the order of the file.
std::vector<std::string> SpriteAtlasAsset::SpriteNames() const {
    std::vector<std::string> out;
    out.reserve(mSprites.size());
    for (auto& [name, s] : mSprites) out.push_back(name);
    return out;
}

std::shared_ptr<SpriteAtlasAsset> SpriteAtlasAsset::Parse(const std::string& path, const nlohmann::json& doc,
                                                          std::string& error) {
    if (!doc.is_object()) { error = "an atlas must be a JSON object"; return nullptr; }
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_object()) { error = "missing the \"sprites\" object"; return nullptr; }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "sprites") engine::LogError(path, ": unknown key '", it.key(), "'");

    auto atlas = std::make_shared<SpriteAtlasAsset>();
    atlas->kind = AssetKind::SpriteAtlas;
    atlas->path = path;
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const std::string& name = it.key();
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        s->atlasPath = path;
        const nlohmann::json& def = it.value();
        SpriteReader r(path, name);
        if (!def.is_object()) {
            r.Fail("expected an object");
            // The entry stays in the atlas with default values, so a lookup by this name still
            // finds a sprite.
            atlas->mSprites[name] = std::move(s);
            continue;
        }
        // These record that a key was present, even if its value was refused. They are needed
        // after the loop, when the picture's own size may fill the gaps.
        bool sizeSet = false, regionSet = false;
        std::string picture;
        for (auto f = def.begin(); f != def.end(); ++f) {
            const std::string& key = f.key();
            const nlohmann::json& v = f.value();
            if (key == "shape") {
                if (!v.is_string() || !ShapeFromName(v.get<std::string>(), s->shape))
                    r.Fail("unknown shape " + v.dump() + " (rect, roundedRect, circle, glyph or picture)");
            } else if (key == "color") {
                r.Read(v, "color", s->fill);
            } else if (key == "radius") {
                r.Read(v, "radius", s->cornerRadius);
            } else if (key == "outline") {
                r.Read(v, "outline", s->outlineWidth);
            } else if (key == "outlineColor") {
                r.Read(v, "outlineColor", s->outlineColor);
            } else if (key == "size") {
                r.Read(v, "size", s->size);
                sizeSet = true;
            } else if (key == "pivot") {
                r.Read(v, "pivot", s->pivot);
            } else if (key == "glyph") {
                r.Read(v, "glyph", s->glyph);
            } else if (key == "glyphColor") {
                r.Read(v, "glyphColor", s->glyphColor);
            } else if (key == "picture") {
                r.Read(v, "picture", picture);
            } else if (key == "region") {
                r.Read(v, "region", s->region);
                regionSet = true;
            } else {
                r.Fail("unknown key '" + key + "'");
            }
        }
        // Done after the loop because shape, region and size may come in any order around
        // "picture". An explicit "shape" wins over the picture shape.
        if (!picture.empty()) {
            if (!def.contains("shape")) s->shape = engine::SpriteShape::Picture;
            std::string err;
            auto tex = std::dynamic_pointer_cast<TextureAsset>(BundleManager::Instance().TryLoad(picture, AssetKind::Texture, err));
            if (!tex) {
                r.Fail("picture '" + picture + "': " + err);
            } else {
                s->texture = tex->texture;
                if (!regionSet) s->region = {0, 0, float(tex->texture->width), float(tex->texture->height)};
                // Region first, then size: a 256 x 128 picture with neither key gets region {0, 0,
                // 256, 128} and size 256 x 128, while a region of [10, 20, 64, 32] alone gives
                // size 64 x 32.
                if (!sizeSet) s->size = s->region.size();
            }
        } else if (s->shape == engine::SpriteShape::Picture) {
            r.Fail("a picture sprite needs \"picture\"");
        }
        if (s->shape == engine::SpriteShape::Glyph && s->glyph.empty()) r.Fail("a glyph sprite needs \"glyph\"");
        atlas->mSprites[name] = std::move(s);
    }
    return atlas;
}

}  // namespace bundle
