#pragma once
#include <functional>
#include <vector>

#include "BundleFamily.h"
#include "platform/engine/Object.h"

// The bundle lists of the package (in the bundle folder) and of the downloaded updates (in the data
// folder's "ota" folder).
class AssetBundleManager : public engine::Component {
public:
    ENGINE_COMPONENT(AssetBundleManager)
    static constexpr const char* IN_PACKAGE_NAME = "inpackageversion.json";
    static constexpr const char* OTA_PACKAGE_NAME = "otaversion.json";

    std::vector<BundleFamily> bundleFamiliesInPackage;
    std::vector<BundleFamily> bundleFamiliesOta;

    // Answers on a later frame; done (when given) runs after the list is in.
    void LoadBundleFamilyInPackageVersion(std::function<void()> done = {});
    void LoadLocalBundleFamilyOtaVersion(std::function<void()> done = {});
    void CheckNeedUpdate(std::function<void()> timeBreaker) { (void)timeBreaker; }
    void DownloadOtaFamilyVersion() {}
};
