/*
 * Translates SDL events into engine calls and fits the game's area into the window. Pointer input
 * gathers in mPending and reaches the engine only on Flush, while back, quit, pause and focus act
 * on the engine inside Handle. Mouse and finger share one press state, so a second press is
 * ignored until the first ends. Positions go through the current viewport, so a new one has to be
 * set after a resize before further events are handled.
 */
#include "SdlInput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace backend {

// With a 1920x1080 output and the default reference the aspect is 0.5625, so the band is 608
// pixels wide (607.5 rounded) and starts at x = 656.
Viewport FitViewport(int outputW, int outputH, int windowW, int windowH, float refW, float refH) {
    Viewport v;
    // At least one pixel each way keeps the aspect test from dividing by zero and leaves Clamp a
    // valid range.
    v.outputW = std::max(outputW, 1);
    v.outputH = std::max(outputH, 1);
    v.pixelsPerPointX = windowW > 0 ? static_cast<float>(v.outputW) / windowW : 1;
    v.pixelsPerPointY = windowH > 0 ? static_cast<float>(v.outputH) / windowH : 1;
    // The 0.005 of slack below spares an output that is almost the reference shape from hairline
    // bars: 1084x1920 (0.5646) still uses its full width.
    float aspect = refW / refH;
    // Narrower or taller than the reference (phones) uses the whole output; wider gets side bars.
    if (static_cast<float>(v.outputW) / v.outputH > aspect + 0.005f) {
        v.h = v.outputH;
        v.w = std::max(1, static_cast<int>(std::lround(v.outputH * aspect)));
        v.x = (v.outputW - v.w) / 2;
        v.y = 0;
    } else {
        v.x = v.y = 0;
        v.w = v.outputW;
        v.h = v.outputH;
    }
    return v;
}

// Scales points to pixels, removes the area's offset and flips y. With an area at x = 656, 1080
// high and one pixel per point, (700, 80) becomes (44, 1000). The result is written even when it
// lies outside, because motion and release clamp it afterwards.
bool InputMapper::ToScreen(float xPoints, float yPoints, engine::Vector2& out) const {
    float px = xPoints * mView.pixelsPerPointX - mView.x;
    float py = yPoints * mView.pixelsPerPointY - mView.y;
    out = {px, static_cast<float>(mView.h) - py};
    return px >= 0 && py >= 0 && px < mView.w && py < mView.h;
}

// Only a Move directly after another Move is merged, so order around presses holds: Down, Move,
// Move, Up leaves three events, the Move at its latest position.
void InputMapper::Pointer(engine::PointerPhase phase, engine::Vector2 at) {
    if (phase == engine::PointerPhase::Move && !mPending.empty() && mPending.back().phase == engine::PointerPhase::Move) {
        mPending.back().screenPos = at;
        return;
    }
    engine::PointerEvent e;
    e.phase = phase;
    e.screenPos = at;
    mPending.push_back(e);
}

namespace {
engine::Vector2 Clamp(engine::Vector2 p, const Viewport& v) {
    return {std::clamp(p.x, 0.0f, static_cast<float>(v.w - 1)), std::clamp(p.y, 0.0f, static_cast<float>(v.h - 1))};
}
}  // namespace

bool InputMapper::Handle(const SDL_Event& e, engine::Engine& eng) {
    using engine::PointerPhase;
    engine::Vector2 at;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports fingers as a mouse; the finger events below speak for them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mHeld) return false;
            // A press on the side bars leaves mHeld false, so the motion and release that follow
            // it are dropped too.
            if (!ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), at)) return false;
            mHeld = true;
            mLast = at;
            Pointer(PointerPhase::Down, at);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), at);
            // Tracked while hovering as well, since the wheel falls back to this position.
            mLast = Clamp(at, mView);
            // Like a finger, the pointer only moves while pressed; hovering is not a drag.
            if (!mHeld || mFingerDown) return false;
            Pointer(PointerPhase::Move, mLast);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mHeld || mFingerDown)
                return false;
            // The result is ignored on purpose: a release outside the area must still end the
            // press, at the nearest edge pixel.
            ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), at);
            mHeld = false;
            mLast = Clamp(at, mView);
            Pointer(PointerPhase::Up, mLast);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
            // Flipped devices report negated deltas; negating again gives both kinds the same
            // sign.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            engine::PointerEvent s;
            s.phase = PointerPhase::Scroll;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            engine::Vector2 where;
            s.screenPos = ToScreen(static_cast<float>(mx), static_cast<float>(my), where) ? where : mLast;
            s.scrollDelta = {dx, dy};
            mPending.push_back(s);
            return true;
        }
        case SDL_FINGERDOWN: {
            if (mFingerDown || mHeld) return false;  // one pointer: later fingers are ignored
            engine::Vector2 p;
            // Finger coordinates run from 0 to 1 across the window. They are turned into points
            // because ToScreen multiplies by the pixel scale again: 0.5 of a 2160-pixel output at
            // 2 pixels per point is 540 points.
            if (!ToScreen(e.tfinger.x * mView.outputW / mView.pixelsPerPointX, e.tfinger.y * mView.outputH / mView.pixelsPerPointY, p))
                return false;
            // mHeld blocks a mouse press during the touch, and mFingerDown keeps mouse motion and
            // release from moving or ending it.
            mFingerDown = mHeld = true;
            mFinger = e.tfinger.fingerId;
            mLast = p;
            Pointer(PointerPhase::Down, p);
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!mFingerDown || e.tfinger.fingerId != mFinger) return false;
            engine::Vector2 p;
            ToScreen(e.tfinger.x * mView.outputW / mView.pixelsPerPointX, e.tfinger.y * mView.outputH / mView.pixelsPerPointY, p);
            mLast = Clamp(p, mView);
            if (e.type == SDL_FINGERUP) {
                mFingerDown = mHeld = false;
                Pointer(PointerPhase::Up, mLast);
            } else {
                Pointer(PointerPhase::Move, mLast);
            }
            return true;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            if (e.key.repeat) return false;  // the back key is edge-triggered
            if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
                eng.input().PressBack();
                return true;
            }
            return false;
        }
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            eng.Quit();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            eng.SetPaused(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            eng.SetPaused(false);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    eng.Quit();
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Minimised and unfocused are tracked apart because the two kinds of event can
                    // come in either order; the window events resume the game only once it is both
                    // restored and focused.
                    mMinimized = true;
                    eng.SetPaused(true);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    mMinimized = false;
                    if (mFocused) eng.SetPaused(false);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    mFocused = false;
                    eng.SetFocus(false);
                    eng.SetPaused(true);
                    // A press in flight ends where it was, or the game would think it still held.
                    if (mHeld) {
                        // With the flags cleared, the real release that may arrive later is
                        // ignored, so the press gets no second Up.
                        mHeld = mFingerDown = false;
                        Pointer(PointerPhase::Up, mLast);
                    }
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    mFocused = true;
                    eng.SetFocus(true);
                    if (!mMinimized) eng.SetPaused(false);
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

// Emptying the queue also ends merging: the next Move starts a new event instead of changing one
// already handed over.
void InputMapper::Flush(engine::Engine& eng) {
    for (auto& e : mPending) eng.input().QueuePointer(e);
    mPending.clear();
}

}  // namespace backend
