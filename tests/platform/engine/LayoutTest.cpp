/*
 * Checks where layout groups, grids and size fitters put their children and how large they make
 * them. A test builds a parent with boxes, runs layout either at once through
 * LayoutRebuilder::ForceRebuild or as part of a frame through eng->Step, and then compares rects
 * in the parent's space. The two routes differ: a forced rebuild always lays out, whereas a frame
 * does so after a change to its inputs or an explicit request. Two further concerns are that a
 * frame misses no such change and that large boards stay within a time limit.
 */
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;

namespace {

// A child's rect in its parent's rect, measured from the parent's bottom-left corner.
Rect InParent(GameObject* child) {
    RectTransform* t = child->transform();
    // The local position runs from the parent's pivot to the child's pivot, and each rect is
    // relative to its own pivot. Adding r.x and subtracting pr.x removes both pivots. For a 400
    // wide parent with a centred pivot, pr.x is -200; a child with its pivot at the left and lp.x
    // = -190 gives 10.
    Vector3 lp = t->localPosition();
    Rect r = t->rect();
    Rect pr = child->parent()->transform()->rect();
    return {lp.x + r.x - pr.x, lp.y + r.y - pr.y, r.width, r.height};
}

// Distance from the parent's top edge to the child's top edge.
float FromTop(GameObject* child) {
    Rect pr = child->parent()->transform()->rect();
    Rect r = InParent(child);
    // Rects grow upwards but groups stack downwards, hence the conversion. In a parent 1000 high,
    // a child with its bottom at 920 and height 50 ends at 970, which is 30 from the top.
    return pr.height - r.yMax();
}

class LayoutTest : public UiTest {
public:
    // Adds no layout component: each test attaches the kind it needs and sets it up before the
    // first layout.
    GameObject* Group(float w, float h) {
        GameObject* g = Box("Group", root, 0, 0, w, h);
        return g;
    }
    // The boxes all start at the same place, so any spacing seen later comes from the layout. The
    // result is in sibling order, which is the order groups place them in.
    std::vector<GameObject*> Kids(GameObject* parent, const std::vector<Vector2>& sizes) {
        std::vector<GameObject*> out;
        for (auto s : sizes) out.push_back(Box("Kid", parent, 0, 0, s.x, s.y));
        return out;
    }
};

}  // namespace

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopWithPaddingSpacingAndAlignment) {
    // The three lists hold one expected value per child: its left edge, its distance from the top
    // and its width.
    struct Case {
        const char* what;
        TextAnchor align;
        bool controlWidth, expandWidth;
        std::vector<float> x, top, width;
    };
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, false, false, {10, 10, 10}, {30, 85, 150}, {100, 200, 150}},
        // 190 of content plus 70 of padding in 1000: 740 spare, half of it above.
        {"middle center", TextAnchor::MiddleCenter, false, false, {145, 95, 120}, {400, 455, 520}, {100, 200, 150}},
        {"lower right", TextAnchor::LowerRight, false, false, {280, 180, 230}, {770, 825, 890}, {100, 200, 150}},
        {"widths driven and expanded", TextAnchor::UpperLeft, true, true, {10, 10, 10}, {30, 85, 150}, {370, 370, 370}},
    };
    for (auto& c : cases) {
        GameObject* g = Group(400, 1000);
        auto* v = g->AddComponent<VerticalLayoutGroup>();
        // Left, right, top, bottom, as the results show: upper left starts at x = 10 and top = 30,
        // and lower right ends 20 from the right and 40 from the bottom. For the first child
        // there, 400 - 20 - 100 = 280 and 1000 - 40 - 190 = 770.
        v->padding = {10, 20, 30, 40};
        v->spacing = 5;
        v->childAlignment = c.align;
        // With height control and expansion both off, the children keep 50, 60 and 70, and spare
        // height goes to alignment. The tops in the first case are then 30, 30 + 50 + 5 = 85 and
        // 85 + 60 + 5 = 150.
        v->childControlHeight = false;
        v->childForceExpandHeight = false;
        v->childControlWidth = c.controlWidth;
        v->childForceExpandWidth = c.expandWidth;
        auto kids = Kids(g, {{100, 50}, {200, 60}, {150, 70}});
        LayoutRebuilder::ForceRebuild(g->transform());
        for (std::size_t i = 0; i < kids.size(); ++i) {
            EXPECT_NEAR(InParent(kids[i]).x, c.x[i], 1e-3) << c.what << " child " << i;
            EXPECT_NEAR(FromTop(kids[i]), c.top[i], 1e-3) << c.what << " child " << i;
            EXPECT_NEAR(InParent(kids[i]).width, c.width[i], 1e-3) << c.what << " child " << i;
        }
        DestroyImmediate(g);
    }
}

