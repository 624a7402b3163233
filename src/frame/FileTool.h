#pragma once
#include <string>
#include <vector>

namespace Quendra {

// Folder listings. A search pattern matches whole file names, with "*" for any run of characters
// and "?" for one ("*.bytes").
class FileTool {
public:
    // Names without folder of the folder's files that match, sorted; empty for a missing folder.
    static std::vector<std::string> GetFileNames(const std::string& folderPath, const std::string& searchPattern);
    // The same as full paths.
    static std::vector<std::string> GetFileFullNames(const std::string& folderPath, const std::string& searchPattern);
    static bool Matches(const std::string& name, const std::string& pattern);
};

// Kept for its name; it has no members.
class StringTool {};

}  // namespace Quendra
