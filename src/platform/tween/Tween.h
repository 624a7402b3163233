#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "AnimationCurve.h"
#include "Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace tween {

namespace detail {
class TweenCore;
}

enum class LoopType {
    Restart,      // every cycle runs from the start again
    Yoyo,         // every other cycle runs backwards
    Incremental,  // every cycle continues from where the last one ended (value tweens)
};

class Tween;
class Sequence;

// What every tween handle offers. Handles are shared: copies control the same tween, and a handle
// keeps nothing alive that the tween would not keep itself. Calls on an empty handle, or on a tween
// that was killed, do nothing and answer false / 0.
//
// Timing: a tween starts on the frame tick after the one it was made in (the tween phase of the
// frame), so nothing it does happens inside the call that makes it; that holds for a 0-second tween
// and an empty sequence too. Start values are read when the tween starts (after its delay), or, for a
// tween inside a sequence, when the sequence's playhead reaches it.
//
// Callbacks are guarded (an exception is reported and the frame goes on) and run in the order
// OnStart, OnUpdate, OnStepComplete (each loop), OnComplete, OnKill. Killing a tween inside any of its
// callbacks is safe; Complete and Restart called there take effect once the callback's step is over.
template <class Self>
class TweenHandle {
public:
    bool IsValid() const { return static_cast<bool>(mCore); }
    explicit operator bool() const { return IsValid(); }

    bool IsActive() const;    // not killed
    bool IsPlaying() const;   // active, not paused and not complete
    bool IsComplete() const;  // every loop done (a tween that is not auto-killed stays so)
    bool IsNested() const;    // inside a sequence, which controls it

    // Kill stops the tween where it is (OnKill runs); with complete, it first jumps to the end (as
    // Complete). Complete sends it to its end now, running the callbacks it jumps over; it has no
    // effect on infinite loops. Pause, Play and Restart do what they say. A tween inside a sequence
    // answers only to its sequence: these calls are ignored for it.
    void Kill(bool complete = false) const;
    void Complete() const;
    void Pause() const;
    void Play() const;
    void Restart(bool includeDelay = true) const;

    // Seconds played, without the delay; with includeLoops false, within the current loop.
    double Elapsed(bool includeLoops = true) const;
    // One loop's length, or all loops' (infinite for infinite loops).
    double Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    const std::string& Id() const;
    const engine::Object* Target() const;

    // Default ease: OutQuad for value tweens, Linear for punches and sequences.
    Self& SetEase(Ease ease, float overshootOrAmplitude = 0, float period = 0);
    Self& SetEase(const AnimationCurve& curve);
    // count: 1 plays once, -1 loops forever.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    Self& SetDelay(float seconds);
    // On by default: the tween is killed once complete. Off keeps it (complete, not playing) for reuse.
    Self& SetAutoKill(bool autoKill = true);
    Self& SetId(std::string id);
    // KillAll(target) finds the tween by it; when the target is destroyed the tween dies with it (no
    // OnComplete, OnKill runs) and never writes to it again.
    Self& SetTarget(const engine::Object* target);
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true);

    // Each callback replaces the one set before.
    Self& OnStart(std::function<void()> fn);
    Self& OnUpdate(std::function<void()> fn);
    Self& OnStepComplete(std::function<void()> fn);
    Self& OnComplete(std::function<void()> fn);
    Self& OnKill(std::function<void()> fn);

    template <class O>
    bool operator==(const TweenHandle<O>& o) const {
        return mCore == o.core();
    }
    const std::shared_ptr<detail::TweenCore>& core() const { return mCore; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> c) : mCore(std::move(c)) {}
    Self& self() { return static_cast<Self&>(*this); }
    std::shared_ptr<detail::TweenCore> mCore;
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> c) : TweenHandle(std::move(c)) {}
    Tween(const Sequence& s);  // NOLINT: a sequence is a tween

    // Turns a value tween around: the target jumps to the given end value now and tweens back to the
    // value it had (relative: to the current value plus the end value, from the current value).
    Tween& From();
};

class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();

    // Append: after everything so far. Join: at the start of the last appended/inserted tween.
    // Insert: at the given time. Prepend: before everything, which moves right. A tween's delay
    // becomes a gap before it; infinite loops inside a sequence count as one loop. A tween can be
    // added once, before it has started; adding to a sequence that already ran extends it, and a
    // complete one (not auto-killed) plays on into the new part.
    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);
    Sequence& Insert(float atTime, const Tween& t);
    Sequence& Prepend(const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Callbacks run when the playhead passes their time (both ways in a yoyo loop).
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

private:
    friend class Tween;
    explicit Sequence(std::shared_ptr<detail::TweenCore> c) : TweenHandle(std::move(c)) {}
};

// A handle that does not keep the tween: Lock gives an empty handle once the tween is gone.
class WeakTween {
public:
    WeakTween() = default;
    WeakTween(const Tween& t) : mCore(t.core()) {}  // NOLINT
    Tween Lock() const { return Tween(mCore.lock()); }

private:
    std::weak_ptr<detail::TweenCore> mCore;
};

// Any value through a getter and a setter, from the getter's value at the start to endValue.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<engine::Vector2()> getter, std::function<void(engine::Vector2)> setter, engine::Vector2 endValue,
         float duration);
Tween To(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter, engine::Vector3 endValue,
         float duration);
Tween To(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter, engine::Color endValue,
         float duration);

// A punch: the value swings out along `punch`, back past the start (by `elasticity`, 0 to 1, of the
// swing), and so on with a shrinking swing, ending exactly at the start value. `vibrato` is swings per
// second (at least two swings in all).
Tween Punch(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter, engine::Vector3 punch,
            float duration, int vibrato = 10, float elasticity = 1);

// Every live, top-level tween of the target (tweens inside sequences answer to their sequence).
// Returns how many were affected.
int KillAll(const engine::Object* target, bool complete = false);
int CompleteAll(const engine::Object* target);
bool IsTweening(const engine::Object* target);
int KillById(std::string_view id, bool complete = false);
// Every tween of the current engine.
int KillAll(bool complete = false);
// Live top-level tweens (sequences count as one).
std::size_t ActiveCount();
// Room to reserve for this many tweens; a hint only, never a limit.
void SetTweensCapacity(int tweens, int sequences);

}  // namespace tween
