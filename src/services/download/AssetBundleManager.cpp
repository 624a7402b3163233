/*
 * Loads the packaged and the downloaded bundle lists, each replacing its member whole once the
 * shared JSON loader answers; a failed read gives an empty list.
 */
#include "AssetBundleManager.h"

#include "AssetBundleVersionManager.h"
#include "platform/engine/Application.h"

void AssetBundleManager::LoadBundleFamilyInPackageVersion(std::function<void()> done) {
    // The answer comes on a later frame, when this component may be destroyed. The weak handle
    // then skips the assignment, but done still runs, so it must not rely on the component.
    engine::Weak<AssetBundleManager> self(this);
    AssetBundleVersionManager::LoadTextAssetObject<std::vector<BundleFamily>>(
        AssetBundleVersionManager::DataPath() + "/" + IN_PACKAGE_NAME,
        [self, done](std::vector<BundleFamily> v) {
            if (AssetBundleManager* m = self.get()) m->bundleFamiliesInPackage = std::move(v);
            if (done) done();
        },
        [] { return std::vector<BundleFamily>{}; });
}

void AssetBundleManager::LoadLocalBundleFamilyOtaVersion(std::function<void()> done) {
    engine::Weak<AssetBundleManager> self(this);
    AssetBundleVersionManager::LoadTextAssetObject<std::vector<BundleFamily>>(
        engine::Application::PersistentDataPath() + "/ota/" + OTA_PACKAGE_NAME,
        [self, done](std::vector<BundleFamily> v) {
            if (AssetBundleManager* m = self.get()) m->bundleFamiliesOta = std::move(v);
            if (done) done();
        },
        [] { return std::vector<BundleFamily>{}; });
}
