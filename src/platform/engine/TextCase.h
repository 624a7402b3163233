#pragma once
#include <cctype>
#include <string_view>

namespace engine {

// True when s starts with prefix whatever the case of s; prefix is written in lower case.
inline bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace engine
