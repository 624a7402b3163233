/*
 * Draws images, text and shapes into a small off-screen frame and checks the resulting pixels,
 * counters and warnings. The fixture opens a black 200 x 200 frame, so a test can issue draws at
 * once and read them back with At, which turns bottom-up engine coordinates into the frame's
 * top-down rows. Several tests read pixels without calling EndFrame, so the renderer has to show
 * pending draws to a reader. Rotated draws go through SDL's renderer and upright ones through the
 * renderer's own loops, and both must agree on clip and order. Caching is tested through the
 * differences between two readings of stats().
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "SdlTestSupport.h"
#include "platform/backend/sdl/FrameRenderer.h"

using namespace backend;
using engine::Affine2;
using engine::Color;
using engine::Rect;
using sdltest::Hex;
using sdltest::NearRgb;

namespace {

// Must match the Color::Black() that SetUp clears to, because the tests recognise an undrawn spot
// by this value.
constexpr std::uint32_t kBack = 0x000000;

class FrameRendererTest : public ::testing::Test {
protected:
    static constexpr int kW = 200, kH = 200;
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test draws with a
        // renderer that failed to start.
        ASSERT_TRUE(r.Init(kW, kH));
        r.BeginFrame(Color::Black());
    }
    // The pixel at a screen point (origin bottom-left, as the engine counts).
    std::uint32_t At(int x, int yUp) { return r.PixelAt(x, kH - 1 - yUp); }
    // A default Affine2 has to leave the rect where it is: most tests give screen coordinates in
    // rect and pass no transform.
    static ImageDraw Solid(Rect rect, Color c, Affine2 m = {}) {
        ImageDraw d;
        d.toScreen = m;
        d.rect = rect;
        d.color = c;
        return d;
    }
    // Each call makes a new sprite object, even for equal arguments. The cache test relies on this
    // to show that two sprites with the same definition share one picture.
    static engine::SpritePtr Shape(engine::SpriteShape shape, Color fill, float radius = 0) {
        auto s = std::make_shared<engine::Sprite>();
        s->shape = shape;
        s->fill = fill;
        s->cornerRadius = radius;
        return s;
    }
    FrameRenderer r;
};

// Four colours: top row blue, white; bottom row red, green (so the bottom-left is red).
std::shared_ptr<engine::Texture> Quadrants() {
    auto t = std::make_shared<engine::Texture>();
    t->name = "quadrants";
    t->width = 2;
    t->height = 2;
    // Four bytes a pixel, top row first, so bytes 8 to 11 are the bottom-left pixel. The version
    // test edits it by those indexes.
    t->rgba = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
    // Without smoothing each texel stays one pure colour up to its edge, so the samples can be
    // compared exactly.
    t->bilinear = false;
    return t;
}

}  // namespace

TEST_F(FrameRendererTest, SolidRectLandsWhereTheScreenSaysWithOriginBottomLeft) {
    // Covers x 10 to 39 and y 20 to 59: the start is included and the end (40, 60) is not. The
    // samples at (10, 20) and (39, 59) are the two extreme corner pixels.
    r.DrawImage(Solid({10, 20, 30, 40}, Color(1, 0, 0)));
    EXPECT_TRUE(NearRgb(At(25, 40), 0xff0000)) << Hex(At(25, 40));
    EXPECT_TRUE(NearRgb(At(10, 20), 0xff0000)) << Hex(At(10, 20));
    EXPECT_TRUE(NearRgb(At(39, 59), 0xff0000)) << Hex(At(39, 59));
    EXPECT_TRUE(NearRgb(At(25, 15), kBack)) << Hex(At(25, 15));
    EXPECT_TRUE(NearRgb(At(25, 65), kBack)) << Hex(At(25, 65));
    EXPECT_TRUE(NearRgb(At(5, 40), kBack)) << Hex(At(5, 40));
    EXPECT_EQ(sdltest::A(At(25, 40)), 255);
}

TEST_F(FrameRendererTest, ColourAndAlphaModulateTheSprite) {
    // A white rounded rect tinted green at half alpha over black; a plain rect tinted by its own fill.
    r.DrawImage([&] {
        // Full green at alpha 0.5 over black gives about 128, or 0x80. The tolerance of 3 below
        // absorbs rounding in the tint and the blend.
        ImageDraw d = Solid({0, 0, 100, 100}, Color(0, 1, 0, 0.5f));
        d.sprite = Shape(engine::SpriteShape::RoundedRect, Color::White(), 10);
        return d;
    }());
    r.DrawImage([&] {
        ImageDraw d = Solid({100, 0, 100, 100}, Color(1, 1, 1, 1));
        d.sprite = Shape(engine::SpriteShape::Rect, Color(0, 0, 1));
        return d;
    }());
    EXPECT_TRUE(NearRgb(At(50, 50), 0x008000, 3)) << Hex(At(50, 50));
    EXPECT_TRUE(NearRgb(At(150, 50), 0x0000ff, 1)) << Hex(At(150, 50));
    EXPECT_TRUE(NearRgb(At(0, 0), kBack)) << "the corner is cut: " << Hex(At(0, 0));
}

TEST_F(FrameRendererTest, ClipRectLimitsDrawingOfBothPaths) {
    // Leaves x and y from 50 to 99 open.
    r.SetClip(Rect{50, 50, 50, 50});
    r.DrawImage(Solid({0, 0, 200, 200}, Color(1, 1, 0)));
    // Rotated drawing goes through SDL's renderer; it must honour the same clip.
    r.DrawImage(Solid({-100, -5, 200, 10}, Color(0, 1, 1), Affine2::TRS({100, 100}, 45, {1, 1})));
    // The clip is lifted before EndFrame, yet the draws above must keep the one that was set when
    // they were issued.
    r.SetClip(std::nullopt);
    r.EndFrame();
    EXPECT_TRUE(NearRgb(At(60, 60), 0xffff00) || NearRgb(At(60, 60), 0x00ffff)) << Hex(At(60, 60));
    // The middle of the clip lies on the turned bar, which was drawn last, so only cyan is right
    // here. At (60, 60) either colour is accepted.
    EXPECT_TRUE(NearRgb(At(75, 75), 0x00ffff)) << Hex(At(75, 75));
    // These points lie outside the clip but inside the yellow rect. The points (150, 150) and (30,
    // 30) also lie on the bar, which runs diagonally from about (29, 29) to (171, 171), so they
    // would turn cyan if SDL's path missed the clip.
    for (auto [x, y] : {std::pair{40, 60}, {60, 40}, {110, 60}, {60, 110}, {150, 150}, {30, 30}})
        EXPECT_TRUE(NearRgb(At(x, y), kBack)) << x << "," << y << " " << Hex(At(x, y));
}

namespace {
// One fill setting with sample points that must be painted and others that must stay background.
struct FillCase {
    const char* name;
    Fill fill;
    std::vector<std::pair<float, float>> filled, empty;  // points of the unit square, y up
};
}  // namespace

TEST_F(FrameRendererTest, FillMethodsCoverTheExpectedPart) {
    // Each fill gives kind, origin, clockwise and amount. Origin depends on the kind: 1 is the
    // right for horizontal but the top for vertical. In the last row the pivot is the top-right
    // corner and a tenth of 90 degrees is 9. The point (0.1, 0.95) lies about 3 degrees below the
    // top edge and is filled, while (0.2, 0.8) lies about 14 degrees below it and is empty.
    const FillCase cases[] = {
        {"horizontal from the left", {FillKind::Horizontal, 0, true, 0.5f}, {{0.2f, 0.5f}, {0.45f, 0.9f}}, {{0.6f, 0.5f}}},
        {"horizontal from the right", {FillKind::Horizontal, 1, true, 0.25f}, {{0.9f, 0.5f}}, {{0.6f, 0.5f}, {0.1f, 0.5f}}},
        {"vertical from the bottom", {FillKind::Vertical, 0, true, 0.5f}, {{0.5f, 0.2f}}, {{0.5f, 0.7f}}},
        {"vertical from the top", {FillKind::Vertical, 1, true, 0.3f}, {{0.5f, 0.9f}}, {{0.5f, 0.5f}, {0.5f, 0.1f}}},
        {"radial 360 from the bottom, clockwise, a quarter", {FillKind::Radial360, 0, true, 0.25f}, {{0.25f, 0.25f}},
         {{0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}},
        {"radial 360 from the top, counter-clockwise, a half", {FillKind::Radial360, 2, false, 0.5f}, {{0.25f, 0.5f}, {0.2f, 0.8f}},
         {{0.75f, 0.5f}, {0.8f, 0.2f}}},
        {"radial 180 from the bottom, clockwise, a half", {FillKind::Radial180, 0, true, 0.5f}, {{0.25f, 0.5f}}, {{0.75f, 0.5f}}},
        {"radial 90 from the bottom-left, clockwise, a half", {FillKind::Radial90, 0, true, 0.5f}, {{0.2f, 0.8f}}, {{0.8f, 0.2f}}},
        {"radial 90 from the top-right, counter-clockwise, a half", {FillKind::Radial90, 2, false, 0.5f}, {{0.2f, 0.8f}},
         {{0.8f, 0.2f}}},
        {"radial 90 from the top-right, counter-clockwise, a tenth", {FillKind::Radial90, 2, false, 0.1f}, {{0.1f, 0.95f}},
         {{0.2f, 0.8f}, {0.8f, 0.2f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case painted, which could otherwise pass for this case's fill.
        r.BeginFrame(Color::Black());
        ImageDraw d = Solid({0, 0, 100, 100}, Color::White(), Affine2::TRS({50, 50}, 0, {1, 1}));
        // A radius of 1 only touches the outermost corners, so the sample points depend on the
        // fill alone.
        d.sprite = Shape(engine::SpriteShape::RoundedRect, Color::White(), 1);
        d.fill = c.fill;
        r.DrawImage(d);
        r.EndFrame();
        for (auto [u, v] : c.filled) {
            // The transform moves the 100-unit square to (50, 50), so u = 0.25 becomes x = 50 + 25
            // = 75.
            int x = 50 + static_cast<int>(u * 100), y = 50 + static_cast<int>(v * 100);
            EXPECT_TRUE(NearRgb(At(x, y), 0xffffff, 30)) << "should be filled at " << u << "," << v << ": " << Hex(At(x, y));
        }
        for (auto [u, v] : c.empty) {
            int x = 50 + static_cast<int>(u * 100), y = 50 + static_cast<int>(v * 100);
            EXPECT_TRUE(NearRgb(At(x, y), kBack, 30)) << "should be empty at " << u << "," << v << ": " << Hex(At(x, y));
        }
    }
}

TEST_F(FrameRendererTest, ZeroFillDrawsNothingAndFullRadialDrawsAll) {
    ImageDraw d = Solid({0, 0, 100, 100}, Color::White());
    // At amount 0 even the pixels along the starting edge must stay clear.
    d.fill = {FillKind::Radial360, 0, true, 0};
    r.DrawImage(d);
    EXPECT_TRUE(NearRgb(At(50, 50), kBack)) << Hex(At(50, 50));
    // The frame is not cleared in between: the first draw left it black, so white can only come
    // from this one. Drawing also has to go on working after At has read the frame.
    d.fill.amount = 1;
    r.DrawImage(d);
    EXPECT_TRUE(NearRgb(At(50, 50), 0xffffff)) << Hex(At(50, 50));
    EXPECT_TRUE(NearRgb(At(2, 2), 0xffffff)) << Hex(At(2, 2));
}

TEST_F(FrameRendererTest, RotationAndScaleMoveTheCorners) {
    // 100 x 20 around (100, 100), turned a quarter: it now stands upright.
    r.DrawImage(Solid({-50, -10, 100, 20}, Color(1, 0, 0), Affine2::TRS({100, 100}, 90, {1, 1})));
    r.EndFrame();
    // After the turn the bar covers x 90 to 110 and y 50 to 150. The point (60, 100) would be red
    // if the rotation were ignored.
    EXPECT_TRUE(NearRgb(At(100, 60), 0xff0000)) << Hex(At(100, 60));
    EXPECT_TRUE(NearRgb(At(100, 140), 0xff0000)) << Hex(At(100, 140));
    EXPECT_TRUE(NearRgb(At(60, 100), kBack)) << Hex(At(60, 100));
    // Scaled twice: 20 x 10 becomes 40 x 20 from the origin.
    r.BeginFrame(Color::Black());
    r.DrawImage(Solid({0, 0, 20, 10}, Color(0, 0, 1), Affine2::TRS({10, 10}, 0, {2, 2})));
    // The scale applies before the move: the rect spans x 10 to 50 and y 10 to 30. Unscaled it
    // would end at (30, 20), short of this point.
    EXPECT_TRUE(NearRgb(At(45, 25), 0x0000ff)) << Hex(At(45, 25));
    EXPECT_TRUE(NearRgb(At(55, 25), kBack)) << Hex(At(55, 25));
}

TEST_F(FrameRendererTest, RawImageUvRectSelectsPartOfTheTexture) {
    auto tex = Quadrants();
    // Each of the four texels covers 40 x 40 pixels, and the samples sit at their centres.
    ImageDraw d = Solid({0, 0, 80, 80}, Color::White());
    d.texture = tex;
    r.DrawImage(d);
    EXPECT_TRUE(NearRgb(At(20, 20), 0xff0000)) << "bottom-left " << Hex(At(20, 20));
    EXPECT_TRUE(NearRgb(At(60, 20), 0x00ff00)) << "bottom-right " << Hex(At(60, 20));
    EXPECT_TRUE(NearRgb(At(20, 60), 0x0000ff)) << "top-left " << Hex(At(20, 60));
    EXPECT_TRUE(NearRgb(At(60, 60), 0xffffff)) << "top-right " << Hex(At(60, 60));
    d.rect = {100, 100, 50, 50};
    d.uvRect = {0.5f, 0, 0.5f, 0.5f};  // the bottom-right quarter
    r.DrawImage(d);
    EXPECT_TRUE(NearRgb(At(110, 110), 0x00ff00)) << Hex(At(110, 110));
    // Near the opposite corner of the square, to show that no neighbouring texel gets into the
    // selected region.
    EXPECT_TRUE(NearRgb(At(140, 140), 0x00ff00)) << Hex(At(140, 140));
    // Smooth scaling of a one-pixel region still draws it.
    tex->bilinear = true;
    d.rect = {150, 0, 40, 40};
    d.uvRect = {0, 0, 0.5f, 0.5f};
    r.DrawImage(d);
    EXPECT_TRUE(NearRgb(At(170, 20), 0xff0000, 2)) << Hex(At(170, 20));
}

TEST_F(FrameRendererTest, PictureFromPngBytesAndABrokenOneIsReportedOnce) {
    SurfacePtr pic = MakeSurface(4, 4);
    ASSERT_TRUE(pic);
    SDL_FillRect(pic.get(), nullptr, 0xff00c0c0);
    auto good = std::make_shared<engine::Texture>();
    good->name = "teal";
    // Only the encoded bytes are set, not rgba, so the renderer has to decode the picture itself.
    good->encoded = sdltest::EncodePng(pic.get());
    ASSERT_FALSE(good->encoded.empty());
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->shape = engine::SpriteShape::Picture;
    sprite->texture = good;
    ImageDraw d = Solid({10, 10, 60, 60}, Color::White());
    d.sprite = sprite;
    r.DrawImage(d);
    EXPECT_TRUE(NearRgb(At(40, 40), 0x00c0c0)) << Hex(At(40, 40));

    auto broken = std::make_shared<engine::Texture>();
    broken->name = "broken";
    // Starts like a PNG but ends after seven bytes, so decoding must fail.
    broken->encoded = {0x89, 'P', 'N', 'G', 1, 2, 3};
    // A copy, so that swapping its texture leaves the good sprite as it was.
    auto bad = std::make_shared<engine::Sprite>(*sprite);
    bad->texture = broken;
    d.sprite = bad;
    d.rect = {100, 100, 60, 60};
    // Read after the good picture has been drawn, so the difference below counts attempts on the
    // broken one alone.
    auto decodesBefore = r.stats().pictureDecodes;
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        r.BeginFrame(Color::Black());
        r.DrawImage(d);
        r.EndFrame();
    }
    std::string err = testing::internal::GetCapturedStderr();
    // The warning has to carry the texture's name, so that a reader of the log can find the bad
    // picture.
    EXPECT_NE(err.find("broken"), std::string::npos) << err;
    EXPECT_EQ(r.stats().pictureDecodes - decodesBefore, 1u) << "a broken picture is tried once, not every frame";
    EXPECT_TRUE(NearRgb(At(130, 130), kBack)) << Hex(At(130, 130));
}

TEST_F(FrameRendererTest, ChangedPixelsOfATextureAreSeenAfterItsVersionBumps) {
    auto tex = Quadrants();
    ImageDraw d = Solid({0, 0, 40, 40}, Color::White());
    d.texture = tex;
    r.DrawImage(d);
    EXPECT_TRUE(NearRgb(At(5, 5), 0xff0000)) << Hex(At(5, 5));
    // Red, green and blue go to 0 while the alpha in byte 11 stays 255, so the texel becomes
    // opaque black and not a hole.
    tex->rgba[8] = 0;  // bottom-left becomes black
    tex->rgba[9] = 0;
    tex->rgba[10] = 0;
    // The same texture object is drawn again, so the version is what tells the renderer that the
    // pixels it took earlier are stale.
    ++tex->version;
    // A grey background separates the new black texel from a draw that painted nothing.
    r.BeginFrame(Color(0.5f, 0.5f, 0.5f));
    r.DrawImage(d);
    EXPECT_TRUE(NearRgb(At(5, 5), 0x000000)) << Hex(At(5, 5));
}

TEST_F(FrameRendererTest, GeneratedShapesAreCachedBySize) {
    ImageDraw d = Solid({0, 0, 64, 32}, Color::White());
    d.sprite = Shape(engine::SpriteShape::RoundedRect, Color(1, 0, 0), 8);
    // The counters add up over the renderer's life, so the test compares against this starting
    // value.
    auto before = r.stats().shapeBuilds;
    for (int frame = 0; frame < 3; ++frame) {
        r.BeginFrame(Color::Black());
        r.DrawImage(d);
        // Set after the draw, so the new x takes effect one frame later: the three frames draw at
        // 0, 0 and 10.
        d.rect.x = 10.0f * frame;  // moving does not rebuild
        r.EndFrame();
    }
    EXPECT_EQ(r.stats().shapeBuilds - before, 1u);
    // The size is part of what identifies a cached shape, so 80 x 32 needs a second picture beside
    // 64 x 32.
    d.rect.width = 80;
    r.DrawImage(d);
    EXPECT_EQ(r.stats().shapeBuilds - before, 2u);
    // Another sprite with the same definition shares the picture.
    d.sprite = Shape(engine::SpriteShape::RoundedRect, Color(1, 0, 0), 8);
    r.DrawImage(d);
    EXPECT_EQ(r.stats().shapeBuilds - before, 2u);
}

TEST_F(FrameRendererTest, GlyphSpriteDrawsItsCharacterCentred) {
    auto s = std::make_shared<engine::Sprite>();
    s->shape = engine::SpriteShape::Circle;
    s->fill = Color(1, 1, 1);
    s->glyph = "X";
    s->glyphColor = Color(0, 0, 0);
    ImageDraw d = Solid({50, 50, 100, 100}, Color::White());
    d.sprite = s;
    r.DrawImage(d);
    // Counts a 40 x 40 window around the centre, 1600 pixels in all. Anything with a red value of
    // 60 or more counts as light, including the soft edges of the strokes.
    int dark = 0, light = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 80; x < 120; ++x) (sdltest::R(At(x, y)) < 60 ? dark : light)++;
    // Without a font there are no dark strokes to count. The skip comes after the draw, so that a
    // machine without fonts still runs the drawing code.
    if (!r.text().ready()) GTEST_SKIP() << "no font on this machine";
    EXPECT_GT(dark, 40) << "the glyph's strokes";
    EXPECT_GT(light, 400) << "the circle around them";
    // About 68 units from the centre (100, 100), well beyond the circle's radius of 50.
    EXPECT_TRUE(NearRgb(At(52, 52), kBack)) << "outside the circle";
}

TEST_F(FrameRendererTest, ScreenshotRoundTripsThroughPng) {
    r.DrawImage(Solid({0, 0, 100, 200}, Color(1, 0, 0)));
    // Half-transparent blue over black is saved as the blended 0x000080.
    r.DrawImage(Solid({100, 0, 100, 200}, Color(0, 0, 1, 0.5f)));
    std::string path = sdltest::OutPath("frame_roundtrip.png");
    // There is no EndFrame before this, so saving has to include the two draws still pending.
    ASSERT_TRUE(r.SavePng(path));
    SurfacePtr back = sdltest::LoadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, kW);
    EXPECT_EQ(back->h, kH);
    EXPECT_TRUE(NearRgb(sdltest::PixelOf(back.get(), 50, 100), 0xff0000)) << Hex(sdltest::PixelOf(back.get(), 50, 100));
    EXPECT_TRUE(NearRgb(sdltest::PixelOf(back.get(), 150, 100), 0x000080, 2)) << Hex(sdltest::PixelOf(back.get(), 150, 100));
    testing::internal::CaptureStderr();
    // A folder that does not exist makes writing fail. The caller gets false and stderr gets a
    // message, not a crash.
    EXPECT_FALSE(r.SavePng("/nonexistent-folder/x/y.png"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("screenshot"), std::string::npos);
}

// Drawing order holds across the rows the frame is drawn in, and between our loops and SDL's triangles.
TEST_F(FrameRendererTest, LaterDrawsCoverEarlierOnesAcrossBandsAndPaths) {
    r.DrawImage(Solid({0, 0, 200, 200}, Color(1, 0, 0)));
    r.DrawImage(Solid({-80, -80, 160, 160}, Color(0, 0, 1), Affine2::TRS({100, 100}, 30, {1, 1})));  // SDL path
    r.DrawImage(Solid({90, 0, 20, 200}, Color(0, 1, 0)));                                          // over it
    r.DrawImage(Solid({-10, -10, 20, 20}, Color(1, 1, 1), Affine2::TRS({100, 100}, 45, {1, 1})));  // over that
    r.EndFrame();
    // Forty units left of the centre, inside the turned square, whose sides are 80 from its
    // middle. Red here would mean that SDL's draw was lost under the earlier fill.
    EXPECT_TRUE(NearRgb(At(60, 100), 0x0000ff)) << Hex(At(60, 100));
    EXPECT_TRUE(NearRgb(At(100, 150), 0x00ff00)) << Hex(At(100, 150));
    EXPECT_TRUE(NearRgb(At(100, 40), 0x00ff00)) << Hex(At(100, 40));
    // Here all four draws overlap and the last one must win, although the paths alternate between
    // them.
    EXPECT_TRUE(NearRgb(At(100, 100), 0xffffff)) << Hex(At(100, 100));
    // The corners of the turned square reach about 113 units from the centre and this point is
    // about 137 away, so the first fill still shows.
    EXPECT_TRUE(NearRgb(At(3, 3), 0xff0000)) << Hex(At(3, 3));
}

TEST_F(FrameRendererTest, ResizingKeepsDrawingRotatedTextsAndPictures) {
    TextDraw t;
    t.rect = {-50, -15, 100, 30};
    t.text = "turn";
    t.fontSize = 20;
    t.color = Color::White();
    t.toScreen = Affine2::TRS({100, 100}, 30, {1, 1});
    ImageDraw d = Solid({-20, -20, 40, 40}, Color::White(), Affine2::TRS({50, 50}, 20, {1, 1}));
    d.texture = Quadrants();
    // This first frame makes the renderer create its resources for turned text and pictures, so
    // the resize has something to discard.
    r.DrawText(t);
    r.DrawImage(d);
    r.EndFrame();
    // The frame's renderer is remade at the new size; what it made for rotated draws goes with it.
    ASSERT_TRUE(r.Resize(120, 160));
    r.BeginFrame(Color::Black());
    r.DrawText(t);
    r.DrawImage(d);
    r.EndFrame();
    EXPECT_EQ(r.width(), 120);
    // Looks at red alone, so white text and the red and white quarters of the picture count, while
    // the blue and green ones do not.
    int lit = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) lit += sdltest::R(r.PixelAt(x, y)) > 100;
    EXPECT_GT(lit, 200);
}

TEST_F(FrameRendererTest, BrokenTransformsAndHugeShapesDrawNothingAndDoNotCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A single NaN spreads to the transformed x coordinates, and converting those to pixel
    // positions has no defined result.
    ImageDraw d = Solid({0, 0, 50, 50}, Color(1, 0, 0), Affine2{nan, 0, 0, 1, 0, 0});
    r.DrawImage(d);
    // Finite, so a NaN check alone would let it through, but 50 times 1e30 is far beyond the range
    // of an int.
    d.toScreen = Affine2{1e30f, 0, 0, 1e30f, 0, 0};
    r.DrawImage(d);
    TextDraw t;
    t.rect = {0, 0, 100, 100};
    t.text = "x";
    t.toScreen = Affine2{nan, 0, 0, nan, 0, 0};
    r.DrawText(t);
    // A rounded rect the size of a small town: skipped with a warning, not allocated.
    ImageDraw big = Solid({-50000, -50000, 100000, 100000}, Color::White());
    // At four bytes a pixel, a picture of 100000 x 100000 would need about 40 GB.
    big.sprite = Shape(engine::SpriteShape::RoundedRect, Color::White(), 10);
    // The capture spans both the draw and EndFrame, so the warning may come from either.
    testing::internal::CaptureStderr();
    r.DrawImage(big);
    r.EndFrame();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("too big"), std::string::npos);
    // A plain colour that large still covers the frame: it needs no picture.
    r.BeginFrame(Color::Black());
    big.sprite = nullptr;
    big.color = Color(0, 1, 0);
    r.DrawImage(big);
    EXPECT_TRUE(NearRgb(At(100, 100), 0x00ff00)) << Hex(At(100, 100));
}

TEST_F(FrameRendererTest, GreyscaleDrawsEachColourAsItsLuminance) {
    // A red circle with a green outline and a plain blue rect, both drawn in grey; a coloured twin beside.
    auto circle = Shape(engine::SpriteShape::Circle, Color(1, 0, 0));
    auto withOutline = std::make_shared<engine::Sprite>(*circle);
    withOutline->outlineWidth = 10;
    withOutline->outlineColor = Color(0, 1, 0);
    // Both draws use the same sprite at the same size and differ only in greyscale, so a cached
    // picture for one must not be handed to the other.
    for (bool grey : {true, false}) {
        ImageDraw d = Solid({grey ? 0.0f : 100.0f, 100, 100, 100}, Color::White());
        d.sprite = withOutline;
        d.greyscale = grey;
        r.DrawImage(d);
    }
    ImageDraw plain = Solid({0, 0, 100, 100}, Color(0, 0, 1));
    plain.greyscale = true;
    r.DrawImage(plain);
    // Luminance weights on the 0 to 255 scale, rounded by adding 0.5: red gives 76, green 150 and
    // blue 29.
    const int red = static_cast<int>(0.299f * 255 + 0.5f), green = static_cast<int>(0.587f * 255 + 0.5f);
    const int blue = static_cast<int>(0.114f * 255 + 0.5f);
    const auto grey = [](int y) { return static_cast<std::uint32_t>((y << 16) | (y << 8) | y); };
    EXPECT_TRUE(NearRgb(At(50, 150), grey(red), 3)) << Hex(At(50, 150));
    // The circle's centre is (50, 150) and its radius 50, so y = 197 is 47 units out, inside the
    // 10-unit outline.
    EXPECT_TRUE(NearRgb(At(50, 197), grey(green), 3)) << "the outline: " << Hex(At(50, 197));
    EXPECT_TRUE(NearRgb(At(150, 150), 0xff0000, 3)) << "the image without the mode keeps its colour: " << Hex(At(150, 150));
    EXPECT_TRUE(NearRgb(At(50, 50), grey(blue), 3)) << Hex(At(50, 50));
    EXPECT_TRUE(NearRgb(At(2, 102), kBack)) << "the circle's corner stays clear: " << Hex(At(2, 102));
}
