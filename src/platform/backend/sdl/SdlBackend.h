#pragma once
// The window host on SDL2. This header names no SDL type, so the game's host can choose it at run time.
#include <memory>
#include <string>

#include "platform/backend/Backend.h"

namespace backend {

class FrameRenderer;
class MixerAudio;

struct SdlOptions {
    std::string title = "Quendra";
    // Window size in desktop points; 0 fits the 1080x1920 canvas reference to the desktop.
    int width = 0, height = 0;
    // A window that is never shown (tests); frames are still drawn and presented.
    bool hidden = false;
    // No window at all: frames drawn by SDL's software renderer into memory, on a fixed step, for
    // screenshots of headless runs. Uses SDL's offscreen video driver.
    bool offscreen = false;
    bool vsync = true;
    // Open the sound device (the dummy driver when there is none) and make it the engine's audio.
    bool audio = true;
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(SdlOptions options = {});
    ~SdlBackend() override;

    bool Init(engine::Engine& eng) override;
    void PumpEvents(engine::Engine& eng) override;
    void Present(engine::Engine& eng) override;
    bool Screenshot(engine::Engine& eng, const std::string& pngPath) override;
    bool RealTime() const override;
    void Shutdown() override;

    // Draws the current scene into the frame without presenting it.
    void DrawFrame(engine::Engine& eng);
    FrameRenderer* frame();
    MixerAudio* audio();
    // The SDL video driver in use ("x11", "wayland", "offscreen"); empty before Init.
    std::string videoDriver() const;
    // The SDL id of the window (0 without one).
    unsigned windowId() const;
    // Frames presented so far.
    long long presentedFrames() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

std::unique_ptr<Backend> CreateSdlBackend(SdlOptions options = {});
// What the game's host asks for: a window, or frames in memory for pictures of a headless run.
std::unique_ptr<Backend> CreateSdlBackendFor(bool offscreen);

}  // namespace backend
