/*
 * Runs tweens and sequences from their first tick to their kill. A factory creates a core and
 * registers it with the current engine's Manager; handles share that core and only change its
 * settings or request actions. On each tick the Manager calls UpdateTop on its top-level cores,
 * which wait out the delay, read the start value and advance through AdvanceTo and Render. A
 * SequenceCore renders by moving its children with GotoChild, so nested tweens leave the Manager's
 * list. Requests made from callbacks during an advance wait in `pending`, except a plain kill,
 * which acts at once.
 */
#include "Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TweenCore.h"

namespace tween {

namespace detail {

// ---- value arithmetic ----

namespace {
// These overloads let ValueCore use one formula for its value types. Colour channels are not
// clamped, so an overshooting ease can push them outside 0..1.
inline float Plus(float a, float b) { return a + b; }
inline float Minus(float a, float b) { return a - b; }
inline float Times(float a, float s) { return a * s; }
inline engine::Vector2 Plus(engine::Vector2 a, engine::Vector2 b) { return a + b; }
inline engine::Vector2 Minus(engine::Vector2 a, engine::Vector2 b) { return a - b; }
inline engine::Vector2 Times(engine::Vector2 a, float s) { return a * s; }
inline engine::Vector3 Plus(engine::Vector3 a, engine::Vector3 b) { return a + b; }
inline engine::Vector3 Minus(engine::Vector3 a, engine::Vector3 b) { return a - b; }
inline engine::Vector3 Times(engine::Vector3 a, float s) { return a * s; }
inline engine::Color Plus(engine::Color a, engine::Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline engine::Color Minus(engine::Color a, engine::Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline engine::Color Times(engine::Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// Negative, NaN and infinite times become 0. A duration of 0 means the tween finishes on its first
// advance.
double SafeSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0; }
}  // namespace

// ---- TweenCore ----

void TweenCore::Fire(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    auto copy = fn;  // the callback may replace itself
    engine::Guard(what, copy);
}

// Returns false when the tween is dead or dies here, and callers must then stop. A failed start
// kills it and fires OnKill, but not OnStart.
bool TweenCore::EnsureStarted() {
    if (killed) return false;
    if (!startupDone) {
        // `ok` stays false if Startup does not run to its end.
        bool ok = false;
        engine::Guard("tween start value", [&] { ok = Startup(); });
        if (!ok) {
            DoKill(true);
            return false;
        }
        startupDone = true;
    }
    // Kept apart from startupDone because From and silent sequence passes prepare the start value
    // without firing OnStart; it then fires on the first pass with callbacks.
    if (!startFired) {
        startFired = true;
        Fire(onStart, "tween OnStart");
        if (killed) return false;
    }
    return true;
}

// Walks from `elapsed` to `time`, one loop at a time. With duration 1, three loops and elapsed
// 0.8, a move to 2.3 finishes loop 0, plays all of loop 1 and stops 0.3 into loop 2. OnUpdate then
// fires once and OnStepComplete twice.
void TweenCore::AdvanceTo(double time, bool fire) {
    if (killed) return;
    // With no length there is nothing to divide by or step through: one render finishes the tween,
    // whatever its loop count. The first test keeps a second call from firing the callbacks again.
    if (duration <= 0) {
        if (complete && rendered) return;
        Render(0, 0, 0, fire);
        rendered = true;
        if (killed) return;
        completedLoops = 1;
        complete = true;
        if (!fire) return;
        Fire(onUpdate, "tween OnUpdate");
        if (killed) return;
        Fire(onStepComplete, "tween OnStepComplete");
        if (killed) return;
        Fire(onComplete, "tween OnComplete");
        return;
    }
    double remaining = std::max(0.0, time - elapsed);
    int stepsDone = 0, guard = 0;
    while (true) {
        // The next loop is entered only when there is more to play, so a step that lands on a
        // loop's end shows the end value and not the next loop's start.
        if (pos >= duration && !LastLoop(curLoop)) {
            ++curLoop;
            pos = 0;
            BeginLoop(curLoop);
            if (killed) return;
        }
        double step = std::min(remaining, duration - pos);
        double next = pos + step;
        remaining -= step;
        // Snaps to the end, so rounding cannot leave a sliver that delays completion by a frame.
        if (next >= duration - kTimeEpsilon) next = duration;
        Render(curLoop, pos, next, fire);
        pos = next;
        // Derived from the loop index and not summed up, which keeps rounding errors from piling
        // up over many loops.
        elapsed = curLoop * duration + pos;
        rendered = true;
        if (killed) return;
        if (pos < duration) break;
        completedLoops = curLoop + 1;
        ++stepsDone;
        if (LastLoop(curLoop)) {
            complete = true;
            break;
        }
        if (remaining <= kTimeEpsilon || ++guard > 1000) break;  // a huge step does not spin forever
    }
    if (!fire) return;
    Fire(onUpdate, "tween OnUpdate");
    for (int i = 0; i < stepsDone && !killed; ++i) Fire(onStepComplete, "tween OnStepComplete");
    if (complete && !killed) Fire(onComplete, "tween OnComplete");
}

// Sets the position without firing callbacks; subclasses add the visible effect. With duration 2
// and three loops, time 5 is loop 2 at 1, while time 6 would be loop 3 and is held at the end of
// loop 2. `complete` is cleared even there.
void TweenCore::JumpTo(double time) {
    time = std::clamp(time, 0.0, FullDuration());
    int loop = 0;
    double p = 0;
    if (duration > 0) {
        loop = static_cast<int>(std::floor(time / duration));
        if (!Infinite() && loop >= LoopCount()) {
            loop = LoopCount() - 1;
            p = duration;
        } else {
            p = time - loop * duration;
        }
    }
    curLoop = loop;
    pos = p;
    elapsed = time;
    completedLoops = loop;
    complete = false;
    rendered = time > 0;
}

// The per-frame step of a tween outside any sequence. Paused tweens and those kept after
// completion are skipped, so their delay does not run either.
void TweenCore::UpdateTop(double dt) {
    if (killed || !playing || complete) return;
    if (TargetGone()) {
        DoKill(true);
        return;
    }
    if (!delayDone) {
        elapsedDelay += dt;
        if (elapsedDelay + kTimeEpsilon < delay) return;
        // Time left over from the delay goes to the animation: with a delay of 0.5, 0.45 already
        // waited and dt 0.1, the tween advances by 0.05.
        dt = std::max(0.0, elapsedDelay - delay);
        delayDone = true;
    }
    // While depth is above 0, completing and restarting are only noted. Running them inside
    // AdvanceTo would change the loop and position it is still working with.
    ++depth;
    if (EnsureStarted()) {
        double to = elapsed + dt;
        if (!Infinite()) to = std::min(to, FullDuration());
        AdvanceTo(to, true);
    }
    --depth;
    if (killed) return;
    // Must come before the auto-kill test: a Restart requested in OnComplete clears `complete` and
    // so keeps the tween alive.
    RunPending();
    if (!killed && complete && autoKill) DoKill(true);
}

void TweenCore::RunPending() {
    // The slot is emptied first, so a request made by a callback during this action is stored anew
    // and not wiped.
    Pending p = pending;
    pending = Pending::None;
    switch (p) {
        case Pending::None: break;
        case Pending::Complete: DoComplete(); break;
        case Pending::CompleteAndKill:
            DoComplete();
            DoKill(true);
            break;
        case Pending::Restart: DoRestart(true); break;
        case Pending::RestartNoDelay: DoRestart(false); break;
    }
}

// Jumps to the end of the last loop with callbacks, skipping a remaining delay. Infinite tweens
// have no end and are left as they are.
void TweenCore::DoComplete() {
    if (killed || Infinite()) return;
    if (depth > 0) {
        // A restart or kill already waiting takes precedence over this request.
        if (pending == Pending::None) pending = Pending::Complete;
        return;
    }
    if (TargetGone()) {
        DoKill(true);
        return;
    }
    if (complete) return;
    ++depth;
    delayDone = true;
    if (EnsureStarted()) AdvanceTo(FullDuration(), true);
    --depth;
    if (killed) return;
    RunPending();
    if (!killed && complete && autoKill) DoKill(true);
}

// `killed` is set before OnKill runs, so a callback that kills the tween again does nothing.
// Children are stopped first and without their own OnKill.
void TweenCore::DoKill(bool fireOnKill) {
    if (killed) return;
    killed = true;
    playing = false;
    KillChildren();
    if (fireOnKill) Fire(onKill, "tween OnKill");
}

void TweenCore::DoRestart(bool includeDelay) {
    if (killed) return;
    if (depth > 0) {
        pending = includeDelay ? Pending::Restart : Pending::RestartNoDelay;
        return;
    }
    // Puts the start value back on the object at once. The start value is not read again, and
    // OnStart does not fire a second time.
    if (startupDone) JumpTo(0);
    curLoop = 0;
    pos = 0;
    elapsed = 0;
    completedLoops = 0;
    complete = false;
    rendered = false;
    playing = true;
    if (includeDelay) {
        elapsedDelay = 0;
        delayDone = false;
    }
}

// Moves a nested tween to a time on its own clock, as told by its sequence. With `fire` false it
// stays silent: the start value is read without OnStart, and a failure marks it killed without
// OnKill.
void TweenCore::GotoChild(double local, bool fire) {
    if (killed || TargetGone()) return;
    if (!startupDone || (fire && !startFired)) {
        if (!fire) {
            bool ok = false;
            engine::Guard("tween start value", [&] { ok = Startup(); });
            if (!ok) {
                killed = true;
                return;
            }
            startupDone = true;
        } else if (!EnsureStarted()) {
            return;
        }
    }
    // Forward moves go through AdvanceTo with its callbacks, backward moves jump silently. An
    // unchanged time does nothing unless the child has not been rendered yet, in which case its
    // first value still has to be written.
    if (local > elapsed + 1e-12 || !rendered)
        AdvanceTo(local, fire);
    else if (local < elapsed - 1e-12)
        JumpTo(local);
}

// ---- value tweens ----

template <class T>
bool ValueCore<T>::Startup() {
    if (!getter) return false;
    startV = getter();
    // With a start of 10 and a relative end of 5, the end becomes 15. This must happen once only,
    // which startupDone ensures.
    if (relative) endV = Plus(startV, endV);
    change = Minus(endV, startV);
    return true;
}

// Odd yoyo loops mirror the time before easing, so the way back retraces the same curve.
// Incremental loops add one full change per finished loop: 0 to 10, linear, halfway through loop 2
// gives 5 + 20 = 25.
template <class T>
void ValueCore<T>::Apply(int loop, double t) {
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    float e = ease(static_cast<float>(t));
    T v = Plus(startV, Times(change, e));
    if (loopType == LoopType::Incremental && loop > 0) v = Plus(v, Times(change, static_cast<float>(loop)));
    Set(v);
}

template <class T>
void ValueCore<T>::JumpTo(double time) {
    // The base call comes first because Apply needs the new loop and position. Before the start
    // value is known there is nothing to write.
    TweenCore::JumpTo(time);
    if (startupDone) Apply(curLoop, duration > 0 ? pos / duration : 0.0);
}

template <class T>
void ValueCore<T>::Set(const T& v) {
    if (TargetGone() || !setter) return;
    // A setter that fails ends the tween, so it is not called again each frame.
    if (!engine::Guard("tween setter", [&] { setter(v); })) DoKill(true);
}

// The member bodies live in this file, so each value type must be instantiated here. A new one
// also needs Plus, Minus and Times.
template class ValueCore<float>;
template class ValueCore<engine::Vector2>;
template class ValueCore<engine::Vector3>;
template class ValueCore<engine::Color>;

namespace {

// Starts from the value the getter gives; `From` swaps ends. Only value tweens can turn around.
template <class T>
bool MakeFrom(TweenCore* core) {
    auto* v = dynamic_cast<ValueCore<T>*>(core);
    // False means only that the core holds another value type, which lets From try the next one. A
    // tween that has started or has no getter counts as handled and stays unchanged.
    if (!v || v->startupDone || !v->getter) return v != nullptr;
    T current{};
    if (!engine::Guard("tween start value", [&] { current = v->getter(); })) return true;
    // With a current value of 10 and an end of 4 the tween runs from 4 to 10; a relative 4 makes
    // it run from 14 to 10.
    v->startV = v->relative ? Plus(current, v->endV) : v->endV;
    v->endV = current;
    v->change = Minus(v->endV, v->startV);
    // Keeps Startup from reading the start again and undoing the swap. The write below shows the
    // new start at once, without waiting for the first tick.
    v->startupDone = true;
    v->Set(v->startV);
    return true;
}

// Swings out and back with a shrinking amplitude; exactly the start value at both ends.
class PunchCore final : public TweenCore {
public:
    std::function<engine::Vector3()> getter;
    std::function<void(engine::Vector3)> setter;
    engine::Vector3 startV, punch;
    // Half waves over the whole duration; `elasticity` scales the ones that go against the punch
    // direction.
    int swings = 2;
    float elasticity = 1;

    bool Startup() override {
        if (!getter) return false;
        startV = getter();
        return true;
    }
    void Render(int loop, double, double to, bool) override { Apply(loop, duration > 0 ? to / duration : 1.0); }
    void JumpTo(double time) override {
        TweenCore::JumpTo(time);
        if (startupDone) Apply(curLoop, duration > 0 ? pos / duration : 0.0);
    }
    void Apply(int loop, double t) {
        if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
        double u = ease(static_cast<float>(t));
        double f = 0;
        // With two swings, u = 0.25 gives 0.75 * sin(pi / 2) = 0.75, and u = 0.75 gives -0.25
        // times the elasticity. Eased values at or beyond either end leave the offset at 0.
        if (u > 0 && u < 1) {
            f = (1 - u) * std::sin(std::numbers::pi * swings * u);
            if (f < 0) f *= elasticity;
        }
        engine::Vector3 v = startV + punch * static_cast<float>(f);
        if (TargetGone() || !setter) return;
        if (!engine::Guard("tween setter", [&] { setter(v); })) DoKill(true);
    }
};

}  // namespace

// ---- sequences ----

void SequenceCore::Render(int loop, double from, double to, bool fire) {
    if (duration <= 0) {
        // Makes the pass include callbacks placed exactly at 0, which an empty range would
        // otherwise skip.
        fresh = true;
        RenderRange(0, 0, fire);
        return;
    }
    // On odd yoyo loops the playhead runs backwards: in a sequence of length 1, a step from 0.2 to
    // 0.3 becomes one from 0.8 to 0.7. The sequence's ease then bends the playhead itself, so it
    // can also reverse a step.
    const bool mirrored = loopType == LoopType::Yoyo && loop % 2 == 1;
    double a = mirrored ? duration - from : from;
    double b = mirrored ? duration - to : to;
    if (!ease.IsLinear()) {
        a = duration * ease(static_cast<float>(a / duration));
        b = duration * ease(static_cast<float>(b / duration));
    }
    RenderRange(a, b, fire);
}

// Moves the playhead from a to b, firing the callbacks it crosses and placing children at their
// local time.
void SequenceCore::RenderRange(double a, double b, bool fire) {
    const std::size_t n = items.size();  // items added meanwhile are reached on the next pass
    if (b >= a) {
        // After the first pass of a loop the range excludes a and includes b. A callback at 0.5
        // therefore fires on the step 0.3 to 0.5 and not again on 0.5 to 0.7.
        const bool inclusive = fresh;
        fresh = false;
        for (std::size_t i = 0; i < n && !killed; ++i) {
            const double start = items[i].start;
            if (!items[i].tween) {
                bool passed = (inclusive ? start >= a - kTimeEpsilon : start > a + kTimeEpsilon) && start <= b + kTimeEpsilon;
                if (passed && fire) {
                    auto cb = items[i].callback;
                    Fire(cb, "sequence callback");
                }
                continue;
            }
            if (start > b + kTimeEpsilon) continue;
            auto child = items[i].tween;  // the list may grow while it runs
            // The clamp brings a child to its end even when a step leaps over it: for a child from
            // 0.2 to 0.5 and b = 0.9, the local time is 0.3 and not 0.7.
            child->GotoChild(std::clamp(b - start, 0.0, items[i].end - start), fire);
        }
    } else {
        // Goes from last to first, so when two children drive the same property, the one listed
        // earlier writes last and its value stands.
        for (std::size_t i = n; i-- > 0 && !killed;) {
            const double start = items[i].start;
            if (!items[i].tween) {
                if (fire && start < a - kTimeEpsilon && start >= b - kTimeEpsilon) {
                    auto cb = items[i].callback;
                    Fire(cb, "sequence callback");
                }
                continue;
            }
            auto child = items[i].tween;
            // A child that has not started has no start value to return to.
            if (!child->startupDone) continue;
            child->GotoChild(std::clamp(b - start, 0.0, items[i].end - start), fire);
        }
    }
}

void SequenceCore::BeginLoop(int) {
    // Yoyo children must stay at their end, because the next loop plays back from there. The other
    // loop types put them back to their start values first.
    if (loopType == LoopType::Yoyo) return;
    RewindChildren();
    fresh = true;
}

void SequenceCore::RewindChildren() {
    for (std::size_t i = items.size(); i-- > 0;) {
        auto child = items[i].tween;
        if (child && child->startupDone && !child->killed) child->JumpTo(0);
    }
}

// Rewinds fully, then replays silently from 0 to the wanted time. This lets each child read its
// start value after the earlier ones have moved the object.
void SequenceCore::JumpTo(double time) {
    RewindChildren();
    curLoop = 0;
    pos = 0;
    elapsed = 0;
    completedLoops = 0;
    complete = false;
    rendered = false;
    fresh = true;
    if (time > kTimeEpsilon) AdvanceTo(std::min(time, FullDuration()), false);
}

// Sets the flags directly and not through DoKill, so the OnKill callbacks of nested tweens do not
// fire.
void SequenceCore::KillChildren() {
    for (auto& it : items) {
        if (!it.tween || it.tween->killed) continue;
        it.tween->killed = true;
        it.tween->playing = false;
        it.tween->KillChildren();
    }
}

// Logs a reason for each refusal except an empty handle. Prepend relies on this test having no
// side effects.
bool SequenceCore::Accepts(const std::shared_ptr<TweenCore>& child, const char* what) const {
    auto refuse = [&](const char* why) {
        engine::LogWarning("Sequence.", what, ": ", why);
        return false;
    };
    if (killed) return refuse("the sequence was killed");
    if (nested) return refuse("a sequence inside another one can no longer change");
    if (!child) return false;
    if (child.get() == this) return refuse("a sequence cannot hold itself; nothing added");
    if (child->killed) return refuse("the tween was killed");
    if (child->nested) return refuse("the tween is already in a sequence; it stays there");
    if (child->startupDone || child->rendered || child->elapsedDelay > 0)
        return refuse("the tween has already started; it plays on its own");
    return true;
}

bool SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& child, const char* what) {
    if (!Accepts(child, what)) return false;
    // An endless child would give its item no finite end, and the sequence's length is built from
    // those ends.
    if (child->loops < 0) {
        engine::LogWarning("Sequence.", what, ": infinite loops inside a sequence play once");
        child->loops = 1;
    }
    SequenceItem item;
    // The child's delay moves into its start time and is then cleared, or it would be waited for
    // twice. At 1 with delay 0.5 and duration 2, the item runs from 1.5 to 3.5.
    item.start = std::max(0.0, at) + child->delay;
    item.end = item.start + child->FullDuration();
    item.tween = child;
    child->delay = 0;
    child->delayDone = true;
    child->autoKill = false;
    child->nested = true;
    // shared_from_this needs the sequence to be owned by a shared_ptr, as Sequence::Create
    // arranges.
    child->parent = std::static_pointer_cast<SequenceCore>(shared_from_this());
    items.push_back(std::move(item));
    // Stored without the delay, so a joined tween starts where this one was placed. Callbacks
    // leave it alone, so Join still refers to the last tween.
    lastInsert = std::max(0.0, at);
    Grew();
    return true;
}

void SequenceCore::AddCallback(double at, std::function<void()> fn) {
    if (killed || nested || !fn) return;
    SequenceItem item;
    item.start = item.end = std::max(0.0, at);
    item.callback = std::move(fn);
    items.push_back(std::move(item));
    Grew();
}

// Moves the whole timeline later to make room at the front; duration and lastInsert must move
// along, or later appends and joins would land too early.
void SequenceCore::Shift(double by) {
    if (by <= 0) return;
    for (auto& it : items) {
        it.start += by;
        it.end += by;
    }
    duration += by;
    lastInsert += by;
}

void SequenceCore::Grew() {
    // The length only grows here, so a gap left by AppendInterval is kept.
    for (const auto& it : items) duration = std::max(duration, it.end);
    // A sequence kept after completing plays on into what was added.
    if (complete && !killed) complete = false;
}

// ---- manager ----

Manager::~Manager() {
    // The engine is going away: whatever still runs stops quietly.
    for (auto& t : mActive) {
        t->killed = true;
        t->KillChildren();
    }
}

void Manager::Add(const std::shared_ptr<TweenCore>& t) {
    // Tick skips tweens made in the current frame, so the calls chained after a factory take
    // effect before the first advance.
    t->createdFrame = mEngine.time().frameCount;
    mActive.push_back(t);
}

void Manager::Tick(double dt) {
    const std::int64_t frame = mEngine.time().frameCount;
    const std::size_t n = mActive.size();  // tweens made meanwhile start on the next tick
    bool dirty = false;
    for (std::size_t i = 0; i < n; ++i) {
        // The copied pointer keeps the tween alive, and stays valid if a callback adds a tween and
        // makes the list reallocate.
        std::shared_ptr<TweenCore> t = mActive[i];
        if (t->killed || t->nested) {
            dirty = true;
            continue;
        }
        if (t->createdFrame >= frame) continue;
        t->UpdateTop(dt);
        if (t->killed) dirty = true;
    }
    // Removal waits until the loop is done, because erasing earlier would shift the indices still
    // to be visited.
    if (dirty)
        mActive.erase(std::remove_if(mActive.begin(), mActive.end(), [](const auto& t) { return t->killed || t->nested; }),
                      mActive.end());
}

Manager& CurrentManager() {
    // The engine's ticker holds the only strong reference, so the list dies with its engine.
    static std::vector<std::pair<engine::Engine*, std::weak_ptr<Manager>>> registry;
    engine::Engine& eng = engine::Engine::Current();
    std::shared_ptr<Manager> found;
    // Drops entries of dead managers while searching. An expired entry is removed before its
    // engine pointer is compared, so a new engine at the same address cannot match it.
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [&](auto& r) {
                                      auto m = r.second.lock();
                                      if (!m) return true;
                                      if (r.first == &eng) found = m;
                                      return false;
                                  }),
                   registry.end());
    if (found) return *found;
    auto m = std::make_shared<Manager>(eng);
    eng.AddTicker(engine::FramePhase::Tweens, [m](double dt) { m->Tick(dt); });
    registry.emplace_back(&eng, m);
    return *m;
}

void Register(const std::shared_ptr<TweenCore>& t) { CurrentManager().Add(t); }

}  // namespace detail

