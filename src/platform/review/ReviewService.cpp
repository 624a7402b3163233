/*
 * Imitates a store's review flow by counting the calls and answering each through its callback on
 * a later frame. Both flow methods settle their outcome immediately and pass a closure to Later,
 * which queues it in the current engine's Answers service, whose Update ticker runs it. Callers
 * request first, then launch with the info they were handed.
 */
#include "ReviewService.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace review {

namespace {

struct Counts {
    int requests = 0, launches = 0;
    bool failRequest = false, failLaunch = false;
};

Counts& C() {
    static Counts c;
    return c;
}

// Answers run one frame after the call, from the engine that was current then.
class Answers {
public:
    explicit Answers(engine::Engine& eng) : mEng(eng) {
        // The ticker captures this, so the object must keep its address for as long as the engine
        // ticks it.
        eng.AddTicker(engine::FramePhase::Update, [this](double) { Run(); });
    }
    void Later(std::function<void()> fn) { mPending.push_back({mEng.time().frameCount, std::move(fn)}); }

private:
    void Run() {
        const auto now = mEng.time().frameCount;
        std::vector<std::function<void()>> due;
        for (auto it = mPending.begin(); it != mPending.end();) {
            // Strictly less: an answer queued in frame 10 is skipped by an Update later in frame
            // 10 and runs in frame 11.
            if (it->first < now) {
                due.push_back(std::move(it->second));
                it = mPending.erase(it);
            } else {
                ++it;
            }
        }
        // Run only after the scan, because an answer may queue another one (launching from the
        // request callback does), and growing mPending would invalidate the iterator.
        for (auto& fn : due) engine::Guard("store review answer", fn);
    }
    engine::Engine& mEng;
    std::vector<std::pair<std::int64_t, std::function<void()>>> mPending;
};

void Later(std::function<void()> fn) {
    // Without a current engine the answer is dropped and the callback never runs, though the call
    // has been counted.
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine::Current().Service<Answers>().Later(std::move(fn));
}

}  // namespace

void ReviewService::RequestReviewFlow(RequestCallback done) {
    const int n = ++C().requests;
    // Read now and captured, so changing the test failures later does not alter an answer already
    // queued.
    const bool fail = C().failRequest;
    Later([done = std::move(done), n, fail] {
        if (!done) return;
        if (fail)
            done(nullptr, "the review flow could not be requested");
        else
            done(std::make_shared<ReviewInfo>(ReviewInfo{n}), {});
    });
}

void ReviewService::LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, LaunchCallback done) {
    ++C().launches;
    // A null info fails the launch even when no failure is set, as after a failed request.
    const bool fail = C().failLaunch || !info;
    if (!fail) engine::LogWarning("store review: a phone would show its rating sheet now (desktop stand-in)");
    Later([done = std::move(done), fail] {
        if (done) done(fail ? "the review flow could not be launched" : "");
    });
}

int ReviewService::Requests() { return C().requests; }
int ReviewService::Launches() { return C().launches; }

void ReviewService::SetFailuresForTesting(bool failRequest, bool failLaunch) {
    C().failRequest = failRequest;
    C().failLaunch = failLaunch;
}

void ReviewService::ResetForTesting() { C() = {}; }

}  // namespace review
