/*
 * Enlarges the orthographic size of the main and UI cameras on screens taller than the canvas
 * reference. Each size is computed from a base stored on the camera's own object, so the base has
 * to be recorded before the size is first overwritten.
 */
#include "ViewportAdjust.h"

#include "UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/CanvasScaler.h"

namespace Quendra::UI {

// A 1080x2400 screen on a 1080x1920 reference gives 2.222 / 1.778 = 1.25. Zero or negative widths
// and a bad reference give 1, meaning no fit.
float ViewportAdjust::TallScreenFactor(float screenW, float screenH, float refW, float refH) {
    if (screenW <= 0 || refW <= 0 || refH <= 0) return 1.0f;
    float screenRatio = screenH / screenW;
    float refRatio = refH / refW;
    return screenRatio > refRatio ? screenRatio / refRatio : 1.0f;
}

float ViewportAdjust::BaseOrthographicSize(engine::Camera* camera) {
    auto* base = camera->gameObject()->GetComponent<ViewportBaseSize>();
    // The first call fixes the base; later calls return it even after the camera has been resized.
    if (!base) {
        base = camera->gameObject()->AddComponent<ViewportBaseSize>();
        base->orthographicSize = camera->orthographicSize;
    }
    return base->orthographicSize;
}

void ViewportAdjust::Start() {
    auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    const engine::Screen& screen = engine::Engine::Current().screen();
    float f = TallScreenFactor(static_cast<float>(screen.width), static_cast<float>(screen.height),
                               scaler->referenceResolution.x, scaler->referenceResolution.y);
    if (f <= 1.0f) return;
    engine::Camera* mainCam = engine::Camera::main();
    float mainBase = mainCam ? BaseOrthographicSize(mainCam) : 0.0f;
    if (!isLoadingPage) {
        UIManager* mgr = UIManager::Find();
        if (mgr && mgr->uiCamera && mainCam) {
            // Called only to record the UI camera's own size before the next line replaces it with
            // one derived from the main camera.
            BaseOrthographicSize(mgr->uiCamera);
            mgr->uiCamera->orthographicSize = mainBase * f;
        }
    }
    // With a base of 5 and a factor of 1.25 the size becomes 6.25.
    if (mainCam) mainCam->orthographicSize = mainBase * f;
    scaler->matchWidthOrHeight = 0;
}

void ViewportAdjust::RegisterType() {
    engine::TypeRegistry::Instance().Register<ViewportAdjust>("ViewportAdjust").Field("isLoadingPage", &ViewportAdjust::isLoadingPage);
}

}  // namespace Quendra::UI
