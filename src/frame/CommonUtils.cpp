/*
 * Steps routines from the runner's Update and builds delayed calls on them, beside helpers for
 * tweens, random numbers, pointer hits and text. A routine returns true to be stepped again and
 * false to end. Starting one needs a live runner; without it the id is 0, as for an empty routine.
 */
#include "CommonUtils.h"

#include "platform/engine/ui/EventSystem.h"

#include <cmath>
#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Quendra {

// ---- runner

RoutineId MainThreadRunner::Start(Routine routine) {
    if (!routine) return 0;
    auto e = std::make_shared<Entry>(Entry{++mNext, std::move(routine)});
    mRoutines.push_back(e);
    return e->id;
}

void MainThreadRunner::Stop(RoutineId id) {
    for (auto it = mRoutines.begin(); it != mRoutines.end(); ++it) {
        // The step is cleared as well as erased because Update may be walking a copy of the list
        // that shares this entry; the null step makes it skip the routine.
        if ((*it)->id == id) {
            (*it)->step = nullptr;
            mRoutines.erase(it);
            return;
        }
    }
}

void MainThreadRunner::Update() {
    // Routines started during this pass take their first step next frame.
    auto snapshot = mRoutines;
    for (auto& e : snapshot) {
        if (!e->step) continue;  // stopped during this pass
        bool goOn = false;
        if (!engine::Guard("routine", [&] { goOn = e->step(); })) goOn = false;
        if (!goOn) Stop(e->id);
    }
}

// ---- random

std::int32_t CommonUtils::GetRandom(std::int32_t min, std::int32_t max) {
    return engine::Engine::Current().RandomRange(min, max);
}

double CommonUtils::GetRandom() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine::Engine::Current().random());
}

// ---- tweens

void CommonUtils::WhenAllComplete(const std::vector<tween::Tween>& tweens, std::function<void()> callback) {
    struct Join {
        int left = 0;
        bool fired = false;
        std::function<void()> callback;
        void Fire() {
            if (fired) return;
            fired = true;
            if (callback) engine::Guard("WhenAllComplete", callback);
        }
    };
    auto join = std::make_shared<Join>();
    join->callback = std::move(callback);
    std::vector<tween::Tween> waiting;
    for (const tween::Tween& t : tweens) {
        // Already over: killed before we came, or complete and kept.
        if (!t.IsValid() || !t.IsActive() || t.IsComplete()) continue;
        waiting.push_back(t);
    }
    // The count is complete before any callback is attached, so an early finish cannot bring it to
    // zero too soon.
    join->left = static_cast<int>(waiting.size());
    if (waiting.empty()) {
        // With nothing to wait for, the callback is still owed, but it is queued rather than run
        // inside this call.
        engine::Engine::Current().RunAtEndOfFrame([join] { join->Fire(); });
        return;
    }
    for (tween::Tween t : waiting) {
        // A completing tween reports OnComplete and then, when auto-killed, OnKill: count it once.
        auto counted = std::make_shared<bool>(false);
        auto mark = [join, counted] {
            if (*counted) return;
            *counted = true;
            if (--join->left == 0) join->Fire();
        };
        t.OnComplete(mark).OnKill(mark);
    }
}

// ---- routines

RoutineId CommonUtils::StartRoutine(Routine routine) {
    MainThreadRunner* runner = MainThreadRunner::Instance();
    return runner ? runner->Start(std::move(routine)) : 0;
}

void CommonUtils::StopRoutine(RoutineId id) {
    if (MainThreadRunner* runner = MainThreadRunner::Instance()) runner->Stop(id);
}

RoutineId CommonUtils::DealyExec(double delaySecs, std::function<void()> delayAction) {
    auto waited = std::make_shared<double>(0.0);
    return StartRoutine([waited, delaySecs, action = std::move(delayAction)] {
        *waited += engine::Engine::Current().time().deltaTime;
        // Summed frame times can fall just short: ten additions of 0.1 give 0.9999999999999999,
        // which the tolerance accepts as 1.
        if (*waited + 1e-9 < delaySecs) return true;
        if (action) action();
        return false;
    });
}

// ---- fixed numbers

double CommonUtils::GetFixedDouble(double seed) {
    double v = std::sin(seed) * 10000.0;
    // Floor keeps negative products in range: -0.25 gives 0.75.
    double frac = v - std::floor(v);
    // A tiny negative v rounds up to exactly 1.0 here, which would leave the range [0, 1).
    return frac >= 1.0 ? 0.0 : frac;
}

bool CommonUtils::IsPointerOverUIExceptGuideBg(engine::Vector2 screenPx) {
    for (const auto& hit : engine::EventSystem::Current().RaycastScreen(screenPx))
        if (hit.gameObject && !hit.gameObject->CompareTag(GUIDE_BG_TAG)) return true;
    return false;
}

double CommonUtils::GetFixedRandom(const TimeTool::Date& date) {
    // Within a year month * 31 + day spans 32 to 403, less than 380 apart, so no two dates share a
    // seed. 2025-8-3 gives 769751.
    return GetFixedDouble(static_cast<double>(date.Year) * 380 + date.Month * 31 + date.Day);
}

std::string CommonUtils::NoBreakSpaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Comparing bytes leaves other UTF-8 characters whole, since their multi-byte sequences
        // never contain 0x20.
        if (ch == ' ')
            out += "\xC2\xA0";
        else
            out += ch;
    }
    return out;
}

}  // namespace Quendra
