#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A package of files to download and its total size.
class DownloadPkgInfo {
public:
    std::vector<std::string>& AssetsList() { return assetsList; }
    const std::vector<std::string>& AssetsList() const { return assetsList; }
    void AddOneAsset(const std::string& asset, std::int64_t size);
    bool IsEmpty() const { return fileNums == 0 && bytes == 0 && assetsList.empty(); }

    std::vector<std::string> assetsList;
    std::int32_t fileNums = 0;
    std::int64_t bytes = 0;
};
