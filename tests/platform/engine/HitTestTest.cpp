/*
 * Checks which graphic a canvas position hits and in which order graphics are drawn. Tests build a
 * small tree under the fixture's root, then either ask TopName for the topmost hit, where an empty
 * string means no hit, or build a RenderQueue and read its items from bottom to top. Both views
 * are expected to follow one sort: layer first, then order, then hierarchy. SortingLayers is
 * static state shared between tests, so the tests whose result depends on named layers set the
 * list before building their objects.
 */
#include <chrono>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;

namespace {

// One of two overlapping panels: how its canvas sorts.
struct Panel {
    // While this is false, MakePanel adds no Canvas, so layer and order have no effect and the
    // panel sorts with the root canvas.
    bool overrideSorting = false;
    const char* layer = "Default";
    int order = 0;
};

// Apart from None, each value puts a full-size image over the panels as the last child of root.
// NotRaycastTarget and Inactive then take its hits away, and UnderPanelA moves it to the front of
// the sibling list.
enum class Shield { None, Active, NotRaycastTarget, Inactive, UnderPanelA };

struct SortCase {
    const char* what;
    Panel a, b;  // a is the earlier sibling
    Shield shield;
    const char* top;  // topmost hit where the panels overlap
};

class HitTestSorting : public UiTest, public ::testing::WithParamInterface<SortCase> {};

// Uses x for both axes, so A at 100 covers 100 to 500 and B at 300 covers 300 to 700 in each
// direction. They overlap from 300 to 500, and the test's point (350, 350) lies inside both.
GameObject* MakePanel(UiTest& t, GameObject* parent, const char* name, float x, const Panel& p) {
    GameObject* go = t.Box(name, parent, x, x, 400, 400);
    go->AddComponent<Image>();
    if (p.overrideSorting) {
        auto* c = go->AddComponent<Canvas>();
        c->overrideSorting = true;
        c->sortingLayerName = p.layer;
        c->sortingOrder = p.order;
    }
    return go;
}

}  // namespace

TEST_P(HitTestSorting, TopmostHitFollowsDrawOrder) {
    const SortCase& tc = GetParam();
    // The position in this list is the layer's rank: Default 0, Normal 1, Tile 2. The layer cases
    // rely on that, as Tile with order 0 must beat Normal with order 100. NoSuchLayer is left out
    // on purpose of the unknown layer case.
    SortingLayers::Set({"Default", "Normal", "Tile"});
    // A is created before B, and the shield after both. Sibling order settles the cases in which
    // layer and order are equal, so changing this sequence would change their expected names.
    MakePanel(*this, root, "A", 100, tc.a);
    MakePanel(*this, root, "B", 300, tc.b);
    if (tc.shield != Shield::None) {
        GameObject* shield = Fill("Shield", root);
        auto* img = shield->AddComponent<Image>();
        img->SetColor(Color::Clear());  // invisible, still blocking
        if (tc.shield == Shield::NotRaycastTarget) img->raycastTarget = false;
        if (tc.shield == Shield::Inactive) shield->SetActive(false);
        if (tc.shield == Shield::UnderPanelA) {
            // The shield sorts with the root canvas; an override canvas above it still gets hits.
            shield->SetSiblingIndex(0);
        }
    }
    EXPECT_EQ(TopName(350, 350), tc.top) << tc.what;
}

