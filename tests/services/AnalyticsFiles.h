#pragma once
// Reads what the analytics, attribution and social stand-ins wrote to the data folder. Before reading,
// a started analytics relay gets its service's answer and every waiting line is written, without
// stepping a frame, so reading never moves the game's clock.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/LocalServices.h"
#include "platform/engine/Application.h"
#include "platform/rx/MainThreadDispatcher.h"

namespace servicestest {

inline void Settle() {
    auto& eng = engine::Engine::Current();
    analytics::AnalyticsService::Of(eng).WaitForCheck();
    rx::MainThreadDispatcher::Drain();
    analytics::AnalyticsService::Of(eng).File().Flush();
    analytics::AttributionService::Of(eng).File().Flush();
    analytics::SocialService::Of(eng).File().Flush();
}

// Every line of a file of the data folder, parsed; a line that is not JSON fails the test.
inline std::vector<nlohmann::json> ReadLines(const std::string& fileName, bool settle = true) {
    if (settle) Settle();
    std::vector<nlohmann::json> lines;
    std::ifstream in(engine::Application::PersistentDataPath() + "/" + fileName);
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << fileName << ": not JSON: " << line;
        lines.push_back(std::move(j));
    }
    return lines;
}

inline std::vector<nlohmann::json> AnalyticsLines() { return ReadLines(analytics::AnalyticsService::kFileName); }
inline std::vector<nlohmann::json> AttributionLines() { return ReadLines(analytics::AttributionService::kFileName); }
inline std::vector<nlohmann::json> SocialLines() { return ReadLines(analytics::SocialService::kFileName); }

// The names of the lines that carry an event, in order.
inline std::vector<std::string> Names(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> names;
    for (const auto& l : lines)
        if (l.contains("event")) names.push_back(l["event"].get<std::string>());
    return names;
}
inline std::vector<std::string> AnalyticsNames() { return Names(AnalyticsLines()); }

// The analytics lines of one event name.
inline std::vector<nlohmann::json> AnalyticsEvents(const std::string& name) {
    std::vector<nlohmann::json> out;
    for (auto& l : AnalyticsLines())
        if (l.value("event", "") == name) out.push_back(l);
    return out;
}

// The keys of an analytics line's parameters, in order.
inline std::vector<std::string> Keys(const nlohmann::json& line) {
    std::vector<std::string> keys;
    for (const auto& p : line["params"]) keys.push_back(p[0].get<std::string>());
    return keys;
}

// The value of one parameter of an analytics line (null when absent).
inline nlohmann::json Param(const nlohmann::json& line, const std::string& key) {
    for (const auto& p : line["params"])
        if (p[0] == key) return p[1];
    return nullptr;
}

}  // namespace servicestest