// Keeps the group's default control and expansion settings, so it drives both axes: heights are
// the preferred size plus a share of what is left, and each width fills the 300 of the group.
TEST_F(LayoutTest, DrivenHeightsShareTheSpareSpaceByFlexibility) {
    GameObject* g = Group(300, 1000);
    auto* v = g->AddComponent<VerticalLayoutGroup>();
    auto kids = Kids(g, {{10, 10}, {10, 10}, {10, 10}});
    const float preferred[] = {100, 200, 300};
    for (int i = 0; i < 3; ++i) kids[i]->AddComponent<LayoutElement>()->SetPreferredHeight(preferred[i]);
    kids[2]->GetComponent<LayoutElement>()->SetFlexibleHeight(2);  // takes twice the share of the others
    LayoutRebuilder::ForceRebuild(g->transform());
    // 400 spare, shared 1 : 1 : 2.
    EXPECT_NEAR(InParent(kids[0]).height, 200, 1e-3);
    // Preferred heights add up to 600 of 1000. Each of the four shares of the rest is 100, giving
    // 100 + 100, 200 + 100 and 300 + 200. The last child therefore starts at 200 + 300 = 500.
    EXPECT_NEAR(InParent(kids[1]).height, 300, 1e-3);
    EXPECT_NEAR(InParent(kids[2]).height, 500, 1e-3);
    EXPECT_NEAR(FromTop(kids[2]), 500, 1e-3);
    EXPECT_NEAR(InParent(kids[0]).width, 300, 1e-3);
    (void)v;
}

TEST_F(LayoutTest, HorizontalGroupSkipsInactiveAndIgnoredChildren) {
    GameObject* g = Group(1000, 100);
    auto* h = g->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childControlHeight = false;
    h->childForceExpandHeight = false;
    auto kids = Kids(g, {{50, 50}, {50, 50}, {50, 50}, {50, 50}});
    kids[1]->SetActive(false);
    kids[2]->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // A position that the layout would not produce, so finding it unchanged afterwards shows that
    // the ignored child was not touched.
    kids[2]->transform()->SetAnchoredPosition({777, 0});
    LayoutRebuilder::ForceRebuild(g->transform());
    // Two children share 1000 - 10: 495 each.
    EXPECT_NEAR(InParent(kids[0]).x, 0, 1e-3);
    EXPECT_NEAR(InParent(kids[0]).width, 495, 1e-3);
    // 495 of the first child plus one gap of 10. The two skipped siblings between them leave
    // neither width nor extra spacing.
    EXPECT_NEAR(InParent(kids[3]).x, 505, 1e-3);
    EXPECT_NEAR(kids[2]->transform()->anchoredPosition().x, 777, 1e-3);
    // Axis 0 is the width. With no preferred width from either child, the single gap between the
    // two is what remains.
    EXPECT_NEAR(h->PreferredSize(0), 10, 1e-3);  // no child prefers any width
}

TEST_F(LayoutTest, GridFillsRowsOfFixedColumns) {
    GameObject* g = Group(300, 400);
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    auto kids = Kids(g, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    LayoutRebuilder::ForceRebuild(g->transform());
    const float xs[] = {0, 110, 0, 110, 0};
    // Cell size replaces the children's own 1 by 1. A column step is 100 + 10 = 110 and a row step
    // is 50 + 20 = 70.
    const float tops[] = {0, 0, 70, 70, 140};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(InParent(kids[i]).x, xs[i], 1e-3) << i;
        EXPECT_NEAR(FromTop(kids[i]), tops[i], 1e-3) << i;
        EXPECT_NEAR(InParent(kids[i]).width, 100, 1e-3);
        EXPECT_NEAR(InParent(kids[i]).height, 50, 1e-3);
    }
    EXPECT_NEAR(grid->PreferredSize(0), 210, 1e-3);
    // Five cells in two columns need three rows, the last one half filled: 3 * 50 + 2 * 20 = 190.
    // The width is 2 * 100 + 10 = 210.
    EXPECT_NEAR(grid->PreferredSize(1), 190, 1e-3);

    // The start corner changes the order of filling, while the alignment moves the block as a
    // whole. With the block starting at 45, the first cell is one column step further, at 45 + 110
    // = 155, and the second takes the left column.
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->childAlignment = TextAnchor::UpperCenter;
    LayoutRebuilder::ForceRebuild(g->transform());
    // Two columns of 210 centred in 300: 45 on each side; the first cell is on the right.
    EXPECT_NEAR(InParent(kids[0]).x, 155, 1e-3);
    EXPECT_NEAR(InParent(kids[1]).x, 45, 1e-3);
}

