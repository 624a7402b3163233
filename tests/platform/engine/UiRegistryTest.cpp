/*
 * Checks that UI components can be made by type name and filled from JSON fields, as a template
 * builder would do it. Build looks the type up in the registry, attaches the component and hands
 * each field to its setter together with a Context. The Context resolves paths and sprites,
 * collects errors and holds deferred work. A test must call Finish after its Build calls, since
 * some results, such as native size, exist only once the deferred work has run.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/TypeRegistry.h"

using namespace engine;
using nlohmann::json;

namespace {

// What a template builder gives field setters: objects by path under one root, sprites, deferred work.
class Context : public FieldContext {
public:
    explicit Context(GameObject* root) : mRoot(root) {}
    // An empty path means the root itself. A path that leads nowhere adds an error here and
    // returns null, so a setter that gets null need not report it again.
    GameObject* ResolveObject(const std::string& path) override {
        GameObject* go = path.empty() ? mRoot : mRoot->Find(path);
        if (!go) errors.push_back("no object at '" + path + "'");
        return go;
    }
    SpritePtr ResolveSprite(const std::string& atlas, const std::string& name) override {
        // The one name that fails to resolve. No error is added here, so the report expected by
        // the bad-value test has to come from the sprite setter.
        if (name == "missing") return nullptr;
        auto s = std::make_shared<Sprite>();
        s->atlasPath = atlas;
        s->name = name;
        // The fixed 64 by 32 is the size that the native size check in the first field test
        // expects.
        s->size = {64, 32};
        return s;
    }
    // Holds the work back until Finish, so a setter can depend on fields that are applied after
    // it.
    void Defer(std::function<void()> fn) override { deferred.push_back(std::move(fn)); }
    void Error(const std::string& what) override { errors.push_back(what); }
    void Finish() {
        // The list is moved out before it runs, so a function that defers more work adds to the
        // emptied member and does not disturb this loop. Such late work waits for another Finish.
        auto fns = std::move(deferred);
        deferred.clear();
        for (auto& f : fns) f();
    }

    std::vector<std::string> errors;

private:
    GameObject* mRoot;
    std::vector<std::function<void()>> deferred;
};

// Makes a component by registered name on `go` and applies the fields, as a template would.
Component* Build(GameObject* go, const std::string& type, const json& fields, Context& ctx) {
    // Unknown types and fields become entries in ctx.errors, not test failures, so a test decides
    // what it expects. An unknown type returns null, which callers here cast without a check.
    const ComponentType* t = TypeRegistry::Instance().Find(type);
    if (!t) {
        ctx.errors.push_back("unknown type " + type);
        return nullptr;
    }
    // A game object already has its RectTransform, so that one is filled in place; any other type
    // gets a new component.
    Component* c = type == "RectTransform" ? go->transform() : go->AttachDeferred(t->make());
    // nlohmann::json keeps object keys sorted, so fields are applied in name order and not as
    // written: nativeSize runs before sprite wherever they stand in the list.
    for (auto& [name, value] : fields.items()) {
        auto it = t->fields.find(name);
        if (it == t->fields.end()) {
            ctx.errors.push_back("unknown field " + name);
            // One unknown field does not stop the rest from being applied.
            continue;
        }
        it->second(*c, value, ctx);
    }
    return c;
}

// Adds the component registration to the UI fixture. The registry is a single shared instance, so
// registration runs again for each test in one process and has to tolerate repeats.
class RegistryTest : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        RegisterUiComponents();
    }
};

}  // namespace

TEST_F(RegistryTest, EveryComponentIsRegisteredUnderItsTypeName) {
    const char* names[] = {"RectTransform", "Camera", "Canvas", "CanvasScaler", "GraphicRaycaster", "Image", "RawImage", "Text",
                           "Selectable", "Button", "Toggle", "ToggleGroup", "ScrollRect", "RectMask2D", "Mask",
                           "VerticalLayoutGroup", "HorizontalLayoutGroup", "GridLayoutGroup", "ContentSizeFitter", "LayoutElement",
                           "CanvasGroup", "ParticleSystem", "AudioSource", "EventTrigger"};
    // Making each component and asking for its own type name catches an entry that is registered
    // under the wrong name, which a lookup alone would not.
    for (const char* n : names) {
        const ComponentType* t = TypeRegistry::Instance().Find(n);
        ASSERT_NE(t, nullptr) << n;
        auto made = t->make();
        EXPECT_STREQ(made->TypeName(), n);
    }
    RegisterUiComponents();  // twice is harmless
    EXPECT_NE(TypeRegistry::Instance().Find("Image"), nullptr);
}

// One valid value of many kinds: vectors, colours, enums by name and by number, nested objects,
// object paths and sprites. The checks wait until the deferred work has run and the tree is awake.
TEST_F(RegistryTest, TemplateFieldsSetTheComponents) {
    GameObject* win = Box("Win", root, 0, 0, 1080, 1920);
    GameObject* view = GameObject::Create("View", win);
    GameObject* content = GameObject::Create("Content", view);
    // Paths in the fields are relative to Win, which is why the scroll view names its content
    // "View/Content".
    Context ctx(win);

    // The vectors vary in length on purpose of the checks below: a position with three numbers
    // sets z too, while a scale of two numbers keeps z at 1.
    Build(content, "RectTransform",
          {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {0, 300}},
           {"anchoredPosition", {1, 2, 3}}, {"localScale", {2, 2}}, {"rotationZ", 90}},
          ctx);
    RectTransform* rt = content->transform();
    EXPECT_EQ(rt->anchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(rt->pivot(), (Vector2{0.5f, 1}));
    EXPECT_EQ(rt->anchoredPosition3D(), (Vector3{1, 2, 3}));
    EXPECT_EQ(rt->localScale(), (Vector3{2, 2, 1}));
    EXPECT_FLOAT_EQ(rt->localEulerZ(), 90);

    // The last two colour digits are alpha: 0x80 is 128, so 128 / 255 is expected. The fill method
    // is given as a number, 1 for Vertical, and the fill amount of 2.5 is expected to be clamped
    // to 1.
    auto* img = static_cast<Image*>(Build(view, "Image",
                                          {{"color", "#FF000080"}, {"raycastTarget", false}, {"type", "Filled"}, {"fillMethod", 1},
                                           {"fillAmount", 2.5}, {"nativeSize", true}, {"sprite", {{"atlas", "Assets/a.spriteatlas"}, {"sprite", "tex_a_l"}}}},
                                          ctx));
    auto* text = static_cast<Text*>(Build(GameObject::Create("Label", win), "Text",
                                          {{"text", "Stage 1"}, {"fontSize", 48}, {"alignment", "MiddleCenter"}, {"richText", false}, {"bold", true}},
                                          ctx));
    auto* sr = static_cast<ScrollRect*>(Build(view, "ScrollRect",
                                              {{"content", "View/Content"}, {"viewport", "View"}, {"horizontal", false}, {"inertia", false},
                                               {"movementType", "Clamped"}},
                                              ctx));
    auto* btn = static_cast<Button*>(Build(GameObject::Create("Btn", win), "Button", {{"interactable", false}}, ctx));
    auto* group = static_cast<CanvasGroup*>(Build(win, "CanvasGroup", {{"alpha", 0.5}, {"blocksRaycasts", false}}, ctx));
    // Padding names only top and left, so the other two sides stay 0 and the result is
    // RectOffset{5, 0, 20, 0}, with left first and top third. Alignment 4 is the same value that
    // the label above gives by name, MiddleCenter.
    auto* layout = static_cast<VerticalLayoutGroup*>(Build(content, "VerticalLayoutGroup",
                                                           {{"padding", {{"top", 20}, {"left", 5}}}, {"spacing", 8}, {"childAlignment", 4},
                                                            {"childControlHeight", false}},
                                                           ctx));
    auto* cnv = static_cast<Canvas*>(Build(win, "Canvas", {{"overrideSorting", true}, {"sortingLayerName", "Normal"}, {"sortingOrder", 100}}, ctx));
    // The burst colour has no alpha digits and is expected to come out opaque.
    auto* ps = static_cast<ParticleSystem*>(Build(GameObject::Create("Fx", win), "ParticleSystem",
                                                  {{"loop", true}, {"burst", {{"count", 3}, {"color", "#00FF00"}, {"spread", 90}}}, {"sortingOrder", 799}},
                                                  ctx));
    auto* audio = static_cast<AudioSource*>(Build(GameObject::Create("Music", win), "AudioSource",
                                                  {{"clip", "Assets/Game/GameRes/Audios/snd_background.mp3"}, {"loop", true}, {"volume", 0.9}},
                                                  ctx));
    // Deferred work has to finish before the tree wakes, so that components wake with their
    // references and sizes in place.
    ctx.Finish();
    win->AwakeTree();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();

    EXPECT_EQ(img->color(), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_EQ(img->type, ImageType::Filled);
    EXPECT_EQ(img->fillMethod, FillMethod::Vertical);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    ASSERT_NE(img->sprite(), nullptr);
    EXPECT_EQ(img->sprite()->name, "tex_a_l");
    EXPECT_EQ(view->transform()->sizeDelta(), (Vector2{64, 32}));  // native size, though listed before the sprite

    EXPECT_EQ(text->text, "Stage 1");
    EXPECT_EQ(text->fontSize, 48);
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(text->richText);
    EXPECT_TRUE(text->bold());

    EXPECT_EQ(sr->content, content->transform());
    EXPECT_EQ(sr->viewport, view->transform());
    EXPECT_FALSE(sr->horizontal);
    EXPECT_FALSE(sr->inertia);
    EXPECT_FALSE(btn->interactable);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_EQ(layout->padding, (RectOffset{5, 0, 20, 0}));
    EXPECT_FLOAT_EQ(layout->spacing, 8);
    EXPECT_EQ(layout->childAlignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(layout->childControlHeight);
    EXPECT_TRUE(cnv->overrideSorting);
    EXPECT_EQ(cnv->sortingLayerName, "Normal");
    EXPECT_EQ(cnv->sortingOrder, 100);
    EXPECT_TRUE(ps->loop);
    EXPECT_EQ(ps->burst.count, 3);
    EXPECT_EQ(ps->burst.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(ps->sortingOrder, 799);
    ASSERT_NE(audio->clip, nullptr);
    EXPECT_EQ(audio->clip->assetPath, "Assets/Game/GameRes/Audios/snd_background.mp3");
    EXPECT_TRUE(audio->loop());
    EXPECT_FLOAT_EQ(audio->volume(), 0.9f);
}

// Each bad value must add exactly one error and leave its field as it was. The ten are five on the
// image, two on the scroll view, one on the layout group and two on the transform.
TEST_F(RegistryTest, BadFieldValuesAreReportedAndLeaveDefaults) {
    GameObject* go = Box("X", root, 0, 0, 10, 10);
    Context ctx(root);
    auto* img = static_cast<Image*>(Build(go, "Image",
                                          {{"color", "#GG0000"}, {"type", "Wobbly"}, {"fillAmount", "full"}, {"raycastTarget", "yes"},
                                           {"sprite", {{"atlas", "a"}, {"sprite", "missing"}}}},
                                          ctx));
    // The missing path is reported by the Context and the number 7 by the setter, as it names no
    // movement type.
    auto* sr = static_cast<ScrollRect*>(Build(go, "ScrollRect", {{"content", "No/Such/Path"}, {"movementType", 7}}, ctx));
    auto* group = static_cast<VerticalLayoutGroup*>(Build(go, "VerticalLayoutGroup", {{"padding", "wide"}}, ctx));
    Build(go, "RectTransform", {{"pivot", {1}}, {"localScale", "big"}}, ctx);
    ctx.Finish();
    EXPECT_EQ(ctx.errors.size(), 10u);
    EXPECT_EQ(img->color(), Color::White());
    EXPECT_EQ(img->type, ImageType::Simple);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    EXPECT_TRUE(img->raycastTarget);
    EXPECT_EQ(img->sprite(), nullptr);
    EXPECT_EQ(sr->content, nullptr);
    EXPECT_EQ(sr->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_EQ(group->padding, RectOffset{});
    // The pivot (0, 0) was set by Box, so this shows that a bad value keeps the present one and
    // does not restore a type default.
    EXPECT_EQ(go->transform()->pivot(), (Vector2{0, 0}));
}
