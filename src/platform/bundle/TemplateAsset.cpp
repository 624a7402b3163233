/*
 * Compiles a JSON template once into a tree of nodes, then builds live objects from that tree as
 * often as asked. Parse fills in shared values and runs the Compiler, which looks up component
 * types and field setters and loads nested templates up front, so later builds need no JSON walk
 * over the template's structure. Instantiate works in three steps whose order matters: create all
 * objects and set their fields, run the deferred reference work, then wake the tree. One Build
 * object carries the state of a single instantiation, with one Context for each template in it.
 * Faults inside a template are logged with file and object, and the rest is still built.
 */
#include "TemplateAsset.h"

#include <deque>
#include <functional>
#include <vector>

#include "SpriteAtlas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TypeRegistry.h"

namespace bundle {

using engine::GameObject;

namespace {

// One bit for each rect key that was read successfully. The mask tells "not given" apart from
// "given as zero", which matters when the rect is laid over a nested template's root.
enum RectBits : unsigned {
    kAnchorMin = 1u << 0,
    kAnchorMax = 1u << 1,
    kPivot = 1u << 2,
    kSizeDelta = 1u << 3,
    kAnchoredPos = 1u << 4,
    kScale = 1u << 5,
    kRotation = 1u << 6,
    kOffsetMin = 1u << 7,
    kOffsetMax = 1u << 8,
};

// The rect keys of one object. Values without their bit in the mask are not applied, so the
// transform keeps what it had, including what a nested template set.
struct RectSpec {
    unsigned mask = 0;
    engine::Vector2 anchorMin, anchorMax, pivot, sizeDelta, offsetMin, offsetMax;
    engine::Vector3 anchoredPosition, localScale{1, 1, 1};
    float rotationZ = 0;

