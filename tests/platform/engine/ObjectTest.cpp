/*
 * Checks the engine's object life cycle, hierarchy, rectangle layout and frame loop. Each test
 * builds its own Engine on the stack, then creates objects through calls that take no engine
 * argument, so the Engine must be constructed first. Some effects show at once, such as activation
 * callbacks and reparenting. Others wait for Step, such as Start, Update and deferred destruction,
 * so where a test places its Step call is part of what it proves.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"

using namespace engine;

namespace {

// Writes the name of each callback into a log owned by the test. Awake can run inside
// AddComponent, before the test is able to set the pointer, which is why the callbacks check it
// for null.
struct Recorder : Component {
    ENGINE_COMPONENT(Recorder)
    std::vector<std::string>* log = nullptr;
    bool wantsUpdate = true;
    void Awake() override { if (log) log->push_back("awake"); }
    void OnEnable() override { if (log) log->push_back("enable"); }
    void Start() override { if (log) log->push_back("start"); }
    void Update() override { if (log) log->push_back("update"); }
    void OnDisable() override { if (log) log->push_back("disable"); }
    void OnDestroy() override { if (log) log->push_back("destroy"); }
    bool WantsUpdate() const override { return wantsUpdate; }
};

}  // namespace

TEST(Object, LifeCycleOrderAndUpdatesOnlyWhileActive) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine eng;
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;  // Awake already ran before the log was attached
    log.clear();
    eng.Step(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update"}));
    log.clear();
    go->SetActive(false);
    eng.Step(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"disable"}));
    log.clear();
    go->SetActive(true);
    // Disabling before the next step means no update is logged. No second start appears either,
    // because Start already ran in the first frame and is not repeated on re-enabling.
    r->SetEnabled(false);
    eng.Step(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"enable", "disable"}));
}

TEST(Object, AwakeWaitsForFirstActivation) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine eng;
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent);
    // The object is inactive only through its parent, yet that is enough to hold Awake back, so
    // here the log can be attached in time to see it.
    auto* r = child->AddComponent<Recorder>();
    r->log = &log;
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // Awake and enable run inside this call without a Step. Start is absent from the log because
    // it waits for a frame.
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable"}));
}

TEST(Object, DestroyIsDeferredToEndOfFrameAndWeakHandlesAnswerDestroyed) {
    Engine eng;
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    Weak<GameObject> wp(parent), wc(child);
    int fired = 0;
    child->OnDestroyed().Connect([&] { ++fired; });
    Destroy(parent);
    EXPECT_TRUE(wp);  // still valid until the frame ends
    EXPECT_TRUE(parent->IsDestroying());
    // Ending the frame destroys the child along with its parent. The child's signal must fire
    // exactly once, although Destroy was called on the parent alone.
    eng.Step(1.0 / 60);
    EXPECT_FALSE(wp);
    EXPECT_FALSE(wc);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(eng.roots().size(), 0u);
}

TEST(Object, HierarchyPathsSiblingOrderAndFind) {
    Engine eng;
    auto* root = GameObject::Create("UIRoot");
    auto* a = GameObject::Create("A", root);
    auto* b = GameObject::Create("B", root);
    auto* c = GameObject::Create("C", b);
    EXPECT_EQ(c->Path(), "UIRoot/B/C");
    EXPECT_EQ(eng.Find("UIRoot/B/C"), c);
    EXPECT_EQ(root->Find("B/C"), c);
    a->SetAsLastSibling();
    EXPECT_EQ(root->children().front(), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    b->SetActive(false);
    EXPECT_EQ(eng.Find("UIRoot/B/C"), nullptr);  // global lookup sees active objects only
    EXPECT_EQ(root->Find("B/C"), c);             // relative lookup includes inactive ones
    // With B inactive, B and C drop out and UIRoot and A remain, giving 2. Including inactive
    // objects gives all 4.
    EXPECT_EQ(root->GetComponentsInChildren<RectTransform>(false).size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<RectTransform>(true).size(), 4u);
    // Leaving the inactive B for the active root makes C active again.
    c->SetParent(root);
    EXPECT_TRUE(c->activeInHierarchy());
    a->SetParent(c);
    c->SetParent(a);  // would be a cycle: refused
    EXPECT_EQ(c->parent(), root);
}

TEST(RectTransform, StretchedChildFillsParentAndWorldScaleConverts) {
    Engine eng;
    auto* canvas = GameObject::Create("Canvas");
    auto* ct = canvas->transform();
    ct->SetSizeDelta({1080, 1920});
    ct->SetLocalScale({0.01f, 0.01f, 1});
    auto* panel = GameObject::Create("Panel", canvas);
    auto* pt = panel->transform();
    pt->SetAnchors({0, 0}, {1, 1});
    pt->SetSizeDelta({0, 0});
    // Full-stretch anchors with zero size delta take the parent's 1080 x 1920, and the centred
    // pivot puts the lower left corner at (-540, -960).
    EXPECT_EQ(pt->rect(), Rect(-540, -960, 1080, 1920));
    auto* btn = GameObject::Create("Btn", panel);
    auto* bt = btn->transform();
    bt->SetAnchors({1, 1}, {1, 1});
    bt->SetSizeDelta({100, 50});
    bt->SetAnchoredPosition({-50, -25});
    // Top-right corner of the canvas, one world unit per 100 canvas units.
    Vector3 w = bt->position();
    EXPECT_NEAR(w.x, (540 - 50) / 100.0f, 1e-4);
    EXPECT_NEAR(w.y, (960 - 25) / 100.0f, 1e-4);
    Rect wr = bt->WorldRect();
    EXPECT_NEAR(wr.xMax(), 5.4f, 1e-4);
    EXPECT_NEAR(wr.yMax(), 9.6f, 1e-4);
    // The world origin is the canvas centre, 540 units left of the anchor, hence -540.
    bt->SetPosition({0, 0, 0});
    EXPECT_NEAR(bt->anchoredPosition().x, -540, 1e-3);
    pt->SetOffsetMax({0, -100});
    EXPECT_EQ(pt->rect().height, 1820);
}

TEST(Engine, TickersRunInPhaseOrderAndRandomRangeHandlesEmptyRange) {
    Engine eng;
    std::vector<int> order;
    // Registered out of order on purpose, so that the result can only come from the phases.
    eng.AddTicker(FramePhase::Tweens, [&](double) { order.push_back(3); });
    eng.AddTicker(FramePhase::Input, [&](double) { order.push_back(0); });
    eng.AddTicker(FramePhase::Timers, [&](double) { order.push_back(2); });
    eng.Step(0.1);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(eng.RandomRange(5, 5), 5);
    // A reversed range acts like an empty one and returns its first argument.
    EXPECT_EQ(eng.RandomRange(7, 3), 7);
    eng.Seed(42);
    int a = eng.RandomRange(0, 1000);
    eng.Seed(42);
    EXPECT_EQ(eng.RandomRange(0, 1000), a);
}

TEST(Engine, ExceptionInUpdateIsContained) {
    Engine eng;
    struct Thrower : Component {
        int calls = 0;
        bool WantsUpdate() const override { return true; }
        void Update() override {
            ++calls;
            throw std::runtime_error("boom");
        }
    };
    auto* t = GameObject::Create("t")->AddComponent<Thrower>();
    // Three calls in three frames show that a throwing Update is neither dropped nor disabled for
    // later frames.
    eng.StepFrames(3);
    EXPECT_EQ(t->calls, 3);
}