using detail::TweenCore;

// ---- handles ----

namespace {
void WarnNested(const char* op) {
    engine::LogWarning("tween.", op, ": the tween is inside a sequence, which controls it");
}
}  // namespace

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    return mCore && !mCore->killed;
}
template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    if (!IsActive() || mCore->complete) return false;
    // A nested tween follows its sequence, so this is true even while the playhead has not reached
    // it yet.
    if (!mCore->nested) return mCore->playing;
    auto p = mCore->parent.lock();
    return p && !p->killed && !p->complete && p->playing;
}
template <class Self>
bool TweenHandle<Self>::IsComplete() const {
    return mCore && mCore->complete;
}
template <class Self>
bool TweenHandle<Self>::IsNested() const {
    return mCore && mCore->nested;
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
    if (!IsActive()) return;
    // Keeps the core alive if a callback destroys the handle this was called on.
    auto c = mCore;
    if (c->nested) return WarnNested("Kill");
    if (complete) {
        // Inside one of the tween's own callbacks the completion has to wait until the advance has
        // unwound; the kill waits with it.
        if (c->depth > 0) {
            c->pending = TweenCore::Pending::CompleteAndKill;
            return;
        }
        c->DoComplete();
    }
    c->DoKill(true);
}
template <class Self>
void TweenHandle<Self>::Complete() const {
    if (!IsActive()) return;
    if (mCore->nested) return WarnNested("Complete");
    auto c = mCore;
    c->DoComplete();
}
// Pause and Play only switch a flag that UpdateTop reads. Play does not revive a completed tween;
// Restart does.
template <class Self>
void TweenHandle<Self>::Pause() const {
    if (!IsActive()) return;
    if (mCore->nested) return WarnNested("Pause");
    mCore->playing = false;
}
template <class Self>
void TweenHandle<Self>::Play() const {
    if (!IsActive()) return;
    if (mCore->nested) return WarnNested("Play");
    mCore->playing = true;
}
template <class Self>
void TweenHandle<Self>::Restart(bool includeDelay) const {
    if (!IsActive()) return;
    if (mCore->nested) return WarnNested("Restart");
    auto c = mCore;
    c->DoRestart(includeDelay);
}