    void ApplyTo(engine::RectTransform& t) const {
        if (!mask) return;
        if (mask & kAnchorMin) t.SetAnchorMin(anchorMin);
        if (mask & kAnchorMax) t.SetAnchorMax(anchorMax);
        if (mask & kPivot) t.SetPivot(pivot);
        if (mask & kSizeDelta) t.SetSizeDelta(sizeDelta);
        if (mask & kAnchoredPos) t.SetAnchoredPosition3D(anchoredPosition);
        if (mask & kScale) t.SetLocalScale(localScale);
        if (mask & kRotation) t.SetLocalEulerZ(rotationZ);
        // Offsets last: they are relative to whatever anchors and pivot ended up set.
        if (mask & kOffsetMin) t.SetOffsetMin(offsetMin);
        if (mask & kOffsetMax) t.SetOffsetMax(offsetMax);
    }
};

struct FieldDef {
    std::string name;
    engine::FieldSetter setter;  // a copy: re-registering a type must not leave compiled templates dangling
    nlohmann::json value;
};

// One component ready to be made. An empty `make` stands for the object's own transform: BuildNode
// then sets the fields on that instead of creating a component.
struct ComponentDef {
    std::string type;
    std::function<std::unique_ptr<engine::Component>()> make;
    std::vector<FieldDef> fields;
    bool disabled = false;
};

// Gives the default object name: "Assets/UI/Card.json" becomes "Card". Just the last extension
// goes, so "Card.a.json" gives "Card.a", and a name that starts with its only dot is kept whole.
std::string FileStem(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

// The compiled form of one object. The has... flags matter when `nested` is set: the nested root
// already has a name, tag and active state, and only what the outer file states may replace them.
// Contexts point into this tree while building, so it must not change after compiling.
struct TemplateAsset::Node {
    std::string name;
    std::string where;  // path inside the template, for messages
    std::string tag;
    bool hasName = false, hasTag = false, hasActive = false;
    bool active = true;
    RectSpec rect;
    std::vector<ComponentDef> components;
    std::vector<Node> children;
    std::shared_ptr<const TemplateAsset> nested;
};

namespace {

// Reads the JSON tree once into nodes; every fault is one line naming the file and the place.
class Compiler {
public:
    // Keeps a reference to the file name, which must outlive the compiler; Parse passes the path
    // stored in the new asset.
    explicit Compiler(const std::string& file) : mFile(file) {}

    void Fail(const std::string& where, const std::string& what) const {
        engine::LogError(mFile, ": object '", where, "': ", what);
    }

    // Fills `n` from one JSON object, recursing into its children, and returns how many objects
    // the node will build. A bad key costs that key alone; the node is still compiled.
    std::size_t CompileNode(const nlohmann::json& j, TemplateAsset::Node& n, const std::string& parentWhere, bool isRoot) {
        std::size_t count = 1;
        // The name is settled before any other key because `where`, used by the messages below, is
        // built from it. Without a name the node takes the nested template's file stem, the root
        // takes this file's stem, and others become "GameObject".
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) {
                n.name = it->get<std::string>();
                n.hasName = true;
            } else {
                Fail(parentWhere.empty() ? "?" : parentWhere + "/?", "\"name\" must be a string");
            }
        }
        auto tpl = j.find("template");
        bool nestedPath = tpl != j.end() && tpl->is_string();
        if (!n.hasName) {
            if (nestedPath) n.name = FileStem(tpl->get<std::string>());
            else n.name = isRoot ? FileStem(mFile) : "GameObject";
        }
        n.where = parentWhere.empty() ? n.name : parentWhere + "/" + n.name;

        if (tpl != j.end()) {
            if (!nestedPath) {
                Fail(n.where, "\"template\" must be an asset path");
            } else {
                std::string error;
                auto asset = BundleManager::Instance().TryLoad(tpl->get<std::string>(), AssetKind::Template, error);
                n.nested = std::dynamic_pointer_cast<const TemplateAsset>(asset);
                if (!n.nested)
                    Fail(n.where, "nested template '" + tpl->get<std::string>() + "': " + error);
                else
                    count = n.nested->ObjectCount();
            }
        }

        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& v = it.value();
            if (key == "name" || key == "template") continue;
            if (key == "active") {
                if (v.is_boolean()) { n.active = v.get<bool>(); n.hasActive = true; }
                else Fail(n.where, "\"active\" must be true or false");
            } else if (key == "tag") {
                if (v.is_string()) { n.tag = v.get<std::string>(); n.hasTag = true; }
                else Fail(n.where, "\"tag\" must be a string");
            } else if (key == "rect") {
                CompileRect(v, n.rect, n.where);
            } else if (key == "components") {
                if (!v.is_array()) { Fail(n.where, "\"components\" must be an array"); continue; }
                for (auto& c : v) CompileComponent(c, n);
            } else if (key == "children") {
                if (!v.is_array()) { Fail(n.where, "\"children\" must be an array"); continue; }
                // The array size is an upper limit: entries that are not objects are reported and
                // left out.
                n.children.reserve(v.size());
                for (auto& c : v) {
                    if (!c.is_object()) { Fail(n.where, "a child must be an object"); continue; }
                    n.children.emplace_back();
                    count += CompileNode(c, n.children.back(), n.where, false);
                }
            } else {
                Fail(n.where, "unknown key '" + key + "'");
            }
        }
        return count;
    }

private:
    // Returns false after reporting a bad value, so the caller leaves the mask bit clear and the
    // value is never applied.
    template <class T>
    bool Read(const nlohmann::json& v, T& out, const std::string& where, const std::string& key) const {
        try {
            engine::FromJson(v, out);
            return true;
        } catch (const std::exception& e) {
            Fail(where, "rect '" + key + "': " + engine::StripJsonPrefix(e.what()));
            return false;
        }
    }

