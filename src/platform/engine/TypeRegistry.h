#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Object.h"
#include "Material.h"
#include "Sprite.h"

namespace engine {

// What a field setter needs while a template is being built: references inside the template are
// resolved after the whole object tree exists, so setters of reference fields defer their work.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Path relative to the template's root object ("" = the root itself); null and an error line when it does not resolve.
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    // A sprite by atlas asset path and sprite name; null when missing.
    virtual SpritePtr ResolveSprite(const std::string& atlasPath, const std::string& spriteName) = 0;
    // Runs after every object and component of the template exists.
    virtual void Defer(std::function<void()> fn) = 0;
    // Reports a bad field value (names the file and the field).
    virtual void Error(const std::string& what) = 0;
};

using FieldSetter = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::map<std::string, FieldSetter, std::less<>> fields;
};

// How a member of type M is read from a template's JSON value. Specialised below for references.
template <class M, class Enable = void>
struct FieldTraits {
    static void Set(M& member, const nlohmann::json& v, FieldContext& ctx, const std::string& field) {
        try {
            if constexpr (std::is_enum_v<M>)
                member = static_cast<M>(v.get<int>());
            else
                member = v.get<M>();
        } catch (const std::exception& e) {
            ctx.Error("field '" + field + "': " + e.what());
        }
    }
};

void FromJson(const nlohmann::json& v, Vector2& out);
void FromJson(const nlohmann::json& v, Vector3& out);
void FromJson(const nlohmann::json& v, Color& out);  // "#RRGGBB(AA)" or [r, g, b, a] in 0..1
void FromJson(const nlohmann::json& v, Rect& out);

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> ||
                                       std::is_same_v<M, Color> || std::is_same_v<M, Rect>>> {
    static void Set(M& member, const nlohmann::json& v, FieldContext& ctx, const std::string& field) {
        try {
            FromJson(v, member);
        } catch (const std::exception& e) {
            ctx.Error("field '" + field + "': " + e.what());
        }
    }
};

// A reference to an object of the template, by path.
template <>
struct FieldTraits<GameObject*> {
    static void Set(GameObject*& member, const nlohmann::json& v, FieldContext& ctx, const std::string& field) {
        if (v.is_null()) { member = nullptr; return; }
        if (!v.is_string()) { ctx.Error("field '" + field + "': expected an object path"); return; }
        std::string path = v.get<std::string>();
        GameObject** slot = &member;
        ctx.Defer([slot, path, &ctx] { *slot = ctx.ResolveObject(path); });
    }
};

// A reference to a component of the template: the path of its object; the component is the first of type T there.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Set(T*& member, const nlohmann::json& v, FieldContext& ctx, const std::string& field) {
        if (v.is_null()) { member = nullptr; return; }
        if (!v.is_string()) { ctx.Error("field '" + field + "': expected an object path"); return; }
        std::string path = v.get<std::string>();
        T** slot = &member;
        ctx.Defer([slot, path, field, &ctx] {
            GameObject* go = ctx.ResolveObject(path);
            *slot = go ? go->GetComponent<T>() : nullptr;
            if (go && !*slot) ctx.Error("field '" + field + "': no such component at '" + path + "'");
        });
    }
};

// A sprite: {"atlas": "Assets/.../x.spriteatlas", "sprite": "name"}.
template <>
struct FieldTraits<SpritePtr> {
    static void Set(SpritePtr& member, const nlohmann::json& v, FieldContext& ctx, const std::string& field) {
        if (v.is_null()) { member = nullptr; return; }
        static const std::string kNone;
        // Read in place: templates set sprites on every copy, so no string is copied here.
        auto text = [&](const char* key) -> const std::string& {
            auto it = v.find(key);
            return it != v.end() && it->is_string() ? it->template get_ref<const std::string&>() : kNone;
        };
        if (!v.is_object() || !v.contains("sprite")) { ctx.Error("field '" + field + "': expected {atlas, sprite}"); return; }
        member = ctx.ResolveSprite(text("atlas"), text("sprite"));
        if (!member) ctx.Error("field '" + field + "': sprite '" + text("sprite") + "' not found");
    }
};

// A material: {"name": "...", "greyscale": true}; null for none.
template <>
struct FieldTraits<MaterialPtr> {
    static void Set(MaterialPtr& member, const nlohmann::json& v, FieldContext& ctx, const std::string& field) {
        if (v.is_null()) { member = nullptr; return; }
        if (!v.is_object()) { ctx.Error("field '" + field + "': expected {name, greyscale}"); return; }
        auto m = std::make_shared<Material>();
        if (auto it = v.find("name"); it != v.end() && it->is_string()) m->name = it->template get<std::string>();
        if (auto it = v.find("greyscale"); it != v.end()) {
            if (!it->is_boolean()) { ctx.Error("field '" + field + "': greyscale is true or false"); return; }
            m->greyscale = it->template get<bool>();
        }
        member = std::move(m);
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Set(std::vector<E>& member, const nlohmann::json& v, FieldContext& ctx, const std::string& field) {
        if (!v.is_array()) { ctx.Error("field '" + field + "': expected an array"); return; }
        member.assign(v.size(), E{});
        for (std::size_t i = 0; i < v.size(); ++i) FieldTraits<E>::Set(member[i], v[i], ctx, field);
    }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : mType(t) {}
    template <class M>
    TypeBuilder& Field(const std::string& name, M T::*member) {
        mType.fields[name] = [member, name](Component& c, const nlohmann::json& v, FieldContext& ctx) {
            FieldTraits<M>::Set(static_cast<T&>(c).*member, v, ctx, name);
        };
        return *this;
    }
    // A field written through a function, for members that are not plain data.
    TypeBuilder& Setter(const std::string& name, std::function<void(T&, const nlohmann::json&, FieldContext&)> fn) {
        mType.fields[name] = [fn](Component& c, const nlohmann::json& v, FieldContext& ctx) { fn(static_cast<T&>(c), v, ctx); };
        return *this;
    }

private:
    ComponentType& mType;
};

// Component types by name, so templates can name them. Each module registers its own types once.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    TypeBuilder<T> Register(const std::string& name) {
        auto& t = mTypes[name];
        t.name = name;
        t.make = [] { return std::make_unique<T>(); };
        t.fields.clear();
        return TypeBuilder<T>(t);
    }
    const ComponentType* Find(std::string_view name) const {
        auto it = mTypes.find(name);
        return it == mTypes.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, ComponentType, std::less<>> mTypes;
};

}  // namespace engine
