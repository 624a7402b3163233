/*
 * Lists a folder's regular files whose names fit a wildcard pattern. The full-path listing filters
 * and sorts, and the name listing strips the folder from that result, so both keep the same order.
 */
#include "FileTool.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Quendra {

bool FileTool::Matches(const std::string& name, const std::string& pattern) {
    // Greedy wildcard match with one backtrack point per "*".
    std::size_t n = 0, p = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // The last star takes one more character and the match resumes behind it. With
            // "*.bytes" and "a.b.bytes" the star first covers "a", fails at the second dot, then
            // grows until it covers "a.b".
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> FileTool::GetFileFullNames(const std::string& folderPath, const std::string& searchPattern) {
    std::vector<std::string> out;
    std::error_code ec;
    // Errors go to ec instead of being thrown: a folder that cannot be opened leaves the result
    // empty.
    for (std::filesystem::directory_iterator it(folderPath, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (Matches(it->path().filename().string(), searchPattern)) out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> FileTool::GetFileNames(const std::string& folderPath, const std::string& searchPattern) {
    std::vector<std::string> out;
    for (const auto& full : GetFileFullNames(folderPath, searchPattern))
        out.push_back(std::filesystem::path(full).filename().string());
    return out;
}

}  // namespace Quendra
