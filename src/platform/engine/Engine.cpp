/*
 * Drives the frame loop and owns the scene's objects, tickers, services and clock. Step advances
 * time, then runs input tickers, component updates, the other ticker phases, end-of-frame
 * callbacks and last the queued destruction, so QueueDestroy only marks and the memory goes at the
 * flush. Components enter the update list through ComponentAwoken and leave it when RunUpdates
 * compacts it. Engines nest: a new one becomes current and its destructor puts the previous one
 * back, so they must be destroyed in reverse order.
 */
#include "Engine.h"

#include <algorithm>
#include <cmath>

#include "Log.h"
#include "RectTransform.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() : mPrevious(gCurrent) { gCurrent = this; }

// Objects go first, while the services still exist for their OnDestroy calls. gCurrent is put back
// last, so code running during the teardown still gets this engine from Current.
Engine::~Engine() {
    DestroyAll();
    while (!mServices.empty()) {
        auto last = std::move(mServices.back());
        mServices.pop_back();
    }
    gCurrent = mPrevious;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        // A process that never made an engine still gets one, living until exit.
        static Engine fallback;
        return fallback;
    }
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

// max is excluded, so (0, 6) gives 0 to 5; the distribution includes both ends, hence max - 1. An
// empty range gives min.
int Engine::RandomRange(int min, int max) {
    if (min >= max) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(mRandom);
}

float Engine::RandomValue() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(mRandom); }

Engine::TickId Engine::AddTicker(FramePhase phase, TickFn fn) {
    auto t = std::make_shared<Ticker>(Ticker{++mNextTicker, phase, std::move(fn)});
    // Keep tickers grouped by phase, registration order within a phase.
    auto it = std::upper_bound(mTickers.begin(), mTickers.end(), phase,
                               [](FramePhase p, const std::shared_ptr<Ticker>& x) { return p < x->phase; });
    mTickers.insert(it, std::move(t));
    return mNextTicker;
}

void Engine::RemoveTicker(TickId id) {
    for (auto it = mTickers.begin(); it != mTickers.end(); ++it) {
        // Step may still hold this ticker in its snapshot, where erasing alone would not stop it;
        // it tests fn before each call.
        if ((*it)->id == id) {
            (*it)->fn = nullptr;
            mTickers.erase(it);
            return;
        }
    }
}

void Engine::RunAtEndOfFrame(std::function<void()> fn) { mEndOfFrame.push_back(std::move(fn)); }

void Engine::Step(double dt) {
    if (dt < 0) dt = 0;
    mInStep = true;
    mClock.Advance(dt);
    mTime.deltaTime = dt;
    mTime.time += dt;
    ++mTime.frameCount;
    mInput.BeginFrame();

    // A copy, so a callback that adds or removes tickers does not disturb the loops; one added now
    // first runs in the next Step.
    auto snapshot = mTickers;
    auto runPhase = [&](FramePhase phase) {
        for (auto& t : snapshot)
            if (t->phase == phase && t->fn) Guard("frame ticker", [&] { t->fn(dt); });
    };
    runPhase(FramePhase::Input);
    RunUpdates();
    runPhase(FramePhase::Update);
    runPhase(FramePhase::Timers);
    runPhase(FramePhase::Tweens);
    runPhase(FramePhase::Late);

    // Callbacks queued by these callbacks run in the same frame, in a further pass, so one must
    // not queue itself again without a condition.
    while (!mEndOfFrame.empty()) {
        auto fns = std::move(mEndOfFrame);
        mEndOfFrame.clear();
        for (auto& f : fns) Guard("end of frame", f);
    }
    FlushDestroy();
    mInput.EndFrame();
    mInStep = false;
}

void Engine::StepFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) Step(dt);
}

void Engine::StepSeconds(double seconds, double dt) {
    // A started frame counts as whole: 1 second at 0.3 gives 4 frames. The small subtraction
    // absorbs division error, so 3.0000000000000004 gives 3, not 4. dt must be above zero.
    int n = static_cast<int>(std::ceil(seconds / dt - 1e-9));
    StepFrames(std::max(n, 0), dt);
}

void Engine::ComponentAwoken(Component* c) {
    if (c->mInUpdateList) return;
    c->mInUpdateList = true;
    mUpdatables.emplace_back(c);
}

void Engine::RunUpdates() {
    // Fixed before the loop: components awoken by Start or Update are appended and wait for the
    // next frame.
    std::size_t n = mUpdatables.size();
    bool compact = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = mUpdatables[i].get();
        if (!c || c->IsDestroying()) {
            compact = true;
            continue;
        }
        if (!c->isActiveAndEnabled()) {
            // Pooled rows keep thousands of inactive parts: the list walks only what can run.
            compact = true;
            continue;
        }
        // Start runs once, on the first pass that finds the component active, just before its
        // first Update. It may disable or destroy its own component, hence the second test.
        if (!c->mStarted) {
            c->mStarted = true;
            Guard("Start", [&] { c->Start(); });
            if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        }
        if (c->WantsUpdate())
            Guard("Update", [&] { c->Update(); });
        else
            compact = true;
    }
    if (compact) {
        mUpdatables.erase(std::remove_if(mUpdatables.begin(), mUpdatables.end(),
                                         [](const Weak<Component>& w) {
                                             Component* c = w.get();
                                             if (!c) return true;
                                             // An unstarted component stays even when it wants no
                                             // updates, since Start is still owed. Clearing
                                             // mInUpdateList lets ComponentAwoken add a dropped
                                             // one again.
                                             const bool drop = c->IsDestroying() || !c->isActiveAndEnabled() ||
                                                               (c->mStarted && !c->WantsUpdate());
                                             if (drop) c->mInUpdateList = false;
                                             return drop;
                                         }),
                          mUpdatables.end());
    }
}

