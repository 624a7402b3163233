#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Tween.h"

// How a board cell shows itself, shared by the game's cells and the tutorial's: its digit, its
// selection, its select animation, its clear effect and its flash.
namespace QuendraGame::CellLook {

// Shows or hides a part, touching it only when that changes.
void Show(engine::Component* part, bool on);
// The digit in the live colour of the skin.
void LiveDigit(engine::Text* num, std::int32_t val, bool dark);
// The digit greyed as cleared, over 0.25 s when animated.
void ClearedDigit(engine::Text* num, std::int32_t val, bool animFade);
// The digit shrinks to 0.55 in 0.15 s and comes back to 0.9 in 0.2 s along the curve.
void PlaySelectAnim(engine::Text* num, const tween::AnimationCurve& curve);
// The selection and hint backgrounds in the sprites of the skin, since a pooled cell outlives a skin change.
void SkinBackgrounds(engine::Image* selectedBg, engine::Image* hintBg, bool dark);
// A selected cell: the selection background at full opacity, the hint hidden.
void ShowSelection(engine::Image* selectedBg, engine::Image* hintBg);
// The clear effect of owner: the selection background fades out in 0.3 s; the clear sound plays and
// onStart runs when it starts.
void PlayClearEffect(engine::Component* owner, engine::Image* selectedBg, std::function<void()> onStart);
// A flash of the selection background, from 0 to 1 and back in 0.3 s each; it is hidden afterwards
// unless keepShown says the cell is selected by then. None without a background.
tween::Tween SelectionFlash(engine::Image* selectedBg, std::function<bool()> keepShown);

}  // namespace QuendraGame::CellLook
