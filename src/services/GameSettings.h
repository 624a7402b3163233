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
    // A value set for this run (SetForRun) comes before both.
    static std::optional<std::string> Get(const std::string& envName, const std::string& fileKey);
    // A setting by its file key; the environment variable is QUENDRA_ followed by the key in capitals.
    static std::optional<std::string> Get(const std::string& fileKey);
    // As Get, but a value that is not of the expected form is refused with one error line that names
    // the setting and the form, never the value.
    static std::optional<std::string> GetChecked(const std::string& fileKey, bool (*isWellFormed)(const std::string&),
                                                 const char* form);
    static std::string EnvName(const std::string& fileKey);
    // Form checks of account settings: exactly n characters of lowercase letters and digits, of
    // hexadecimal digits, or of letters, digits, "-" and "_"; a UUID in its text form.
    static bool IsLowerAlnum(const std::string& v, std::size_t n);
    static bool IsHex(const std::string& v, std::size_t n);
    static bool IsKeyText(const std::string& v, std::size_t n);
    static bool IsUuid(const std::string& v);

    // Sets a setting for this run only, as a script does ("setting KEY VALUE"): key is the file's key or
    // the environment variable's name ("abtest_password", "ABTEST_PASSWORD" or "QUENDRA_ABTEST_PASSWORD").
    // Nothing is written anywhere.
    static void SetForRun(const std::string& key, const std::string& value);
    static void ClearForRun();
    // The settings file's path.
    static std::string SettingsFilePath();

    // A secret kept in the data folder under fileName, readable only by the user: read when it is
    // there (its mode tightened to 0600), else `length` random letters, digits and symbols are made
    // and written once. Empty (and one error line) when no secret can be made, or when the file is
    // there but cannot be read or is not a regular file: it is never replaced then, since what it
    // holds is the key of an encrypted file.
    static std::string GetOrCreateLocalSecret(const std::string& fileName, std::size_t length);
};

}  // namespace Quendra