// Nests a row layout in a column whose height follows its content. The work is left to eng->Step,
// so this also covers layouts started by a frame and not by a direct call.
TEST_F(LayoutTest, ContentSizeFitterGrowsWithItsRows) {
    GameObject* content = Box("Content", root, 0, 0, 1080, 10);
    content->transform()->SetPivot({0, 1});
    auto* v = content->AddComponent<VerticalLayoutGroup>();
    v->padding = {0, 0, 20, 30};
    v->spacing = 10;
    v->childForceExpandHeight = false;
    auto* fit = content->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 4; ++i) {
        GameObject* row = Box("Row", content, 0, 0, 10, 10);
        // The row's LayoutElement sets its height to 115 although the row also has a layout group,
        // whose cells state no preferred size.
        row->AddComponent<LayoutElement>()->SetPreferredHeight(115);
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        for (int c = 0; c < 9; ++c) Box("Cell", row, 0, 0, 10, 10);
        (void)h;
        rows.push_back(row);
    }
    eng->Step(1.0 / 60);
    // Top padding, four rows, three gaps and bottom padding: 20 + 460 + 30 + 30 = 540, in place of
    // the initial 10.
    EXPECT_NEAR(content->transform()->rect().height, 20 + 4 * 115 + 3 * 10 + 30, 1e-3);
    EXPECT_NEAR(FromTop(rows[3]), 20 + 3 * 125, 1e-3);
    // The rows lay out their cells in the width their column gave them.
    GameObject* cell = rows[0]->children()[8];
    // 1080 / 9 = 120, and the ninth cell starts at 8 * 120 = 960. This holds only if the column
    // has set the row's width before the row divides it.
    EXPECT_NEAR(InParent(cell).width, 120, 1e-3);
    EXPECT_NEAR(InParent(cell).x, 960, 1e-3);

    // A new row is taken in within the frame it is added in.
    GameObject* extra = Box("Row", content, 0, 0, 10, 10);
    extra->AddComponent<LayoutElement>()->SetPreferredHeight(115);
    eng->Step(1.0 / 60);
    EXPECT_NEAR(content->transform()->rect().height, 20 + 5 * 115 + 4 * 10 + 30, 1e-3);
    // A row switched off leaves no gap.
    rows[1]->SetActive(false);
    eng->Step(1.0 / 60);
    EXPECT_NEAR(content->transform()->rect().height, 20 + 4 * 115 + 3 * 10 + 30, 1e-3);
    // With the second row off, the third moves up into its slot: the top padding of 20 plus one
    // step of 115 + 10.
    EXPECT_NEAR(FromTop(rows[2]), 20 + 125, 1e-3);
}

TEST_F(LayoutTest, PositionsGivenByCodeStayUntilTheLayoutInputsChange) {
    GameObject* g = Group(1000, 100);
    auto* h = g->AddComponent<HorizontalLayoutGroup>();
    auto kids = Kids(g, {{50, 50}, {50, 50}});
    // With centred pivots the anchored position is the middle of a child. Each gets 500 of 1000,
    // so the first is at 250; with a spacing of 20 each gets 490 and the middle moves to 245.
    for (auto* k : kids) k->transform()->SetPivot({0.5f, 0.5f});
    eng->Step(1.0 / 60);
    EXPECT_NEAR(kids[0]->transform()->anchoredPosition().x, 250, 1e-3);
    float placedY = kids[0]->transform()->anchoredPosition().y;
    // A shake moves a child; the layout does not fight it while nothing it depends on changes.
    kids[0]->transform()->SetAnchoredPosition({123, placedY + 7});
    eng->StepFrames(3);
    EXPECT_NEAR(kids[0]->transform()->anchoredPosition().x, 123, 1e-3);
    // A plain field write with no notification: the next frame has to notice the new spacing by
    // itself. The relayout then also puts back the y that was shifted by 7.
    h->spacing = 20;
    eng->Step(1.0 / 60);
    EXPECT_NEAR(kids[0]->transform()->anchoredPosition().x, 245, 1e-3);
    EXPECT_NEAR(kids[0]->transform()->anchoredPosition().y, placedY, 1e-3);
    // An explicit request relayouts even without a change.
    kids[0]->transform()->SetAnchoredPosition({1, placedY});
    // Only a request: the child moves when the next frame runs. ForceUpdateCanvases further down
    // lays out within the call, so no Step follows it.
    LayoutRebuilder::MarkLayoutForRebuild(g->transform());
    eng->Step(1.0 / 60);
    EXPECT_NEAR(kids[0]->transform()->anchoredPosition().x, 245, 1e-3);
    kids[0]->transform()->SetAnchoredPosition({1, placedY});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(kids[0]->transform()->anchoredPosition().x, 245, 1e-3);
}

