#pragma once
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace backend {

// What the frame loop needs from a host: events in, a frame out, and pictures of it.
class Backend {
public:
    virtual ~Backend() = default;
    // False (with a clear message on stderr) when the host cannot start.
    virtual bool Init(engine::Engine& eng) = 0;
    // Feeds the host's input and window events into the engine (pointer, back key, pause, quit, screen size).
    virtual void PumpEvents(engine::Engine& eng) = 0;
    // Draws the current scene (nothing for the headless host).
    virtual void Present(engine::Engine& eng) = 0;
    // Writes a PNG of the current frame; false and a message on stderr when this host cannot draw.
    virtual bool Screenshot(engine::Engine& eng, const std::string& pngPath) = 0;
    // Whether frames follow the real clock (a window) or a fixed step (headless).
    virtual bool RealTime() const = 0;
    virtual void Shutdown() {}
};

}  // namespace backend
