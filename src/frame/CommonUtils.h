#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MonoSingleton.h"
#include "TimeTool.h"
#include "platform/tween/Tween.h"

namespace Quendra {

// A step routine: called once a frame, from the frame after it was started, until it returns false.
using Routine = std::function<bool()>;
using RoutineId = std::uint64_t;

// The application-wide runner of step routines, on the main thread.
class MainThreadRunner : public MonoSingleton<MainThreadRunner> {
public:
    ENGINE_COMPONENT(MainThreadRunner)
    RoutineId Start(Routine routine);
    void Stop(RoutineId id);
    std::size_t Running() const { return mRoutines.size(); }

    void Update() override;
    bool WantsUpdate() const override { return true; }

private:
    struct Entry {
        RoutineId id;
        Routine step;
    };
    std::vector<std::shared_ptr<Entry>> mRoutines;
    RoutineId mNext = 0;
};

class CommonUtils {
public:
    // Uniform integer in [min, max) from the engine's shared generator; min when min >= max.
    static std::int32_t GetRandom(std::int32_t min, std::int32_t max);
    // Uniform double in [0, 1) from the same generator.
    static double GetRandom();

    // Calls callback once, after every tween of the list has completed or been killed; empty handles
    // are ignored. With nothing left to wait for it fires at the end of the current frame. The join
    // takes over the tweens' OnComplete and OnKill callbacks.
    static void WhenAllComplete(const std::vector<tween::Tween>& tweens, std::function<void()> callback);

    // Runs a step routine on the application-wide runner; 0 after the application began to quit.
    static RoutineId StartRoutine(Routine routine);
    static void StopRoutine(RoutineId id);
    // Calls the action once, delaySecs seconds of frame time from now (on a later frame in any case).
    static RoutineId DealyExec(double delaySecs, std::function<void()> delayAction);

    // Whether a screen point hits an interface element other than those tagged "GuideBg".
    static bool IsPointerOverUIExceptGuideBg(engine::Vector2 screenPx);
    static constexpr const char* GUIDE_BG_TAG = "GuideBg";

    // A date-seeded number in [0, 1).
    static double GetFixedRandom(const TimeTool::Date& date);
    static double GetFixedDouble(double seed);

    // Every ordinary space turned into a no-break space (U+00A0), so a label never wraps inside a phrase.
    static std::string NoBreakSpaces(const std::string& text);
};

}  // namespace Quendra
