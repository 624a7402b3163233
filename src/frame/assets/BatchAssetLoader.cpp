/*
 * Starts one asynchronous load per path and counts the reports as they arrive. Each report raises
 * the count, then calls the progress, asset and, for the last one, completion callbacks in that
 * order. The setters return the batch itself so that calls can be chained.
 */
#include "BatchAssetLoader.h"

#include "AssetLoader.h"
#include "platform/engine/Log.h"

namespace Quendra {

std::shared_ptr<BatchAssetLoader> BatchAssetLoader::LoadAsync(const std::vector<std::string>& assetPathList) {
    // Needs the batch to be owned by a shared_ptr, as Create makes it; otherwise shared_from_this
    // throws.
    auto self = shared_from_this();
    mTotal = static_cast<int>(assetPathList.size());
    for (const auto& path : assetPathList) {
        // Each pending load keeps the batch alive until it has reported.
        AssetLoader::LoadAssetAsync(path, bundle::AssetKind::Any, [self, path](bundle::AssetPtr asset) {
            // A null asset counts too, so failures do not hold up completion. With four paths the
            // progress runs 0.25, 0.5, 0.75, 1.
            ++self->mLoaded;
            if (self->onProgress) engine::Guard("batch load progress", [&] { self->onProgress(static_cast<float>(self->mLoaded) / self->mTotal); });
            if (self->onAssetLoadComplete) engine::Guard("batch load asset", [&] { self->onAssetLoadComplete(path, asset); });
            if (self->mLoaded == self->mTotal && self->onLoadCompleted) engine::Guard("batch load complete", [&] { self->onLoadCompleted(); });
        });
    }
    return self;
}

std::shared_ptr<BatchAssetLoader> BatchAssetLoader::SetOnProgress(std::function<void(float)> progressCallback) {
    onProgress = std::move(progressCallback);
    return shared_from_this();
}

std::shared_ptr<BatchAssetLoader> BatchAssetLoader::SetOnComplete(std::function<void()> loadCompleted) {
    onLoadCompleted = std::move(loadCompleted);
    return shared_from_this();
}

std::shared_ptr<BatchAssetLoader> BatchAssetLoader::SetAssetLoadComplete(
    std::function<void(const std::string&, bundle::AssetPtr)> cb) {
    onAssetLoadComplete = std::move(cb);
    return shared_from_this();
}

}  // namespace Quendra