// Test names are built from the index because GoogleTest accepts only letters, digits and
// underscores there, and the what texts contain spaces. A failure message still shows the text,
// since the assertion streams it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTestSorting,
    ::testing::Values(
        SortCase{"later sibling draws on top", {}, {}, Shield::None, "B"},
        SortCase{"override order above the root canvas", {true, "Default", 5}, {}, Shield::None, "A"},
        SortCase{"negative override order goes below", {}, {true, "Default", -1}, Shield::None, "A"},
        SortCase{"later layer wins over a higher order", {true, "Tile", 0}, {true, "Normal", 100}, Shield::None, "A"},
        SortCase{"same layer and order: hierarchy decides", {true, "Normal", 3}, {true, "Normal", 3}, Shield::None, "B"},
        SortCase{"unknown layer sorts as Default", {true, "NoSuchLayer", 1}, {true, "Default", 0}, Shield::None, "A"},
        SortCase{"full-screen shield blocks both", {}, {}, Shield::Active, "Shield"},
        SortCase{"shield that is no raycast target lets through", {}, {}, Shield::NotRaycastTarget, "B"},
        SortCase{"inactive shield lets through", {}, {}, Shield::Inactive, "B"},
        SortCase{"override canvas above the shield's canvas", {true, "Default", 10}, {}, Shield::Active, "A"},
        SortCase{"shield first in the hierarchy is below both", {}, {}, Shield::UnderPanelA, "B"}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(UiTest, RaycastAllListsEveryHitTopmostFirst) {
    ImageBox("Back", root, 0, 0, 1080, 1920);
    ImageBox("Middle", root, 100, 100, 500, 500);
    ImageBox("Front", root, 200, 200, 100, 100);
    // The point lies in all three boxes: Back spans 0 to 1080 across, Middle 100 to 600 and Front
    // 200 to 300. The list must therefore hold three entries, in the reverse of their creation
    // order.
    auto hits = events->RaycastAll({250, 250});
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Middle", "Back"}));
    EXPECT_EQ(hits[0].depth, 0);
    EXPECT_EQ(TopName(50, 50), "Back");
    EXPECT_EQ(TopName(-10, 50), "");  // off the canvas
}

TEST_F(UiTest, HitsSkipWhatCannotTakeThem) {
    ImageBox("Under", root, 0, 0, 1080, 1920);
    // One way to take an object out of hit-testing. The change may be made on the object itself or
    // on its parent, so disable receives both; plain function pointers are enough because the
    // lambdas capture nothing.
    struct Blocker {
        const char* what;
        void (*disable)(GameObject* top, GameObject* parent);
    };
    const Blocker blockers[] = {
        {"raycast target off", [](GameObject* top, GameObject*) { top->GetComponent<Image>()->raycastTarget = false; }},
        {"object inactive", [](GameObject* top, GameObject*) { top->SetActive(false); }},
        {"parent inactive", [](GameObject*, GameObject* parent) { parent->SetActive(false); }},
        {"image disabled", [](GameObject* top, GameObject*) { top->GetComponent<Image>()->SetEnabled(false); }},
        {"group does not block raycasts",
         [](GameObject*, GameObject* parent) { parent->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        {"scaled to nothing", [](GameObject* top, GameObject*) { top->transform()->SetLocalScale({0, 0, 1}); }},
        {"canvas raycaster disabled",
         [](GameObject*, GameObject* parent) {
             // The nested canvas gets a raycaster of its own, which is then disabled. The graphics
             // below it must drop out and not fall back to the root canvas's raycaster.
             parent->AddComponent<Canvas>();
             parent->AddComponent<GraphicRaycaster>()->SetEnabled(false);
         }},
    };
    for (auto& b : blockers) {
        GameObject* parent = Box("Parent", root, 0, 0, 1080, 1920);
        GameObject* top = Box("Top", parent, 100, 100, 200, 200);
        top->AddComponent<Image>();
        // Top has to take the hit before the change; otherwise the later Under result could come
        // from a wrong setup and not from the blocker.
        ASSERT_EQ(TopName(150, 150), "Top") << b.what;
        b.disable(top, parent);
        EXPECT_EQ(TopName(150, 150), "Under") << b.what;
        // Destroys at once, not at the end of a frame, so the next case starts with Under alone
        // below root.
        DestroyImmediate(parent);
    }
}

// Visibility plays no part in hit-testing here: Top is transparent twice over, by its own colour
// and by its parent group's alpha of 0, and still takes the hit from Under.
TEST_F(UiTest, TransparentImagesStillTakeHitsAndAlphaZeroGroupsToo) {
    ImageBox("Under", root, 0, 0, 1080, 1920);
    GameObject* parent = Box("Parent", root, 0, 0, 1080, 1920);
    parent->AddComponent<CanvasGroup>()->SetAlpha(0);
    Image* top = ImageBox("Top", parent, 100, 100, 200, 200);
    top->SetColor(Color::Clear());
    EXPECT_EQ(TopName(150, 150), "Top");
}

// ignoreParentGroups cuts the child off from the groups above it. The parent's blocksRaycasts =
// false then no longer reaches Top, and the child's own group, left at its default, decides.
// GroupsBlockRaycasts is asked at both levels to show that the parent itself stays open.
TEST_F(UiTest, ChildGroupIgnoringParentsBlocksAgain) {
    ImageBox("Under", root, 0, 0, 1080, 1920);
    GameObject* parent = Box("Parent", root, 0, 0, 1080, 1920);
    parent->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* child = Box("Child", parent, 0, 0, 1080, 1920);
    auto* g = child->AddComponent<CanvasGroup>();
    g->ignoreParentGroups = true;
    ImageBox("Top", child, 100, 100, 200, 200);
    EXPECT_EQ(TopName(150, 150), "Top");
    EXPECT_FALSE(GroupsBlockRaycasts(parent));
    EXPECT_TRUE(GroupsBlockRaycasts(child));
}

// View spans 100 to 400 across, while Wide runs from 100 to 1000. At x = 350 the point is in both;
// at x = 600 it is in Wide but outside View, so it falls through to Under until the mask is
// disabled.
TEST_F(UiTest, MaskClipsHitsOfItsChildren) {
    ImageBox("Under", root, 0, 0, 1080, 1920);
    GameObject* view = Box("View", root, 100, 100, 300, 300);
    view->AddComponent<RectMask2D>();
    ImageBox("Wide", view, 0, 0, 900, 300);  // reaches well past the view
    EXPECT_EQ(TopName(350, 200), "Wide");
    EXPECT_EQ(TopName(600, 200), "Under");
    view->GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_EQ(TopName(600, 200), "Wide");
}

TEST_F(UiTest, RotatedRectIsHitOnlyInsideItsShape) {
    ImageBox("Under", root, 0, 0, 1080, 1920);
    GameObject* diamond = Box("Diamond", root, 540, 960, 200, 200);
    // A centred pivot puts the square's middle at (540, 960), so the rotation turns it about the
    // point that the checks below measure from.
    diamond->transform()->SetPivot({0.5f, 0.5f});
    diamond->transform()->SetLocalEulerZ(45);
    diamond->AddComponent<Image>();
    EXPECT_EQ(TopName(540, 960), "Diamond");
    EXPECT_EQ(TopName(540 + 130, 960), "Diamond");  // a tip of the diamond reaches 141 units out
    // After a 45 degree turn, a point is inside while |dx| + |dy| is at most about 141. Here 95 +
    // 95 = 190, which is outside, though both offsets are below the half side of 100.
    EXPECT_EQ(TopName(540 + 95, 960 + 95), "Under");  // a corner of the unrotated square
}

// Expected order within Default: order 0 gives Back and Front, order 1 gives the inner canvas and
// Sparks, order 2 gives Win and its own children. Inner is a child of Win but leaves Win's block,
// because its override canvas has the lower order. Tile comes last as the later layer.
TEST_F(UiTest, DrawOrderWithNestedOverrideCanvases) {
    SortingLayers::Set({"Default", "Tile"});
    ImageBox("Back", root, 0, 0, 1080, 1920);
    Image* win = ImageBox("Win", root, 0, 0, 500, 500);
    auto* winCanvas = win->gameObject()->AddComponent<Canvas>();
    winCanvas->overrideSorting = true;
    winCanvas->sortingOrder = 2;
    ImageBox("WinChild", win->gameObject(), 0, 0, 10, 10);
    Image* inner = ImageBox("Inner", win->gameObject(), 0, 0, 10, 10);
    auto* innerCanvas = inner->gameObject()->AddComponent<Canvas>();
    innerCanvas->overrideSorting = true;
    innerCanvas->sortingOrder = 1;
    ImageBox("InnerChild", inner->gameObject(), 0, 0, 10, 10);
    GameObject* plain = Box("Plain", inner->gameObject(), 0, 0, 10, 10);
    plain->AddComponent<Canvas>();  // nested without override: draws in its parent's place
    plain->AddComponent<Text>();
    ImageBox("WinTail", win->gameObject(), 0, 0, 10, 10);
    ImageBox("Front", root, 0, 0, 10, 10);

    GameObject* other = GameObject::Create("OtherRoot");
    auto* otherCanvas = other->AddComponent<Canvas>();
    // A root canvas needs no overrideSorting for its layer and order to count. Tile has index 1,
    // so OnTile comes after everything in Default even with order -5.
    otherCanvas->sortingLayerName = "Tile";
    otherCanvas->sortingOrder = -5;
    ImageBox("OnTile", other, 0, 0, 10, 10);

    // Particles join the same sort without a canvas, which is why their item has a null canvas
    // pointer. At equal layer and order they follow the inner canvas's items.
    GameObject* fx = GameObject::Create("Sparks");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->sortingOrder = 1;

    RenderQueue q;
    q.Build();
    std::vector<std::string> names;
    for (auto& item : q.items()) names.push_back(item.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Front", "Inner", "InnerChild", "Plain", "Sparks", "Win", "WinChild", "WinTail", "OnTile"}));
    ASSERT_EQ(q.size(), names.size());
    EXPECT_EQ(q.items()[4].kind, DrawKind::Text);
    EXPECT_EQ(q.items()[5].kind, DrawKind::Particles);
    EXPECT_EQ(q.items()[5].canvas, nullptr);
    EXPECT_EQ(q.items()[2].canvas, innerCanvas);
    EXPECT_EQ(q.items()[6].sortingOrder, 2);
    EXPECT_EQ(q.items()[9].sortingLayer, 1);
    EXPECT_EQ(q.items()[9].canvas, otherCanvas);

    // Hit-testing agrees: the inner canvas sorts below its parent window.
    EXPECT_EQ(TopName(5, 5), "WinTail");
}

// Opacity multiplies down the tree: the panel's 0.5 times the image's 0.8 gives 0.4. Img sits at
// 10, 10 inside View at 40, 60, so its corner is at canvas (50, 70).
TEST_F(UiTest, DrawItemsCarryWorldTransformAlphaAndClip) {
    GameObject* panel = Box("Panel", root, 0, 0, 1080, 1920);
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* view = Box("View", panel, 40, 60, 200, 100);
    view->AddComponent<RectMask2D>();
    Image* img = ImageBox("Img", view, 10, 10, 50, 20);
    img->SetColor({1, 0, 0, 0.8f});
    GameObject* masked = Box("Masked", root, 0, 0, 100, 100);
    masked->AddComponent<Image>();
    masked->AddComponent<Mask>()->showMaskGraphic = false;

    RenderQueue q;
    q.Build();
    // These point into the queue's own items, so q has to outlive them and must not be built again
    // while they are in use.
    const DrawItem* item = nullptr;
    const DrawItem* maskItem = nullptr;
    for (auto& it : q.items()) {
        if (it.graphic == img) item = &it;
        if (it.gameObject == masked) maskItem = &it;
    }
    ASSERT_NE(item, nullptr);
    ASSERT_NE(maskItem, nullptr);
    EXPECT_EQ(item->image(), img);
    EXPECT_NEAR(item->alpha, 0.4f, 1e-6);
    // Canvas (50, 70) is world (50 - 540, 70 - 960) / 100.
    Vector2 corner = item->world.Apply(item->rect.min());
    EXPECT_NEAR(corner.x, -4.9f, 1e-4);
    EXPECT_NEAR(corner.y, -8.9f, 1e-4);
    EXPECT_TRUE(item->clipped);
    // The clip is View's rect in world units: its left edge is (40 - 540) / 100 = -5 and its width
    // 200 / 100 = 2.
    EXPECT_NEAR(item->clip.xMin(), -5.0f, 1e-4);
    EXPECT_NEAR(item->clip.width, 2.0f, 1e-4);
    // A mask with a hidden graphic stays in the queue: it is not painted but can still be hit, so
    // visible and raycastable must be tested separately.
    EXPECT_FALSE(maskItem->visible);
    EXPECT_TRUE(maskItem->raycastable);
    // Half of the canvas height in world units: 1920 / 2 / 100 = 9.6.
    EXPECT_NEAR(item->view.orthographicSize, 9.6f, 1e-4);
}

TEST_F(UiTest, GraphicsOutsideAnyCanvasAreNotDrawnOrHit) {
    GameObject* loose = GameObject::Create("Loose");
    // The rect is so large that it would cover the tested point, so the missing canvas is what
    // keeps it from being hit.
    loose->transform()->SetSizeDelta({100000, 100000});
    loose->AddComponent<Image>();
    RenderQueue q;
    q.Build();
    EXPECT_EQ(q.size(), 0u);
    EXPECT_EQ(TopName(540, 960), "");
}

// Hidden lies over Shown and comes later in the hierarchy, so it would win with its canvas
// enabled. Disabling that canvas removes the subtree from hits; its graphics are not handed on to
// the root canvas.
TEST_F(UiTest, DisabledCanvasHidesItsTree) {
    ImageBox("Shown", root, 0, 0, 100, 100);
    GameObject* sub = Box("Sub", root, 0, 0, 100, 100);
    auto* c = sub->AddComponent<Canvas>();
    ImageBox("Hidden", sub, 0, 0, 100, 100);
    c->SetEnabled(false);
    EXPECT_EQ(TopName(50, 50), "Shown");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(NDEBUG_SKIP_TIMING)
// Times repeated builds over an unchanged tree. Every fourth panel has a CanvasGroup, so some of
// the graphics are built with a group above them.
TEST_F(UiTest, BuildingTheDrawOrderOfTwoThousandObjectsIsCheap) {
    // 40 panels of 25 cells, each cell an image and a button with a text child: over 2,000 objects.
    for (int p = 0; p < 40; ++p) {
        GameObject* panel = Box("Panel", root, 0, 0, 1080, 1920);
        if (p % 4 == 0) panel->AddComponent<CanvasGroup>();
        for (int c = 0; c < 25; ++c) {
            Image* cell = ImageBox("Cell", panel, static_cast<float>(c * 40), 0, 40, 40);
            cell->gameObject()->AddComponent<Button>();
            Box("Digit", cell->gameObject(), 0, 0, 40, 40)->AddComponent<Text>();
        }
    }
    ASSERT_GE(eng->ObjectCount(), 2000u);
    RenderQueue q;
    // An untimed first build keeps one-time costs out of the average.
    q.Build();
    const int runs = 50;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) q.Build();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
    // Each of the 1,000 cells gives two items, its Image and the Text of its child. Buttons and
    // bare panels add none.
    EXPECT_EQ(q.size(), 40u * 25u * 2u);
    // Typically a few tenths of a millisecond; the bound leaves room for a loaded machine.
    EXPECT_LT(ms, 2.0) << "one build took " << ms << " ms";
    RecordProperty("draw_order_build_ms", std::to_string(ms));
}
#endif

// Walks the static registry through its states, starting from Reset, which leaves Default alone.
// Register returns the index of a name and gives the existing index for a known one, so the second
// Normal is 1 again.
TEST(SortingLayersTest, RegistryKeepsOrderAndWarnsOncePerUnknownName) {
    SortingLayers::Reset();
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default"}));
    EXPECT_EQ(SortingLayers::Register("Normal"), 1);
    EXPECT_EQ(SortingLayers::Register("Tile"), 2);
    EXPECT_EQ(SortingLayers::Register("Normal"), 1);
    SortingLayers::Set({"Background", "Default", "Tile"});
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Background", "Default", "Tile"}));
    EXPECT_EQ(SortingLayers::IndexOf("Default"), 1);
    // A list without Default gets it put in front, so Normal ends up at index 1. A list that names
    // Default keeps it where it stands, as at index 1 above.
    SortingLayers::Set({"Normal"});
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "Normal"}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(SortingLayers::IndexOf("Popup"), 0);
    EXPECT_EQ(SortingLayers::IndexOf("Popup"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    // Equal first and last positions mean that the name was printed no more than once over both
    // lookups. They are also equal when it is absent, so the next check is needed to prove that
    // there was a warning.
    EXPECT_EQ(err.find("Popup"), err.rfind("Popup"));
    EXPECT_NE(err.find("Popup"), std::string::npos);
    EXPECT_FALSE(SortingLayers::Exists("Popup"));
    // Leaves the registry with its starting list, since it outlives this test.
    SortingLayers::Reset();
}
