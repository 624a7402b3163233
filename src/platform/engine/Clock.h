#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The one source of wall-clock time. It starts at the real time (or a set time) and advances only with
// the engine's frames, so tests and scripted runs see exactly the time they step.
class Clock {
public:
    // Seconds since the Unix epoch, UTC, with the fraction.
    double UtcNow() const { return mStartUtc + mElapsed; }
    std::int64_t UtcNowSeconds() const;
    // Local offset from UTC in seconds at a given instant, from the TZ rules (daylight saving included).
    static std::int64_t LocalOffsetAt(std::int64_t utcSeconds);

    void SetNow(double utcSeconds) { mStartUtc = utcSeconds; mElapsed = 0; }
    void Advance(double seconds) { mElapsed += seconds; }
    // Parses "2026-12-27T10:00:00Z" (or with a "+hh:mm" offset); false when the text is not such a time.
    static bool ParseIso8601(const std::string& text, double& utcSeconds);
    static double RealNow();

private:
    double mStartUtc = RealNow();
    double mElapsed = 0;
};

}  // namespace engine
