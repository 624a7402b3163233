/*
 * Helpers that let the SDL tests run without a display or sound card and inspect what was drawn. A
 * global object sets the driver variables during static initialisation, ahead of any SDL start-up
 * in a test. Pictures go out through OutPath and come back through LoadPng in one fixed pixel
 * format, which PixelOf and NearRgb rely on.
 */
#include "SdlTestSupport.h"

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace sdltest {

namespace {
// Runs before any test: without a display, SDL draws through its offscreen driver; without a sound card,
// through the dummy one.
struct OffscreenEnvironment {
    OffscreenEnvironment() {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as no display. The final 0 keeps a driver
        // already chosen in the environment.
        if ((!display || !*display) && (!wayland || !*wayland)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} gEnvironment;
}  // namespace

std::string OutPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(QUENDRA_BINARY_DIR) / "test-shots";
    // With an error code the call does not throw; a folder that cannot be made shows up later as a
    // picture that cannot be written.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / name).string();
}

backend::SurfacePtr LoadPng(const std::string& path) {
    backend::SurfacePtr raw(IMG_Load(path.c_str()));
    if (!raw) return nullptr;
    // The conversion makes a new surface, and raw frees the loaded one on return.
    return backend::SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

std::uint32_t PixelOf(SDL_Surface* s, int x, int y) {
    // Points outside the surface, or a null surface, read as transparent black.
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return backend::Row(s, y)[x];
}

std::vector<std::uint8_t> EncodePng(SDL_Surface* s) {
    std::vector<std::uint8_t> out;
    // A PNG of these small pictures never exceeds the raw pixels by much.
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(s->w) * s->h * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    // The 0 keeps the stream open after saving, because its position is then read as the number of
    // bytes written. On failure out stays empty.
    if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) {
        Sint64 n = SDL_RWtell(rw);
        out.assign(buf.begin(), buf.begin() + n);
    }
    if (rw) SDL_RWclose(rw);
    return out;
}

// Alpha is ignored, so a transparent pixel can still match; callers that care check A separately.
bool NearRgb(std::uint32_t p, std::uint32_t rgb, int tol) {
    return std::abs(R(p) - static_cast<int>((rgb >> 16) & 0xff)) <= tol &&
           std::abs(G(p) - static_cast<int>((rgb >> 8) & 0xff)) <= tol && std::abs(B(p) - static_cast<int>(rgb & 0xff)) <= tol;
}

std::string Hex(std::uint32_t p) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%08X", p);
    return buf;
}

}  // namespace sdltest