    void CompileRect(const nlohmann::json& j, RectSpec& r, const std::string& where) const {
        if (!j.is_object()) { Fail(where, "\"rect\" must be an object"); return; }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& v = it.value();
            if (key == "anchorMin") { if (Read(v, r.anchorMin, where, key)) r.mask |= kAnchorMin; }
            else if (key == "anchorMax") { if (Read(v, r.anchorMax, where, key)) r.mask |= kAnchorMax; }
            else if (key == "pivot") { if (Read(v, r.pivot, where, key)) r.mask |= kPivot; }
            else if (key == "sizeDelta") { if (Read(v, r.sizeDelta, where, key)) r.mask |= kSizeDelta; }
            else if (key == "offsetMin") { if (Read(v, r.offsetMin, where, key)) r.mask |= kOffsetMin; }
            else if (key == "offsetMax") { if (Read(v, r.offsetMax, where, key)) r.mask |= kOffsetMax; }
            else if (key == "anchoredPosition") { if (Read(v, r.anchoredPosition, where, key)) r.mask |= kAnchoredPos; }
            else if (key == "localScale") {
                // A single number scales all three axes: 0.5 gives {0.5, 0.5, 0.5}. Two values
                // such as [2, 3] end up as {2, 3, 1}.
                if (v.is_number()) {
                    float s = v.get<float>();
                    r.localScale = {s, s, s};
                    r.mask |= kScale;
                } else if (Read(v, r.localScale, where, key)) {
                    if (v.size() == 2) r.localScale.z = 1;  // a flat scale keeps depth
                    r.mask |= kScale;
                }
            } else if (key == "rotationZ") {
                if (v.is_number()) { r.rotationZ = v.get<float>(); r.mask |= kRotation; }
                else Fail(where, "rect 'rotationZ' must be a number");
            } else {
                Fail(where, "unknown rect key '" + key + "'");
            }
        }
    }

    // Resolves the type name and the field names now, so that an unknown one is reported when the
    // template is compiled and not on each build. An unknown type drops the whole component, an
    // unknown field just that field.
    void CompileComponent(const nlohmann::json& j, TemplateAsset::Node& n) const {
        if (!j.is_object()) { Fail(n.where, "a component must be an object"); return; }
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) { Fail(n.where, "a component needs a \"type\""); return; }
        std::string typeName = t->get<std::string>();
        const engine::ComponentType* type = engine::TypeRegistry::Instance().Find(typeName);
        bool onTransform = typeName == "RectTransform";
        if (!type) {
            Fail(n.where, onTransform ? "the rect transform is set through \"rect\""
                                      : "unknown component type '" + typeName + "'");
            return;
        }
        ComponentDef def;
        def.type = typeName;
        // Every object already has its transform; its fields go there instead of onto a second one.
        if (!onTransform) def.make = type->make;
        // Copies both setter and value into the definition, so nothing in it points back into the
        // JSON document or the registry.
        auto addField = [&](const std::string& key, const nlohmann::json& value) {
            auto f = type->fields.find(key);
            if (f == type->fields.end()) {
                Fail(n.where, typeName + " has no field '" + key + "'");
                return;
            }
            def.fields.push_back(FieldDef{key, f->second, value});
        };
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            // A field the type registers itself takes priority over the special meaning of
            // "enabled" and "fields".
            bool own = type->fields.count(key) != 0;
            if (!own && key == "enabled") {  // a type may register its own "enabled"; otherwise it is the component's flag
                if (it->is_boolean()) def.disabled = !it->get<bool>();
                else Fail(n.where, typeName + ": \"enabled\" must be true or false");
            } else if (!own && key == "fields") {
                // Fields whose names the component object itself reserves ("type", "enabled") go here.
                if (!it->is_object()) { Fail(n.where, typeName + ": \"fields\" must be an object"); continue; }
                // Entries in here skip the special handling above, so a field called "type" can be
                // set this way.
                for (auto f = it->begin(); f != it->end(); ++f) addField(f.key(), f.value());
            } else {
                addField(key, it.value());
            }
        }
        n.components.push_back(std::move(def));
    }

    const std::string& mFile;
};

}  // namespace

