/*
 * Turns the input queued between frames into the state of one frame.
 */
#include "Input.h"

namespace engine {

void Input::BeginFrame() {
    mFrameEvents.swap(mQueued);
    // The swap left the previous frame's events here; they must not be delivered again.
    mQueued.clear();
    mBackDown = mBackQueued;
    mBackQueued = false;
    for (auto& e : mFrameEvents) {
        if (e.phase == PointerPhase::Scroll) continue;
        mPointerPos = e.screenPos;
        if (e.phase == PointerPhase::Down) mPointerHeld = true;
        if (e.phase == PointerPhase::Up) mPointerHeld = false;
    }
}

}  // namespace engine
