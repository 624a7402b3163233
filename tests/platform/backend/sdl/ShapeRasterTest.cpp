/*
 * Checks the software shape rasteriser by reading single pixels of the surfaces it returns. A
 * table of shapes is probed at chosen points for coverage, which shows as alpha; further tests
 * cover the outline colour, empty sizes and the opacity test. No renderer or window is involved.
 */
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/backend/sdl/ShapeRaster.h"

using namespace backend;
using sdltest::A;
using sdltest::PixelOf;

namespace {
// Both alpha bounds are inclusive. Equal bounds demand an exact value, while a range leaves room
// for antialiasing.
struct Probe {
    int x, y;
    int minAlpha, maxAlpha;
};
struct ShapeCase {
    const char* name;
    ShapeDef def;
    std::vector<Probe> probes;
};
}  // namespace

TEST(ShapeRaster, CoverageAtKnownPoints) {
    using S = engine::SpriteShape;
    // A ShapeDef lists shape, fill, outline colour, corner radius, outline width, width and
    // height, with colours as 0xAARRGGBB. The rounded case is thus a red 60x40 box with radius 10
    // and no outline: (0,0) is cut away, while (30,0) on the straight edge is full.
    const ShapeCase cases[] = {
        {"rect fills every pixel", {S::Rect, 0xffff0000, 0, 0, 0, 40, 20}, {{0, 0, 255, 255}, {39, 19, 255, 255}, {20, 10, 255, 255}}},
        {"rounded rect cuts its corners",
         {S::RoundedRect, 0xffff0000, 0, 10, 0, 60, 40},
         {{0, 0, 0, 0}, {59, 39, 0, 0}, {30, 20, 255, 255}, {30, 0, 255, 255}, {0, 20, 255, 255}, {2, 2, 0, 40}}},
        {"circle leaves the corners clear", {S::Circle, 0xff00ff00, 0, 0, 0, 50, 50},
         {{0, 0, 0, 0}, {49, 0, 0, 0}, {25, 25, 255, 255}, {25, 1, 200, 255}, {1, 25, 200, 255}}},
        {"antialiased edge is partly covered", {S::Circle, 0xff00ff00, 0, 0, 0, 50, 50}, {{25, 0, 60, 255}}},
        {"glyph shapes have no body", {S::Glyph, 0xffffffff, 0, 0, 0, 20, 20}, {{10, 10, 0, 0}}},
        {"translucent fill keeps its alpha", {S::Rect, 0x80ffffff, 0, 0, 0, 10, 10}, {{5, 5, 127, 129}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr s = RasterShape(c.def);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, c.def.width);
        EXPECT_EQ(s->h, c.def.height);
        for (const Probe& p : c.probes) {
            int a = A(PixelOf(s.get(), p.x, p.y));
            EXPECT_GE(a, p.minAlpha) << "at " << p.x << "," << p.y;
            EXPECT_LE(a, p.maxAlpha) << "at " << p.x << "," << p.y;
        }
    }
}

TEST(ShapeRaster, OutlineBandTakesTheOutlineColour) {
    ShapeDef def{engine::SpriteShape::RoundedRect, 0xff0000ff, 0xffffff00, 8, 4, 64, 48};
    SurfacePtr s = RasterShape(def);
    ASSERT_TRUE(s);
    // Row 1 lies inside the 4-pixel outline band, and (32,24) is the centre, well clear of it.
    EXPECT_TRUE(sdltest::NearRgb(PixelOf(s.get(), 32, 1), 0xffff00, 2)) << sdltest::Hex(PixelOf(s.get(), 32, 1));
    EXPECT_TRUE(sdltest::NearRgb(PixelOf(s.get(), 32, 24), 0x0000ff, 2)) << sdltest::Hex(PixelOf(s.get(), 32, 24));
    EXPECT_EQ(A(PixelOf(s.get(), 32, 24)), 255);
}

TEST(ShapeRaster, EmptySizeGivesNoSurfaceAndOpacityIsKnown) {
    // A zero width with a valid height is enough to give no surface.
    EXPECT_FALSE(RasterShape({engine::SpriteShape::Rect, 0xffffffff, 0, 0, 0, 0, 10}));
    EXPECT_TRUE(ShapeIsOpaque({engine::SpriteShape::Rect, 0xffffffff, 0, 0, 0, 5, 5}));
    // Opaque means every pixel is covered: rounded corners leave clear ones even with a solid
    // fill, and a fill alpha of 0x80 fails even for a plain rect.
    EXPECT_FALSE(ShapeIsOpaque({engine::SpriteShape::RoundedRect, 0xffffffff, 0, 4, 0, 5, 5}));
    EXPECT_FALSE(ShapeIsOpaque({engine::SpriteShape::Rect, 0x80ffffff, 0, 0, 0, 5, 5}));
}
