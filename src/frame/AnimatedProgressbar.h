#pragma once
#include "platform/engine/Object.h"
#include "platform/engine/ui/RawImage.h"

namespace Quendra {

// A progress bar whose repeating texture scrolls; its width follows the fill without stretching the pattern.
class AnimatedProgressbar : public engine::Component {
public:
    ENGINE_COMPONENT(AnimatedProgressbar)

    engine::RawImage* mBarUI = nullptr;
    float mSpeed = 0;  // texture widths per frame

    float FillAmount() const { return mFillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float value);
    void Init();

    void Awake() override { Init(); }
    void Update() override;
    bool WantsUpdate() const override { return true; }

    static void RegisterType();

private:
    void Apply();
    float mFillAmount = 0;
    float mInitUvRectWidth = 1;
    bool mIsInit = false;
};

}  // namespace Quendra
