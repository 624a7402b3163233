/*
 * Checks the rx streams that depend on the engine's frames: timers, intervals, per-frame updates,
 * application events and the main-thread queue. Nothing here waits for real time; a test steps the
 * engine by hand and looks at which frame a callback ran in. The rx calls take no engine argument,
 * so an Engine has to exist before they are used. Subscriptions can be tied to a game object or a
 * component, and several tests check that its destruction ends them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/rx/Rx.h"

using engine::Engine;
using engine::GameObject;

namespace {

class RxTimers : public testing::Test {
protected:
    // Steps frames until `fired` turns true; the number of that frame, or -1 after `limit` frames.
    int FramesUntil(const bool& fired, double dt, int limit = 1000) {
        // Counts from 1, so the result equals the number of steps taken, including the one that
        // fired.
        for (int i = 1; i <= limit; ++i) {
            eng.Step(dt);
            if (fired) return i;
        }
        return -1;
    }
    // gtest builds a new fixture for each test, so frame count and pending timers start afresh.
    Engine eng;
};

struct TimerCase {
    double seconds;
    double dt;
    int frame;  // the frame, counted from the subscription, in which it fires
};

// Runs a callback inside the component update of the frame it is set for.
struct InUpdate : engine::Component {
    ENGINE_COMPONENT(InUpdate)
    std::function<void()> fn;
    bool WantsUpdate() const override { return true; }
    void Update() override {
        if (fn) {
            // Moved out and cleared before the call, so the callback runs once, and one that sets
            // a new function for a later frame does not have it wiped afterwards.
            auto f = std::move(fn);
            fn = nullptr;
            f();
        }
    }
};

}  // namespace

TEST_F(RxTimers, OneShotFiresInTheFirstFrameThatReachesItsTime) {
    // 0.25 s at 0.1 s steps fires in frame 3, the first to reach it (0.1, 0.2, 0.3). 0.5 s at 1/60
    // must fire in frame 30 exactly, so rounding in the summed steps may not push it to 31. Zero
    // and negative times wait for the next frame.
    const TimerCase cases[] = {
        {0.5, 1.0 / 60, 30}, {0.1, 1.0 / 60, 6}, {1.0, 1.0 / 30, 30},
        {0.25, 0.1, 3},      {0.0, 1.0 / 60, 1}, {-1.0, 1.0 / 60, 1},
    };
    for (const auto& c : cases) {
        bool fired = false, completed = false;
        rx::Timer(c.seconds).Subscribe([&] { fired = true; }, [&] { completed = true; });
        EXPECT_FALSE(fired) << "fired inside the subscribe call";
        EXPECT_EQ(FramesUntil(fired, c.dt), c.frame) << "timer " << c.seconds << " s at dt " << c.dt;
        EXPECT_TRUE(completed);
    }
}

TEST_F(RxTimers, ZeroTimerStartedDuringAFrameFiresInTheNextFrame) {
    auto* go = GameObject::Create("driver");
    auto* u = go->AddComponent<InUpdate>();
    std::int64_t startedIn = -1, firedIn = -1;
    // Starts the timer from inside a frame, where it could otherwise fire in the same frame if
    // timers run after component updates.
    u->fn = [&] {
        startedIn = eng.time().frameCount;
        rx::Timer(0).Subscribe([&] { firedIn = eng.time().frameCount; });
    };
    eng.StepFrames(1);
    EXPECT_EQ(firedIn, -1);
    eng.StepFrames(1);
    EXPECT_EQ(firedIn, startedIn + 1);
}

TEST_F(RxTimers, TimerFramesCountsFrames) {
    bool fired = false;
    rx::TimerFrames(3).Subscribe([&] { fired = true; });
    EXPECT_EQ(FramesUntil(fired, 1.0 / 60), 3);
}

TEST_F(RxTimers, IntervalTicksEveryPeriodAndAtMostOncePerFrame) {
    std::vector<std::pair<std::int64_t, std::int64_t>> ticks;  // (value, frame)
    // Frames are counted relative to the subscription, so the expected list does not depend on the
    // engine's starting frame number.
    std::int64_t base = eng.time().frameCount;
    rx::Subscription s = rx::Interval(0.5).Subscribe([&](std::int64_t k) { ticks.emplace_back(k, eng.time().frameCount - base); });
    eng.StepFrames(120);
    // Values count up from 0, and half a second is 30 frames at the default step, which gives
    // frames 30, 60, 90 and 120.
    EXPECT_EQ(ticks, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 30}, {1, 60}, {2, 90}, {3, 120}}));
    ticks.clear();
    eng.Step(3.0);  // a long frame: one tick, not six
    EXPECT_EQ(ticks.size(), 1u);
    s.Dispose();
    eng.StepFrames(60);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(RxTimers, EveryUpdateReportsEachLaterFrame) {
    std::vector<std::int64_t> frames;
    std::int64_t now = eng.time().frameCount;
    rx::Subscription s = rx::EveryUpdate().Subscribe([&](std::int64_t f) { frames.push_back(f); });
    EXPECT_TRUE(frames.empty());
    eng.StepFrames(3);
    // The subscribing frame itself is not reported, so the first value is the current frame number
    // plus one.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{now + 1, now + 2, now + 3}));
    s.Dispose();
    eng.StepFrames(2);
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(RxTimers, TimerDisposedByAnotherTimerOfTheSameFrameDoesNotFire) {
    bool second = false;
    rx::Subscription later;
    // Both timers are due in the same frame and this one, started first, runs first. It reads the
    // handle when it fires, by which time the next line has assigned it.
    rx::Timer(0.1).Subscribe([&] { later.Dispose(); });
    later = rx::Timer(0.1).Subscribe([&] { second = true; });
    eng.StepSeconds(0.5);
    EXPECT_FALSE(second);
}

TEST_F(RxTimers, ThrowingTimerIsReportedAndTheFrameGoesOn) {
    bool other = false;
    rx::Timer(0).Subscribe([] { throw std::runtime_error("timer boom"); });
    rx::Timer(0).Subscribe([&] { other = true; });
    testing::internal::CaptureStderr();
    eng.StepFrames(1);
    std::string err = testing::internal::GetCapturedStderr();
    // The throwing timer started first, so the other one runs only if the exception is caught
    // around that single callback.
    EXPECT_TRUE(other);
    EXPECT_NE(err.find("timer boom"), std::string::npos);
}

// Closing a window only hides it: its timers go on. Destroying it ends them.
TEST_F(RxTimers, AddToEndsOnDestroyNotOnHide) {
    auto* window = GameObject::Create("Window");
    int ticks = 0;
    bool delayed = false;
    rx::Interval(0.1).Subscribe([&] { ++ticks; }).AddTo(window);
    rx::Timer(0.5).Subscribe([&] { delayed = true; }).AddTo(window);
    window->SetActive(false);
    eng.StepSeconds(0.5);
    // The window is hidden for the whole half second, and the interval still ticks five times at
    // 0.1 s.
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(delayed);

    // Would set the flag back to false after 0.3 s. The flag staying true is the proof that the
    // timer ended with the window.
    rx::Timer(0.3).Subscribe([&] { delayed = false; }).AddTo(window);
    engine::Destroy(window);
    eng.StepFrames(1);  // destroyed at the end of this frame
    // Read after the frame in which the destruction took effect, since the interval may still tick
    // during that frame.
    int after = ticks;
    eng.StepSeconds(1.0);
    EXPECT_EQ(ticks, after);
    EXPECT_TRUE(delayed) << "a timer of a destroyed object fired";
    EXPECT_EQ(rx::ActiveTimerCount(), 0u);
}

TEST_F(RxTimers, AddToComponentEndsWhenTheComponentGoes) {
    auto* go = GameObject::Create("go");
    auto* c = go->AddComponent<InUpdate>();
    int ticks = 0;
    rx::EveryUpdate().Subscribe([&] { ++ticks; }).AddTo(c);
    eng.StepFrames(2);
    engine::Destroy(c);
    eng.StepFrames(3);
    EXPECT_EQ(ticks, 3);  // the frame of the Destroy call still ran it
}

TEST_F(RxTimers, AddToNullOrDestroyedEndsAtOnceAndDisposeUnhooksTheObject) {
    rx::Subscription a = rx::Interval(1).Subscribe([] {});
    // The cast picks the game object overload. A null owner counts as already gone, so the
    // subscription ends at once instead of running without an owner.
    a.AddTo(static_cast<GameObject*>(nullptr));
    EXPECT_TRUE(a.IsDisposed());

    auto* go = GameObject::Create("go");
    rx::Subscription b = rx::Interval(1).Subscribe([] {});
    b.AddTo(go);
    // AddTo hooks the object's destroyed signal, and disposing early has to take that hook out
    // again.
    EXPECT_EQ(go->OnDestroyed().Count(), 1u);
    b.Dispose();
    EXPECT_EQ(go->OnDestroyed().Count(), 0u);  // a long-lived object does not collect dead hooks
}

TEST_F(RxTimers, PauseFocusAndQuitStreams) {
    std::vector<bool> pauses;
    int quits = 0;
    rx::OnApplicationPause().Subscribe([&](bool p) { pauses.push_back(p); });
    rx::OnApplicationQuit().Subscribe([&] { ++quits; });
    eng.SetPaused(true);
    eng.SetPaused(false);
    eng.Quit();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, 1);
}

// Does without the fixture because the test itself decides when the engine dies. The handles
// outlive it, and disposing them must not touch the old engine.
TEST(RxEngineLife, StreamsOfAGoneEngineEndQuietly) {
    rx::Subscription pause, timer;
    {
        Engine eng;
        pause = rx::OnApplicationPause().Subscribe([](bool) {});
        timer = rx::Interval(0.1).Subscribe([] {});
    }
    pause.Dispose();
    timer.Dispose();
    Engine next;  // a new engine gets a fresh scheduler
    bool fired = false;
    rx::Timer(0).Subscribe([&] { fired = true; });
    next.StepFrames(1);
    EXPECT_TRUE(fired);
}

TEST_F(RxTimers, MainThreadQueueTakesWorkFromOtherThreads) {
    // Called on the thread that steps the engine, before the workers start posting.
    rx::MainThreadDispatcher::Initialize();
    const auto mainId = std::this_thread::get_id();
    // Atomic because it would be raised on a worker thread if work ran there. The plain counter
    // below relies on the work running on the main thread alone.
    std::atomic<int> offMain{0};
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                rx::MainThreadDispatcher::Post([&] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    ++ran;
                });
        });
    }
    // Joined before the frame is stepped, so all 4 x 250 = 1000 items are in the queue when it is
    // drained.
    for (auto& th : threads) th.join();
    EXPECT_EQ(ran, 0);  // nothing runs until the frame drains the queue
    eng.StepFrames(1);
    EXPECT_EQ(ran, 1000);
    EXPECT_EQ(offMain.load(), 0);

    // Work posted by queued work waits for the next frame.
    bool nested = false;
    rx::MainThreadDispatcher::Post([&] { rx::MainThreadDispatcher::Post([&] { nested = true; }); });
    // Runs the outer item, which queues the inner one; the second step runs that.
    eng.StepFrames(1);
    EXPECT_FALSE(nested);
    eng.StepFrames(1);
    EXPECT_TRUE(nested);
}
