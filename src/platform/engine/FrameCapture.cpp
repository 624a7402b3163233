/*
 * Forwards capture requests to one process-wide handler, which a later SetHandler call replaces.
 */
#include "FrameCapture.h"

namespace engine::FrameCapture {

namespace {
Handler& Current() {
    static Handler h;
    return h;
}
}  // namespace

void SetHandler(Handler handler) { Current() = std::move(handler); }

bool HasHandler() { return static_cast<bool>(Current()); }

bool Capture(Camera* camera, int& width, int& height, std::vector<std::uint8_t>& rgb) {
    // Cleared first, so without a handler the caller gets a zero size and no pixels.
    width = height = 0;
    rgb.clear();
    return Current() && Current()(camera, width, height, rgb);
}

}  // namespace engine::FrameCapture
