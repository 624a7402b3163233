#pragma once
#include <memory>
#include <string>

#include "frame/QuendraAPIExtension.h"
#include "frame/ui/ClickBinding.h"
#include "platform/engine/ui/Button.h"

namespace Quendra::UI {

// The home page, settings, exit confirmation and shop windows with their mediators and rows, and the
// event map with its pop-ups.
void RegisterLobbyUiTypes();

// Recolours every text under root whose object has the given name, for the skin.
inline void ColourTexts(engine::GameObject* root, const std::string& name, engine::Color dark, engine::Color light, bool isDark) {
    if (!root) return;
    for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject()->name() == name) t->SetColor(isDark ? dark : light);
}
// The colours of labels the skins share: names on cards, and the text of outlined buttons.
inline constexpr engine::Color kDarkNameColor{0.85f, 0.8f, 0.96f, 1};
inline constexpr engine::Color kLightNameColor{0.23f, 0.25f, 0.31f, 1};
inline constexpr engine::Color kDarkLinkColor{0.85f, 0.8f, 0.96f, 1};
inline constexpr engine::Color kLightLinkColor{82.0f / 255, 112.0f / 255, 198.0f / 255, 1};

// Binds a toggle's value stream, dropping its first report (the state when subscribed): only later
// reports are the player's. count is the mediator's counter of reports; alive says it still exists.
template <class W>
void BindToggle(W* view, engine::Toggle* toggle, int* count, std::weak_ptr<bool> alive, void (W::*action)(bool)) {
    if (!view || !toggle) return;
    engine::Weak<W> weak(view);
    QuendraAPIExtension::OnValueChangedAsObservable(toggle)
        .Subscribe([weak, count, alive, action](const bool& value) {
            auto a = alive.lock();
            if (!a || !*a) return;
            if ((*count)++ == 0) return;
            if (W* v = weak.get()) (v->*action)(value);
        })
        .AddTo(view->gameObject());
}

}  // namespace Quendra::UI
