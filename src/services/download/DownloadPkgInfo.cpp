/*
 * Adds assets to a package, keeping count and byte total in step.
 */
#include "DownloadPkgInfo.h"

void DownloadPkgInfo::AddOneAsset(const std::string& asset, std::int64_t size) {
    ++fileNums;
    assetsList.push_back(asset);
    bytes += size;
}
