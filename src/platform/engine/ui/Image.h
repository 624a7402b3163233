#pragma once
#include "platform/engine/Material.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// Fill origins, by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
// Radial90 BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1, Top 2, Right 3;
// Radial360 Bottom 0, Right 1, Top 2, Left 3.

// A sprite (or a plain colour rect without one) stretched over its rect.
class Image : public Graphic {
public:
    ENGINE_COMPONENT(Image)

    SpritePtr sprite() const { return mSprite; }
    void SetSprite(SpritePtr s) { mSprite = std::move(s); }

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    // Null draws the sprite as it is.
    MaterialPtr material() const { return mMaterial; }
    void SetMaterial(MaterialPtr m) { mMaterial = std::move(m); }

    float fillAmount() const { return mFillAmount; }
    void SetFillAmount(float v);

    // Makes the rect the sprite's native size (anchors collapsed to anchorMin); nothing without a sprite.
    void SetNativeSize();

    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    SpritePtr mSprite;
    MaterialPtr mMaterial;
    float mFillAmount = 1;
};

}  // namespace engine
