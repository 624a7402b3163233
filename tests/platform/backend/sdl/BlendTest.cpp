#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/backend/sdl/Blend.h"

using namespace backend;

namespace {
struct MixCase {
    const char* name;
    std::uint32_t src, dst;
    Modulate mod;
    std::uint32_t expected;
};
}  // namespace

TEST(Blend, KnownMixes) {
    const Modulate id;
    const MixCase cases[] = {
        {"opaque source replaces", 0xff102030, 0xff405060, id, 0xff102030},
        {"clear source keeps the frame", 0x00ffffff, 0xff405060, id, 0xff405060},
        {"half white over black is mid grey", 0x80ffffff, 0xff000000, id, 0xff808080},
        {"alpha modulation halves an opaque source", 0xffffffff, 0xff000000, {256, 256, 256, 128}, 0xff808080},
        {"colour modulation tints", 0xffffffff, 0xff000000, {256, 0, 0, 256}, 0xffff0000},
        {"zero alpha modulation changes nothing", 0xffffffff, 0xff123456, {256, 256, 256, 0}, 0xff123456},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t viaPixel = BlendPixel(c.src, c.dst, c.mod);
        EXPECT_EQ(viaPixel, c.expected) << std::hex << viaPixel;
        std::uint32_t d = c.dst;
        BlendBlock(&c.src, 1, &d, 1, 1, 1, c.mod);
        EXPECT_EQ(d, c.expected) << std::hex << d;
    }
}

// The vector loop and the one-pixel mix must agree on every pixel, whatever the width (tails included).
TEST(Blend, BlockMatchesPixelMixForRandomData) {
    std::mt19937 rng(7);
    const Modulate mods[] = {{}, {256, 128, 64, 200}, {0, 256, 256, 255}, {256, 256, 256, 1}};
    for (int w : {1, 3, 4, 7, 16, 33}) {
        for (const Modulate& mod : mods) {
            const int h = 3;
            std::vector<std::uint32_t> src(w * h), dst(w * h), expect(w * h);
            for (int i = 0; i < w * h; ++i) {
                src[i] = rng();
                if (i % 5 == 0) src[i] |= 0xff000000u;  // some opaque runs
                if (i % 7 == 0) src[i] &= 0x00ffffffu;  // and clear ones
                dst[i] = rng() | 0xff000000u;
                expect[i] = (src[i] >> 24) ? BlendPixel(src[i], dst[i], mod) : dst[i];
            }
            BlendBlock(src.data(), w, dst.data(), w, w, h, mod);
            EXPECT_EQ(dst, expect) << "width " << w << " mod " << mod.r << "," << mod.g << "," << mod.b << "," << mod.a;
        }
    }
}

// Generated shapes are kept with the draw's colour multiplied in: blending that copy with the alpha alone
// must give the pixels of blending the plain shape with the colour, on every path of the loops.
TEST(Blend, ATintedCopyBlendedWithItsAlphaGivesThePixelsOfTheTintedBlend) {
    std::mt19937 rng(11);
    const Modulate tints[] = {{256, 128, 64, 256}, {0, 256, 200, 256}, {90, 90, 255, 230}, {256, 256, 1, 1}};
    for (int w : {5, 16, 40}) {
        for (const Modulate& tint : tints) {
            const int h = 4;
            std::vector<std::uint32_t> src(w * h), tinted(w * h), plain(w * h), baked(w * h);
            for (int i = 0; i < w * h; ++i) {
                const int x = i % w;
                src[i] = rng();
                if (x >= 4 && x < 28) src[i] |= 0xff000000u;  // opaque stretches: the copying path
                if (x >= 32) src[i] &= 0x00ffffffu;           // clear ones: the skipping path
                plain[i] = baked[i] = rng() | 0xff000000u;
            }
            for (int y = 0; y < h; ++y) TintRow(&src[y * w], &tinted[y * w], w, tint);
            BlendBlock(src.data(), w, plain.data(), w, w, h, tint);
            BlendBlock(tinted.data(), w, baked.data(), w, w, h, Modulate{256, 256, 256, tint.a});
            EXPECT_EQ(baked, plain) << "width " << w << " tint " << tint.r << "," << tint.g << "," << tint.b << "," << tint.a;
        }
    }
}

TEST(Blend, FillMatchesPixelMixAndKeepsToThePitch) {
    for (std::uint32_t colour : {0xff336699u, 0x80336699u, 0x01ffffffu, 0x00ffffffu}) {
        const int w = 9, h = 2, pitch = 12;
        std::vector<std::uint32_t> dst(pitch * h, 0xff204060u);
        FillBlock(dst.data(), pitch, w, h, colour);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < pitch; ++x) {
                std::uint32_t want = x < w ? BlendPixel(colour, 0xff204060u, Modulate{}) : 0xff204060u;
                if ((colour >> 24) == 0) want = 0xff204060u;
                EXPECT_EQ(dst[y * pitch + x], want) << "colour " << std::hex << colour << " at " << x << "," << y;
            }
    }
}

TEST(Blend, ComposeKeepsStraightAlphaOnAClearBlock) {
    // Building a picture: a half-transparent red over nothing stays half-transparent red, not darkened.
    std::uint32_t src[2] = {0x80ff0000u, 0x400000ffu};
    std::uint32_t dst[2] = {0x00000000u, 0x800000ffu};
    ComposeBlock(src, 2, dst, 2, 2, 1);
    EXPECT_EQ(dst[0], 0x80ff0000u);
    EXPECT_EQ(dst[1] & 0x00ffffffu, 0x0000ffu);           // same colour stays the same colour
    EXPECT_NEAR(static_cast<int>(dst[1] >> 24), 160, 1);  // 0.25 + 0.5 * 0.75
}
