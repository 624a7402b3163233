#pragma once
#include <functional>
#include <string>

#include "UIWindowBase.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/Tween.h"

namespace Quendra::UI {

// The toast: a message that rises and fades. Taken from the object pool by the window manager's
// queue, never opened as a window; it returns itself to the pool when its animation ends.
class CommonFloatTipsUI : public UIWindowBase {
public:
    QUENDRA_WINDOW("Quendra.UI.CommonFloatTipsUI")

    static constexpr double START_DELAY = 0.2;      // from Show to the start of the rise
    static constexpr double NEXT_AFTER = 0.2;       // into the rise, when the next toast may start
    static constexpr float RISE_WORLD_UNITS = 2.0f;
    static constexpr float RISE_SECONDS = 1.5f;
    static constexpr float FADE_SECONDS = 0.8f;

    engine::Text* msgText = nullptr;
    engine::Image* msgBg = nullptr;

    using UIWindowBase::Show;
    void Init(const std::string& msg);
    // callback runs 0.2 s into the rise, while the toast is still on screen.
    void Show(std::function<void()> callback);
    void OnBackPressed() override {}

    static void RegisterType();

private:
    tween::Sequence mSeq;
};

}  // namespace Quendra::UI
