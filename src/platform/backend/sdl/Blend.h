#pragma once
// Pixel loops for the frame: straight-alpha ARGB8888 in, an opaque frame out.
#include <cstdint>

namespace backend {

// Per-channel multipliers in 0..256 (256 leaves the channel as it is).
struct Modulate {
    std::uint16_t r = 256, g = 256, b = 256, a = 256;
    bool Identity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
    bool Invisible() const { return a == 0; }
    static Modulate FromFloats(float r, float g, float b, float a);
};

// Source-over of a w x h block of straight-alpha pixels, each modulated first. Pitches are in pixels.
void BlendBlock(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h, Modulate mod);
// Copies a block whose pixels are all opaque (no modulation).
void CopyBlock(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h);
// Source-over of one straight-alpha colour (0xAARRGGBB) over a block.
void FillBlock(std::uint32_t* dst, int dstPitch, int w, int h, std::uint32_t argb);

// Straight-alpha "over" onto a block that may itself be transparent (building cached pictures, not frames).
void ComposeBlock(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h);

// Multiplies a row's colours (not its alphas) by the modulation as the blend loops do before mixing:
// blending the result unmodulated gives the pixels of blending the row modulated.
void TintRow(const std::uint32_t* src, std::uint32_t* dst, int w, Modulate rgb);

// The same mix the loops use for one pixel; for tests and scalar tails.
std::uint32_t BlendPixel(std::uint32_t src, std::uint32_t dst, Modulate mod);

inline std::uint32_t PackArgb(float r, float g, float b, float a) {
    auto q = [](float v) { return static_cast<std::uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
    return q(a) << 24 | q(r) << 16 | q(g) << 8 | q(b);
}

}  // namespace backend