void Engine::Register(GameObject* go) {
    mObjects.insert(go);
    mRoots.push_back(go);
}

void Engine::RootAdded(GameObject* go) { mRoots.push_back(go); }

void Engine::RootRemoved(GameObject* go) { mRoots.erase(std::remove(mRoots.begin(), mRoots.end(), go), mRoots.end()); }

void Engine::QueueDestroy(GameObject* go) {
    go->mDestroyPending = true;
    mPendingDestroy.emplace_back(go);
    if (!mInStep) {
        // Outside a frame there is no dispatch to protect; the next frame end would do too, but tests expect it gone.
    }
}

void Engine::QueueDestroy(Component* c) {
    if (dynamic_cast<RectTransform*>(c)) return;  // an object never loses its transform
    c->mDestroyPending = true;
    mPendingComponentDestroy.emplace_back(c);
}

void Engine::FlushDestroy() {
    // OnDisable and OnDestroy may queue more, so this repeats until both lists are empty. Each
    // list is moved out first, because an emplace_back from a callback could invalidate the loop
    // over it.
    while (!mPendingDestroy.empty() || !mPendingComponentDestroy.empty()) {
        auto comps = std::move(mPendingComponentDestroy);
        mPendingComponentDestroy.clear();
        for (auto& w : comps)
            if (Component* c = w.get()) DestroyComponentNow(c);
        auto objs = std::move(mPendingDestroy);
        mPendingDestroy.clear();
        for (auto& w : objs)
            if (GameObject* go = w.get()) DestroyNow(go);
    }
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->mGameObject;
    if (go) go->TreeChanged();
    if (c->mEnabledCalled) {
        c->mEnabledCalled = false;
        Guard("OnDisable", [&] { c->OnDisable(); });
    }
    if (c->mAwoken) Guard("OnDestroy", [&] { c->OnDestroy(); });
    c->mOnDestroyed.Emit();
    c->mLife->alive = false;
    if (go) {
        auto& v = go->mComponents;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it->get() == c) {
                // Taken out before the erase, so the component's destructor runs after the vector
                // is in order again.
                auto keep = std::move(*it);
                v.erase(it);
                break;  // keep is freed here
            }
        }
    }
}

void Engine::DestroyNow(GameObject* go) {
    if (go->IsDestroyed() || !mObjects.count(go)) return;
    go->mDestroyPending = true;
    // A copy, because each child's DestroyNow erases it from go->mChildren.
    auto kids = go->mChildren;
    for (auto* ch : kids) DestroyNow(ch);
    // Components are told in reverse order, before the object leaves the tree; their memory goes
    // with the object at the end.
    for (auto it = go->mComponents.rbegin(); it != go->mComponents.rend(); ++it) {
        Component* c = it->get();
        c->mDestroyPending = true;
        if (c->mEnabledCalled) {
            c->mEnabledCalled = false;
            Guard("OnDisable", [&] { c->OnDisable(); });
        }
        if (c->mAwoken) Guard("OnDestroy", [&] { c->OnDestroy(); });
        c->mOnDestroyed.Emit();
    }
    go->mOnDestroyed.Emit();
    go->TreeChanged();
    if (go->mParent) {
        auto& sib = go->mParent->mChildren;
        sib.erase(std::remove(sib.begin(), sib.end(), go), sib.end());
        go->mParent = nullptr;
    } else {
        RootRemoved(go);
    }
    mObjects.erase(go);
    for (auto& c : go->mComponents) c->mLife->alive = false;
    go->mLife->alive = false;
    delete go;
}

GameObject* Engine::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Root names may repeat, so a root without an active match does not end the search. For
    // Canvas/Panel/Title, Panel/Title is looked up inside each active root named Canvas until one
    // has it.
    for (auto* r : mRoots) {
        if (r->name() != first || !r->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return r;
        GameObject* found = r->Find(path.substr(slash + 1));
        if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
}

void Engine::UnloadScene() {
    auto roots = mRoots;
    for (auto* r : roots)
        if (!r->keepAcrossLoads()) DestroyNow(r);
}

// Roots kept across loads go too. mRoots is read again each round, so a root made by an OnDestroy
// is also destroyed.
void Engine::DestroyAll() {
    FlushDestroy();
    while (!mRoots.empty()) DestroyNow(mRoots.back());
    mUpdatables.clear();
}

void Engine::SetPaused(bool paused) {
    if (paused == mPaused) return;
    mPaused = paused;
    mOnPause.Emit(paused);
}

void Engine::SetFocus(bool focus) { mOnFocus.Emit(focus); }

void Engine::Quit() {
    if (mQuitRequested) return;
    // Set before Emit, so a handler that calls Quit again returns at once and mOnQuit fires only
    // once.
    mQuitRequested = true;
    mOnQuit.Emit();
}

}  // namespace engine
