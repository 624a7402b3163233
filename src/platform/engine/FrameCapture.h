#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Camera;

// Pictures of the current frame, for the game's screenshots. A drawing host installs the renderer;
// without one (headless runs) nothing can be captured.
namespace FrameCapture {

// Draws the scene as the camera shows it into a frame of the screen's size: width, height and the
// pixels as 8-bit red, green, blue, top row first.
using Handler = std::function<bool(Camera* camera, int& width, int& height, std::vector<std::uint8_t>& rgb)>;
void SetHandler(Handler handler);
bool HasHandler();
bool Capture(Camera* camera, int& width, int& height, std::vector<std::uint8_t>& rgb);

}  // namespace FrameCapture
}  // namespace engine
