#pragma once
// Turns SDL's input and window events into the engine's: one pointer (the mouse, or the first finger),
// the back key, application pause, focus and quit.
#include <vector>

#include <SDL2/SDL.h>

#include "platform/engine/Input.h"

namespace engine {
class Engine;
}

namespace backend {

// Where the game's screen sits in the window: in output pixels, and how many pixels a window point is.
struct Viewport {
    int x = 0, y = 0, w = 1080, h = 1920;
    float pixelsPerPointX = 1, pixelsPerPointY = 1;
    int outputW = 1080, outputH = 1920;
};

// The portrait area of an output: the whole output when it is at most as wide as the canvas reference,
// else a centred band of the reference's shape (letterboxed at the sides).
Viewport FitViewport(int outputW, int outputH, int windowW, int windowH, float refW = 1080, float refH = 1920);

class InputMapper {
public:
    void SetViewport(const Viewport& v) { mView = v; }
    const Viewport& viewport() const { return mView; }

    // Handles one event; window resizes are left to the caller. True when the event meant something.
    bool Handle(const SDL_Event& e, engine::Engine& eng);
    // Queues the pointer events gathered since the last flush (runs of moves merged into their last).
    void Flush(engine::Engine& eng);
    bool pointerHeld() const { return mHeld; }

    // A window point -> a screen pixel of the game (origin bottom-left); false outside the game's area.
    bool ToScreen(float xPoints, float yPoints, engine::Vector2& out) const;

private:
    void Pointer(engine::PointerPhase phase, engine::Vector2 at);

    Viewport mView;
    std::vector<engine::PointerEvent> mPending;
    bool mHeld = false;
    bool mMinimized = false, mFocused = true;
    SDL_FingerID mFinger = 0;
    bool mFingerDown = false;
    engine::Vector2 mLast;
};

}  // namespace backend
