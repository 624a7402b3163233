#pragma once
#include "frame/QuendraAPIExtension.h"
#include "platform/engine/ui/Button.h"

namespace Quendra::UI {

// The home page, settings, exit confirmation and shop windows with their mediators and rows.
void RegisterLobbyUiTypes();

// Binds a button of a window to one of its actions through the click stream with the click sound;
// the binding ends with the window's object.
template <class W>
void BindClick(W* view, engine::Button* button, void (W::*action)()) {
    if (!view || !button) return;
    engine::Weak<W> weak(view);
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(button)
        .Subscribe([weak, action](const engine::PointerEventData&) {
            if (W* v = weak.get()) (v->*action)();
        })
        .AddTo(view->gameObject());
}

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
