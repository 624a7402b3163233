/*
 * Looks up the service settings through GameSettings. Require logs the names of an unset setting,
 * and OpenLink builds on it; NotificationsEnabled reads directly, so an unset switch means on
 * without a log line.
 */
#include "ServiceSettings.h"

#include <algorithm>
#include <cctype>

#include "GameSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/UrlOpener.h"

namespace Quendra {

std::optional<std::string> ServiceSettings::Require(const Key& key) {
    auto v = GameSettings::Get(key.env, key.file);
    if (!v)
        engine::LogError("settings: no ", key.what, " is set (", key.env, " or \"", key.file, "\" in ",
                         GameSettings::SettingsFilePath(), ")");
    return v;
}

bool ServiceSettings::OpenLink(const Key& key) {
    auto url = Require(key);
    return url && engine::UrlOpener::Open(*url);
}

bool ServiceSettings::NotificationsEnabled() {
    auto v = GameSettings::Get(NOTIFICATIONS.env, NOTIFICATIONS.file);
    if (!v) return true;
    std::string s = *v;
    // Lower-casing makes "No" or "OFF" count as off. The unsigned char parameter matters because
    // std::tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return !(s == "off" || s == "false" || s == "no" || s == "0");
}

}  // namespace Quendra
