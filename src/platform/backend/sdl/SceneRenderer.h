#pragma once
// Draws the engine's scene into a frame: the shared draw order (the same list the hit-test walks), mapped
// from world units to the frame's pixels through each canvas's view.
#include "FrameRenderer.h"
#include "platform/engine/ui/DrawOrder.h"

namespace engine {
class Engine;
}

namespace backend {

class SceneRenderer {
public:
    // The frame must be the engine's screen size.
    void Draw(engine::Engine& eng, FrameRenderer& frame);
    // How many things the last frame drew (images, texts and particles).
    std::size_t drawnItems() const { return mDrawn; }
    // Things wholly outside the frame or their clip are skipped before any drawing work (on by default).
    void SetCulling(bool on) { mCull = on; }

    // Makes the engine's text layout measure with these fonts, so layout and drawing agree.
    static void InstallTextMeasurer(TextEngine& text);
    static void RemoveTextMeasurer();

private:
    engine::RenderQueue mQueue;
    std::size_t mDrawn = 0;
    bool mCull = true;
};

}  // namespace backend