// Time spent in the delay is not counted. Without loops it is the position within the current
// loop.
template <class Self>
double TweenHandle<Self>::Elapsed(bool includeLoops) const {
    if (!mCore) return 0;
    return includeLoops ? mCore->elapsed : mCore->pos;
}
template <class Self>
double TweenHandle<Self>::Duration(bool includeLoops) const {
    if (!mCore) return 0;
    return includeLoops ? mCore->FullDuration() : mCore->duration;
}
template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
    return mCore ? mCore->completedLoops : 0;
}
template <class Self>
int TweenHandle<Self>::Loops() const {
    return mCore ? mCore->loops : 0;
}
template <class Self>
const std::string& TweenHandle<Self>::Id() const {
    // The function returns a reference, so an empty handle needs a string that outlives the call.
    static const std::string none;
    return mCore ? mCore->id : none;
}
template <class Self>
const engine::Object* TweenHandle<Self>::Target() const {
    return mCore ? mCore->target : nullptr;
}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    // Replaces the whole specification, including a curve set earlier. The curve overload stores
    // its own copy, so later edits to the caller's curve have no effect.
    if (mCore) mCore->ease = detail::EaseSpec{ease, overshootOrAmplitude, period, nullptr};
    return self();
}
template <class Self>
Self& TweenHandle<Self>::SetEase(const AnimationCurve& curve) {
    if (mCore) mCore->ease.curve = std::make_shared<const AnimationCurve>(curve);
    return self();
}
template <class Self>
Self& TweenHandle<Self>::SetLoops(int count, LoopType type) {
    if (!mCore) return self();
    if (mCore->nested) {
        WarnNested("SetLoops");
        return self();
    }
    // Any negative count means endless and is stored as -1, while 0 becomes 1.
    mCore->loops = count < 0 ? -1 : std::max(1, count);
    mCore->loopType = type;
    return self();
}
template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
    if (!mCore) return self();
    if (mCore->nested) {
        WarnNested("SetDelay");
        return self();
    }
    mCore->delay = detail::SafeSeconds(seconds);
    return self();
}
template <class Self>
Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    if (mCore && !mCore->nested) mCore->autoKill = autoKill;
    return self();
}
template <class Self>
Self& TweenHandle<Self>::SetId(std::string id) {
    if (mCore) mCore->id = std::move(id);
    return self();
}
template <class Self>
Self& TweenHandle<Self>::SetTarget(const engine::Object* target) {
    if (!mCore) return self();
    mCore->target = target;
    // The plain pointer serves for lookups by target; the Life() value is kept beside it for
    // noticing that the object is gone.
    mCore->targetLife = target ? target->Life() : nullptr;
    return self();
}
template <class Self>
Self& TweenHandle<Self>::SetRelative(bool relative) {
    // Ignored after the start, because Startup has by then worked the flag into the end value.
    if (mCore && !mCore->startupDone) mCore->relative = relative;
    return self();
}
// Each event has one slot, so a second call replaces the earlier callback. An empty function
// clears it.
template <class Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> fn) {
    if (mCore) mCore->onStart = std::move(fn);
    return self();
}
template <class Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> fn) {
    if (mCore) mCore->onUpdate = std::move(fn);
    return self();
}
template <class Self>
Self& TweenHandle<Self>::OnStepComplete(std::function<void()> fn) {
    if (mCore) mCore->onStepComplete = std::move(fn);
    return self();
}
template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> fn) {
    if (mCore) mCore->onComplete = std::move(fn);
    return self();
}
template <class Self>
Self& TweenHandle<Self>::OnKill(std::function<void()> fn) {
    if (mCore) mCore->onKill = std::move(fn);
    return self();
}

