/*
 * Holds the one shared registry and converts JSON values to vectors, colours and rects. A wrong
 * shape throws here and a non-numeric element throws from the JSON library; FieldTraits catches
 * both and reports them with the field's name.
 */
#include "TypeRegistry.h"

#include <stdexcept>

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void FromJson(const nlohmann::json& v, Vector2& out) {
    if (!v.is_array() || v.size() != 2) throw std::invalid_argument("expected [x, y]");
    // All elements are converted before the assignment, so a throw leaves `out` as it was.
    out = {v[0].get<float>(), v[1].get<float>()};
}

void FromJson(const nlohmann::json& v, Vector3& out) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) throw std::invalid_argument("expected [x, y, z]");
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
}

void FromJson(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        if (!Color::FromHex(v.get_ref<const std::string&>().c_str(), out)) throw std::invalid_argument("bad colour text");
        return;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) throw std::invalid_argument("expected a colour");
    // Three numbers mean an opaque colour: [1, 0, 0] gets alpha 1.
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

void FromJson(const nlohmann::json& v, Rect& out) {
    if (!v.is_array() || v.size() != 4) throw std::invalid_argument("expected [x, y, w, h]");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

}  // namespace engine
