/*
 * Turns a subscription to a timer stream into an entry in a per-engine list that an engine ticker
 * walks. The stream functions return an Observable whose body runs at subscription: it fills an
 * Entry with callbacks to the subscriber and hands it to the scheduler of the current engine. A
 * tick first drains the main-thread queue, then advances and fires the entries, and last removes
 * cancelled ones. Cancelling merely sets a flag, so a callback can dispose a timer while the list
 * is being walked. The queue is shared by the whole process under a mutex, while entries and
 * schedulers have no lock and belong to the engine's thread.
 */
#include "Timers.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

#include "MainThreadDispatcher.h"
#include "platform/engine/Engine.h"

namespace rx {

namespace {

// Tolerance for sums of frame steps (30 x 1/60 is a hair under 0.5 in floating point).
constexpr double kTimeEpsilon = 1e-7;

// One subscription's state. Once and Periodic compare elapsed with seconds; Frames compares count
// with frames; Periodic uses count as the number of its next value.
struct Entry {
    enum class Kind { Once, Frames, Periodic, EveryFrame } kind;
    double seconds = 0;
    int frames = 0;
    double elapsed = 0;
    std::int64_t startFrame = 0;
    std::int64_t count = 0;
    bool cancelled = false;
    std::function<void(std::int64_t)> fire;  // the argument is the tick number or frame count
    std::function<void()> finish;            // one-shot kinds only
};

// Per-engine timer list; owned by the engine's ticker, so it goes away with the engine.
class Scheduler {
public:
    explicit Scheduler(engine::Engine& e) : mEngine(e) {}
    ~Scheduler() {
        for (auto& e : mEntries) e->cancelled = true;
    }

    // The subscription holds the entry weakly, so keeping it does not keep the callbacks alive,
    // and disposing it after the entry is gone does nothing. Entries are flagged and not erased
    // here because this can run inside Tick's loop.
    Subscription Add(std::shared_ptr<Entry> e) {
        e->startFrame = mEngine.time().frameCount;
        mEntries.push_back(e);
        std::weak_ptr<Entry> weak = e;
        return Subscription::Create([weak] {
            if (auto x = weak.lock()) x->cancelled = true;
        });
    }

    void Tick(double dt) {
        // Runs before the frame's timers. A timer added by posted work is already counted in n
        // below, but its startFrame holds it back until the next frame.
        MainThreadDispatcher::Drain();
        const std::int64_t frame = mEngine.time().frameCount;
        const std::size_t n = mEntries.size();  // entries added while firing wait for the next frame
        bool compact = false;
        for (std::size_t i = 0; i < n; ++i) {
            // A copy, not a reference: a callback may add an entry and reallocate the vector.
            std::shared_ptr<Entry> e = mEntries[i];
            if (e->cancelled) {
                compact = true;
                continue;
            }
            // An entry added in frame 10, even by a component update before this phase, is first
            // counted in frame 11.
            if (e->startFrame >= frame) continue;
            switch (e->kind) {
                case Entry::Kind::Once:
                    e->elapsed += dt;
                    if (e->elapsed + kTimeEpsilon >= e->seconds) FireOnce(*e);
                    break;
                case Entry::Kind::Frames:
                    // With frames = 3 and a start in frame 10, count reaches 3 in frame 13 and the
                    // entry fires there.
                    if (++e->count >= e->frames) FireOnce(*e);
                    break;
                case Entry::Kind::Periodic:
                    e->elapsed += dt;
                    if (e->elapsed + kTimeEpsilon >= e->seconds) {
                        // With a period of 0.5 and elapsed at 0.6, 0.1 is carried over. After a
                        // long frame with elapsed at 1.7, the subtraction leaves 1.2 and fmod
                        // brings it to 0.2, so one value is sent and the phase is kept. A period
                        // of 0 skips fmod, which would give NaN.
                        e->elapsed -= e->seconds;
                        if (e->elapsed >= e->seconds) e->elapsed = e->seconds > 0 ? std::fmod(e->elapsed, e->seconds) : 0;
                        // The tolerance can let a period end a hair early, which leaves a tiny
                        // negative remainder.
                        if (e->elapsed < 0) e->elapsed = 0;
                        std::int64_t k = e->count++;
                        engine::Guard("rx interval", [&] { e->fire(k); });
                    }
                    break;
                case Entry::Kind::EveryFrame:
                    engine::Guard("rx every-update", [&] { e->fire(frame); });
                    break;
            }
            // Notices entries that ended or were disposed in their own callback. An entry passed
            // earlier in the loop and cancelled by a later one may stay in the list until the next
            // tick, where it is skipped.
            if (e->cancelled) compact = true;
        }
        if (compact)
            mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), [](const auto& e) { return e->cancelled; }),
                           mEntries.end());
    }

    // Cancelled entries can still be in the list until a tick removes them, so its size would
    // count too many.
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(mEntries.begin(), mEntries.end(), [](const auto& e) { return !e->cancelled; }));
    }

private:
    static void FireOnce(Entry& e) {
        e.cancelled = true;  // before the callback, so disposing inside it is a no-op
        engine::Guard("rx timer", [&] { e.fire(0); });
        if (e.finish) engine::Guard("rx timer", [&] { e.finish(); });
    }

    engine::Engine& mEngine;
    std::vector<std::shared_ptr<Entry>> mEntries;
};