// One instantiation: the contexts of the template and its nested templates, and the reference work
// that waits until every object exists.
struct TemplateAsset::Build {
    // What a field setter sees while it runs: the current template, node, component and field. One
    // context serves all nodes of a template, so the last three pointers change as the build moves
    // on.
    struct Context : engine::FieldContext {
        const TemplateAsset* tpl = nullptr;
        Build* build = nullptr;
        GameObject* root = nullptr;
        const Node* node = nullptr;
        const ComponentDef* comp = nullptr;
        const std::string* field = nullptr;

        // Paths start at the root of the context's own template, not at the outermost one. Leading
        // slashes are dropped, so "/Panel/Icon" equals "Panel/Icon", while "", "/" and "." mean
        // the root itself. A failed lookup is logged and gives null.
        GameObject* ResolveObject(const std::string& path) override {
            std::string_view p = path;
            while (!p.empty() && p.front() == '/') p.remove_prefix(1);
            if (p.empty() || p == ".") return root;
            GameObject* go = root ? root->Find(p) : nullptr;
            if (!go) Error("reference '" + path + "' does not resolve");
            return go;
        }
        engine::SpritePtr ResolveSprite(const std::string& atlasPath, const std::string& spriteName) override {
            return tpl->FindSprite(atlasPath, spriteName);
        }
        // Stores the current place along with the work. By the time it runs the context has moved
        // on to other nodes, and messages would otherwise name the wrong object.
        void Defer(std::function<void()> fn) override {
            build->deferred.push_back(Deferred{this, node, comp, field, std::move(fn)});
        }
        // Builds a line that names file, object, component and field as far as they are known,
        // such as "field 'target': reference 'A/B' does not resolve".
        void Error(const std::string& what) override {
            std::string where = node ? node->where : std::string("?");
            std::string msg = what;
            // Field setters name their field; reference lookups do not know it, so add it here.
            if (field && what.rfind("field '", 0) != 0) msg = "field '" + *field + "': " + what;
            if (comp)
                engine::LogError(tpl->path, ": object '", where, "' (", comp->type, "): ", msg);
            else
                engine::LogError(tpl->path, ": object '", where, "': ", msg);
        }
    };
    struct Deferred {
        Context* ctx;
        const Node* node;
        const ComponentDef* comp;
        const std::string* field;
        std::function<void()> fn;
    };

    // A deque keeps references to its elements valid when more are added at the end, which happens
    // whenever a nested template is entered while an outer context is in use.
    std::deque<Context> contexts;  // stable addresses: setters keep references to their context
    std::vector<Deferred> deferred;
    // How many templates are being built inside one another right now; it falls again when one is
    // finished, so siblings do not add up.
    int depth = 0;
};

