#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Clock.h"
#include "Input.h"
#include "Object.h"
#include "Signal.h"

namespace engine {

// Order in which the frame runs its work.
enum class FramePhase { Input = 0, Update = 1, Timers = 2, Tweens = 3, Late = 4 };

struct Time {
    double deltaTime = 0;       // seconds of this frame
    double time = 0;            // seconds since the engine started
    std::int64_t frameCount = 0;
};

struct Screen {
    int width = 1080, height = 1920;  // pixels
    Rect safeArea{0, 0, 1080, 1920};  // pixels, origin bottom-left
    float dpi = 160;
};

// The runtime: owns every scene object, runs frames on a virtual clock, and holds the per-process
// services (input, screen, application events, the shared random engine). One engine is current at
// a time; tests make their own.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame of dt seconds: input, component updates, timers, tweens, late work, destruction.
    void Step(double dt);
    // Steps n frames of 1/60 s.
    void StepFrames(int n, double dt = 1.0 / 60.0);
    // Steps frames until at least the given number of seconds has passed.
    void StepSeconds(double seconds, double dt = 1.0 / 60.0);

    using TickFn = std::function<void(double dt)>;
    using TickId = std::uint64_t;
    // Work run every frame in its phase, in registration order within a phase.
    TickId AddTicker(FramePhase phase, TickFn fn);
    void RemoveTicker(TickId id);
    // Runs once at the end of the current (or next) frame, before destruction.
    void RunAtEndOfFrame(std::function<void()> fn);

    const Time& time() const { return mTime; }
    Clock& clock() { return mClock; }
    Input& input() { return mInput; }
    Screen& screen() { return mScreen; }
    std::mt19937& random() { return mRandom; }
    void Seed(std::uint32_t seed) {
        mRandom.seed(seed);
        mSeeded = true;
    }
    // Seeded on purpose (--seed): then nothing of the run may draw from the system's random device.
    bool seeded() const { return mSeeded; }
    // Uniform integer in [min, max); min when the range is empty.
    int RandomRange(int min, int max);
    float RandomValue();  // [0, 1)

    // Top-level objects in creation order.
    const std::vector<GameObject*>& roots() const { return mRoots; }
    // Looks up an active object by "/" path from the top level (first segment among active roots).
    GameObject* Find(std::string_view path) const;
    std::size_t ObjectCount() const { return mObjects.size(); }
    // Destroys every top-level object that is not kept across loads.
    void UnloadScene();
    // Destroys everything now (used when the engine goes away).
    void DestroyAll();

    // Application life cycle.
    Signal<bool>& OnPause() { return mOnPause; }   // true when going to the background
    Signal<bool>& OnFocus() { return mOnFocus; }
    Signal<>& OnQuit() { return mOnQuit; }
    void SetPaused(bool paused);
    void SetFocus(bool focus);
    void Quit();
    bool quitRequested() const { return mQuitRequested; }
    bool paused() const { return mPaused; }

    // Internal: object bookkeeping.
    void Register(GameObject* go);
    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);
    void DestroyNow(GameObject* go);
    void RootAdded(GameObject* go);
    void RootRemoved(GameObject* go);
    void ComponentAwoken(Component* c);
    std::int64_t NextInstanceId() { return ++mNextInstanceId; }

    // Per-engine state of other modules (event system, audio, layout), made on first use with the engine
    // as its constructor argument and destroyed with the engine, after its objects, newest first.
    template <class T>
    T& Service() {
        if (T* s = FindService<T>()) return *s;
        auto made = std::make_shared<T>(*this);
        T* raw = made.get();
        mServices.emplace_back(std::type_index(typeid(T)), std::move(made));
        return *raw;
    }
    template <class T>
    T* FindService() const {
        for (auto& s : mServices)
            if (s.first == std::type_index(typeid(T))) return static_cast<T*>(s.second.get());
        return nullptr;
    }

private:
    void RunUpdates();
    void FlushDestroy();
    void DestroyComponentNow(Component* c);

    struct Ticker {
        TickId id;
        FramePhase phase;
        TickFn fn;
    };
    std::vector<std::shared_ptr<Ticker>> mTickers;
    TickId mNextTicker = 0;
    std::vector<std::function<void()>> mEndOfFrame;

    std::unordered_set<GameObject*> mObjects;
    std::vector<GameObject*> mRoots;
    std::vector<Weak<Component>> mUpdatables;
    std::vector<Weak<GameObject>> mPendingDestroy;
    std::vector<Weak<Component>> mPendingComponentDestroy;

    Time mTime;
    Clock mClock;
    Input mInput;
    Screen mScreen;
    std::mt19937 mRandom{std::random_device{}()};
    bool mSeeded = false;
    Signal<bool> mOnPause, mOnFocus;
    Signal<> mOnQuit;
    bool mPaused = false, mQuitRequested = false, mInStep = false;
    std::int64_t mNextInstanceId = 0;
    Engine* mPrevious = nullptr;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> mServices;
};

}  // namespace engine
