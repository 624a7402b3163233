/*
 * Scans bracket depth before parsing, so that text nested too deeply is refused without building a
 * document. JsonDepth doesn't check that brackets match. The parser that ParseJson runs afterwards
 * does.
 */
#include "JsonText.h"

namespace engine {

std::size_t JsonDepth(std::string_view t, bool comments) {
    std::size_t depth = 0, deepest = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"') {
            // Skips the string, stepping over each escaped character so that \" doesn't end it.
            for (++i; i < t.size() && t[i] != '"'; ++i)
                if (t[i] == '\\') ++i;
        } else if (comments && c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
            while (i < t.size() && t[i] != '\n') ++i;
        } else if (comments && c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            const std::size_t end = t.find("*/", i + 2);
            // Lands on the closing slash, which the loop then steps past; an unclosed comment ends
            // the scan.
            i = end == std::string_view::npos ? t.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string* why, bool comments) {
    if (const std::size_t depth = JsonDepth(text, comments); depth > kMaxJsonDepth) {
        if (why) *why = "nested " + std::to_string(depth) + " levels deep, more than " + std::to_string(kMaxJsonDepth);
        return false;
    }
    try {
        // A parse error throws before the assignment, so out keeps its old value.
        out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, comments);
        return true;
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
    }
}

std::string StripJsonPrefix(const std::string& what) {
    if (!what.empty() && what[0] == '[') {
        auto close = what.find("] ");
        if (close != std::string::npos) return what.substr(close + 2);
    }
    return what;
}

}  // namespace engine
