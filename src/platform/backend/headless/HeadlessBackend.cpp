/*
 * Prepares the engine to run without a window: Init marks the application headless and sets a 1080
 * x 1920 screen whose safe area covers it all, while Screenshot logs an error and fails.
 */
#include "HeadlessBackend.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace backend {

bool HeadlessBackend::Init(engine::Engine& eng) {
    engine::Application::SetHeadless(true);
    // The reference phone screen, so canvas units and pixels agree.
    auto& s = eng.screen();
    s.width = 1080;
    s.height = 1920;
    s.safeArea = {0, 0, 1080, 1920};
    return true;
}

bool HeadlessBackend::Screenshot(engine::Engine&, const std::string& pngPath) {
    engine::LogError("cannot write ", pngPath, ": screenshots need the SDL backend, and this run has none");
    return false;
}

}  // namespace backend
