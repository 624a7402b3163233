/*
 * Plays JSON-described clips on a small object tree, steps the engine frame by frame and compares
 * the animated properties with values worked out by hand. Clips reach the Animator either through
 * FromTemplate, which goes through the type registry and reports to FakeContext, or directly
 * through LoadClips. The expected numbers rest on 60 frames per second, so 15 frames are 0.25 s.
 * The last test leaves the Animator out and calls the UI tween helpers themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Animator.h"
#include "platform/tween/UiTweens.h"

using engine::Animator;
using engine::Engine;
using engine::GameObject;
using nlohmann::json;

namespace {

// Stands in for the template loader: collects errors, runs deferred work at once.
class FakeContext : public engine::FieldContext {
public:
    GameObject* ResolveObject(const std::string&) override { return nullptr; }
    engine::SpritePtr ResolveSprite(const std::string&, const std::string&) override { return nullptr; }
    void Defer(std::function<void()> fn) override { fn(); }
    void Error(const std::string& what) override { errors.push_back(what); }
    std::vector<std::string> errors;
};

// Builds the tree Window > Content > Icon with an Image on the icon. Clip paths are relative to
// the object that carries the animator, so "Content/Icon" resolves only from root.
class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        // The registry lookup in FromTemplate needs the tween components registered first.
        tween::RegisterTweenComponents();
        root = GameObject::Create("Window");
        icon = GameObject::Create("Icon", GameObject::Create("Content", root));
        image = icon->AddComponent<engine::Image>();
    }
    // Builds an animator the way a template does: made by the registry, fields set, then woken.
    Animator* FromTemplate(GameObject* host, const json& fields, FakeContext& ctx) {
        const engine::ComponentType* type = engine::TypeRegistry::Instance().Find("Animator");
        EXPECT_NE(type, nullptr);
        auto c = type->make();
        for (auto& [name, value] : fields.items()) {
            auto it = type->fields.find(name);
            if (it == type->fields.end()) {
                // An unknown field is recorded and skipped, so the remaining fields are still
                // applied.
                ctx.Error("unknown field " + name);
                continue;
            }
            it->second(*c, value, ctx);
        }
        // Attaching hands ownership to the host, and a stays usable as a plain pointer. Waking
        // comes last so that the clips and the default clip are already set when the component
        // starts up.
        auto* a = static_cast<Animator*>(host->AttachDeferred(std::move(c)));
        host->AwakeTree();
        return a;
    }
    Engine eng;
    GameObject* root = nullptr;
    GameObject* icon = nullptr;
    engine::Image* image = nullptr;
};

// "pop" runs two 0.5 s tracks back to back by delaying the second, so it lasts 1 s. "blink" has
// uneven keys over 1 s and swings back and forth. In "fill", the rotation track has no path and
// therefore acts on the animator's own object. Both "Linear" and "linear" appear because ease
// names are accepted in either case.
const char* kClips = R"([
  {"name": "pop", "tracks": [
     {"path": "Content/Icon", "property": "scale", "from": 0, "to": 2, "duration": 0.5, "ease": "Linear"},
     {"path": "Content/Icon", "property": "anchoredPosition", "to": [0, 100], "duration": 0.5, "delay": 0.5, "ease": "linear"}]},
  {"name": "blink", "loop": "yoyo", "tracks": [
     {"path": "Content/Icon", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}, {"t": 1, "v": 0.5}]}]},
  {"name": "fill", "tracks": [
     {"path": "Content/Icon", "property": "fillAmount", "from": 0, "to": 1, "duration": 1,
      "curve": [{"t": 0, "v": 0}, {"t": 1, "v": 1, "in": 0}]},
     {"path": "Content/Icon", "property": "color", "to": "#FF000080", "duration": 1, "ease": "Linear"},
     {"property": "rotationZ", "to": 90, "duration": 1, "ease": "Linear"}]}
])";

}  // namespace

TEST_F(AnimatorTest, PlaysAClipFromTemplateJson) {
    FakeContext ctx;
    Animator* anim = FromTemplate(root, json{{"clips", json::parse(kClips)}}, ctx);
    EXPECT_TRUE(ctx.errors.empty());
    std::vector<std::string> finished;
    anim->OnClipComplete().Connect([&](const std::string& n) { finished.push_back(n); });

    ASSERT_TRUE(anim->Play("pop"));
    EXPECT_TRUE(anim->IsPlaying("pop"));
    EXPECT_FALSE(anim->IsPlaying("blink"));
    auto* rt = icon->transform();
    EXPECT_EQ(rt->localScale(), (engine::Vector3{1, 1, 1}));  // nothing before the next tick
    eng.StepFrames(15);
    EXPECT_NEAR(rt->localScale().x, 1, 1e-3);  // 0 -> 2, halfway
    eng.StepFrames(15);
    EXPECT_EQ(rt->localScale(), (engine::Vector3{2, 2, 2}));
    // At 0.5 s the scale track has just ended and the delay of the position track has just run
    // out, so the position has not moved yet.
    EXPECT_EQ(rt->anchoredPosition(), (engine::Vector2{0, 0}));
    eng.StepFrames(15);
    // 45 frames are 0.75 s, which is 0.25 s into the 0.5 s move: half of 100.
    EXPECT_NEAR(rt->anchoredPosition().y, 50, 1e-3);
    eng.StepFrames(15);
    EXPECT_EQ(rt->anchoredPosition(), (engine::Vector2{0, 100}));
    EXPECT_FALSE(anim->IsPlaying());
    // Completion is signalled once for the whole clip, not once per track.
    EXPECT_EQ(finished, (std::vector<std::string>{"pop"}));
}

TEST_F(AnimatorTest, KeyframesLoopAndStop) {
    auto* anim = root->AddComponent<Animator>();
    std::string err;
    ASSERT_TRUE(anim->LoadClips(json::parse(kClips), &err)) << err;
    anim->Play("blink");
    eng.StepFrames(15);
    // 0.25 s lies halfway between the keys (0, 0) and (0.5, 1), giving 0.5.
    EXPECT_NEAR(image->color().a, 0.5f, 1e-3);
    eng.StepFrames(30);
    // 0.75 s lies halfway between the keys (0.5, 1) and (1, 0.5), giving 0.75.
    EXPECT_NEAR(image->color().a, 0.75f, 1e-3);
    eng.StepFrames(30);  // 1.25 s: on the way back (yoyo)
    // At 1.25 s the clip has turned round at 1 s and come back 0.25 s, so it reads the keys at
    // 0.75 s again.
    EXPECT_NEAR(image->color().a, 0.75f, 1e-3);
    eng.StepSeconds(5);
    // A yoyo clip given no loop count goes on until it is stopped.
    EXPECT_TRUE(anim->IsPlaying("blink"));
    anim->Stop();
    float held = image->color().a;
    eng.StepFrames(20);
    EXPECT_FALSE(anim->IsPlaying());
    // Stop leaves the property at its current value; it neither rewinds nor jumps to the end.
    EXPECT_FLOAT_EQ(image->color().a, held);
}

TEST_F(AnimatorTest, ColourFillAndRotationTracks) {
    auto* anim = root->AddComponent<Animator>();
    ASSERT_TRUE(anim->LoadClips(json::parse(kClips)));
    anim->Play("fill");
    eng.StepFrames(30);
    // Green falls from 1 to 0 in 1 s, so it is 0.5 after 30 frames. The track has no "from" and
    // starts at the image's current colour.
    EXPECT_NEAR(image->color().g, 0.5f, 1e-3);
    EXPECT_NEAR(root->transform()->localEulerZ(), 45, 1e-3);
    eng.StepFrames(30);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_NEAR(image->color().r, 1, 1e-6);
    EXPECT_NEAR(image->color().g, 0, 1e-6);
    // The last two hex digits of the colour are its alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(image->color().a, 128 / 255.0f, 1e-3);
    EXPECT_FLOAT_EQ(root->transform()->localEulerZ(), 90);
}

TEST_F(AnimatorTest, DefaultClipPlaysOnEnableAndHidingStopsIt) {
    // The host is hidden before the component is attached, so waking it must not start the default
    // clip; that waits for SetActive(true).
    root->SetActive(false);
    FakeContext ctx;
    Animator* anim = FromTemplate(root, json{{"clips", json::parse(kClips)}, {"defaultClip", "blink"}}, ctx);
    EXPECT_FALSE(anim->IsPlaying());
    root->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("blink"));
    eng.StepFrames(15);
    root->SetActive(false);
    EXPECT_FALSE(anim->IsPlaying());
    root->SetActive(true);
    eng.StepFrames(1);
    // One frame is 1/60 s, and alpha climbs to 1 in 0.5 s, so it is 1/30. Resuming at the old
    // position would give about 0.53 instead.
    EXPECT_NEAR(image->color().a, 1 / 30.0f, 1e-3);  // from the first key again
}

// When an object has both a CanvasGroup and an Image, the alpha track drives the group and leaves
// the image's own alpha at 1. The JSON here is a single clip object rather than an array, which
// LoadClips accepts too.
TEST_F(AnimatorTest, CanvasGroupTakesTheAlphaTrack) {
    auto* group = icon->AddComponent<engine::CanvasGroup>();
    auto* anim = root->AddComponent<Animator>();
    ASSERT_TRUE(anim->LoadClips(json::parse(R"({"name":"out","tracks":[{"path":"Content/Icon","property":"alpha","to":0,"duration":0.1}]})")));
    anim->Play("out");
    eng.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FLOAT_EQ(image->color().a, 1);
}

TEST_F(AnimatorTest, BadClipsAreReportedAndSkipped) {
    // One defect per entry: no name, no tracks, an unknown loop mode, an unknown property, values
    // of the wrong type, no duration, an unknown ease, a key without a value, a malformed colour,
    // and array items that are not clips.
    const char* bad[] = {
        R"({"tracks": []})",
        R"({"name": "a"})",
        R"({"name": "a", "loop": "sometimes", "tracks": []})",
        R"({"name": "a", "tracks": [{"property": "wobble", "to": 1, "duration": 1}]})",
        R"({"name": "a", "tracks": [{"property": "scale", "to": "big", "duration": 1}]})",
        R"({"name": "a", "tracks": [{"property": "anchoredPosition", "to": 5, "duration": 1}]})",
        R"({"name": "a", "tracks": [{"property": "alpha", "to": 1}]})",
        R"({"name": "a", "tracks": [{"property": "alpha", "to": 1, "duration": 1, "ease": "Sideways"}]})",
        R"({"name": "a", "tracks": [{"property": "alpha", "keys": [{"t": 0}]}]})",
        R"({"name": "a", "tracks": [{"property": "color", "to": "#GG0000", "duration": 1}]})",
        R"([1, 2])",
    };
    for (const char* text : bad) {
        FakeContext ctx;
        // A new host and context for each text keep one case's errors or clips from satisfying the
        // checks of the next.
        Animator* anim = FromTemplate(GameObject::Create("host"), json{{"clips", json::parse(text)}}, ctx);
        EXPECT_FALSE(ctx.errors.empty()) << text;
        EXPECT_FALSE(anim->HasClip("a")) << text;
    }
    FakeContext ctx;
    FromTemplate(GameObject::Create("host"), json{{"clips", "none"}, {"defaultClip", 3}}, ctx);
    // Each bad field reports its own error; the first does not stop the second from being checked.
    EXPECT_EQ(ctx.errors.size(), 2u);
}

TEST_F(AnimatorTest, PlayingWhatIsNotThereIsHarmless) {
    auto* anim = root->AddComponent<Animator>();
    ASSERT_TRUE(anim->LoadClips(json::parse(R"([
      {"name":"lost","tracks":[{"path":"Nowhere","property":"scale","to":2,"duration":0.1},
                               {"path":"Content/Icon","property":"scale","to":3,"duration":0.1}]},
      {"name":"plain","tracks":[{"property":"fillAmount","to":0,"duration":0.1}]}])")));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(anim->Play("missing"));
    // Play returns true once the clip is found, even when one of its tracks has no target. Only an
    // unknown clip name returns false.
    EXPECT_TRUE(anim->Play("lost"));
    eng.StepSeconds(0.2);
    EXPECT_TRUE(anim->Play("plain"));  // the root has no image
    eng.StepSeconds(0.2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no clip 'missing'"), std::string::npos);
    EXPECT_NE(err.find("Nowhere"), std::string::npos);
    EXPECT_NE(err.find("fillAmount"), std::string::npos);
    EXPECT_EQ(icon->transform()->localScale(), (engine::Vector3{3, 3, 3}));  // the good track still played
}

// The animated child goes first, then the animator: nothing writes to freed memory.
TEST_F(AnimatorTest, DestroyedMidClip) {
    auto* anim = root->AddComponent<Animator>();
    ASSERT_TRUE(anim->LoadClips(json::parse(kClips)));
    anim->Play("blink");
    eng.StepFrames(10);
    engine::DestroyImmediate(icon);
    eng.StepFrames(10);
    // Losing the target does not end the clip: the animator still counts as playing after the icon
    // is gone.
    EXPECT_TRUE(anim->IsPlaying());
    anim->Play("pop");  // its target path is gone now
    eng.StepFrames(10);
    engine::DestroyImmediate(root);
    eng.StepSeconds(2);
    // Destroying the host must also end the tweens its animator started, so none are left in the
    // global count.
    EXPECT_EQ(tween::ActiveCount(), 0u);
}

TEST(UiTweens, FadesColoursAndFills) {
    Engine eng;
    auto* go = GameObject::Create("label");
    auto* text = go->AddComponent<engine::Text>();
    text->SetColor({0.2f, 0.4f, 0.6f, 1});
    auto* group = GameObject::Create("group")->AddComponent<engine::CanvasGroup>();
    auto* bar = GameObject::Create("bar")->AddComponent<engine::Image>();
    bar->SetFillAmount(0);

    tween::DOFade(text, 0, 0.5f).SetEase(tween::Ease::Linear);
    tween::DOFade(group, 0.25f, 0.5f);
    // The tween aims for 2, but the setter clamps, so the bar ends at 1.
    tween::DOFillAmount(bar, 2, 0.5f);  // the image keeps its fill within 0..1
    eng.StepFrames(15);
    EXPECT_NEAR(text->color().a, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(text->color().r, 0.2f);  // a fade leaves the colour alone
    eng.StepFrames(15);
    EXPECT_FLOAT_EQ(text->color().a, 0);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);

    tween::DOColor(text, {1, 0, 0, 1}, 0.5f);
    // The earlier fade on the text finished after 0.5 s, so only the new colour tween is left to
    // be killed.
    EXPECT_EQ(tween::KillAll(text), 1);
    tween::Tween fade = tween::DOFade(text, 1, 1);
    eng.StepFrames(5);
    engine::DestroyImmediate(go);
    eng.StepFrames(60);
    EXPECT_FALSE(fade.IsActive());
    // A null target yields an invalid handle rather than a crash. The cast selects the overload,
    // since DOFade takes graphics and canvas groups.
    EXPECT_FALSE(tween::DOFade(static_cast<engine::Graphic*>(nullptr), 1, 1).IsValid());
}
