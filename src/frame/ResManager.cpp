#include "ResManager.h"

#include "CommonUtils.h"
#include "ParlowConst.h"
#include "platform/bundle/BundleManager.h"

namespace Quendra {

void ResManager::InitAssets(std::function<void()> initCompleted) {
    // The host has pointed the bundle manager at its folder; its catalogue is ready once the folder
    // answers for the path configuration, which every later step reads.
    CommonUtils::StartRoutine([initCompleted = std::move(initCompleted)]() mutable {
        if (!bundle::BundleManager::Instance().Exists(ParlowConst::Res::UIASSETPATHCONFIG)) return true;
        if (initCompleted) {
            auto done = std::move(initCompleted);
            initCompleted = nullptr;
            done();
        }
        return false;
    });
}

}  // namespace Quendra
