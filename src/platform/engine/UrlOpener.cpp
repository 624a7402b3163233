/*
 * Checks a link's text, then passes it to the installed handler or, without one, appends it to an
 * in-memory list. Open runs the check itself, so neither path receives refused text.
 */
#include "UrlOpener.h"

#include <cctype>

#include "Log.h"
#include "TextCase.h"

namespace engine::UrlOpener {

namespace {

Handler& CurrentHandler() {
    static Handler handler;
    return handler;
}

std::vector<std::string>& RecordedList() {
    static std::vector<std::string> list;
    return list;
}

}  // namespace

bool IsSafeUrl(const std::string& url) {
    if (url.empty() || url.front() == '-') return false;
    // Read as unsigned, so bytes of 0x80 and up count as large values and pass, not as negatives
    // below 0x20.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (StartsWithNoCase(url, scheme)) return url.size() > std::char_traits<char>::length(scheme);
    return false;
}

bool Open(const std::string& url) {
    if (!IsSafeUrl(url)) {
        // The text itself may be anything, so only its length is reported.
        LogError("open link: refused a text of ", url.size(), " bytes that is not a plain https, http or mailto link");
        return false;
    }
    if (Handler& h = CurrentHandler()) {
        if (h(url)) return true;
        LogError("open link: the desktop could not open the link");
        return false;
    }
    RecordedList().push_back(url);
    // IsSafeUrl guarantees a ':' here, so only the scheme is logged.
    LogWarning("open link: no desktop opener in this run; recorded a ", url.substr(0, url.find(':')), " link");
    return true;
}

void SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

bool HasHandler() { return static_cast<bool>(CurrentHandler()); }

const std::vector<std::string>& Recorded() { return RecordedList(); }

void ClearRecorded() { RecordedList().clear(); }

}  // namespace engine::UrlOpener
