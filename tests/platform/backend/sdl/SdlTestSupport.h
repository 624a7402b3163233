#pragma once
// Shared by the SDL backend tests: the offscreen environment, pictures on disk and pixel checks.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/backend/sdl/SdlHandles.h"

namespace sdltest {

// A file under the build folder for pictures the tests write (kept, so a failing run can be looked at).
std::string OutPath(const std::string& name);
// Reads a PNG back through SDL_image as ARGB8888; null when it cannot.
backend::SurfacePtr LoadPng(const std::string& path);
std::uint32_t PixelOf(SDL_Surface* s, int x, int y);
// PNG bytes of a surface, as a picture made at run time would carry them.
std::vector<std::uint8_t> EncodePng(SDL_Surface* s);

inline int R(std::uint32_t p) { return (p >> 16) & 0xff; }
inline int G(std::uint32_t p) { return (p >> 8) & 0xff; }
inline int B(std::uint32_t p) { return p & 0xff; }
inline int A(std::uint32_t p) { return p >> 24; }
// Each colour channel within tol of the expected 0xRRGGBB.
bool NearRgb(std::uint32_t pixel, std::uint32_t rgb, int tol = 8);
std::string Hex(std::uint32_t p);

}  // namespace sdltest
