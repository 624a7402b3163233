/*
 * Checks that a vertical scroll view moves its content by drag, wheel, velocity and direct
 * positioning, and keeps it within bounds. The fixture builds one view 1000 units high with
 * content 3000 high, which leaves 2000 units of travel. Tests move the content and then read its
 * offset, the normalized position or the velocity. Inertia starts switched off, so a drag gives an
 * exact offset unless a test turns it on.
 */
#include "UiFixture.h"

using namespace engine;

namespace {

// A vertical scroll view over the canvas band y 200..1200, with 3000-high content pivoted at its top.
class ScrollTest : public UiTest {
public:
    // The base set-up must come first, as it provides the root that the view is attached to.
    void SetUp() override {
        UiTest::SetUp();
        view = Box("ScrollView", root, 0, 200, 1080, 1000);
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        sr = view->AddComponent<ScrollRect>();
        sr->horizontal = false;
        sr->inertia = false;
        content = GameObject::Create("Content", view)->transform();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 3000});
        sr->content = content;
    }
    // The offset is 0 with the top showing and 2000 at the bottom. The normalized position runs
    // the other way, as 1 - Y / 2000, so an offset of 400 reads 0.8.
    float Y() const { return content->anchoredPosition().y; }
    // Moves in equal parts, the last of which lands exactly on the target, then releases there.
    // The sum is done in floats, so the steps are not rounded.
    void Drag(float fromY, float toY, int steps = 4) {
        Down(540, fromY);
        for (int i = 1; i <= steps; ++i) Move(540, fromY + (toY - fromY) * i / steps);
        Up(540, toY);
    }

    GameObject* view = nullptr;
    ScrollRect* sr = nullptr;
    RectTransform* content = nullptr;
};

}  // namespace

TEST_F(ScrollTest, DragIsClampedToTheContentBounds) {
    struct Case {
        const char* what;
        float startY, from, to, expectY, expectNormalized;
    };
    const Case cases[] = {
        {"pull down at the top stays at the top", 0, 1100, 600, 0, 1},
        {"drag up moves the content with the finger", 0, 300, 700, 400, 0.8f},
        {"drag far up stops at the bottom", 1500, 300, 1190, 2000, 0},
        {"pull down from the bottom", 2000, 500, 300, 1800, 0.1f},
    };
    for (auto& c : cases) {
        // Each case sets its own start, so the rows do not depend on each other. In the third,
        // 1500 + 890 = 2390 is cut back to 2000.
        content->SetAnchoredPosition({0, c.startY});
        Drag(c.from, c.to, 8);
        EXPECT_NEAR(Y(), c.expectY, 1e-2) << c.what;
        EXPECT_NEAR(sr->verticalNormalizedPosition(), c.expectNormalized, 1e-4) << c.what;
    }
}

TEST_F(ScrollTest, NormalizedPositionReadsAndMovesTheContent) {
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-6);
    sr->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 2000, 1e-3);
    sr->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 1500, 1e-3);
    EXPECT_NEAR(sr->normalizedPosition().y, 0.25f, 1e-5);
    sr->SetVerticalNormalizedPosition(7);  // clamped
    EXPECT_NEAR(Y(), 0, 1e-3);
    // Jumping works even while dragging is switched off.
    sr->vertical = false;
    sr->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 2000, 1e-3);
}

TEST_F(ScrollTest, ScrollingCanBeSwitchedOff) {
    sr->vertical = false;
    Drag(300, 700);
    EXPECT_NEAR(Y(), 0, 1e-3);
    sr->vertical = true;
    sr->SetEnabled(false);
    Drag(300, 700);
    EXPECT_NEAR(Y(), 0, 1e-3);
    sr->SetEnabled(true);
    Drag(300, 700);
    EXPECT_NEAR(Y(), 400, 1e-3);
}

TEST_F(ScrollTest, InertiaCoastsAndSlowsDownOnlyWhenOn) {
    for (bool inertia : {false, true}) {
        content->SetAnchoredPosition({0, 0});
        sr->inertia = inertia;
        // Clears any speed left over from the previous round, so that the velocity read later
        // comes from this drag alone.
        sr->StopMovement();
        Down(540, 300);
        for (int i = 1; i <= 6; ++i) Move(540, 300 + 40.0f * i);
        Up(540, 540);
        float atRelease = Y();
        eng->StepFrames(1);
        float v1 = sr->velocity().y;
        float afterOne = Y();
        eng->StepFrames(30);
        float v2 = sr->velocity().y;
        if (!inertia) {
            EXPECT_NEAR(afterOne, atRelease, 1e-3);
            EXPECT_EQ(v1, 0);
        } else {
            EXPECT_GT(afterOne, atRelease);
            EXPECT_GT(v1, 0);
            EXPECT_LT(v2, v1);  // decelerating
            EXPECT_GT(Y(), afterOne);
        }
    }
}

TEST_F(ScrollTest, CoastingStopsAtTheEnd) {
    sr->inertia = true;
    content->SetAnchoredPosition({0, 1900});
    // The end is 100 units away, about 0.02 seconds at this speed, so ten frames are plenty.
    // Reaching it must also zero the velocity.
    sr->SetVelocity({0, 5000});
    eng->StepFrames(10);
    EXPECT_NEAR(Y(), 2000, 1e-3);
    EXPECT_EQ(sr->velocity().y, 0);
}

TEST_F(ScrollTest, WheelScrollsBySensitivityAndClamps) {
    sr->scrollSensitivity = 100;
    // Two notches at 100 units each give 200. The five notches back would reach -300 and stop at
    // 0.
    Wheel(540, 700, -2);  // towards the user: further down the content
    EXPECT_NEAR(Y(), 200, 1e-3);
    Wheel(540, 700, 5);
    EXPECT_NEAR(Y(), 0, 1e-3);
    Wheel(540, 100, -2);  // outside the view: nothing
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollTest, SmallContentStaysAtTheTop) {
    // Shorter than the view, so there is no travel in either direction.
    content->SetSizeDelta({0, 500});
    Drag(300, 900);
    EXPECT_NEAR(Y(), 0, 1e-3);
    Drag(900, 300);
    EXPECT_NEAR(Y(), 0, 1e-3);
    // Moved away by code, the content is brought back within the frame.
    content->SetAnchoredPosition({0, 300});
    eng->StepFrames(1);
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollTest, ValueChangedReportsMoves) {
    int changes = 0;
    Vector2 last;
    sr->onValueChanged.Connect([&](Vector2 p) {
        ++changes;
        last = p;
    });
    sr->SetVerticalNormalizedPosition(0.5f);
    // The report arrives within the call, without a step, and carries the normalized position
    // rather than the offset.
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(last.y, 0.5f, 1e-5);
    sr->SetVerticalNormalizedPosition(0.5f);  // no move, no report
    EXPECT_EQ(changes, 1);
}

TEST_F(ScrollTest, ContentDestroyedLeavesTheViewInert) {
    eng->Step(1.0 / 60);
    // The fixture's own pointer is dangling from here on as well, so Y() must not be called in the
    // rest of this test.
    DestroyImmediate(content->gameObject());  // the field still names it
    Drag(300, 700);
    sr->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(sr->verticalNormalizedPosition(), 0);
}
