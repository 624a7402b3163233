/*
 * Prints the console logger's lines to stderr and starts the Facebook and Firebase managers,
 * skipping one whose instance is null. The header's log calls test the switch; Write itself prints
 * whatever it is given.
 */
#include "LogManager.h"

#include <cstdio>

#include "services/FacebookManager.h"
#include "services/FirebaseManager.h"

namespace Quendra {

void QuendraLog::Write(Level level, const std::string& line) {
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

void LogManager::Init3rdLogSDK() {
    if (auto* fb = FacebookManager::Instance()) fb->Init();
    if (auto* fire = FirebaseManager::Instance()) fire->Init();
}

void LogManager::LogCommonEvent(const std::string&, const std::string&, int) {}
void LogManager::LogAllPlatformEvent(const std::string&, const std::string&, int) {}

}  // namespace Quendra
