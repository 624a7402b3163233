#pragma once
#include "platform/backend/Backend.h"

namespace backend {

// The host without a window: fixed 1/60 s frames, nothing drawn, input only from the scripted driver.
class HeadlessBackend : public Backend {
public:
    bool Init(engine::Engine& eng) override;
    void PumpEvents(engine::Engine&) override {}
    void Present(engine::Engine&) override {}
    // Always false: pictures of frames need the SDL backend.
    bool Screenshot(engine::Engine& eng, const std::string& pngPath) override;
    bool RealTime() const override { return false; }
};

}  // namespace backend