template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// Shares the core and does not copy it, so a sequence can be nested or controlled like any tween.
Tween::Tween(const Sequence& s) : TweenHandle(s.core()) {}

Tween& Tween::From() {
    if (!mCore) return *this;
    TweenCore* c = mCore.get();
    if (!(detail::MakeFrom<float>(c) || detail::MakeFrom<engine::Vector2>(c) || detail::MakeFrom<engine::Vector3>(c) ||
          detail::MakeFrom<engine::Color>(c)))
        engine::LogWarning("tween.From: only value tweens can be turned around");
    return *this;
}

// ---- sequences ----

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::Register(core);
    return Sequence(core);
}

namespace {
// The unchecked cast is valid only for cores held by Sequence handles; do not pass it a Tween's
// core.
detail::SequenceCore* Seq(const std::shared_ptr<TweenCore>& c) { return static_cast<detail::SequenceCore*>(c.get()); }
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    // The insertion point is the present length, so intervals added before are respected.
    if (mCore) Seq(mCore)->Add(mCore->duration, t.core(), "Append");
    return *this;
}
Sequence& Sequence::Join(const Tween& t) {
    if (mCore) Seq(mCore)->Add(Seq(mCore)->lastInsert, t.core(), "Join");
    return *this;
}
Sequence& Sequence::Insert(float atTime, const Tween& t) {
    if (mCore) Seq(mCore)->Add(detail::SafeSeconds(atTime), t.core(), "Insert");
    return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
    if (!mCore) return *this;
    auto s = Seq(mCore);
    auto child = t.core();
    // Checked before shifting, otherwise a refused tween would leave an empty gap at the front.
    if (!s->Accepts(child, "Prepend")) return *this;
    // The room needed is delay plus all loops: 0.2 + 0.5 * 2 = 1.2. Endless tweens count as one
    // loop, which is what Add turns them into afterwards.
    s->Shift(child->delay + child->duration * (child->loops < 0 ? 1 : child->LoopCount()));
    s->Add(0, child, "Prepend");
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (mCore && !mCore->killed && !mCore->nested) {
        mCore->duration += detail::SafeSeconds(seconds);
        Seq(mCore)->Grew();
    }
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (mCore && !mCore->killed && !mCore->nested) Seq(mCore)->Shift(detail::SafeSeconds(seconds));
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (mCore) Seq(mCore)->AddCallback(mCore->duration, std::move(fn));
    return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    if (mCore) Seq(mCore)->AddCallback(0, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (mCore) Seq(mCore)->AddCallback(detail::SafeSeconds(atTime), std::move(fn));
    return *this;
}

// ---- factories ----

namespace {
template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto core = std::make_shared<detail::ValueCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endV = end;
    core->duration = detail::SafeSeconds(duration);
    detail::Register(core);
    return Tween(core);
}
}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<engine::Vector2()> getter, std::function<void(engine::Vector2)> setter, engine::Vector2 endValue,
         float duration) {
    return MakeValue<engine::Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter, engine::Vector3 endValue,
         float duration) {
    return MakeValue<engine::Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
Tween To(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter, engine::Color endValue,
         float duration) {
    return MakeValue<engine::Color>(std::move(getter), std::move(setter), endValue, duration);
}

Tween Punch(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter, engine::Vector3 punch,
            float duration, int vibrato, float elasticity) {
    auto core = std::make_shared<detail::PunchCore>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->punch = punch;
    core->duration = detail::SafeSeconds(duration);
    // Vibrato is a rate per second: 10 over 0.5 seconds gives 5 half swings. At least 2 are kept,
    // so the value goes out to both sides.
    core->swings = std::max(2, static_cast<int>(std::max(0, vibrato) * core->duration));
    core->elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    core->ease.ease = Ease::Linear;
    detail::Register(core);
    return Tween(core);
}

// ---- global control ----

namespace {
// Applies op to live top-level tweens that match and counts those for which it returns true. The
// tests run again for each entry, so a tween killed by an earlier callback is passed over.
template <class Pred, class Op>
int ForEachTop(Pred pred, Op op) {
    auto list = detail::CurrentManager().active();  // a copy: callbacks may add or kill tweens
    int n = 0;
    for (auto& c : list) {
        if (c->killed || c->nested || !pred(*c)) continue;
        if (op(Tween(c))) ++n;
    }
    return n;
}
}  // namespace

int KillAll(const engine::Object* target, bool complete) {
    // Tweens without a target hold a null pointer, so a null argument would otherwise match all of
    // them.
    if (!target) return 0;
    return ForEachTop([target](const TweenCore& c) { return c.target == target; },
                      [complete](const Tween& t) {
                          t.Kill(complete);
                          return true;
                      });
}

int CompleteAll(const engine::Object* target) {
    if (!target) return 0;
    // Leaves out tweens that Complete would not act on, so they are not counted.
    return ForEachTop([target](const TweenCore& c) { return c.target == target && !c.complete && !c.Infinite(); },
                      [](const Tween& t) {
                          t.Complete();
                          return true;
                      });
}

// Paused tweens do not count, but one still waiting out its delay does.
bool IsTweening(const engine::Object* target) {
    if (!target) return false;
    for (auto& c : detail::CurrentManager().active())
        if (!c->killed && !c->nested && c->target == target && c->playing && !c->complete) return true;
    return false;
}

int KillById(std::string_view id, bool complete) {
    return ForEachTop([id](const TweenCore& c) { return c.id == id; },
                      [complete](const Tween& t) {
                          t.Kill(complete);
                          return true;
                      });
}

int KillAll(bool complete) {
    return ForEachTop([](const TweenCore&) { return true; },
                      [complete](const Tween& t) {
                          t.Kill(complete);
                          return true;
                      });
}

// Dead and nested entries stay listed until the next tick clears them, so they are filtered here.
// Paused tweens, and completed ones that are kept, are counted.
std::size_t ActiveCount() {
    std::size_t n = 0;
    for (auto& c : detail::CurrentManager().active())
        if (!c->killed && !c->nested) ++n;
    return n;
}

void SetTweensCapacity(int tweens, int sequences) {
    // Both kinds share one list, so the two numbers are added; negative ones count as 0.
    detail::CurrentManager().Reserve(static_cast<std::size_t>(std::max(0, tweens)) + static_cast<std::size_t>(std::max(0, sequences)));
}

}  // namespace tween
