#pragma once
#include <exception>
#include <sstream>
#include <string>

namespace engine {

// The platform layer's own error channel: always written, to stderr.
void WriteError(const std::string& line);
void WriteWarning(const std::string& line);

template <class... Parts>
void LogError(const Parts&... parts) {
    std::ostringstream os;
    (os << ... << parts);
    WriteError(os.str());
}

template <class... Parts>
void LogWarning(const Parts&... parts) {
    std::ostringstream os;
    (os << ... << parts);
    WriteWarning(os.str());
}

// Runs a callback the engine owns; an exception is reported and swallowed so the frame goes on.
template <class F>
bool Guard(const char* what, F&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        LogError("exception in ", what, ": ", e.what());
    } catch (...) {
        LogError("exception in ", what, ": unknown");
    }
    return false;
}

}  // namespace engine
