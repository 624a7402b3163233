/*
 * Settles where the process keeps its files, which language it speaks, its frame rate and whether
 * it is headless. Setters store an override in the variables below, and the data path and language
 * getters turn to the environment when there is none. The data path is worked out once and kept,
 * while the config path is read afresh on each call.
 */
#include "Application.h"

#include <cstdlib>
#include <filesystem>
#include <vector>
#include <system_error>

#include "Log.h"

namespace engine::Application {

namespace {
std::string gDataDir;
bool gDataDirMade = false;
std::string gLanguage;
int gFrameRate = 60;
bool gHeadless = false;

// An empty variable counts as unset, and fallback must start with a slash. With HOME=/home/u and
// no XDG_DATA_HOME, the data folder is /home/u/.local/share/quendra; without HOME it is relative
// to the working directory.
std::string HomeBased(const char* xdgVar, const char* fallback) {
    if (const char* x = std::getenv(xdgVar); x && *x) return std::string(x) + "/quendra";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + fallback + "/quendra";
}
}  // namespace

std::string PersistentDataPath() {
    if (gDataDir.empty()) {
        if (const char* e = std::getenv("QUENDRA_DATA_DIR"); e && *e)
            gDataDir = e;
        else
            gDataDir = HomeBased("XDG_DATA_HOME", "/.local/share");
    }
    if (!gDataDirMade) {
        std::error_code ec;
        std::filesystem::create_directories(gDataDir, ec);
        if (ec) LogError("cannot create the data folder ", gDataDir, ": ", ec.message());
        // Set even after a failure, so the error is logged once and the folder is not tried again
        // until SetPersistentDataPath clears the flag.
        gDataDirMade = true;
    }
    return gDataDir;
}

void SetPersistentDataPath(const std::string& dir) {
    gDataDir = dir;
    gDataDirMade = false;
}

std::string ConfigPath() { return HomeBased("XDG_CONFIG_HOME", "/.config"); }

std::string LanguageFromLocale(const std::string& locale) {
    std::string l = locale.substr(0, locale.find_first_of(".@"));
    if (l.empty() || l == "C" || l == "POSIX") return "en";
    // "zh_Hant_TW", "zh-HK", "zh_TW": the script or the region decides between the two Chinese.
    std::vector<std::string> parts;
    for (std::size_t b = 0; b <= l.size();) {
        std::size_t e = l.find_first_of("_-", b);
        if (e == std::string::npos) e = l.size();
        std::string part = l.substr(b, e - b);
        for (auto& ch : part) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        parts.push_back(part);
        b = e + 1;
    }
    const std::string& lang = parts.front();
    if (lang == "zh") {
        // The first deciding part wins: zh_Hans_HK gives zh-Hans, because hans is met before hk.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "hans") return "zh-Hans";
            if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return "zh-Hant";
        }
        return "zh-Hans";
    }
    return lang;
}

std::string SystemLanguage() {
    if (!gLanguage.empty()) return gLanguage;
    // The first variable with text decides alone: LC_ALL=C gives en even when LANG is fr_FR.UTF-8.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
    }
    return "en";
}

// A code from the command line goes through the same mapping as the locale variables.
void SetSystemLanguage(const std::string& code) { gLanguage = code.empty() ? code : LanguageFromLocale(code); }

int TargetFrameRate() { return gFrameRate; }
void SetTargetFrameRate(int fps) { gFrameRate = fps > 0 ? fps : 60; }

bool IsHeadless() { return gHeadless; }
void SetHeadless(bool headless) { gHeadless = headless; }

}  // namespace engine::Application
