#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bundle/BundleManager.h"

namespace Quendra {

// One batch of asynchronous loads with progress. The callbacks are set right after LoadAsync; the
// loads complete on later frames, in completion order. An empty batch never completes.
class BatchAssetLoader : public std::enable_shared_from_this<BatchAssetLoader> {
public:
    std::function<void(const std::string& path, bundle::AssetPtr asset)> onAssetLoadComplete;
    std::function<void()> onLoadCompleted;
    std::function<void(float fraction)> onProgress;

    static std::shared_ptr<BatchAssetLoader> Create() { return std::make_shared<BatchAssetLoader>(); }

    std::shared_ptr<BatchAssetLoader> LoadAsync(const std::vector<std::string>& assetPathList);
    std::shared_ptr<BatchAssetLoader> SetOnProgress(std::function<void(float)> progressCallback);
    std::shared_ptr<BatchAssetLoader> SetOnComplete(std::function<void()> loadCompleted);
    std::shared_ptr<BatchAssetLoader> SetAssetLoadComplete(std::function<void(const std::string&, bundle::AssetPtr)> cb);

    int Loaded() const { return mLoaded; }
    int Total() const { return mTotal; }

private:
    int mTotal = 0;
    int mLoaded = 0;
};

}  // namespace Quendra
