#pragma once
// Internals of the tween library, shared by its source files only.
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Tween.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tween::detail {

// Sums of frame steps land a hair off exact times (30 x 1/60 < 0.5); this much counts as there.
inline constexpr double kTimeEpsilon = 1e-7;

struct EaseSpec {
    Ease ease = Ease::OutQuad;
    float overshoot = 0, period = 0;
    std::shared_ptr<const AnimationCurve> curve;
    bool IsLinear() const { return !curve && ease == Ease::Linear; }
    float operator()(float t) const { return curve ? curve->EvaluateNormalized(t) : Evaluate(ease, t, overshoot, period); }
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // ---- options ----
    double delay = 0;
    double duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    EaseSpec ease;
    bool autoKill = true;
    bool relative = false;
    std::string id;
    const engine::Object* target = nullptr;
    std::shared_ptr<engine::LifeToken> targetLife;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- state ----
    bool killed = false, playing = true, complete = false;
    bool startupDone = false, startFired = false, delayDone = false, rendered = false;
    double elapsedDelay = 0;
    double elapsed = 0;  // over all loops, without the delay
    double pos = 0;      // within the current loop
    int curLoop = 0, completedLoops = 0;
    std::int64_t createdFrame = 0;
    bool nested = false;
    std::weak_ptr<TweenCore> parent;
    int depth = 0;  // > 0 while its own update runs
    enum class Pending { None, Complete, CompleteAndKill, Restart, RestartNoDelay } pending = Pending::None;

    virtual bool IsSequence() const { return false; }
    // Reads the start values; false when that failed (the tween is then killed).
    virtual bool Startup() { return true; }
    // Plays the current loop from `from` to `to` (positions within the loop).
    virtual void Render(int loop, double from, double to, bool fire) = 0;
    // Called when play moves into loop `loop` (> 0).
    virtual void BeginLoop(int) {}
    // Puts the tween at `time` (over all loops) without callbacks; used to rewind.
    virtual void JumpTo(double time);
    virtual void KillChildren() {}

    bool Infinite() const { return loops < 0 && duration > 0; }
    int LoopCount() const { return duration <= 0 ? 1 : (loops < 0 ? INT_MAX : (loops < 1 ? 1 : loops)); }
    double FullDuration() const {
        return Infinite() ? std::numeric_limits<double>::infinity() : duration * LoopCount();
    }
    bool LastLoop(int loop) const { return !Infinite() && loop >= LoopCount() - 1; }
    bool TargetGone() const { return targetLife && !targetLife->alive; }

    void Fire(const std::function<void()>& fn, const char* what);
    bool EnsureStarted();
    void AdvanceTo(double time, bool fire);

    // Top-level operations.
    void UpdateTop(double dt);
    void DoComplete();
    void DoKill(bool fireOnKill);
    void DoRestart(bool includeDelay);
    void RunPending();
    // As a child of a sequence: brought to `local` time by the parent.
    void GotoChild(double local, bool fire);
};

// A tween of one value through a getter and a setter.
template <class T>
class ValueCore final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T startV{}, endV{}, change{};

    bool Startup() override;
    void Render(int loop, double, double to, bool) override { Apply(loop, duration > 0 ? to / duration : 1.0); }
    void JumpTo(double time) override;
    void Apply(int loop, double t);
    void Set(const T& v);
};

struct SequenceItem {
    double start = 0, end = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease.ease = Ease::Linear; }
    std::vector<SequenceItem> items;
    double lastInsert = 0;
    bool fresh = true;  // the next forward pass includes callbacks at its start time

    bool IsSequence() const override { return true; }
    void Render(int loop, double from, double to, bool fire) override;
    void BeginLoop(int loop) override;
    void JumpTo(double time) override;
    void KillChildren() override;

    void RenderRange(double a, double b, bool fire);
    void RewindChildren();
    // Whether the tween may join this sequence; a warning line names the reason when not.
    bool Accepts(const std::shared_ptr<TweenCore>& child, const char* what) const;
    bool Add(double at, const std::shared_ptr<TweenCore>& child, const char* what);
    void AddCallback(double at, std::function<void()> fn);
    void Shift(double by);
    void Grew();
};

class Manager {
public:
    explicit Manager(engine::Engine& e) : mEngine(e) {}
    ~Manager();
    void Add(const std::shared_ptr<TweenCore>& t);
    void Tick(double dt);
    std::vector<std::shared_ptr<TweenCore>>& active() { return mActive; }
    void Reserve(std::size_t n) { mActive.reserve(n); }

private:
    engine::Engine& mEngine;
    std::vector<std::shared_ptr<TweenCore>> mActive;
};

// The current engine's tween list, made on first use and owned by the engine's frame ticker.
Manager& CurrentManager();
// Registers a new top-level tween with the current engine.
void Register(const std::shared_ptr<TweenCore>& t);

}  // namespace tween::detail