std::shared_ptr<Scheduler> SchedulerFor(engine::Engine& eng) {
    // The ticker holds the only strong reference: when the engine goes, so does its scheduler, and a
    // later engine at the same address gets a fresh one.
    static std::vector<std::pair<engine::Engine*, std::weak_ptr<Scheduler>>> registry;
    std::shared_ptr<Scheduler> found;
    // One pass both drops records of dead schedulers and looks for this engine. Expiry is tested
    // before the address, so a dead engine's record cannot match a new engine at the same address.
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [&](auto& r) {
                                      auto s = r.second.lock();
                                      if (!s) return true;
                                      if (r.first == &eng) found = s;
                                      return false;
                                  }),
                   registry.end());
    if (found) return found;
    auto s = std::make_shared<Scheduler>(eng);
    eng.AddTicker(engine::FramePhase::Timers, [s](double dt) { s->Tick(dt); });
    registry.emplace_back(&eng, s);
    return s;
}

// The engine is looked up at subscription, not when the stream is built.
Subscription Schedule(std::shared_ptr<Entry> e) { return SchedulerFor(engine::Engine::Current())->Add(std::move(e)); }

// A signal of the engine as a stream; it ends quietly when the engine is gone.
template <class... A>
auto FromEngineSignal(engine::Signal<A...>& (engine::Engine::*which)()) {
    using V = typename detail::SignalValue<A...>::type;
    return Observable<V>([which](const ObserverPtr<V>& down) {
        engine::Engine& eng = engine::Engine::Current();
        // The scheduler dies with its engine, so this weak pointer tells whether the signal's
        // owner still exists.
        std::weak_ptr<Scheduler> alive = SchedulerFor(eng);
        return detail::FromSignalChecked((eng.*which)(), [alive] { return !alive.expired(); }).Subscribe(down);
    });
}

}  // namespace

Observable<Unit> Timer(double seconds) {
    return Observable<Unit>([seconds](const ObserverPtr<Unit>& down) {
        auto e = std::make_shared<Entry>();
        e->kind = Entry::Kind::Once;
        // NaN, infinities and negative values all become 0, which fires in the next frame.
        e->seconds = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
        e->fire = [down](std::int64_t) { down->Next(Unit{}); };
        e->finish = [down] { down->Completed(); };
        return Schedule(std::move(e));
    });
}

Observable<Unit> TimerFrames(int frames) {
    return Observable<Unit>([frames](const ObserverPtr<Unit>& down) {
        auto e = std::make_shared<Entry>();
        e->kind = Entry::Kind::Frames;
        // Tick raises count before comparing, so the first possible firing is at 1.
        e->frames = std::max(1, frames);
        e->fire = [down](std::int64_t) { down->Next(Unit{}); };
        e->finish = [down] { down->Completed(); };
        return Schedule(std::move(e));
    });
}

Observable<std::int64_t> Interval(double seconds) {
    return Observable<std::int64_t>([seconds](const ObserverPtr<std::int64_t>& down) {
        auto e = std::make_shared<Entry>();
        e->kind = Entry::Kind::Periodic;
        // A period of 0 gives one value in each frame, since elapsed always reaches it.
        e->seconds = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
        e->fire = [down](std::int64_t k) { down->Next(k); };
        return Schedule(std::move(e));
    });
}

Observable<std::int64_t> EveryUpdate() {
    return Observable<std::int64_t>([](const ObserverPtr<std::int64_t>& down) {
        auto e = std::make_shared<Entry>();
        e->kind = Entry::Kind::EveryFrame;
        e->fire = [down](std::int64_t frame) { down->Next(frame); };
        return Schedule(std::move(e));
    });
}

Observable<bool> OnApplicationPause() { return FromEngineSignal(&engine::Engine::OnPause); }
Observable<bool> OnApplicationFocus() { return FromEngineSignal(&engine::Engine::OnFocus); }
Observable<Unit> OnApplicationQuit() { return FromEngineSignal(&engine::Engine::OnQuit); }

// Creates the engine's scheduler if there is none yet, and then returns 0.
std::size_t ActiveTimerCount() { return SchedulerFor(engine::Engine::Current())->Count(); }

// ---- main-thread queue ----

namespace {
// A local static is built on first use, in a thread-safe way, so Post works even during static
// initialization.
std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}
std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> q;
    return q;
}
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> fn) {
    // Calling an empty std::function in Drain would throw.
    if (!fn) return;
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(std::move(fn));
}

// Post does not create a scheduler. This call does, so the queue is drained each tick even when no
// timer has been subscribed.
void MainThreadDispatcher::Initialize() { SchedulerFor(engine::Engine::Current()); }

std::size_t MainThreadDispatcher::Drain() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(QueueMutex());
        // The queue is emptied under the lock but run outside it. Work may therefore call Post
        // without deadlocking, and what it posts waits for the next drain, so work that reposts
        // itself cannot loop forever here.
        work.swap(Queue());
    }
    for (auto& fn : work) engine::Guard("main-thread work", fn);
    return work.size();
}

std::size_t MainThreadDispatcher::Pending() {
    std::lock_guard<std::mutex> lock(QueueMutex());
    return Queue().size();
}

}  // namespace rx
