#pragma once
// The SDL renderer drawing a test's scene offscreen, without sound: pictures to look at and to compare.
#include <cstdlib>
#include <memory>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"

class OffscreenRenderer {
public:
    OffscreenRenderer() = default;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
    ~OffscreenRenderer() { Stop(); }

    // False when SDL cannot start (it has said why).
    bool Start(engine::Engine& eng) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend::SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        mSdl = std::make_unique<backend::SdlBackend>(o);
        if (mSdl->Init(eng)) return true;
        mSdl.reset();
        return false;
    }
    void Stop() {
        if (mSdl) mSdl->Shutdown();
        mSdl.reset();
    }
    backend::SdlBackend* operator->() const { return mSdl.get(); }
    explicit operator bool() const { return mSdl != nullptr; }

private:
    std::unique_ptr<backend::SdlBackend> mSdl;
};
