/*
 * Checks how pointer presses, moves and releases are routed to objects. The fixture's helpers send
 * input in canvas coordinates, the event system picks the topmost graphic under the point, and
 * handlers on that object or above it receive the event. Press, release and drag are tied to the
 * objects chosen at press time, not to whatever lies under the pointer later. Creation order
 * matters throughout, as later siblings lie on top of earlier ones.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;

namespace {

// Records what a trigger receives.
struct Log {
    std::vector<std::string> lines;
    // Drags are connected only on request, because a trigger that listens to them takes the drag
    // away from a scroll view above it. The handlers hold a pointer to this log, so it must stay
    // where it is while events can still arrive. The name is copied into each handler.
    void Listen(EventTrigger* t, const std::string& who, bool drags = false) {
        t->onPointerDown.Connect([this, who](const PointerEventData&) { lines.push_back(who + " down"); });
        t->onPointerUp.Connect([this, who](const PointerEventData&) { lines.push_back(who + " up"); });
        t->onPointerClick.Connect([this, who](const PointerEventData&) { lines.push_back(who + " click"); });
        if (drags) t->onDrag.Connect([this, who](const PointerEventData&) { lines.push_back(who + " drag"); });
    }
};

}  // namespace

TEST_F(UiTest, ClickIsPressAndReleaseOnTheSameObject) {
    Image* a = ImageBox("A", root, 0, 0, 200, 200);
    Image* b = ImageBox("B", root, 300, 0, 200, 200);
    Log log;
    log.Listen(a->gameObject()->AddComponent<EventTrigger>(), "A");
    log.Listen(b->gameObject()->AddComponent<EventTrigger>(), "B");

    Tap(100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A down", "A up", "A click"}));

    log.lines.clear();
    Down(100, 100);
    // This point is over B, which spans x 300..500, yet B hears nothing.
    Up(400, 100);  // the release goes to the object that took the press, and is no click
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A down", "A up"}));

    log.lines.clear();
    Down(100, 100);
    // A move of (4, 3) is 5 units long, short enough not to start a drag that would cancel the
    // click.
    Move(104, 103);  // a small wobble is still a tap
    Up(104, 103);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A down", "A up", "A click"}));
}

TEST_F(UiTest, ButtonClicksOnlyWhileInteractable) {
    GameObject* go = Box("Btn", root, 0, 0, 200, 100);
    go->AddComponent<Image>();
    auto* btn = go->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.Connect([&] { ++clicks; });

    // One row changes something and then taps once. The expected count is a running total, and the
    // rows build on each other: the group that one row adds is fetched again by the next, so their
    // order must be kept.
    struct Step {
        const char* what;
        void (*prepare)(Button*, GameObject*);
        int clicksAfter;
    };
    const Step steps[] = {
        {"interactable", [](Button*, GameObject*) {}, 1},
        {"not interactable", [](Button* b, GameObject*) { b->interactable = false; }, 1},
        {"interactable again", [](Button* b, GameObject*) { b->interactable = true; }, 2},
        {"group not interactable", [](Button*, GameObject* g) { g->AddComponent<CanvasGroup>()->interactable = false; }, 2},
        {"group interactable", [](Button*, GameObject* g) { g->GetComponent<CanvasGroup>()->interactable = true; }, 3},
        {"button disabled", [](Button* b, GameObject*) { b->SetEnabled(false); }, 3},
    };
    for (auto& s : steps) {
        s.prepare(btn, go);
        Tap(100, 50);
        EXPECT_EQ(clicks, s.clicksAfter) << s.what;
    }
}

TEST_F(UiTest, PressOnAChildGraphicReachesTheButtonAbove) {
    GameObject* go = Box("Btn", root, 0, 0, 200, 100);
    auto* btn = go->AddComponent<Button>();
    // The icon covers x 50..150 and y 25..75 and is the only graphic here. It has no press handler
    // of its own, so the press climbs to the button on its parent.
    Image* label = ImageBox("Icon", go, 50, 25, 100, 50);
    (void)label;
    int clicks = 0;
    btn->onClick.Connect([&] { ++clicks; });
    Tap(100, 50);
    EXPECT_EQ(clicks, 1);
    Tap(10, 10);  // the button's own rect has no graphic: nothing is hit there
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, NonInteractableButtonStillSwallowsThePress) {
    Log log;
    // Covers the whole canvas and is created first, so it lies beneath the button and would take
    // any press the button let through.
    Image* under = ImageBox("Under", root, 0, 0, 1080, 1920);
    log.Listen(under->gameObject()->AddComponent<EventTrigger>(), "Under");
    GameObject* go = Box("Btn", root, 0, 0, 200, 100);
    go->AddComponent<Image>();
    go->AddComponent<Button>()->interactable = false;
    Tap(100, 50);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(UiTest, ShieldBlocksTapsButReleasesAreStillReported) {
    GameObject* go = Box("Btn", root, 0, 0, 200, 100);
    go->AddComponent<Image>();
    auto* btn = go->AddComponent<Button>();
    int clicks = 0, releases = 0, presses = 0;
    btn->onClick.Connect([&] { ++clicks; });
    events->OnPointerReleased().Connect([&](const PointerEventData&) { ++releases; });
    events->OnPointerPressed().Connect([&](const PointerEventData&) { ++presses; });
    // Created last, so it lies over the button. Its colour is fully transparent, but it still
    // catches the pointer.
    GameObject* shield = Fill("TouchShield", root);
    shield->AddComponent<Image>()->SetColor(Color::Clear());

    Tap(100, 50);
    EXPECT_EQ(clicks, 0);
    // The event system's own signals fire for a tap the shield has caught, even though the button
    // gets no click.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(events->pointerReleasedThisFrame());
    // The flag lasts for one frame, and the step clears it.
    eng->Step(1.0 / 60);
    EXPECT_FALSE(events->pointerReleasedThisFrame());

    shield->SetActive(false);
    Tap(100, 50);
    EXPECT_EQ(clicks, 1);
    // The third release: one from the shielded tap, one from the click, and this one with no
    // object under it.
    Tap(900, 1800);  // over nothing at all
    EXPECT_EQ(releases, 3);
}

TEST_F(UiTest, PressOnCellInScrollViewThenDragScrollsTheView) {
    GameObject* view = Box("ScrollView", root, 0, 200, 1080, 1000);
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* sr = view->AddComponent<ScrollRect>();
    sr->horizontal = false;
    // Without inertia the content rests exactly where the drag leaves it, so the offset can be
    // compared with a plain sum.
    sr->inertia = false;
    GameObject* content = GameObject::Create("Content", view);
    // Anchored across the parent's top edge: the width follows the view, and the size delta gives
    // the height of 3000.
    content->transform()->SetAnchors({0, 1}, {1, 1});
    content->transform()->SetPivot({0.5f, 1});
    content->transform()->SetSizeDelta({0, 3000});
    sr->content = content->transform();
    // A cell near the top of the content.
    GameObject* cell = GameObject::Create("Cell", content);
    cell->transform()->SetAnchors({0, 1}, {0, 1});
    cell->transform()->SetPivot({0, 1});
    cell->transform()->SetAnchoredPosition({0, -100});
    cell->transform()->SetSizeDelta({120, 115});
    cell->AddComponent<Image>();
    Log log;
    log.Listen(cell->AddComponent<EventTrigger>(), "Cell");

    // The cell spans canvas y 985..1100 (the view's top is at 1200).
    Down(60, 1050);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Cell down"}));
    EXPECT_EQ(events->pressedObject(), cell);
    // The cell has the press but listens to no drags, so the drag target is found further up, at
    // the view. The two roles can belong to different objects.
    EXPECT_EQ(events->draggedObject(), view);
    Move(60, 1150);
    // The pointer is now above the view's top edge at 1200, and the drag carries on. The content
    // has moved the full 1350 - 1050 = 300, measured from the press.
    Move(60, 1350);
    EXPECT_TRUE(sr->isDragging());
    EXPECT_NEAR(content->transform()->anchoredPosition().y, 300, 1e-3);
    Up(60, 1350);
    // No click follows, because the gesture became a drag.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Cell down", "Cell up"}));
    EXPECT_FALSE(sr->isDragging());
}

TEST_F(UiTest, DragGoesToTheCellWhenItListensToDrags) {
    GameObject* view = Box("ScrollView", root, 0, 0, 1080, 1000);
    view->AddComponent<Image>();
    auto* sr = view->AddComponent<ScrollRect>();
    // The content starts at -2000 and the cell sits 2000 up inside it, so the cell covers canvas y
    // 0..200, where the press lands.
    GameObject* content = Box("Content", view, 0, -2000, 1080, 3000);
    sr->content = content->transform();
    Image* cell = ImageBox("Cell", content, 0, 2000, 200, 200);
    Log log;
    log.Listen(cell->gameObject()->AddComponent<EventTrigger>(), "Cell", true);
    Down(100, 100);
    Move(100, 300);
    Up(100, 300);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Cell down", "Cell drag", "Cell up"}));
    // Unchanged, since the cell's trigger took the drag and the view never saw it.
    EXPECT_NEAR(content->transform()->anchoredPosition().y, -2000, 1e-3);
}

TEST_F(UiTest, HandlerExceptionsAreContainedAndDestroyDuringDispatchIsSafe) {
    Image* a = ImageBox("A", root, 0, 0, 200, 200);
    auto* t1 = a->gameObject()->AddComponent<EventTrigger>();
    // A second trigger on the same object shows that neither the exception nor the destroy request
    // in the first one keeps later handlers from running.
    auto* t2 = a->gameObject()->AddComponent<EventTrigger>();
    int second = 0;
    t1->onPointerClick.Connect([](const PointerEventData&) { throw std::runtime_error("boom"); });
    t1->onPointerClick.Connect([&](const PointerEventData& e) {
        Destroy(e.pointerPress);  // deferred: the object stays valid for the rest of this dispatch
    });
    t2->onPointerClick.Connect([&](const PointerEventData& e) {
        ++second;
        EXPECT_FALSE(e.pointerPress->IsDestroyed());
    });
    // The contained exception is reported on stderr, and the check below looks for its text there.
    testing::internal::CaptureStderr();
    Tap(100, 100);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("boom"), std::string::npos);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(eng->Find("UIRoot/A"), nullptr);
    Tap(100, 100);  // nothing left there; no crash
    EXPECT_EQ(second, 1);
}

TEST_F(UiTest, ObjectDestroyedWhilePressedGetsNoRelease) {
    Image* a = ImageBox("A", root, 0, 0, 200, 200);
    Log log;
    log.Listen(a->gameObject()->AddComponent<EventTrigger>(), "A");
    int releases = 0;
    events->OnPointerReleased().Connect([&](const PointerEventData& e) {
        ++releases;
        EXPECT_EQ(e.pointerPress, nullptr);
    });
    Down(100, 100);
    Destroy(a->gameObject());
    // Ending the frame carries out the deferred destroy while the pointer is still down.
    eng->Step(1.0 / 60);
    // The event system still announces the release, but with a null pressed object, so listeners
    // must be ready for that.
    Up(100, 100);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A down"}));
    EXPECT_EQ(releases, 1);
}

TEST_F(UiTest, DisabledEventSystemIgnoresPointers) {
    GameObject* go = Box("Btn", root, 0, 0, 200, 100);
    go->AddComponent<Image>();
    auto* btn = go->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.Connect([&] { ++clicks; });
    events->enabled = false;
    Tap(100, 50);
    EXPECT_EQ(clicks, 0);
    events->enabled = true;
    Tap(100, 50);
    EXPECT_EQ(clicks, 1);
}
