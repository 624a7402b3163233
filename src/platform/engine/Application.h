#pragma once
#include <string>

namespace engine {

// Process-wide settings the game reads from its host.
namespace Application {

// The folder for saved files: the override (--data-dir), else $QUENDRA_DATA_DIR, else
// $XDG_DATA_HOME/quendra (~/.local/share/quendra). Created on first use.
std::string PersistentDataPath();
void SetPersistentDataPath(const std::string& dir);

// The user's config folder for settings: $XDG_CONFIG_HOME/quendra (~/.config/quendra); not created.
std::string ConfigPath();

// Two-letter (or "zh-Hans"/"zh-Hant") language from the override, else LC_ALL, LC_MESSAGES, LANG; "en" when unset.
std::string SystemLanguage();
void SetSystemLanguage(const std::string& code);
// Maps a POSIX locale name such as "pt_BR.UTF-8" or "zh_TW" to the game's language code.
std::string LanguageFromLocale(const std::string& locale);

// Target frame rate the game asks for.
int TargetFrameRate();
void SetTargetFrameRate(int fps);

bool IsHeadless();
void SetHeadless(bool headless);

}  // namespace Application
}  // namespace engine
