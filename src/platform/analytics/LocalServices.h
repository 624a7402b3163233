#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "JsonLine.h"
#include "LineFile.h"
#include "platform/engine/Engine.h"

namespace analytics {

// The analytics, attribution and social-network services do not exist on this machine. These stand
// in for them: each writes what it would send to a file of the data folder, one JSON object a line,
// so a run leaves an honest record of what it reports. One of each per engine.

// The file a stand-in writes: one JSON object a line, each opening with {"t": UTC seconds.
class RecordFile {
public:
    RecordFile(engine::Engine& eng, std::string fileName) : mEng(eng), mFile(eng, std::move(fileName)) {}

    // Appends {"t":SECONDS<fields>}: `fill` appends the fields, each beginning with a comma.
    template <class Fill>
    void Append(Fill&& fill, std::size_t sizeHint = 0) {
        std::string line;
        line.reserve(sizeHint);
        line += "{\"t\":";
        AppendJsonInt(line, mEng.clock().UtcNowSeconds());
        fill(line);
        line += '}';
        mFile.Append(line);
    }
    LineFile& File() { return mFile; }

private:
    engine::Engine& mEng;
    LineFile mFile;
};

// "analytics.jsonl": {"t": UTC seconds, "event": NAME, "params": [[KEY, VALUE], ...]}.
class AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit AnalyticsService(engine::Engine& eng);
    ~AnalyticsService();
    static AnalyticsService& Of(engine::Engine& eng = engine::Engine::Current()) {
        return eng.Service<AnalyticsService>();
    }

    // The dependency check: `onAnswer` gets `status` (0: available) on a worker thread, as the phone's
    // service answers; the caller hands it to the main thread.
    void CheckAndFixDependenciesAsync(int status, std::function<void(int)> onAnswer);
    void LogEvent(std::string_view name, const Parameter* params, std::size_t count);
    void LogEvent(std::string_view name, const Parameter* const* params, std::size_t count);
    void LogEvent(std::string_view name, const std::vector<Parameter>& params) {
        LogEvent(name, params.data(), params.size());
    }

    LineFile& File() { return mRecords.File(); }
    // Waits until the dependency check has answered (tests).
    void WaitForCheck() {
        if (mChecker.joinable()) mChecker.join();
    }

private:
    template <class P>
    void Write(std::string_view name, const P* params, std::size_t count);

    RecordFile mRecords;
    std::thread mChecker;
};

// One attribution event. The token belongs to the attribution account and is never written; the
// file names the event by `label` instead.
struct AttributionEvent {
    const std::string& token;
    const std::string& label;
    const std::vector<std::string>* callbackParameters;  // key and value alternating; may be null
};

// "attribution.jsonl": {"t", "event": LABEL, "params": [KEY, VALUE, ...]} per event and
// {"t", "ad_revenue": {...}} per revenue record. Nothing is tracked before Start.
class AttributionService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";

    explicit AttributionService(engine::Engine& eng);
    static AttributionService& Of(engine::Engine& eng = engine::Engine::Current()) {
        return eng.Service<AttributionService>();
    }

    void Start(const std::string& appToken, const std::string& environment, bool allowSuppressLogLevel);
    bool Started() const { return mStarted; }
    void TrackEvent(const AttributionEvent& event);
    void TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                        const std::string& network, const std::string& adUnit, const std::string& placement);

    LineFile& File() { return mRecords.File(); }

private:
    RecordFile mRecords;
    bool mStarted = false;
};

// "social.jsonl": {"t", "activate": true}, {"t", "advertiser_tracking": BOOL} and
// {"t", "event": NAME, "value_to_sum": DOUBLE, "params": [[KEY, VALUE], ...]}.
class SocialService {
public:
    static constexpr const char* kFileName = "social.jsonl";

    explicit SocialService(engine::Engine& eng);
    static SocialService& Of(engine::Engine& eng = engine::Engine::Current()) { return eng.Service<SocialService>(); }

    bool IsInitialized() const { return mInitialized; }
    // Completes at the end of a frame, never inside the call; while held, not until released.
    void Init(std::function<void()> onInitComplete);
    void ActivateApp();
    void SetAdvertiserTrackingEnabled(bool enabled);
    void LogAppEvent(std::string_view name, float valueToSum, const std::vector<Parameter>* params);

    // Test knob: a held service does not finish initialising until released.
    void SetHoldInit(bool hold);
    LineFile& File() { return mRecords.File(); }

private:
    void CompleteInit();

    engine::Engine& mEng;
    RecordFile mRecords;
    bool mInitialized = false;
    bool mHold = false;
    std::vector<std::function<void()>> mWaiting;
};

}  // namespace analytics
