#pragma once
#include <vector>

#include "Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Scroll };

// One pointer event in screen pixels, origin at the bottom-left of the screen.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vector2 screenPos;
    Vector2 scrollDelta;  // Scroll only
};

// Per-frame input state, fed by the backend (or the scripted driver) and read by the game.
class Input {
public:
    void QueuePointer(const PointerEvent& e) { mQueued.push_back(e); }
    // The back key (Escape / Android back); reported as pressed in the next frame only.
    void PressBack() { mBackQueued = true; }

    bool GetBackKeyDown() const { return mBackDown; }
    // Pointer events of this frame, in arrival order.
    const std::vector<PointerEvent>& PointerEvents() const { return mFrameEvents; }
    bool pointerHeld() const { return mPointerHeld; }
    Vector2 pointerPosition() const { return mPointerPos; }

    // Engine: starts a frame with what was queued since the last one.
    void BeginFrame();
    void EndFrame() { mBackDown = false; }

private:
    std::vector<PointerEvent> mQueued, mFrameEvents;
    bool mBackQueued = false, mBackDown = false, mPointerHeld = false;
    Vector2 mPointerPos;
};

}  // namespace engine
