#pragma once
#include <cstdint>

#include "Observable.h"

namespace rx {

// Streams driven by the engine's clock, in the frame's timer phase (after the component updates,
// before the tweens). A stream subscribed during frame N (or between frames N and N+1) first counts
// in frame N+1, so nothing fires inside the call that subscribes. Time is counted in frame steps, so
// a timer fires in the first frame at whose end at least its time has passed. Disposing a timer
// before its frame stops it, even when another timer of the same frame disposes it.

// One Unit after `seconds` (0 or less: in the next frame), then completion.
Observable<Unit> Timer(double seconds);
// One Unit after the given number of frames (0 or 1: the next frame), then completion.
Observable<Unit> TimerFrames(int frames);
// 0, 1, 2, ... every `seconds`; at most one value per frame (a long frame does not replay the missed
// periods), the remainder carried so the average rate holds. Never completes.
Observable<std::int64_t> Interval(double seconds);
// The engine's frame count, every frame. Never completes.
Observable<std::int64_t> EveryUpdate();

// The application's life-cycle events of the current engine.
Observable<bool> OnApplicationPause();  // true when going to the background
Observable<bool> OnApplicationFocus();
Observable<Unit> OnApplicationQuit();

// Timers and per-frame streams now waiting, across the current engine (for tests and benchmarks).
std::size_t ActiveTimerCount();

}  // namespace rx
