#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BundleManager.h"
#include "platform/engine/Object.h"

namespace bundle {

// A template (".prefab", JSON): a tree of objects that Instantiate copies into the scene.
//   {"name": "Root", "active": true, "tag": "Untagged",
//    "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "sizeDelta": [w, h],
//             "anchoredPosition": [x, y(, z)], "localScale": [x, y(, z)] or s, "rotationZ": deg,
//             "offsetMin": [x, y], "offsetMax": [x, y]},
//    "components": [{"type": "Image", "enabled": true, "<field>": value, ...,
//                    "fields": {"type": "Filled"}}],   // fields named like the reserved keys
//    "children": [ ...objects... ],
//    "template": "Assets/.../other.prefab",
//    "values": "Assets/.../named.asset"}                // the root only
// With "values" (a config asset holding one JSON object), any text "$name" anywhere in the template
// stands for the value of that name, so a colour, size or atlas several templates share is named once.
// A node with "template" is an instance of that template; its own name, active, tag and rect keys
// override the nested root's, and its components and children are added to it. Component fields
// are set through the types' registered setters (engine::TypeRegistry); references to objects or
// components are "/" paths from the template's root ("" is the root itself); sprites are
// {"atlas": "Assets/.../x.spriteatlas", "sprite": "name"}. The root's name defaults to the file's name.
class TemplateAsset : public Asset {
public:
    TemplateAsset();
    ~TemplateAsset() override;

    // Builds a copy under parent (a top-level object when null): objects, components and fields first,
    // then references, then Awake over the new tree. Bad fields or references are reported on stderr
    // (naming the file) and left at their defaults; the rest still builds.
    engine::GameObject* Instantiate(engine::GameObject* parent = nullptr) const;

    const std::string& rootName() const;
    // Objects one instance makes, nested templates included.
    std::size_t ObjectCount() const;

    // Compiles the JSON. Null and the reason in `error` when the document is not a template; a bad
    // part (unknown component type or field, a missing nested template) is reported on stderr and skipped.
    static std::shared_ptr<TemplateAsset> Parse(const std::string& path, const nlohmann::json& doc, std::string& error);

    struct Node;
    struct Build;

private:
    engine::GameObject* BuildInto(engine::GameObject* parent, Build& build) const;
    engine::SpritePtr FindSprite(const std::string& atlasPath, const std::string& spriteName) const;
    std::unique_ptr<Node> mRoot;
    std::size_t mObjectCount = 0;
    // Sprites this template has resolved, so copies after the first skip the atlas lookups.
    struct SpriteMemo {
        std::string atlas, sprite;
        engine::SpritePtr value;
    };
    mutable std::vector<SpriteMemo> mSprites;
};

// Loads the template at the path and instantiates it; null (and one stderr line) when it cannot be loaded.
engine::GameObject* Instantiate(const std::string& templatePath, engine::GameObject* parent = nullptr);

}  // namespace bundle
