#pragma once
#include <optional>
#include <string>

namespace Quendra {

// Account and service settings that come with an installation rather than with the code: an
// environment variable first, then the settings file "settings.json" (a JSON object of texts) in the
// user's config folder. Values are never logged.
class GameSettings {
public:
    // The value of envName when set and non-empty, else the file's fileKey; none when neither is set.
    static std::optional<std::string> Get(const std::string& envName, const std::string& fileKey);
    // The settings file's path.
    static std::string SettingsFilePath();

    // A secret kept in the data folder under fileName, readable only by the user: read when it is
    // there, else `length` random letters, digits and symbols are made and written once. Empty (and
    // one error line) when no secret can be made or kept.
    static std::string GetOrCreateLocalSecret(const std::string& fileName, std::size_t length);
};

}  // namespace Quendra
