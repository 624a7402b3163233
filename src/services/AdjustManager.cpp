/*
 * Loads the attribution tokens from the settings, starts the attribution service and then the
 * advertisements, and forwards events by token. Callers look up an event's token and pass it to
 * TrackEvent, which adds the event's name as a label. An event without a usable token has an empty
 * one, and TrackEvent drops it without a message.
 */
#include "AdjustManager.h"

#include "platform/analytics/LocalServices.h"
#include "services/GameAdsManager.h"
#include "services/GameSettings.h"

namespace Parlow::Scripts {

using Quendra::GameSettings;

const std::vector<std::string>& AdjustManager::AttributedEvents() {
    static const std::vector<std::string> names{"StartNewGame", "ContinueGame", "WinGame",  "FailGame", "RestartGame",
                                                "WinStage",     "ReviveGame",   "GetTools", "UseTools"};
    return names;
}

std::string AdjustManager::EventTokenSetting(const std::string& eventName) {
    // "StartNewGame" -> "adjust_token_start_new_game"
    std::string key = "adjust_token";
    for (char c : eventName) {
        // Only A to Z are changed; digits and other characters go into the key as they are.
        if (c >= 'A' && c <= 'Z') {
            key += '_';
            key += static_cast<char>(c - 'A' + 'a');
        } else {
            key += c;
        }
    }
    return key;
}

void AdjustManager::Init() {
    Singleton::Init();
    mAppToken = GameSettings::GetChecked(
                    APP_TOKEN_SETTING, [](const std::string& v) { return GameSettings::IsLowerAlnum(v, 12); },
                    "12 lowercase letters and digits")
                    .value_or("");
    // A repeated Init starts from nothing, so a token since removed from the settings does not
    // linger.
    mEventTokens.clear();
    for (const auto& name : AttributedEvents()) {
        auto token = GameSettings::GetChecked(
            EventTokenSetting(name), [](const std::string& v) { return GameSettings::IsLowerAlnum(v, 6); },
            "6 lowercase letters and digits");
        if (token) mEventTokens[name] = *token;
    }
    // Started before the advertisements, because their revenue reports go to this service.
    analytics::AttributionService::Of().Start(mAppToken, "production", true);
    Ads::GameAdsManager::Instance()->InitByAuth(false);
}

std::string AdjustManager::EventToken(const std::string& eventName) const {
    auto it = mEventTokens.find(eventName);
    return it == mEventTokens.end() ? std::string() : it->second;
}

std::string AdjustManager::LabelOf(const std::string& token) const {
    // Walks the map in name order, so if two events share a token the alphabetically first one
    // gives the label: "FailGame" before "WinGame".
    for (const auto& [name, t] : mEventTokens)
        if (t == token) return name;
    return "unknown";
}

void AdjustManager::TrackEvent(const std::string& googleEventTokens, const std::string&, const std::string&,
                               const std::optional<std::vector<std::string>>& param) {
    if (googleEventTokens.empty()) return;
    const std::string label = LabelOf(googleEventTokens);
    // The parameter list is passed as a pointer to the caller's vector, which stays valid only for
    // the duration of this call; null means no parameters.
    analytics::AttributionService::Of().TrackEvent({googleEventTokens, label, param ? &*param : nullptr});
}

// Four arguments select the other overload, so this does not call itself.
void AdjustManager::TrackEvent(const std::string& eventToken) { TrackEvent(eventToken, "", "", std::nullopt); }

}  // namespace Parlow::Scripts
