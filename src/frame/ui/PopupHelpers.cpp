/*
 * Helpers for pop-ups that reach the profile, sound and window manager through their singletons,
 * and do nothing or return null when the singleton is absent.
 */
#include "PopupHelpers.h"

#include "frame/GameFacade.h"
#include "frame/I18N.h"
#include "frame/NotiName.h"
#include "frame/ui/UIManager.h"

namespace Quendra::UI::popup {

UserProxy* Profile() {
    auto* facade = GameFacade::Instance();
    return facade ? facade->UserProxy() : nullptr;
}

// The path must not be null, since a std::string is built from it; the sound mediator reads that
// type from the body.
void PlaySound(const char* path) {
    if (auto* facade = GameFacade::Instance()) facade->SendNotification(NotiName::PLAY_SOUND, std::string(path));
}

void CloseAnimated(UIWindowBase* w, UICallBack after) {
    if (auto* ui = UIManager::Instance()) ui->CloseUIWindow(w, true, std::move(after));
}

void TintCloseButton(engine::Button* b, bool dark) {
    if (!b) return;
    if (auto* g = b->GetComponent<engine::Image>()) g->SetColor(dark ? engine::Color::White() : kLightClose);
}

std::vector<engine::Image*> ImagesUnder(engine::GameObject* go, bool includeInactive) {
    return go ? go->GetComponentsInChildren<engine::Image>(includeInactive) : std::vector<engine::Image*>{};
}

int ReachedPercent(std::int32_t score, std::int32_t target) {
    if (target <= 0 || score <= 0) return 0;
    const float p = static_cast<float>(score) / static_cast<float>(target) * 100.0f;
    // Clamps before the cast: 3 of 8 gives 37.5, so 37, and 120 of 100 gives 100.
    if (!(p < 100.0f)) return 100;
    return static_cast<int>(p);
}

std::string ReachedText(int percent) {
    std::string text = I18N::T("UI_DAILY_FAILED_DES1");
    const std::string mark = "%n1%";
    // Replaces the first mark only; a translation without it is returned unchanged.
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), std::to_string(percent));
    return text;
}

}  // namespace Quendra::UI::popup
