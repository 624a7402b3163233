#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/ui/Camera.h"

namespace Quendra::UI {

// Fits a screen taller than the canvas reference: the cameras show more height and the scaler
// matches the width. Sizes come from each camera's first seen size, so running twice never compounds.
class ViewportAdjust : public engine::Component {
public:
    ENGINE_COMPONENT(ViewportAdjust)
    bool isLoadingPage = false;

    // Before the first frame, once every camera of the scene is awake.
    void Start() override;
    // The factor for a screen (1 when it is not taller than the reference).
    static float TallScreenFactor(float screenW, float screenH, float refW, float refH);
    // The camera's size before any fit.
    static float BaseOrthographicSize(engine::Camera* camera);

    static void RegisterType();
};

// Remembers a camera's size before the fit.
class ViewportBaseSize : public engine::Component {
public:
    ENGINE_COMPONENT(ViewportBaseSize)
    float orthographicSize = 0;
};

}  // namespace Quendra::UI
