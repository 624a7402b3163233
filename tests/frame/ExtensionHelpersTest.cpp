// Helpers nothing in the game calls yet: render layers, world-sprite overlaps, the tutorial
// background's pointer test, skeletal-style animations over the animator, and the score table.
#include <gtest/gtest.h>

#include "frame/CommonUtils.h"
#include "frame/QuendraAPIExtension.h"
#include "frame/SkeletonAnimHelper.h"
#include "platform/backend/headless/SceneDump.h"
#include "platform/engine/UiFixture.h"
#include "platform/tween/Animator.h"

using Quendra::QuendraAPIExtension;

namespace {

class HelpersTest : public UiTest {};

// Setting a layer on an object covers its whole subtree but not its siblings.
TEST_F(HelpersTest, ChildrenLayerReachesInactiveObjectsAndIsDumped) {
    auto* top = Box("Top", root, 0, 0, 100, 100);
    auto* mid = Box("Mid", top, 0, 0, 50, 50);
    auto* leaf = Box("Leaf", mid, 0, 0, 10, 10);
    auto* other = Box("Other", root, 200, 0, 10, 10);
    // With the middle object off, the leaf is inactive through its parent as well, so a walk that
    // visited only active objects would miss both.
    mid->SetActive(false);
    QuendraAPIExtension::SetChildrenLayer(top, 5);
    EXPECT_EQ(top->layer(), 5);
    EXPECT_EQ(mid->layer(), 5);
    EXPECT_EQ(leaf->layer(), 5);
    EXPECT_EQ(other->layer(), 0);
    QuendraAPIExtension::SetChildrenLayer(nullptr, 3);  // harmless
    const auto dump = backend::DumpScene(*eng);
    // Without this flag the test would pass even if the dump held no entry for Top, since the
    // checks inside the loop would never run.
    bool seen = false;
    for (const auto& o : dump["objects"]) {
        if (o["path"] == "UIRoot/Top") {
            EXPECT_EQ(o["layer"], 5);
            seen = true;
        }
        if (o["path"] == "UIRoot/Other") {
            // The default layer 0 is left out of the dump, so a missing key means 0.
            EXPECT_FALSE(o.contains("layer"));
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(HelpersTest, WorldSpritesOverlapByTheirPixelSizeOver200) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->size = {200, 100};  // 1 x 0.5 world units
    auto make = [&](const char* name, float x, float y) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({x, y, 0});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        return r;
    };
    auto* a = make("A", 0, 0);
    // Each case places a second sprite of the same size at an offset. Shifted by 0.5 in x, the
    // shared part is 0.5 x 0.5 = 0.25; shifted by 0.25 in y it is 1 x 0.25 = 0.25; at the same
    // spot it is the full 1 x 0.5 = 0.5. At 1.0 in x the edges only touch, which does not count as
    // overlapping.
    const struct {
        float x, y;
        bool overlaps;
        float area;
    } cases[] = {{0.5f, 0, true, 0.25f}, {0, 0.25f, true, 0.25f}, {1.0f, 0, false, 0}, {3, 3, false, 0}, {0, 0, true, 0.5f}};
    for (const auto& c : cases) {
        auto* b = make("B", c.x, c.y);
        // Starts at -1, a value no area can have, so a result of 0 shows that the function wrote
        // it even when it returned false.
        float area = -1;
        EXPECT_EQ(QuendraAPIExtension::GetOverlapsRectArea(a, b, area), c.overlaps) << c.x << "," << c.y;
        EXPECT_NEAR(area, c.area, 1e-5) << c.x << "," << c.y;
        engine::DestroyImmediate(b->gameObject());
    }
    // A renderer with no sprite has no size, so it overlaps nothing even though it sits at the
    // same place as the first one.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<engine::SpriteRenderer>();
    float area = -1;
    EXPECT_FALSE(QuendraAPIExtension::GetOverlapsRectArea(a, bare, area));
    EXPECT_EQ(area, 0);
}

TEST_F(HelpersTest, PointerTestIgnoresTheTutorialBackground) {
    auto* bg = ImageBox("GuideBg", root, 0, 0, 1080, 1920);
    bg->gameObject()->SetTag(Quendra::CommonUtils::GUIDE_BG_TAG);
    ImageBox("Button", root, 100, 100, 200, 200);
    eng->StepFrames(1);
    EXPECT_TRUE(Quendra::CommonUtils::IsPointerOverUIExceptGuideBg(engine::CanvasToScreen({150, 150})));
    // Only the full-size background lies under this point, and its tag excludes it.
    EXPECT_FALSE(Quendra::CommonUtils::IsPointerOverUIExceptGuideBg(engine::CanvasToScreen({700, 1500})));
    // The same point counts once the tag is gone, so it is the tag that exempts the background,
    // not its name or size.
    bg->gameObject()->SetTag("Untagged");
    EXPECT_TRUE(Quendra::CommonUtils::IsPointerOverUIExceptGuideBg(engine::CanvasToScreen({700, 1500})));
}

TEST_F(HelpersTest, SkeletonHelperPlaysNamedClipsAndReportsTheirEvents) {
    tween::RegisterTweenComponents();
    auto* go = Box("Spine", root, 0, 0, 100, 100);
    auto* body = Box("Body", go, 0, 0, 100, 100);
    body->AddComponent<engine::Image>();
    // The animator sits on a child of the object that gets the helper, so the helper has to search
    // below its own object to find it.
    auto* anim = body->AddComponent<engine::Animator>();
    std::string error;
    // The "idle" clip lasts 0.5 s and raises "hit" at 0.2 s. The "other" clip lasts 0.2 s and has
    // no events of its own. The times stepped below are chosen around these numbers.
    ASSERT_TRUE(anim->LoadClips(nlohmann::json::parse(R"([
        {"name": "idle", "tracks": [{"property": "scale", "from": 1, "to": 1.2, "duration": 0.5}],
         "events": [{"t": 0.2, "name": "hit"}]},
        {"name": "other", "tracks": [{"property": "scale", "to": 1, "duration": 0.2}]}])"), &error)) << error;
    auto* helper = go->AddComponent<Quendra::SkeletonAnimHelper>();
    EXPECT_EQ(helper->GetSkeletonAnimation(), anim);

    std::vector<std::string> heard;
    auto entry = helper->Play("idle", [&](const std::string& e) { heard.push_back(e); });
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->animationName, "idle");
    // 0.3 s lies past the event at 0.2 s but before the end at 0.5 s, so "Complete" must not have
    // been heard yet.
    eng->StepSeconds(0.3);
    EXPECT_EQ(heard, std::vector<std::string>{"hit"});
    eng->StepSeconds(0.4);
    EXPECT_EQ(heard, (std::vector<std::string>{"hit", "Complete"}));

    heard.clear();
    helper->Play("idle", [&](const std::string& e) { heard.push_back(e); }, true);
    // With a 0.5 s loop the event falls at 0.2, 0.7 and 1.2 s, which gives three hits within 1.3
    // s. A looping clip reports no "Complete".
    eng->StepSeconds(1.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"hit", "hit", "hit"})) << "a looped clip repeats its events";
    EXPECT_TRUE(anim->IsPlaying("idle"));

