/*
 * Checks canvas scaling, cameras, group alpha, images, text and toggles, mostly one component at a
 * time. Many tests run a small table of cases, and where a row changes live objects, the later
 * rows build on it. Layout follows the screen only when the engine steps, so a test that changes
 * the screen size must step before it reads the canvas. Other setters are read back directly.
 * References to destroyed objects are expected to read as none, which several tests check by
 * destroying something on purpose.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;

// ---- canvas scaler and coordinates

namespace {
// A screen size in pixels with the scaler settings, followed by the canvas size and factor
// expected from them. The factor is pixels per canvas unit, so screen width divided by canvas
// width gives it.
struct ScalerCase {
    int screenW, screenH;
    float match;
    CanvasScaler::ScreenMatchMode mode;
    float canvasW, canvasH, factor;
};
// Joins the UI fixture with the case parameter, so each row runs on a freshly built canvas.
class CanvasScalerSizes : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};
}  // namespace

TEST_P(CanvasScalerSizes, CanvasTakesTheMatchedReferenceSize) {
    const ScalerCase& c = GetParam();
    eng->screen().width = c.screenW;
    eng->screen().height = c.screenH;
    scaler->matchWidthOrHeight = c.match;
    scaler->screenMatchMode = c.mode;
    eng->Step(1.0 / 60);  // the scaler follows the screen every frame
    RectTransform* rt = root->transform();
    EXPECT_NEAR(rt->rect().width, c.canvasW, 0.05);
    EXPECT_NEAR(rt->rect().height, c.canvasH, 0.05);
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4);
    EXPECT_EQ(rt->localScale(), (Vector3{0.01f, 0.01f, 0.01f}));
    // Centred on the world origin, one world unit per 100 canvas units.
    Rect w = rt->WorldRect();
    EXPECT_NEAR(w.center().x, 0, 1e-4);
    EXPECT_NEAR(w.center().y, 0, 1e-4);
    EXPECT_NEAR(w.height, c.canvasH / 100, 1e-3);
    // Screen corners are canvas corners.
    Vector2 top = ScreenToCanvas({static_cast<float>(c.screenW), static_cast<float>(c.screenH)});
    EXPECT_NEAR(top.x, c.canvasW, 0.05);
    EXPECT_NEAR(top.y, c.canvasH, 0.05);
    // A point that is neither a corner nor the centre shows that the mapping is linear in between.
    Vector2 px = CanvasToScreen({c.canvasW / 4, c.canvasH / 2});
    EXPECT_NEAR(px.x, c.screenW / 4.0f, 0.05);
    EXPECT_NEAR(px.y, c.screenH / 2.0f, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalerSizes,
    ::testing::Values(ScalerCase{1080, 1920, 0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1080, 1920, 1},
                      ScalerCase{1080, 2400, 0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1080, 2400, 1},
                      ScalerCase{1080, 2400, 1, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 864, 1920, 1.25f},
                      ScalerCase{2160, 3840, 0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1080, 1920, 2},
                      ScalerCase{1920, 1080, 0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1080, 607.5f, 1.77778f},
                      ScalerCase{1920, 1080, 1, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 3413.33f, 1920, 0.5625f},
                      ScalerCase{1920, 1080, 0.5f, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1920, 1080, 1},
                      ScalerCase{1080, 2400, 0, CanvasScaler::ScreenMatchMode::Expand, 1080, 2400, 1},
                      ScalerCase{1080, 2400, 0, CanvasScaler::ScreenMatchMode::Shrink, 864, 1920, 1.25f}));

TEST_F(UiTest, CameraCanvasIsSeenThroughTheCamera) {
    eng->screen().width = 1080;
    eng->screen().height = 2400;
    eng->Step(1.0 / 60);
    GameObject* camGo = GameObject::Create("UICamera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    // The default half height: 1920 canvas units at 100 per world unit are 19.2, and half of that
    // is 9.6.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f);
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    // The camera shows 19.2 world units over 2400 pixels, so the canvas top (world 12) is above the screen.
    EXPECT_NEAR(CanvasToScreen({540, 2400}).y, 1200 + 12 * 125, 0.05);
    // Growing the camera by the screen's extra height makes the canvas fit again.
    cam->orthographicSize *= 2400.0f / 1920.0f;
    EXPECT_NEAR(CanvasToScreen({540, 2400}).y, 2400, 0.05);
    Vector2 back = ScreenToCanvas({100, 200});
    EXPECT_NEAR(back.x, 100, 0.05);
    EXPECT_NEAR(back.y, 200, 0.05);
    // Hits follow the same mapping.
    ImageBox("Corner", root, 0, 2300, 100, 100);
    EXPECT_EQ(TopName(50, 2350), "Corner");
}

TEST_F(UiTest, DestroyedReferencesReadAsNone) {
    auto* cam = GameObject::Create("UICamera")->AddComponent<Camera>();
    cam->orthographicSize = 20;
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    EXPECT_FLOAT_EQ(ViewOf(canvas).orthographicSize, 20);
    DestroyImmediate(cam->gameObject());
    // Nothing here resets the canvas's camera field. The accessor itself has to notice that the
    // camera is gone.
    EXPECT_EQ(canvas->camera(), nullptr);
    EXPECT_FLOAT_EQ(ViewOf(canvas).orthographicSize, 9.6f);  // no camera left: seen as an overlay

    GameObject* go = Box("Toggle", root, 0, 0, 100, 100);
    auto* toggle = go->AddComponent<Toggle>();
    toggle->graphic = ImageBox("Check", go, 0, 0, 10, 10);
    toggle->SetIsOn(false);
    // Leaves the toggle's graphic field naming a destroyed image, which the next change of state
    // must cope with.
    DestroyImmediate(go->FindChild("Check"));
    toggle->SetIsOn(true);  // the checkmark is gone; nothing to show, no crash
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiTest, MainCameraPrefersTheTaggedOneAndSkipsDisabledOnes) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = GameObject::Create("A")->AddComponent<Camera>();
    auto* tagged = GameObject::Create("B")->AddComponent<Camera>();
    // With no tag set, the camera created first is chosen.
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    DestroyImmediate(first->gameObject());
    // The tagged camera still exists but is disabled, and a disabled camera is not used even as a
    // last resort.
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->gameObject()->transform()->SetAnchoredPosition({3, 4});
    tagged->SetEnabled(true);
    // The centre of the screen maps to the camera's own position.
    Vector2 w = tagged->ScreenToWorldPoint({540, 960});
    EXPECT_NEAR(w.x, 3, 1e-4);
    EXPECT_NEAR(w.y, 4, 1e-4);
    // One half height above the camera is the top edge of the view, so it maps to the full 1920
    // pixels.
    Vector2 px = tagged->WorldToScreenPoint({3, 4 + 9.6f});
    EXPECT_NEAR(px.y, 1920, 1e-2);
}

TEST_F(UiTest, ScalerOnANestedCanvasLeavesItAlone) {
    GameObject* sub = Box("Sub", root, 10, 10, 300, 200);
    sub->AddComponent<Canvas>();
    sub->AddComponent<CanvasScaler>();
    // Had the scaler acted here, the box would have taken a screen-derived size and a scale of
    // 0.01.
    EXPECT_NEAR(sub->transform()->rect().width, 300, 1e-4);
    EXPECT_EQ(sub->transform()->localScale(), Vector3::One());
}

// ---- alpha

TEST_F(UiTest, EffectiveAlphaMultipliesEveryGroupAbove) {
    GameObject* outer = Box("Outer", root, 0, 0, 100, 100);
    auto* g1 = outer->AddComponent<CanvasGroup>();
    g1->SetAlpha(0.8f);
    GameObject* inner = Box("Inner", outer, 0, 0, 100, 100);
    auto* g2 = inner->AddComponent<CanvasGroup>();
    g2->SetAlpha(0.5f);
    Image* img = ImageBox("Img", inner, 0, 0, 10, 10);
    img->SetColor({1, 1, 1, 0.5f});
    // Reads the alpha from a freshly built render queue, to compare the drawing path with the
    // direct query. It returns -1 when the image is not queued, so the last row, which expects 0,
    // also proves that an invisible image stays in the queue.
    auto drawnAlpha = [&] {
        RenderQueue q;
        q.Build();
        for (auto& it : q.items())
            if (it.graphic == img) return it.alpha;
        return -1.0f;
    };
    struct Step {
        const char* what;
        void (*change)(CanvasGroup*, CanvasGroup*);
        float alpha;
    };
    // The image's own alpha is 0.5. Both groups give 0.8 x 0.5 x 0.5 = 0.2, and without the outer
    // one 0.5 x 0.5 = 0.25. Each row first undoes what the row before it changed, so the order
    // matters.
    const Step steps[] = {
        {"both groups", [](CanvasGroup*, CanvasGroup*) {}, 0.2f},
        {"inner ignores its parents", [](CanvasGroup*, CanvasGroup* i) { i->ignoreParentGroups = true; }, 0.25f},
        {"outer disabled", [](CanvasGroup* o, CanvasGroup* i) { i->ignoreParentGroups = false; o->SetEnabled(false); }, 0.25f},
        {"alpha clamped", [](CanvasGroup* o, CanvasGroup* i) { o->SetEnabled(true); o->SetAlpha(3); i->SetAlpha(-1); }, 0},
    };
    for (auto& s : steps) {
        s.change(g1, g2);
        EXPECT_NEAR(img->EffectiveAlpha(), s.alpha, 1e-6) << s.what;
        EXPECT_NEAR(drawnAlpha(), s.alpha, 1e-6) << s.what;
    }
    EXPECT_FLOAT_EQ(g1->alpha(), 1);
    EXPECT_FLOAT_EQ(g2->alpha(), 0);
    // Only groups on the object and above it count, so the inner group's 0 does not affect this.
    EXPECT_FLOAT_EQ(GroupAlphaOf(outer), 1);
}

// ---- images and texts

TEST_F(UiTest, FillAmountIsClampedAndNativeSizeComesFromTheSprite) {
    Image* img = ImageBox("Img", root, 0, 0, 10, 10);
    // NaN gets its own row because comparisons with it are false, so a plain range check could let
    // it through. It must become 0.
    const std::pair<float, float> fills[] = {{0.3f, 0.3f}, {-1, 0}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto [in, out] : fills) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out) << in;
    }
    img->SetNativeSize();  // no sprite: nothing
    EXPECT_EQ(img->transform()->sizeDelta(), (Vector2{10, 10}));
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "tex_select_grid_l";
    sprite->size = {120, 115};
    // Stretched on purpose: with these anchors the size delta would be added to the parent's size.
    // SetNativeSize therefore has to pull the maximum anchor back to the minimum for the rectangle
    // to be 120 x 115.
    img->transform()->SetAnchors({0, 0}, {1, 1});
    img->SetSprite(sprite);
    img->SetNativeSize();
    EXPECT_EQ(img->transform()->anchorMax(), (Vector2{0, 0}));
    EXPECT_EQ(img->transform()->rect().size(), (Vector2{120, 115}));
    EXPECT_EQ(img->sprite()->name, "tex_select_grid_l");

    auto* raw = Box("Card", root, 0, 0, 1, 1)->AddComponent<RawImage>();
    raw->texture = std::make_shared<Texture>();
    raw->texture->width = 890;
    raw->texture->height = 600;
    // Shows only the left half of the texture, so the native width is 890 x 0.5 = 445 while the
    // height stays 600.
    raw->uvRect = {0, 0, 0.5f, 1};
    raw->SetNativeSize();
    EXPECT_EQ(raw->transform()->rect().size(), (Vector2{445, 600}));
}

TEST_F(UiTest, RichTextTagsAreMarkupOnlyWhenRichTextIsOn) {
    // Known tags are removed even when left unclosed. Unknown tags, spaced brackets and a lone
    // bracket at the end are ordinary text and stay.
    const std::pair<const char*, const char*> cases[] = {
        {"<color=#10FFEB>+40</color>", "+40"},
        {"<b>Stage</b> <size=30>3</size>", "Stage 3"},
        {"a < b > c", "a < b > c"},
        {"<unknown>x", "<unknown>x"},
        {"<b>unclosed", "unclosed"},
        {"<", "<"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(Text::StripRichText(in), out) << in;
    Text* t = Box("T", root, 0, 0, 100, 100)->AddComponent<Text>();
    t->text = "<b>x</b>";
    EXPECT_EQ(t->PlainText(), "x");
    t->richText = false;
    EXPECT_EQ(t->PlainText(), "<b>x</b>");
    t->SetBold(true);
    EXPECT_EQ(t->fontStyle, FontStyle::Bold);
    t->fontStyle = FontStyle::Italic;
    // Bold is added to or taken from the current style, so italic survives both changes.
    t->SetBold(true);
    EXPECT_EQ(t->fontStyle, FontStyle::BoldAndItalic);
    t->SetBold(false);
    EXPECT_EQ(t->fontStyle, FontStyle::Italic);
}

TEST_F(UiTest, TextMeasureWrapsLongLines) {
    Text* t = Box("T", root, 0, 0, 200, 100)->AddComponent<Text>();
    t->fontSize = 20;
    t->text = "one two three four five six seven";
    // A width of 0 means no wrapping, so this is the length of the whole line.
    Vector2 single = t->Measure(0);
    Vector2 wrapped = t->Measure(200);
    EXPECT_GT(single.x, 200);
    EXPECT_LE(wrapped.x, 200);
    EXPECT_GT(wrapped.y, single.y);
    // One line at font size 20 is 23 high, a factor of 1.15, and two lines below make 46.
    EXPECT_NEAR(single.y, 23, 1e-4);
    t->text = "line\nline";
    EXPECT_NEAR(t->Measure(0).y, 46, 1e-4);
    t->text = "\xE4\xB8\xAD\xE6\x96\x87\xFF";  // two wide letters and a stray byte
    // Each wide letter takes the full font size of 20. The invalid byte counts as one narrower
    // character of 11 and does not end the measuring.
    EXPECT_NEAR(t->Measure(0).x, 20 + 20 + 11, 1e-4);
    t->text.clear();
    EXPECT_EQ(t->Measure(0), (Vector2{0, 0}));
}

// ---- toggles

TEST_F(UiTest, ToggleReportsChangesOnlyAndNeverOnConnect) {
    GameObject* go = Box("Toggle", root, 0, 0, 100, 100);
    go->AddComponent<Image>();
    auto* toggle = go->AddComponent<Toggle>();
    Image* check = ImageBox("Check", go, 0, 0, 50, 50);
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(false);
    // The checkmark is hidden through its renderer alpha, so its colour and active state are left
    // alone.
    EXPECT_FLOAT_EQ(check->rendererAlpha(), 0);

    std::vector<bool> seen;
    toggle->onValueChanged.Connect([&](bool v) { seen.push_back(v); });
    eng->Step(1.0 / 60);
    EXPECT_TRUE(seen.empty());

    toggle->SetIsOn(true);
    toggle->SetIsOn(true);  // no change, no report
    // The silent change resets the state, so the next call is a real change again. That is why
    // exactly two reports arrive.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_FLOAT_EQ(check->rendererAlpha(), 1);
    EXPECT_FLOAT_EQ(check->EffectiveAlpha(), 1);

    Tap(50, 50);
    EXPECT_FALSE(toggle->isOn());
    // Blocks the tap but not code: the state stays off and no further report is added.
    toggle->interactable = false;
    Tap(50, 50);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    GameObject* g = Box("Group", root, 0, 0, 400, 100);
    auto* group = g->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The boxes start at x 0, 120 and 240 and are 100 wide, so a tap at 130 hits the middle
        // one.
        GameObject* go = Box("T" + std::to_string(i), g, i * 120.0f, 0, 100, 100);
        go->AddComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        // The state is set before joining, so the group takes in exactly one toggle that is on.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        // The index is captured by value because the loop variable is gone by the time the handler
        // runs.
        t->onValueChanged.Connect([&log, i](bool v) { log.push_back("T" + std::to_string(i) + (v ? " on" : " off")); });
        toggles.push_back(t);
    }
    EXPECT_EQ(group->ActiveToggle(), toggles[0]);
    Tap(130, 50);
    // The old toggle reports off before the new one reports on, so a listener does not see two on
    // at once.
    EXPECT_EQ(log, (std::vector<std::string>{"T0 off", "T1 on"}));
    EXPECT_EQ(group->ActiveToggle(), toggles[1]);
    log.clear();
    Tap(130, 50);  // the only one on stays on
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(toggles[1]->isOn());
    // Lifts the rule that one must stay on, so the same tap now switches the toggle off and leaves
    // the group with none.
    group->allowSwitchOff = true;
    Tap(130, 50);
    EXPECT_FALSE(group->AnyTogglesOn());
    toggles[2]->SetIsOn(true);
    group->SetAllTogglesOff();
    EXPECT_FALSE(toggles[2]->isOn());
    DestroyImmediate(g);  // group and toggles go together without dangling references
}
