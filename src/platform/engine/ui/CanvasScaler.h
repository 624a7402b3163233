#pragma once
#include "platform/engine/Object.h"

namespace engine {

// Sizes a root canvas from the screen: the canvas gets the reference resolution matched to the screen's
// width, height or a blend of both, so one layout serves every screen shape.
class CanvasScaler : public Component {
public:
    ENGINE_COMPONENT(CanvasScaler)

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height; values between blend the two logarithmically.
    float matchWidthOrHeight = 0;
    // Constant pixel size only.
    float scaleFactor = 1;
    float referencePixelsPerUnit = 100;

    // The scale factor for a screen of w x h pixels.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    // Applies to the canvas on this object now: size from the screen, scale factor, pivot at the centre,
    // local scale 0.01 (one world unit is 100 canvas units). Nothing on a nested canvas.
    void Handle();

    void Awake() override { Handle(); }
    void OnEnable() override { Handle(); }
    void Update() override { Handle(); }
    bool WantsUpdate() const override { return true; }
};

}  // namespace engine
