#pragma once
#include <cstddef>
#include <functional>

namespace rx {

// Hands work from any thread to the main thread. Post may be called from any thread; the queue is
// drained once per frame, at the start of the timer phase, by the engine that Initialize (or any
// timer use) was run for. Work posted while the queue is being drained runs in the next frame.
class MainThreadDispatcher {
public:
    static void Post(std::function<void()> fn);
    // Makes sure the current engine drains the queue every frame. Main thread only.
    static void Initialize();
    // Runs what was queued before this call; returns how many ran. Main thread only.
    static std::size_t Drain();
    static std::size_t Pending();
};

}  // namespace rx