// Layouts hash their children again only when told that something a layout reads of them changed: every
// such change must be laid out in the frame it happens in, as a full rebuild would lay it out.
TEST_F(LayoutTest, EveryChangeALayoutReadsOfAChildIsLaidOutInItsFrame) {
    // change uses std::function because some cases capture the fixture. It gets the list by
    // reference, so that cases which add or remove a child can keep it in step with the group.
    struct Case {
        const char* what;
        std::function<void(GameObject* group, std::vector<GameObject*>& kids)> change;
    };
    const Case cases[] = {
        {"a height", [](GameObject*, std::vector<GameObject*>& k) { k[0]->transform()->SetSizeDelta({100, 80}); }},
        {"a pivot", [](GameObject*, std::vector<GameObject*>& k) { k[0]->transform()->SetPivot({0.5f, 0.5f}); }},
        {"anchors", [](GameObject*, std::vector<GameObject*>& k) { k[0]->transform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}); }},
        {"a child switched off", [](GameObject*, std::vector<GameObject*>& k) { k[1]->SetActive(false); }},
        {"a child added", [this](GameObject* g, std::vector<GameObject*>& k) { k.push_back(Box("Kid", g, 0, 0, 70, 30)); }},
        {"a child destroyed", [](GameObject*, std::vector<GameObject*>& k) {
             // The pointer leaves the list along with the object, since rects() later reads each
             // entry and would otherwise use a destroyed one.
             DestroyImmediate(k[1]);
             k.erase(k.begin() + 1);
         }},
        {"a child moved first", [](GameObject*, std::vector<GameObject*>& k) { k[2]->SetAsFirstSibling(); }},
        {"a child moved out", [this](GameObject*, std::vector<GameObject*>& k) {
             k[0]->SetParent(root);
             // Dropped from the list because InParent would now measure this child against root
             // and not against the group.
             k.erase(k.begin());
         }},
        {"a preferred width", [](GameObject*, std::vector<GameObject*>& k) { k[1]->GetComponent<LayoutElement>()->SetPreferredWidth(310); }},
        {"ignoring the layout", [](GameObject*, std::vector<GameObject*>& k) { k[1]->GetComponent<LayoutElement>()->SetIgnoreLayout(true); }},
        {"a layout element disabled", [](GameObject*, std::vector<GameObject*>& k) { k[1]->GetComponent<LayoutElement>()->SetEnabled(false); }},
        {"a layout element added", [](GameObject*, std::vector<GameObject*>& k) { k[0]->AddComponent<LayoutElement>()->SetPreferredWidth(90); }},
        {"a label's text", [](GameObject*, std::vector<GameObject*>& k) { k[2]->GetComponent<Text>()->SetText("a much longer label"); }},
        {"a label disabled", [](GameObject*, std::vector<GameObject*>& k) { k[2]->GetComponent<Text>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = Group(400, 1000);
        auto* v = g->AddComponent<VerticalLayoutGroup>();
        v->spacing = 5;
        // Widths are driven and heights are not, so a new preferred width shows as a child's
        // width, while a child's own height shows in the positions of those stacked with it.
        v->childControlWidth = true;
        v->childControlHeight = false;
        v->childForceExpandWidth = false;
        v->childForceExpandHeight = false;
        std::vector<GameObject*> kids = Kids(g, {{100, 50}, {200, 60}, {150, 70}});
        kids[1]->AddComponent<LayoutElement>()->SetPreferredWidth(180);
        kids[2]->AddComponent<Text>()->SetText("label");
        // Lets the first layout settle, so that the work done in the measured frame comes from the
        // change alone.
        eng->StepFrames(2);
        auto rects = [&] {
            std::vector<Rect> out;
            for (GameObject* k : kids) out.push_back(InParent(k));
            return out;
        };
        // Compares with a tolerance of 1e-3 per value, as the two routes may round differently.
        // Lists of different length count as different.
        auto same = [](const std::vector<Rect>& a, const std::vector<Rect>& b) {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (std::abs(a[i].x - b[i].x) > 1e-3f || std::abs(a[i].y - b[i].y) > 1e-3f ||
                    std::abs(a[i].width - b[i].width) > 1e-3f || std::abs(a[i].height - b[i].height) > 1e-3f)
                    return false;
            return true;
        };
        // Takes three snapshots: right after the change, after one frame, and after a forced
        // rebuild that serves as the reference. The first must differ from the reference, or the
        // second could match it without the frame having laid out anything.
        c.change(g, kids);
        const auto stale = rects();
        eng->Step(1.0 / 60);
        const auto tracked = rects();
        LayoutRebuilder::ForceRebuild(g->transform());
        const auto full = rects();
        EXPECT_FALSE(same(stale, full)) << "the change needs no layout; the case shows nothing";
        EXPECT_TRUE(same(tracked, full)) << "the frame's layout missed the change";
        DestroyImmediate(g);
    }
}

