#pragma once
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

namespace Quendra {

// The game's console logger. Its switch is off, and nothing in the game turns it on.
class QuendraLog {
public:
    static inline bool enabled = false;

    enum class Level { Info, Warning, Error };

    // The parts' text forms joined with no separator; a missing part (null, empty optional) adds nothing.
    template <class... Parts>
    static std::string StringBuild(const Parts&... parts) {
        std::ostringstream os;
        (Append(os, parts), ...);
        return os.str();
    }

    template <class... Parts>
    static void Log(const Parts&... parts) {
        if (enabled) Write(Level::Info, StringBuild(parts...));
    }
    template <class... Parts>
    static void LogWarning(const Parts&... parts) {
        if (enabled) Write(Level::Warning, StringBuild(parts...));
    }
    template <class... Parts>
    static void LogError(const Parts&... parts) {
        if (enabled) Write(Level::Error, StringBuild(parts...));
    }

    static void Write(Level level, const std::string& line);

private:
    static void Append(std::ostringstream&, std::nullptr_t) {}
    static void Append(std::ostringstream& os, bool b) { os << (b ? "True" : "False"); }
    static void Append(std::ostringstream& os, const char* s) {
        if (s) os << s;
    }
    static void Append(std::ostringstream& os, char* s) { Append(os, static_cast<const char*>(s)); }
    template <class T>
    static void Append(std::ostringstream& os, const std::optional<T>& v) {
        if (v) Append(os, *v);
    }
    template <class T>
    static void Append(std::ostringstream& os, const std::shared_ptr<T>& p) {
        if (p) Append(os, *p);
    }
    template <class T>
    static void Append(std::ostringstream& os, const T& v) {
        if constexpr (std::is_pointer_v<T>) {
            if (v) os << v;
        } else if constexpr (requires { os << v; }) {
            os << v;
        } else {
            os << "<" << sizeof(T) << "-byte value>";
        }
    }
};

// The log facade the whole game writes through; a line is written only while QuendraLog's switch is on.
class LogManager {
public:
    template <class... Parts>
    static void Log(const Parts&... parts) {
        QuendraLog::Log(parts...);
    }
    template <class... Parts>
    static void LogWarning(const Parts&... parts) {
        QuendraLog::LogWarning(parts...);
    }
    template <class... Parts>
    static void LogError(const Parts&... parts) {
        QuendraLog::LogError(parts...);
    }

    // Starts the social and analytics relays; run once by the start-up chain.
    static void Init3rdLogSDK();
    static void LogCommonEvent(const std::string& name, const std::string& paramKey, int paramValue);
    static void LogAllPlatformEvent(const std::string& name, const std::string& paramKey, int paramValue);
};

}  // namespace Quendra
