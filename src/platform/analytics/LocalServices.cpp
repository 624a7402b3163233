#include "LocalServices.h"

namespace analytics {

void BeginLine(std::string& line, engine::Engine& eng) {
    line += "{\"t\":";
    AppendJsonInt(line, eng.clock().UtcNowSeconds());
}

// ---- analytics

AnalyticsService::AnalyticsService(engine::Engine& eng) : mEng(eng), mFile(eng, kFileName) {}

AnalyticsService::~AnalyticsService() {
    if (mChecker.joinable()) mChecker.join();
}

void AnalyticsService::CheckAndFixDependenciesAsync(int status, std::function<void(int)> onAnswer) {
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

template <class P>
void AnalyticsService::Write(std::string_view name, const P* params, std::size_t count) {
    std::string line;
    line.reserve(64 + count * 32);
    BeginLine(line, mEng);
    line += ",\"event\":";
    AppendJsonString(line, name);
    line += ",\"params\":";
    AppendJsonParams(line, params, count);
    line += '}';
    mFile.Append(line);
}

// ---- attribution

AttributionService::AttributionService(engine::Engine& eng) : mEng(eng), mFile(eng, kFileName) {}

void AttributionService::Start(const std::string& appToken, const std::string& environment, bool) {
    mStarted = !appToken.empty();
    if (!mStarted) return;
    std::string line;
    BeginLine(line, mEng);
    line += ",\"start\":{\"environment\":";
    AppendJsonString(line, environment);
    line += "}}";
    mFile.Append(line);
}

void AttributionService::TrackEvent(const AttributionEvent& event) {
    if (!mStarted || event.token.empty()) return;
    std::string line;
    BeginLine(line, mEng);
    line += ",\"event\":";
    AppendJsonString(line, event.label);
    line += ",\"params\":[";
    if (event.callbackParameters) {
        bool first = true;
        for (const auto& p : *event.callbackParameters) {
            if (!first) line += ',';
            first = false;
            AppendJsonString(line, p);
        }
    }
    line += "]}";
    mFile.Append(line);
}

void AttributionService::TrackAdRevenue(const std::string& source, double revenue, const std::string& currency,
                                        const std::string& network, const std::string& adUnit,
                                        const std::string& placement) {
    if (!mStarted) return;
    std::string line;
    BeginLine(line, mEng);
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
    line += "}}";
    mFile.Append(line);
}

// ---- social

SocialService::SocialService(engine::Engine& eng) : mEng(eng), mFile(eng, kFileName) {}

void SocialService::Init(std::function<void()> onInitComplete) {
    if (onInitComplete) mWaiting.push_back(std::move(onInitComplete));
    if (mHold) return;
    mEng.RunAtEndOfFrame([this] { CompleteInit(); });
}

void SocialService::CompleteInit() {
    if (mHold) return;
    mInitialized = true;
    auto waiting = std::move(mWaiting);
    mWaiting.clear();
    for (auto& fn : waiting) fn();
}

void SocialService::SetHoldInit(bool hold) {
    mHold = hold;
    if (hold) {
        mInitialized = false;
    } else if (!mWaiting.empty()) {
        mEng.RunAtEndOfFrame([this] { CompleteInit(); });
    }
}

void SocialService::ActivateApp() {
    std::string line;
    BeginLine(line, mEng);
    line += ",\"activate\":true}";
    mFile.Append(line);
}

void SocialService::SetAdvertiserTrackingEnabled(bool enabled) {
    std::string line;
    BeginLine(line, mEng);
    line += enabled ? ",\"advertiser_tracking\":true}" : ",\"advertiser_tracking\":false}";
    mFile.Append(line);
}

void SocialService::LogAppEvent(std::string_view name, float valueToSum, const std::vector<Parameter>* params) {
    std::string line;
    BeginLine(line, mEng);
    line += ",\"event\":";
    AppendJsonString(line, name);
    line += ",\"value_to_sum\":";
    AppendJsonDouble(line, static_cast<double>(valueToSum));
    line += ",\"params\":";
    if (params) AppendJsonParams(line, params->data(), params->size());
    else line += "[]";
    line += '}';
    mFile.Append(line);
}

}  // namespace analytics
