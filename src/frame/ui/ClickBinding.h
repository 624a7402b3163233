#pragma once
#include "frame/QuendraAPIExtension.h"
#include "platform/engine/ui/Button.h"

namespace Quendra::UI {

// Binds a button's click stream (with the click sound) to an action of the view, for as long as the
// view's object lives; the action is not run once the view is gone. A window without the button binds nothing.
template <class V>
void BindClick(V* view, engine::Button* button, void (V::*action)()) {
    if (!view || !button) return;
    engine::Weak<V> weak(view);
    QuendraAPIExtension::OnPointerWithSoundClickAsObservable(button)
        .Subscribe([weak, action](const engine::PointerEventData&) {
            if (V* v = weak.get()) (v->*action)();
        })
        .AddTo(view->gameObject());
}

}  // namespace Quendra::UI
