/*
 * Relays analytics events once a dependency check has succeeded and holds them in a bounded queue
 * until then. Init starts the check, its answer is posted to the main thread, and status 0 opens
 * the relay and flushes the queue in order. Any other status leaves the relay closed, so events go
 * on being held.
 */
#include "FirebaseManager.h"

#include <charconv>

#include "frame/LogManager.h"
#include "platform/analytics/LocalServices.h"
#include "platform/engine/Log.h"
#include "platform/rx/MainThreadDispatcher.h"
#include "services/GameSettings.h"

namespace Quendra {

namespace {

// The whole text must be a number: "12x" is refused because parsing stops before the end. Without
// a value the status stays 0, which OnDependencyAnswer takes as success.
int ConfiguredStatus() {
    auto text = GameSettings::GetChecked(
        FirebaseManager::DEPENDENCY_STATUS_SETTING,
        [](const std::string& v) {
            int n = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            return r.ec == std::errc() && r.ptr == v.data() + v.size();
        },
        "an integer");
    int status = 0;
    if (text) std::from_chars(text->data(), text->data() + text->size(), status);
    return status;
}

}  // namespace

void FirebaseManager::Init() {
    MonoSingleton<FirebaseManager>::Init();
    isFirebaseInitSucceed = false;
    rx::MainThreadDispatcher::Initialize();
    // Each Init gets its own number. If a second Init raises it to 2 while the first check is
    // pending, the answer carrying 1 is ignored and cannot open the relay.
    const int generation = ++mCheckGeneration;
    engine::Weak<FirebaseManager> self(this);
    analytics::AnalyticsService::Of().CheckAndFixDependenciesAsync(ConfiguredStatus(), [self, generation](int status) {
        // The flag and the queue are only touched on the main thread.
        rx::MainThreadDispatcher::Post([self, generation, status] {
            if (FirebaseManager* relay = self.get()) relay->OnDependencyAnswer(status, generation);
        });
    });
}

void FirebaseManager::OnDependencyAnswer(int status, int generation) {
    if (generation != mCheckGeneration) return;  // an earlier check's late answer
    if (status == 0) {
        // Must be set before the flush, or LogFirebaseEvent would put each event straight back
        // into the queue.
        isFirebaseInitSucceed = true;
        SendSaveFirebaseLog();
    } else {
        engine::LogError("Could not resolve all Firebase dependencies: ", status);
    }
}

void FirebaseManager::Send(const std::string& name, const Parameters* params) {
    auto& service = analytics::AnalyticsService::Of();
    if (!params) {
        service.LogEvent(name, static_cast<const analytics::Parameter*>(nullptr), 0);
        return;
    }
    // Up to 32 parameters use this array and need no heap allocation; the 33rd moves the list to
    // the vector. The list holds addresses into params, so params must stay unchanged until
    // LogEvent returns.
    const analytics::Parameter* refs[32];
    std::vector<const analytics::Parameter*> more;
    const analytics::Parameter** list = refs;
    if (params->size() > std::size(refs)) {
        more.resize(params->size());
        list = more.data();
    }
    for (std::size_t i = 0; i < params->size(); ++i) list[i] = &(*params)[i].Parameter();
    service.LogEvent(name, list, params->size());
}

void FirebaseManager::Hold(HeldEvent event) {
    if (mHeldEvents.size() >= kMaxHeldEvents) {
        mHeldEvents.pop_front();
        ++mDroppedSinceReport;
    }
    mHeldEvents.push_back(std::move(event));
}

void FirebaseManager::LogFirebaseEvent(const std::string& name) {
    if (isFirebaseInitSucceed) Send(name, nullptr);
    else Hold({name, std::nullopt});
}

// The parameters are taken by value so that a held event can own them after the caller's are gone.
void FirebaseManager::LogFirebaseEvent(const std::string& name, Parameters mjParameters) {
    if (isFirebaseInitSucceed) Send(name, &mjParameters);
    else Hold({name, std::move(mjParameters)});
}

void FirebaseManager::SendSaveFirebaseLog() {
    // Taken out first: an event sent while flushing goes behind, never into the list being walked.
    auto held = std::move(mHeldEvents);
    // A moved-from queue is only sure to be valid, not empty, so it is cleared before the loop can
    // add to it.
    mHeldEvents.clear();
    for (auto& e : held) {
        if (e.parameters) LogFirebaseEvent(e.name, std::move(*e.parameters));
        else LogFirebaseEvent(e.name);
    }
}

void FirebaseManager::Update() {
    if (mDroppedSinceReport == 0) return;
    engine::LogError("analytics: more than ", kMaxHeldEvents, " events held back; dropped the ",
                     mDroppedSinceReport, " oldest");
    // Starting again from zero makes the next report count only later drops.
    mDroppedSinceReport = 0;
}

}  // namespace Quendra