namespace {

// Creates the object for one node, then its components, then its children. `buildNested` leads
// back into BuildInto, which gives a nested template a context of its own. As children come last,
// a component cannot yet find them in its setter; such references have to go through Defer.
GameObject* BuildNode(const TemplateAsset::Node& n, GameObject* parent, TemplateAsset::Build& build,
                      TemplateAsset::Build::Context& ctx, bool isRoot,
                      GameObject* (*buildNested)(const TemplateAsset&, GameObject*, TemplateAsset::Build&)) {
    GameObject* go = nullptr;
    if (n.nested) go = buildNested(*n.nested, parent, build);
    if (go) {
        // Only stated values override the nested root. The hasActive flag also lets an outer
        // "active": true switch on a root that its own file turned off.
        if (n.hasName) go->SetName(n.name);
        if (n.hasActive) go->SetActive(n.active);
    } else {
        // Also reached when a nested template failed to load or build: a plain object stands in,
        // so the node's components and children still have a parent.
        go = GameObject::Create(n.name, parent);
        if (!n.active) go->SetActive(false);
    }
    // Set before any component is handled, because setters may resolve paths from the root
    // straight away.
    if (isRoot) ctx.root = go;
    if (n.hasTag) go->SetTag(n.tag);
    n.rect.ApplyTo(*go->transform());

    for (const ComponentDef& cs : n.components) {
        ctx.node = &n;
        ctx.comp = &cs;
        ctx.field = nullptr;
        engine::Component* raw = nullptr;
        if (!cs.make) {
            raw = go->transform();
        } else {
            std::unique_ptr<engine::Component> c;
            try {
                c = cs.make();
            } catch (const std::exception& e) {
                ctx.Error(std::string("cannot be made: ") + e.what());
            }
            // With no component there is nothing to set fields on, so they are skipped and the
            // next component is tried.
            if (!c) continue;
            if (cs.disabled) c->SetEnabled(false);
            raw = go->AttachDeferred(std::move(c));
        }
        for (const FieldDef& f : cs.fields) {
            ctx.field = &f.name;
            // A refused value is logged against its field, and the remaining fields are still set.
            try {
                f.setter(*raw, f.value, ctx);
            } catch (const std::exception& e) {
                ctx.Error("field '" + f.name + "': " + engine::StripJsonPrefix(e.what()));
            }
        }
    }
    // Cleared so that a later message from this context cannot name a component that is already
    // done. The pointers are set again for each component and each deferred step.
    ctx.node = nullptr;
    ctx.comp = nullptr;
    ctx.field = nullptr;
    for (const auto& child : n.children) BuildNode(child, go, build, ctx, false, buildNested);
    return go;
}

}  // namespace

TemplateAsset::TemplateAsset() { kind = AssetKind::Template; }
// Defined here, where Node is a complete type, as destroying the node tree requires.
TemplateAsset::~TemplateAsset() = default;

// Returns a reference, so the case without a tree needs an empty string that outlives the call.
const std::string& TemplateAsset::rootName() const {
    static const std::string kEmpty;
    return mRoot ? mRoot->name : kEmpty;
}

// The sum was taken while compiling and includes the objects of nested templates.
std::size_t TemplateAsset::ObjectCount() const { return mObjectCount; }

// Looks in the small memo first and goes to the bundle manager on a miss. A missing atlas or
// sprite gives null without a message from here. Once 64 sprites are remembered, further ones are
// still found but looked up through the manager each time.
engine::SpritePtr TemplateAsset::FindSprite(const std::string& atlasPath, const std::string& spriteName) const {
    for (const SpriteMemo& m : mSprites)
        if (m.sprite == spriteName && m.atlas == atlasPath) return m.value;
    std::string error;
    auto atlas = std::dynamic_pointer_cast<SpriteAtlasAsset>(
        BundleManager::Instance().TryLoad(atlasPath, AssetKind::SpriteAtlas, error));
    engine::SpritePtr sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
    // Only hits are kept (a missing atlas may still appear), and only as many as a linear scan beats a load.
    if (sprite && mSprites.size() < 64) mSprites.push_back({atlasPath, spriteName, sprite});
    return sprite;
}

// Builds this template under `parent` inside a running Build; used for the outermost template and
// for nested ones alike. Null means nothing was built, and BuildNode then falls back to a plain
// object.
GameObject* TemplateAsset::BuildInto(GameObject* parent, Build& build) const {
    if (!mRoot) return nullptr;
    // Nesting was checked for cycles when compiling; the limit only guards against a hand-made loop.
    if (build.depth > 64) return nullptr;
    ++build.depth;
    Build::Context& ctx = build.contexts.emplace_back();
    ctx.tpl = this;
    ctx.build = &build;
    GameObject* go = BuildNode(*mRoot, parent, build, ctx, true,
                               [](const TemplateAsset& t, GameObject* p, Build& b) { return t.BuildInto(p, b); });
    --build.depth;
    return go;
}