    // Another animation's notifications do not reach the callback of the current one.
    heard.clear();
    // This starts while "idle" is still looping. Any "hit" in the log would mean that the earlier
    // callback was still being served.
    helper->Play("other", [&](const std::string& e) { heard.push_back("other:" + e); });
    eng->StepSeconds(0.4);
    EXPECT_EQ(heard, std::vector<std::string>{"other:Complete"});

    testing::internal::CaptureStderr();
    EXPECT_FALSE(helper->Play("missing").has_value());
    // This object has no animator on it or below it, so Play must return an empty result and log
    // the reason instead of failing.
    auto* lone = engine::GameObject::Create("Lone")->AddComponent<Quendra::SkeletonAnimHelper>();
    EXPECT_FALSE(lone->Play("idle").has_value());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no skeletal animation data"), std::string::npos) << log;
    EXPECT_NE(log.find("no clip 'missing'"), std::string::npos) << log;

    // Destroying the helper leaves the animator without its subscriptions.
    engine::Destroy(helper);
    // Destroy is given a frame to take effect before the animator is used again.
    eng->StepFrames(1);
    heard.clear();
    anim->Play("idle");
    // 0.7 s is enough to pass both the event and the end of the clip, so a subscription left
    // behind would have written to the log.
    eng->StepSeconds(0.7);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
