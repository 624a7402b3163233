/*
 * Records analytics, attribution and social events as JSON lines, each service through its own
 * RecordFile, which adds the time and the closing brace. The methods pass a lambda that appends
 * the remaining fields, each starting with a comma, and the lambda runs inside Append, so
 * capturing arguments by reference is enough. Attribution drops calls until Start has had a token,
 * while social initialisation is put off to the end of a frame.
 */
#include "LocalServices.h"

namespace analytics {

// ---- analytics

AnalyticsService::AnalyticsService(engine::Engine& eng) : mRecords(eng, kFileName) {}

// Destroying a std::thread that is still joinable ends the program, so this waits for the answer.
AnalyticsService::~AnalyticsService() {
    if (mChecker.joinable()) mChecker.join();
}

void AnalyticsService::CheckAndFixDependenciesAsync(int status, std::function<void(int)> onAnswer) {
    // Assigning over a joinable thread would also terminate, so a second check blocks here until
    // the first callback has returned.
    if (mChecker.joinable()) mChecker.join();
    mChecker = std::thread([status, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer(status);
    });
}

void AnalyticsService::LogEvent(std::string_view name, const Parameter* params, std::size_t count) {
    Write(name, params, count);
}

void AnalyticsService::LogEvent(std::string_view name, const Parameter* const* params, std::size_t count) {
    Write(name, params, count);
}

// P is Parameter or const Parameter*, and that picks the matching AppendJsonParams overload. The
// size is just a reservation: 3 parameters reserve 160 bytes, and a longer line still grows.
template <class P>
void AnalyticsService::Write(std::string_view name, const P* params, std::size_t count) {
    mRecords.Append(
        [&](std::string& line) {
            line += ",\"event\":";
            AppendJsonString(line, name);
            line += ",\"params\":";
            AppendJsonParams(line, params, count);
        },
        64 + count * 32);
}

// ---- attribution

AttributionService::AttributionService(engine::Engine& eng) : mRecords(eng, kFileName) {}

void AttributionService::Start(const std::string& appToken, const std::string& environment, bool) {
    // The latest call decides: a later Start with an empty token turns tracking off again.
    mStarted = !appToken.empty();
    if (!mStarted) return;
    mRecords.Append([&](std::string& line) {
        line += ",\"start\":{\"environment\":";
        AppendJsonString(line, environment);
        line += '}';
    });
}

void AttributionService::TrackEvent(const AttributionEvent& event) {
    if (!mStarted || event.token.empty()) return;
    mRecords.Append([&](std::string& line) {
        line += ",\"event\":";
        AppendJsonString(line, event.label);
        line += ",\"params\":[";
        // Keys and values stay one flat list, so "a" and "1" give ["a","1"]; a null list gives [].
        if (event.callbackParameters) {
            bool first = true;
            for (const auto& p : *event.callbackParameters) {
                if (!first) line += ',';
                first = false;
                AppendJsonString(line, p);
            }
        }
        line += ']';
    });
}

void AttributionService::TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                                        const std::string& network, const std::string& adUnit,
                                        const std::string& placement) {
    if (!mStarted) return;
    mRecords.Append([&](std::string& line) {
        line += ",\"ad_revenue\":{\"source\":";
        AppendJsonString(line, source);
        line += ",\"revenue\":";
        AppendJsonDouble(line, revenue);
        line += ",\"currency\":";
        AppendJsonString(line, currency);
        line += ",\"network\":";
        AppendJsonString(line, network);
        line += ",\"ad_unit\":";
        AppendJsonString(line, adUnit);
        line += ",\"placement\":";
        AppendJsonString(line, placement);
        line += '}';
    });
}

// ---- social

SocialService::SocialService(engine::Engine& eng) : mEng(eng), mRecords(eng, kFileName) {}

void SocialService::Init(std::function<void()> onInitComplete) {
    // The callback is queued even while held, so that SetHoldInit(false) can find it.
    if (onInitComplete) mWaiting.push_back(std::move(onInitComplete));
    if (mHold) return;
    mEng.RunAtEndOfFrame([this] { CompleteInit(); });
}

void SocialService::CompleteInit() {
    // The hold may have been set after this call was scheduled, so it is checked again.
    if (mHold) return;
    mInitialized = true;
    // The list is moved out first because a callback may call Init, which would otherwise grow the
    // vector being walked. Two Inits in one frame schedule two completions, and the second finds
    // the list empty.
    auto waiting = std::move(mWaiting);
    mWaiting.clear();
    for (auto& fn : waiting) fn();
}

void SocialService::SetHoldInit(bool hold) {
    mHold = hold;
    if (hold) {
        // Holding also takes back a finished initialisation. Releasing schedules completion if
        // callbacks wait; otherwise the next Init does.
        mInitialized = false;
    } else if (!mWaiting.empty()) {
        mEng.RunAtEndOfFrame([this] { CompleteInit(); });
    }
}

void SocialService::ActivateApp() {
    mRecords.Append([](std::string& line) { line += ",\"activate\":true"; });
}

void SocialService::SetAdvertiserTrackingEnabled(bool enabled) {
    mRecords.Append([enabled](std::string& line) {
        line += enabled ? ",\"advertiser_tracking\":true" : ",\"advertiser_tracking\":false";
    });
}

void SocialService::LogAppEvent(std::string_view name, float valueToSum, const std::vector<Parameter>* params) {
    mRecords.Append([&](std::string& line) {
        line += ",\"event\":";
        AppendJsonString(line, name);
        line += ",\"value_to_sum\":";
        AppendJsonDouble(line, static_cast<double>(valueToSum));
        line += ",\"params\":";
        if (params) AppendJsonParams(line, params->data(), params->size());
        else line += "[]";
    });
}

}  // namespace analytics
