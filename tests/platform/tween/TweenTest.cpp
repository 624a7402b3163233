/*
 * Checks the tween library by running it on an engine and reading back what it did. Most tests
 * build a tween, step the engine a known number of frames, then compare the driven value and the
 * flags or logs its callbacks filled in. Time moves only when a test steps the engine, so expected
 * values follow from frame counts, mostly at 1/60 s a frame. The later tests tie tweens to
 * components and transforms, and cover what becomes of a tween when its target or its engine goes
 * away first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

using engine::Engine;
using engine::GameObject;
using tween::Ease;
using tween::LoopType;
using tween::Tween;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own engine and with x
// at 0.
class TweenTiming : public testing::Test {
protected:
    // Tweens made here all read and write the same x, so a test must let one end, or kill it,
    // before the next can be measured. The caller may drop the returned handle; the tween plays
    // on.
    Tween FloatTo(float end, float duration) {
        return tween::To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    // Frames stepped until the predicate holds; -1 after `limit` frames.
    template <class P>
    int FramesUntil(P pred, double dt = 1.0 / 60, int limit = 2000) {
        // Counting starts at 1 and the predicate is asked after the step, so a result of 30 means
        // that 30 frames have run.
        for (int i = 1; i <= limit; ++i) {
            eng.Step(dt);
            if (pred()) return i;
        }
        return -1;
    }
    Engine eng;
    float x = 0;
};

// Times are in seconds. A frame's length need not divide the duration evenly.
struct DurationCase {
    float duration;
    double dt;
    int frame;  // the frame, counted from creation, in which it completes
};

// Runs a function once from inside the engine's update, so that a test can act in the middle of a
// frame.
struct InUpdate : engine::Component {
    ENGINE_COMPONENT(InUpdate)
    std::function<void()> fn;
    bool WantsUpdate() const override { return true; }
    void Update() override {
        // The function is moved out before it is called, so it runs in one frame only and may set
        // a new fn while running. A moved-from std::function has an unspecified value, hence the
        // explicit reset.
        if (auto f = std::move(fn)) {
            fn = nullptr;
            f();
        }
    }
};

// Holds a value the tweens write into; the tween targets the component.
struct Holder : engine::Component {
    ENGINE_COMPONENT(Holder)
    float value = 0;
};

}  // namespace

TEST_F(TweenTiming, CompletesInTheFrameThatReachesItsDuration) {
    // At 0.1 s a frame, 0.25 s is passed on the third step, at 0.3 s. The whole-frame cases must
    // not lose a frame to rounding when 1/60 is summed 30 or 60 times. A zero duration still takes
    // one frame.
    const DurationCase cases[] = {{0.5f, 1.0 / 60, 30}, {1.0f, 1.0 / 60, 60}, {0.25f, 0.1, 3}, {1.0f, 1.0 / 30, 30}, {0, 1.0 / 60, 1}};
    for (const auto& c : cases) {
        x = 0;
        bool done = false;
        Tween t = FloatTo(10, c.duration).SetEase(Ease::Linear).OnComplete([&] { done = true; });
        EXPECT_FALSE(done);
        EXPECT_EQ(FramesUntil([&] { return done; }, c.dt), c.frame) << c.duration << " s at dt " << c.dt;
        // Overshoot is cut off: 0.3 s into the 0.25 s case a plain linear step would give 12, not
        // 10.
        EXPECT_FLOAT_EQ(x, 10);
        EXPECT_FALSE(t.IsActive()) << "auto-kill";
    }
}

TEST_F(TweenTiming, DefaultEaseIsOutQuad) {
    FloatTo(100, 1);
    eng.StepFrames(30);
    // Half way through, out-quad gives 1 - (1 - 0.5)^2 = 0.75 of the distance.
    EXPECT_NEAR(x, 75, 1e-3);
}

TEST_F(TweenTiming, NothingHappensInsideTheCreatingCall) {
    bool started = false, completed = false;
    // A zero duration and an empty sequence have nothing to wait for, yet both hold their
    // callbacks back until the engine steps. The caller can therefore finish the setup chain and
    // store the handle first.
    Tween t = FloatTo(5, 0).OnStart([&] { started = true; }).OnComplete([&] { completed = true; });
    tween::Sequence s = tween::Sequence::Create().OnComplete([&] { completed = true; });
    EXPECT_FALSE(started);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_TRUE(s.IsPlaying());
    eng.StepFrames(1);
    EXPECT_TRUE(started);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTiming, TweenMadeDuringAFrameStartsOnTheNextTick) {
    auto* u = GameObject::Create("driver")->AddComponent<InUpdate>();
    // Should the update never run, both stay at -1 and the check below fails, as -1 is not 0.
    std::int64_t made = -1, started = -1;
    u->fn = [&] {
        made = eng.time().frameCount;
        FloatTo(1, 0).OnStart([&] { started = eng.time().frameCount; });
    };
    eng.StepFrames(2);
    EXPECT_EQ(started, made + 1);
}

TEST_F(TweenTiming, StartValueIsReadWhenTheTweenStarts) {
    x = 2;
    // The delay takes frames 1 to 30 and the move frames 31 to 90. The start value is read as 4,
    // so at frame 60 x is 4 + 8 * 0.5 = 8; a start value of 2 taken at creation would give 7.
    FloatTo(12, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    x = 4;  // changed before the tween starts
    eng.StepFrames(30);
    EXPECT_FLOAT_EQ(x, 4);
    eng.StepFrames(30);
    EXPECT_NEAR(x, 8, 1e-4);
    eng.StepFrames(30);
    EXPECT_FLOAT_EQ(x, 12);
}

TEST_F(TweenTiming, DelayPostponesStartAndComplete) {
    int startFrame = -1, doneFrame = -1, frame = 0;
    FloatTo(1, 0.5f).SetDelay(0.5f).OnStart([&] { startFrame = frame; }).OnComplete([&] { doneFrame = frame; });
    // The loop counter is the variable the callbacks capture, and it is set before each step, so
    // they record the number of the frame they run in.
    for (frame = 1; frame <= 70; ++frame) eng.Step(1.0 / 60);
    EXPECT_EQ(startFrame, 30);
    EXPECT_EQ(doneFrame, 60);
}

TEST_F(TweenTiming, RestartLoopsYoyoAndIncremental) {
    struct LoopCase {
        LoopType type;
        int loops;
        double at;      // seconds after start
        float expected;
    };
    // One loop lasts 0.5 s. Restart at 0.75 s is half way through its second loop, so 5. Yoyo at
    // 0.9 s is 0.4 s into the way back, so 10 - 8 = 2. Incremental at 1.25 s has two full loops
    // behind it and half of a third, so 20 + 5 = 25.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 0.75, 5},  {LoopType::Restart, 3, 1.5, 10},    {LoopType::Yoyo, 2, 0.25, 5},
        {LoopType::Yoyo, 2, 0.75, 5},     {LoopType::Yoyo, 2, 0.9, 2},        {LoopType::Yoyo, 2, 1.0, 0},
        {LoopType::Incremental, 3, 1.25, 25}, {LoopType::Incremental, 3, 1.5, 30},
    };
    for (const auto& c : cases) {
        x = 0;
        int steps = 0;
        FloatTo(10, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        // Adding 0.5 before the cast rounds to the nearest frame; without it a product just below
        // a whole number would lose one.
        eng.StepFrames(static_cast<int>(c.at * 60 + 0.5));
        EXPECT_NEAR(x, c.expected, 1e-3) << static_cast<int>(c.type) << " at " << c.at;
        // Two more seconds outlast the longest case, 1.5 s, so the tween is gone before the next
        // case resets x.
        eng.StepSeconds(2);
        EXPECT_EQ(steps, c.loops);
    }
}

TEST_F(TweenTiming, LoopsFinishOnTime) {
    bool done = false;
    Tween t = FloatTo(1, 0.5f).SetLoops(3, LoopType::Yoyo).OnComplete([&] { done = true; });
    // The duration covers all loops: 3 * 0.5 s, which is 90 frames.
    EXPECT_DOUBLE_EQ(t.Duration(), 1.5);
    EXPECT_EQ(FramesUntil([&] { return done; }), 90);
    EXPECT_FLOAT_EQ(x, 1);  // an odd number of yoyo loops ends at the end value
}

TEST_F(TweenTiming, InfiniteLoopsRunUntilKilled) {
    Tween t = FloatTo(1, 0.2f).SetLoops(-1, LoopType::Yoyo);
    eng.StepSeconds(10);
    EXPECT_TRUE(t.IsPlaying());
    // Ten seconds hold 50 loops of 0.2 s, but 0.2f is slightly above 0.2, so the last one may
    // still be open.
    EXPECT_GE(t.CompletedLoops(), 49);
    t.Complete();  // no effect on infinite loops
    EXPECT_TRUE(t.IsPlaying());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTiming, CallbacksRunInOrder) {
    std::vector<std::string> log;
    FloatTo(1, 0.05f)
        .SetLoops(2)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    // Two loops need six frames. The other four show that nothing is logged after the kill.
    eng.StepFrames(10);
    // 0.05 s is three frames: each loop completes on its third update.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "update", "step", "update", "update", "update",
                                             "step", "complete", "kill"}));
}

TEST_F(TweenTiming, KillWithAndWithoutComplete) {
    bool completed = false, killed = false;
    Tween a = FloatTo(10, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
    eng.StepFrames(30);
    // A plain kill leaves the value where it is and runs OnKill but not OnComplete.
    a.Kill();
    EXPECT_NEAR(x, 5, 1e-3);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
    // Frame 70 lies past the tween's end, so a tween still alive would have brought x to 10.
    eng.StepFrames(40);
    EXPECT_NEAR(x, 5, 1e-3);

    std::vector<std::string> log;
    Tween b = FloatTo(20, 1).OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
    eng.StepFrames(10);
    // Kill(true) acts at once, without another step: the end value is written, then OnComplete
    // runs, then OnKill.
    b.Kill(true);
    EXPECT_FLOAT_EQ(x, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    b.Kill(true);  // a second kill does nothing
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenTiming, KillInsideItsOwnCallbacksIsSafe) {
    int updates = 0;
    // The handle is declared first so that the callback can capture it by reference; it is
    // assigned before the first step runs the callback.
    Tween t;
    t = FloatTo(10, 1).OnUpdate([&] {
        if (++updates == 3) t.Kill();
    });
    eng.StepFrames(20);
    EXPECT_EQ(updates, 3);

    // Completing from inside waits for the step to end, then jumps to the end.
    std::vector<std::string> log;
    Tween c;
    c = FloatTo(7, 1)
            .OnUpdate([&] {
                log.push_back("update");
                // The size test makes the request once. The jump to the end runs OnUpdate again,
                // which is the second "update" in the log, and by then the log holds two entries.
                if (log.size() == 1) c.Kill(true);
            })
            .OnComplete([&] { log.push_back("complete"); })
            .OnKill([&] { log.push_back("kill"); });
    eng.StepFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "complete", "kill"}));
    EXPECT_FLOAT_EQ(x, 7);

    // Dropping every handle inside the last callback does not free the tween under its own feet.
    auto* holder = new Tween();
    *holder = FloatTo(1, 0).OnComplete([&] {
        // This is the last handle, and the line after it still reads the callback's captures, so
        // the tween has to keep its callback alive until it returns.
        delete holder;
        holder = nullptr;
    });
    eng.StepFrames(2);
    EXPECT_EQ(holder, nullptr);
}

TEST_F(TweenTiming, PausePlayRestartAndAutoKillOff) {
    Tween t = FloatTo(10, 1).SetEase(Ease::Linear).SetAutoKill(false);
    eng.StepFrames(30);
    t.Pause();
    // These 30 frames would have finished the tween had it not been paused.
    eng.StepFrames(30);
    EXPECT_NEAR(x, 5, 1e-3);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    eng.StepFrames(30);
    EXPECT_FLOAT_EQ(x, 10);
    // With auto-kill off, a finished tween stays active but no longer plays, which is what lets
    // Restart below work.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    EXPECT_FLOAT_EQ(x, 0);  // back to its start value
    eng.StepFrames(15);
    EXPECT_NEAR(x, 2.5f, 1e-3);
}

TEST_F(TweenTiming, RelativeAndFrom) {
    x = 3;
    // A relative end value is an offset from the start: 3 + 4 = 7.
    FloatTo(4, 1).SetRelative().SetEase(Ease::Linear);
    eng.StepSeconds(1);
    EXPECT_FLOAT_EQ(x, 7);

    x = 1;
    // From swaps the ends: the tween runs from 9 back to the value held at the call, 1, and so
    // passes 5 half way.
    FloatTo(9, 1).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(x, 9);  // jumps at once
    eng.StepFrames(30);
    EXPECT_NEAR(x, 5, 1e-3);
    eng.StepFrames(30);
    EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(TweenTiming, CurveEase) {
    tween::AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
    FloatTo(10, 1).SetEase(curve);
    eng.StepFrames(30);
    EXPECT_NEAR(x, 10, 1e-3);  // the curve reaches its top at half time
    eng.StepFrames(15);
    // The last two keys both hold 1, so the curve is flat between them and x is still 10 at three
    // quarters of the time.
    EXPECT_NEAR(x, 10, 1e-3);
}

TEST_F(TweenTiming, ThrowingCallbackIsReportedAndTheTweenGoesOn) {
    bool done = false;
    // The update callback throws on each run, yet later frames still move the tween on to its
    // OnComplete.
    FloatTo(1, 0.1f).OnUpdate([] { throw std::runtime_error("update boom"); }).OnComplete([&] { done = true; });
    testing::internal::CaptureStderr();
    eng.StepFrames(10);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(done);
    EXPECT_NE(err.find("update boom"), std::string::npos);
}

TEST_F(TweenTiming, DroppedHandleStillPlaysAndCapacityIsNoLimit) {
    tween::SetTweensCapacity(2, 1);
    // The vector gets its full size here and must not grow afterwards, as each tween holds a
    // reference to one element.
    std::vector<float> values(20, 0);
    for (auto& v : values) tween::To([&v] { return v; }, [&v](float n) { v = n; }, 1, 0.1f);
    // Tweens count as active from creation, before any step, and beyond the capacity of 2 set
    // above.
    EXPECT_EQ(tween::ActiveCount(), 20u);
    eng.StepSeconds(0.2);
    for (float v : values) EXPECT_FLOAT_EQ(v, 1);
    EXPECT_EQ(tween::ActiveCount(), 0u);
}

TEST_F(TweenTiming, KillAllByTargetAndById) {
    auto* a = GameObject::Create("a")->AddComponent<Holder>();
    auto* b = GameObject::Create("b")->AddComponent<Holder>();
    auto to = [](Holder* h, float end) {
        return tween::To([h] { return h->value; }, [h](float v) { h->value = v; }, end, 1).SetTarget(h);
    };
    Tween a1 = to(a, 10), a2 = to(a, 20), b1 = to(b, 30).SetId("b-move");
    eng.StepFrames(6);
    EXPECT_TRUE(tween::IsTweening(a));
    // Returns how many tweens it killed. The match is by target, so b's tween plays on.
    EXPECT_EQ(tween::KillAll(a), 2);
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_FALSE(tween::IsTweening(a));
    EXPECT_TRUE(b1.IsPlaying());
    EXPECT_EQ(tween::KillAll(a), 0);
    // The second argument completes the tween on the way out, which puts b's value at its end, 30.
    EXPECT_EQ(tween::KillById("b-move", true), 1);
    EXPECT_FLOAT_EQ(b->value, 30);
    EXPECT_EQ(tween::KillAll(static_cast<const engine::Object*>(nullptr)), 0);
}

// The object goes away mid-tween: the tween dies with it and never writes to the freed memory
// (AddressSanitizer would catch that).
TEST_F(TweenTiming, TargetDestroyedMidTween) {
    auto* go = GameObject::Create("cell");
    auto* h = go->AddComponent<Holder>();
    int writes = 0;
    bool completed = false, killed = false;
    // The lambdas hold a bare pointer to the component. SetTarget is what ties the tween's life to
    // it.
    Tween t = tween::To([h] { return h->value; },
                        [h, &writes](float v) {
                            h->value = v;
                            ++writes;
                        },
                        1, 1)
                  .SetTarget(h)
                  .OnComplete([&] { completed = true; })
                  .OnKill([&] { killed = true; });
    Tween move = tween::DOAnchorPos(go->transform(), {100, 0}, 1);
    eng.StepFrames(10);
    int before = writes;
    engine::DestroyImmediate(go);
    // Eighty frames run past the tween's one second, so a tween still alive would have written
    // again and completed.
    eng.StepFrames(80);
    EXPECT_EQ(writes, before);
    // Losing the target counts as a kill and not as a completion.
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(move.IsActive());
    t.Complete();  // harmless on a dead tween
}

TEST_F(TweenTiming, ShortcutsDriveTheTransform) {
    auto* go = GameObject::Create("item");
    auto* rt = go->transform();
    rt->SetAnchoredPosition({10, 20});
    // Two tweens share one position, each driving its own axis and leaving the other alone. Half
    // way, x is 10 + 40 / 2 = 30 and y is 20 - 20 / 2 = 10.
    tween::DOAnchorPosX(rt, 50, 0.5f).SetEase(Ease::Linear);
    tween::DOAnchorPosY(rt, 0, 0.5f).SetEase(Ease::Linear);
    tween::DOScale(rt, 2, 0.5f);
    tween::DOLocalRotateZ(rt, 90, 0.5f);
    tween::DOSizeDelta(rt, {300, 40}, 0.5f);
    eng.StepSeconds(0.25);
    EXPECT_NEAR(rt->anchoredPosition().x, 30, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition().y, 10, 1e-3);
    eng.StepSeconds(0.25);
    EXPECT_EQ(rt->anchoredPosition(), (engine::Vector2{50, 0}));
    EXPECT_EQ(rt->localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_FLOAT_EQ(rt->localEulerZ(), 90);
    EXPECT_EQ(rt->sizeDelta(), (engine::Vector2{300, 40}));

    tween::DOMoveY(rt, rt->position().y + 2, 1.5f);
    // Read after the tween is made but before a step, so this is still the starting height.
    float y0 = rt->position().y;
    eng.StepSeconds(1.5);
    EXPECT_NEAR(rt->position().y, y0 + 2, 1e-4);
    // A null transform gives back an invalid handle.
    EXPECT_FALSE(tween::DOScale(nullptr, 1, 1).IsValid());
}

TEST_F(TweenTiming, PunchSwingsBothWaysAndReturnsToTheStart) {
    auto* rt = GameObject::Create("digit")->transform();
    rt->SetAnchoredPosition({0, 0});
    const engine::Vector3 start = rt->localPosition();
    float lo = 0, hi = 0;
    bool done = false;
    tween::DOPunchPosition(rt, {15, 0, 0}, 0.5f, 15, 1).OnUpdate([&] {
        float dx = rt->localPosition().x - start.x;
        // Both extremes start at 0 and widen on each update, so they hold the furthest swing to
        // either side.
        lo = std::min(lo, dx);
        hi = std::max(hi, dx);
        EXPECT_FLOAT_EQ(rt->localPosition().y, start.y);
    }).OnComplete([&] { done = true; });
    eng.StepSeconds(0.5);
    EXPECT_TRUE(done);
    EXPECT_GT(hi, 10);
    EXPECT_LE(hi, 15);
    EXPECT_LT(lo, -5);
    // The end must equal the start exactly, with no rounding left over.
    EXPECT_EQ(rt->localPosition(), start);

    // No elasticity: it never swings back past the start.
    lo = 0;
    // The scale rests at 1, so subtracting 1 gives the offset from rest.
    tween::DOPunchScale(rt, {0.5f, 0.5f, 0}, 0.4f, 10, 0).OnUpdate([&] { lo = std::min(lo, rt->localScale().x - 1); });
    eng.StepSeconds(0.5);
    EXPECT_GE(lo, 0);
    EXPECT_EQ(rt->localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(TweenTiming, PunchKilledHalfwayStaysWhereItIs) {
    auto* rt = GameObject::Create("digit")->transform();
    Tween shake = tween::DOPunchAnchorPos(rt, {15, 0}, 0.5f, 15, 1);
    eng.StepFrames(5);
    EXPECT_NE(rt->anchoredPosition().x, 0);
    // A kill does not undo the punch, so a caller who wants the object back in place has to move
    // it there.
    shake.Kill();
    float held = rt->anchoredPosition().x;
    eng.StepFrames(30);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, held);
}

// Uses no fixture, because the engine has to be destroyed while the handle and the value it drives
// live on.
TEST(TweenEngineLife, HandlesOutliveTheirEngine) {
    Tween t;
    float v = 0;
    {
        Engine eng;
        t = tween::To([&] { return v; }, [&](float n) { v = n; }, 1, 10);
        eng.StepFrames(3);
    }
    EXPECT_FALSE(t.IsActive());
    // On a handle whose engine is gone, Kill and Restart do nothing, and the next engine begins
    // with no tweens.
    t.Kill(true);
    t.Restart();
    Engine next;
    EXPECT_EQ(tween::ActiveCount(), 0u);
}
