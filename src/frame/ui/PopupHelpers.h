#pragma once
// Small pieces the game's pop-ups share: their close button's look, closing with animation, the
// click-free sound request, and the lose pop-ups' share of the target reached.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/ui/UICallBack.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace Quendra {
class UserProxy;
}

namespace Quendra::UI {

class UIWindowBase;

namespace popup {

// The close button's graphic in the light skin; white in the dark one.
inline constexpr engine::Color kLightClose{0.3f, 0.49f, 0.97f, 1};
// The background of the win pop-ups in the light skin.
inline constexpr engine::Color kLightWinBg{0.35f, 0.47f, 0.82f, 1};

UserProxy* Profile();
void PlaySound(const char* path);
void CloseAnimated(UIWindowBase* w, UICallBack after = nullptr);
void TintCloseButton(engine::Button* b, bool dark);
std::vector<engine::Image*> ImagesUnder(engine::GameObject* go, bool includeInactive);

// The share of the target reached, in whole percent truncated toward zero, from 0 to 100; 0 without a
// score or a target. Computed in single precision and clamped before any conversion to int.
int ReachedPercent(std::int32_t score, std::int32_t target);
// "UI_DAILY_FAILED_DES1" with its "%n1%" replaced by the percent.
std::string ReachedText(int percent);

}  // namespace popup
}  // namespace Quendra::UI
