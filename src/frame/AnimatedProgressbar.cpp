/*
 * Sizes a bar image to a fill between 0 and 1 and scrolls its texture. Fill and full texture width
 * are kept apart from the image, and each redraw derives scale and uvRect width from them. The
 * full width has to be captured before the first redraw.
 */
#include "AnimatedProgressbar.h"

#include <algorithm>

#include "platform/engine/RectTransform.h"
#include "platform/engine/TypeRegistry.h"

namespace Quendra {

void AnimatedProgressbar::Init() {
    // Without its bar yet (made from code), the width is taken once the bar is there.
    if (mIsInit || engine::IsNull(mBarUI)) return;
    mIsInit = true;
    // Apply overwrites this width, so it is read once; a second read at fill 0.5 would halve the
    // pattern again.
    mInitUvRectWidth = mBarUI->uvRect.width;
    Apply();
}

void AnimatedProgressbar::SetFillAmount(float value) {
    if (!mIsInit) Init();
    mFillAmount = std::clamp(value, 0.0f, 1.0f);
    Apply();
}

void AnimatedProgressbar::Apply() {
    if (engine::IsNull(mBarUI)) return;
    engine::RectTransform* rt = mBarUI->transform();
    engine::Vector3 s = rt->localScale();
    rt->SetLocalScale({mFillAmount, s.y, s.z});
    mBarUI->uvRect.width = mInitUvRectWidth * mFillAmount;
}

void AnimatedProgressbar::Update() {
    if (!engine::IsNull(mBarUI)) mBarUI->uvRect.x -= mSpeed;
}

void AnimatedProgressbar::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<AnimatedProgressbar>("AnimatedProgressbar")
        .Field("mBarUI", &AnimatedProgressbar::mBarUI)
        .Field("mSpeed", &AnimatedProgressbar::mSpeed)
        .Setter("mFillAmount", [](AnimatedProgressbar& b, const nlohmann::json& v, engine::FieldContext& ctx) {
            if (!v.is_number()) {
                ctx.Error("field 'mFillAmount': expected a number");
                return;
            }
            // Stored without a redraw; the Apply inside Init shows it.
            b.mFillAmount = std::clamp(v.get<float>(), 0.0f, 1.0f);
        });
}

}  // namespace Quendra