// Build lives on this stack frame, so contexts and deferred work end with the call. A setter may
// hold on to its context in a deferred function, but not beyond that.
GameObject* TemplateAsset::Instantiate(GameObject* parent) const {
    Build build;
    GameObject* root = BuildInto(parent, build);
    if (!root) return nullptr;
    // References resolve once every object of every nested template exists.
    for (std::size_t i = 0; i < build.deferred.size(); ++i) {
        // A deferred step may defer more; copy out before the list can grow.
        Build::Context* ctx = build.deferred[i].ctx;
        // Puts the context back to the place where the work was deferred, so that an error raised
        // in it names the right object and field.
        ctx->node = build.deferred[i].node;
        ctx->comp = build.deferred[i].comp;
        ctx->field = build.deferred[i].field;
        // Moved out because running it may add to the list and relocate the entries. The loop
        // reads the size anew each round, so work added now also runs.
        auto fn = std::move(build.deferred[i].fn);
        try {
            fn();
        } catch (const std::exception& e) {
            ctx->Error(engine::StripJsonPrefix(e.what()));
        }
    }
    // Comes last so that components wake with their fields set and their references resolved.
    root->AwakeTree();
    return root;
}

namespace {

// Puts the named value in place of every "$name" text of the tree; a name the values lack is reported
// and the text stays (the field then reports it as a bad value).
void SubstituteValues(nlohmann::json& j, const nlohmann::json& values, const std::string& file) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // Only a whole string counts as a name: "$accent" is looked up as "accent", while "a
        // $accent" and a lone "$" stay as they are.
        if (s.size() < 2 || s[0] != '$') return;
        auto it = values.find(s.substr(1));
        if (it == values.end()) {
            engine::LogError(file, ": no value named '", s.substr(1), "'");
            return;
        }
        // This overwrites the string `s` refers to, so `s` must not be used afterwards. The
        // inserted value is not searched again; a "$name" inside it stays as text.
        j = *it;
        return;
    }
    if (j.is_object() || j.is_array())
        for (auto& v : j) SubstituteValues(v, values, file);
}

}  // namespace

std::shared_ptr<TemplateAsset> TemplateAsset::Parse(const std::string& path, const nlohmann::json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "a template must be a JSON object";
        return nullptr;
    }
    auto t = std::make_shared<TemplateAsset>();
    t->path = path;
    t->mRoot = std::make_unique<Node>();
    // The reader refers to t->path, which stays alive because `t` is held until the end of this
    // function.
    Compiler c(t->path);
    auto values = doc.find("values");
    // Without shared values the document is compiled as it is, which saves copying it.
    if (values == doc.end()) {
        t->mObjectCount = c.CompileNode(doc, *t->mRoot, "", true);
        return t;
    }
    // Colours, sizes and atlases shared by several templates, named once in a config asset.
    nlohmann::json own = doc;
    // Must go before compiling, since CompileNode would report "values" as an unknown key.
    own.erase("values");
    std::string why;
    std::shared_ptr<ConfigAsset> named;
    if (values->is_string())
        named = std::dynamic_pointer_cast<ConfigAsset>(
            BundleManager::Instance().TryLoad(values->get<std::string>(), AssetKind::Config, why));
    else
        why = "\"values\" must be the path of a config asset";
    if (named && !named->data.is_object()) why = "its values must be a JSON object";
    // Not fatal: the problem is logged and the template is compiled with its "$name" texts
    // unchanged. Values reach this document alone; a nested template is loaded by path and names
    // its own.
    if (!named || !named->data.is_object())
        engine::LogError(path, ": values ", values->is_string() ? "'" + values->get<std::string>() + "' " : "", why);
    else
        SubstituteValues(own, named->data, path);
    t->mObjectCount = c.CompileNode(own, *t->mRoot, "", true);
    return t;
}

// Load has already logged the reason when it gives null. The local pointer keeps the template
// alive while its nodes are in use.
GameObject* Instantiate(const std::string& templatePath, GameObject* parent) {
    auto t = BundleManager::Instance().Load<TemplateAsset>(templatePath, AssetKind::Template);
    return t ? t->Instantiate(parent) : nullptr;
}

}  // namespace bundle