TEST_F(LayoutTest, TextAndImagesReportPreferredSizes) {
    GameObject* g = Group(1000, 1000);
    auto* v = g->AddComponent<VerticalLayoutGroup>();
    // Without expansion the spare space is not handed out, so the children's sizes are the
    // preferred sizes they report.
    v->childForceExpandHeight = false;
    v->childForceExpandWidth = false;
    GameObject* a = Box("Icon", g, 0, 0, 1, 1);
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {64, 48};
    a->AddComponent<Image>()->SetSprite(sprite);
    GameObject* b = Box("Label", g, 0, 0, 1, 1);
    auto* t = b->AddComponent<Text>();
    t->text = "<b>Hi</b>";
    t->fontSize = 40;
    LayoutRebuilder::ForceRebuild(g->transform());
    EXPECT_NEAR(InParent(a).width, 64, 1e-3);
    // An image prefers the size of its sprite, here 64 by 48, whatever the 1 by 1 box it started
    // with.
    EXPECT_NEAR(InParent(a).height, 48, 1e-3);
    EXPECT_GT(InParent(b).width, 0);
    EXPECT_LT(InParent(b).width, 100);  // two letters, the tags are markup
    EXPECT_NEAR(InParent(b).height, 46, 1e-3);
    // The measurer is static and serves every Text, so it is set back to nullptr at the end;
    // otherwise labels in later tests would also measure 300 by 80.
    Text::SetMeasurer([](const Text&, float) { return Vector2{300, 80}; });
    LayoutRebuilder::ForceRebuild(g->transform());
    EXPECT_NEAR(InParent(b).width, 300, 1e-3);
    Text::SetMeasurer(nullptr);
}

#if !defined(__SANITIZE_ADDRESS__)
// Compares the cost of two situations on one board: a frame in which no layout input changed, and
// a complete relayout. The first shows whether unchanged groups are skipped cheaply.
TEST_F(LayoutTest, AFrameOverABoardOfLaidOutRowsStaysCheap) {
    // A column of 100 rows of 9 cells (each an image with a digit), sized by a fitter: about 1,900 objects.
    GameObject* content = Box("Content", root, 0, 0, 1080, 10);
    auto* v = content->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int r = 0; r < 100; ++r) {
        GameObject* row = Box("Row", content, 0, 0, 10, 10);
        row->AddComponent<LayoutElement>()->SetPreferredHeight(115);
        row->AddComponent<HorizontalLayoutGroup>();
        for (int c = 0; c < 9; ++c) {
            Image* cell = ImageBox("Cell", row, 0, 0, 10, 10);
            Box("Num", cell->gameObject(), 0, 0, 10, 10)->AddComponent<Text>()->text = "5";
        }
    }
    // Finishes the first layout before any timing. The height check then confirms that the board
    // was really laid out: 100 rows of 115, with no padding or spacing, make 11500.
    eng->StepFrames(2);
    EXPECT_NEAR(content->transform()->rect().height, 11500, 1e-2);
    // Returns the mean of 20 runs in milliseconds, which evens out single slow runs. steady_clock
    // is used because it never jumps backwards.
    auto time = [&](auto&& fn) {
        const int runs = 20;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) fn();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
    };
    // Nothing is changed between these steps, so the figure covers the whole engine frame
    // including the check for changes.
    double steady = time([&] { eng->Step(1.0 / 60); });
    double rebuild = time([&] { LayoutRebuilder::ForceRebuild(content->transform()); });
    // Typically about 0.1 ms and 0.5 ms; the bounds leave room for a loaded machine.
    EXPECT_LT(steady, 1.5) << "a frame with nothing to lay out took " << steady << " ms";
    EXPECT_LT(rebuild, 5.0) << "a full layout of the board took " << rebuild << " ms";
    RecordProperty("layout_steady_frame_ms", std::to_string(steady));
    RecordProperty("layout_rebuild_ms", std::to_string(rebuild));
}
#endif
