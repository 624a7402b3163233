#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Hands web and mail links to the desktop. The window host installs the real opener; without one
// (headless runs, tests) every link that would have been opened is recorded instead. Never starts a
// process of its own.
namespace UrlOpener {

// Only "https:", "http:" and "mailto:" links with something after the scheme; no blanks, no
// control characters, no leading '-'.
bool IsSafeUrl(const std::string& url);

// Opens (or records) a safe link; false with one stderr line for any other text, or when the
// opener reports a failure.
bool Open(const std::string& url);

// The host's opener; an empty function brings the recorder back.
using Handler = std::function<bool(const std::string& url)>;
void SetHandler(Handler handler);
bool HasHandler();

// Links recorded while no opener was installed, oldest first.
const std::vector<std::string>& Recorded();
void ClearRecorded();

}  // namespace UrlOpener
}  // namespace engine
