/*
 * Keeps one process-wide list of teardown callbacks behind a mutex. Add appends to it, and the
 * reset drains it newest first, so whatever registered later goes before what it may rest on.
 */
#include "SingletonRegistry.h"

#include <mutex>
#include <vector>

#include "LogManager.h"
#include "MonoSingleton.h"
#include "platform/engine/Log.h"

namespace Quendra {

namespace {
std::mutex& RegistryLock() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Steps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
}  // namespace

void SingletonRegistry::Add(std::function<void()> reset) {
    if (!reset) return;
    std::lock_guard<std::mutex> lock(RegistryLock());
    Steps().push_back(std::move(reset));
}

void SingletonRegistry::ResetAllForTests() {
    // A teardown may make something new (a destructor reading another singleton); loop until quiet.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::function<void()>> steps;
        {
            // Steps are swapped out so they run unlocked: one that makes a singleton calls Add,
            // which would deadlock on this mutex. The next round picks up its new step.
            std::lock_guard<std::mutex> lock(RegistryLock());
            steps.swap(Steps());
        }
        if (steps.empty()) break;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) engine::Guard("singleton teardown", *it);
    }
    QuendraLog::enabled = false;
    MonoSingletonCreator::IsUnitTestMode = false;
}

}  // namespace Quendra
