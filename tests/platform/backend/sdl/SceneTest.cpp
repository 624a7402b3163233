/*
 * Draws one test template through the SDL backend and checks the resulting pictures pixel by
 * pixel. The fixture builds an engine and instantiates the template but leaves the backend
 * unstarted; a test then calls Shoot, which runs three frames and reads a screenshot back, or
 * starts host itself. CheckScene serves both the offscreen and the hidden-window run, so the two
 * must give the same picture. The bundle manager and the sorting layers are shared by the whole
 * process, which is why SetUp clears the cache and TearDown resets the layers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SdlTestSupport.h"
#include "platform/backend/sdl/FrameRenderer.h"
#include "platform/backend/sdl/TextEngine.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/bundle/BundleManager.h"
#include "platform/bundle/TemplateAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Ui.h"

using namespace backend;
using sdltest::Hex;
using sdltest::NearRgb;

namespace {

// The test template on a 1080x1920 screen, drawn by the SDL backend.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<engine::Engine>();
        // The screen gets its size before the template is instantiated. At and CheckScene use
        // canvas points as picture pixels, so every coordinate in these tests depends on
        // 1080x1920.
        eng->screen().width = 1080;
        eng->screen().height = 1920;
        engine::RegisterUiComponents();
        auto& bm = bundle::BundleManager::Instance();
        bm.Init(std::string(QUENDRA_SOURCE_DIR) + "/tests/platform/backend/sdl/data");
        // The manager outlives each test, so an asset parsed earlier could still be cached;
        // clearing it makes the template load afresh from this data folder.
        bm.ClearCache();
        root = bundle::Instantiate("Assets/Test/SdlScene.prefab");
        ASSERT_NE(root, nullptr);
        // Templates cannot set an image's type (the component's "type" key names the component).
        auto* bar = root->Find("HalfBar");
        ASSERT_NE(bar, nullptr);
        // CheckScene expects green up to about x = 500 and background beyond it, which depends on
        // this type.
        bar->GetComponent<engine::Image>()->type = engine::ImageType::Filled;
    }
    void TearDown() override {
        // The backend goes before the engine it was initialised with. host is still null in a test
        // that never started one.
        if (host) host->Shutdown();
        host.reset();
        eng.reset();
        engine::SortingLayers::Reset();
    }
    // Starts a backend and writes a picture of the frame; the picture read back.
    SurfacePtr Shoot(SdlOptions opt, const std::string& name) {
        // Kept in the fixture and not in a local, so a test can go on to query or step the same
        // backend after the picture is taken.
        host = std::make_unique<SdlBackend>(opt);
        if (!host->Init(*eng)) return nullptr;
        // WindowFramesShowTheTemplate counts on these three frames: the first is presented and the
        // other two are skipped as unchanged.
        for (int i = 0; i < 3; ++i) {
            host->PumpEvents(*eng);
            eng->Step(1.0 / 60);
            host->Present(*eng);
        }
        std::string path = sdltest::OutPath(name);
        if (!host->Screenshot(*eng, path)) return nullptr;
        return sdltest::LoadPng(path);
    }
    // The picture's pixel at a canvas point (origin bottom-left; the screen is the canvas here).
    static std::uint32_t At(SDL_Surface* s, int x, int y) { return sdltest::PixelOf(s, x, s->h - 1 - y); }
    // Counts pixels in a half-open box of canvas points: x0 and y0 are included, x1 and y1 are
    // not. The tolerance of 40 per channel also takes in edge pixels that are nearly the colour. A
    // point outside the picture reads as 0, so it would count as ink when the colour asked for is
    // black.
    static int CountInk(SDL_Surface* s, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += NearRgb(At(s, x, y), rgb, 40);
        return n;
    }
    // A failed ASSERT leaves only this function, not the calling test, so callers run it as their
    // last step.
    static void CheckScene(SDL_Surface* s) {
        ASSERT_EQ(s->w, 1080);
        ASSERT_EQ(s->h, 1920);
        const std::uint32_t bg = 0x202020;
        // The red rounded card: full inside, cut at its corners.
        EXPECT_TRUE(NearRgb(At(s, 300, 1650), 0xff0000, 2)) << Hex(At(s, 300, 1650));
        // Close to the left edge at mid height, where the rounding does not reach. The two corner
        // points below lie inside the card's bounding box but must show background.
        EXPECT_TRUE(NearRgb(At(s, 102, 1650), 0xff0000, 2)) << Hex(At(s, 102, 1650));
        EXPECT_TRUE(NearRgb(At(s, 101, 1798), bg, 2)) << "corner " << Hex(At(s, 101, 1798));
        EXPECT_TRUE(NearRgb(At(s, 498, 1501), bg, 2)) << "corner " << Hex(At(s, 498, 1501));
        // Both labels have ink of their colour; the CJK one is about four glyphs of 90 wide.
        EXPECT_GT(CountInk(s, 560, 1650, 1040, 1800, 0xffffff), 800);
        int cjk = CountInk(s, 560, 1480, 1040, 1630, 0xffff00);
        EXPECT_GT(cjk, 1500);
        int right = 0;
        // Walks the columns from the right and stops at the first one with yellow in it. The break
        // leaves only the inner loop; a non-zero right ends the outer one.
        for (int x = 1039; x > 560 && !right; --x)
            for (int y = 1480; y < 1630; ++y)
                if (NearRgb(At(s, x, y), 0xffff00, 40)) {
                    right = x;
                    break;
                }
        // Four glyphs of 90 make 360, so with a left edge at 560 the last ink should fall between
        // 880 and 960.
        EXPECT_NEAR(right - 560, 360, 40);
        // The bar is filled halfway from the left.
        EXPECT_TRUE(NearRgb(At(s, 300, 1250), 0x00ff00, 2)) << Hex(At(s, 300, 1250));
        // This probe and the next sit five pixels either side of x = 500, so the end of the fill
        // must lie between them.
        EXPECT_TRUE(NearRgb(At(s, 495, 1250), 0x00ff00, 2)) << Hex(At(s, 495, 1250));
        EXPECT_TRUE(NearRgb(At(s, 505, 1250), bg, 2)) << Hex(At(s, 505, 1250));
        EXPECT_TRUE(NearRgb(At(s, 850, 1250), bg, 2)) << Hex(At(s, 850, 1250));
        // The badge: a white circle with a dark 7 in it.
        EXPECT_TRUE(NearRgb(At(s, 960, 1010), 0xffffff, 2)) << Hex(At(s, 960, 1010));
        EXPECT_TRUE(NearRgb(At(s, 902, 1002), bg, 2)) << Hex(At(s, 902, 1002));
        // With a tolerance of 40 the background 0x202020 (32 per channel) would count as black
        // too, so this box has to stay inside the white circle.
        EXPECT_GT(CountInk(s, 930, 1030, 990, 1090, 0x000000), 100);
        // The scroll view shows its tall content only inside its own rect.
        EXPECT_TRUE(NearRgb(At(s, 540, 500), 0x3060ff, 2)) << Hex(At(s, 540, 500));
        // The view spans 200 to 800 vertically. Probes five pixels inside each edge must show
        // content, and those five pixels outside must show background.
        EXPECT_TRUE(NearRgb(At(s, 540, 795), 0x3060ff, 2)) << Hex(At(s, 540, 795));
        EXPECT_TRUE(NearRgb(At(s, 540, 205), 0x3060ff, 2)) << Hex(At(s, 540, 205));
        EXPECT_TRUE(NearRgb(At(s, 540, 805), bg, 2)) << "above the view " << Hex(At(s, 540, 805));
        EXPECT_TRUE(NearRgb(At(s, 540, 195), bg, 2)) << "below the view " << Hex(At(s, 540, 195));
        EXPECT_TRUE(NearRgb(At(s, 50, 500), bg, 2)) << "left of the view " << Hex(At(s, 50, 500));
    }

    // Declared before host, so member destruction also takes the backend down first.
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<SdlBackend> host;
    // Not deleted by the fixture, and not to be used once eng is reset.
    engine::GameObject* root = nullptr;
};

}  // namespace

TEST_F(SceneTest, OffscreenFramesShowTheTemplate) {
    SdlOptions opt;
    opt.offscreen = true;
    opt.audio = false;
    SurfacePtr shot = Shoot(opt, "scene_offscreen.png");
    ASSERT_TRUE(shot);
    EXPECT_FALSE(host->RealTime()) << "without a window, frames follow the fixed step";
    // Shoot called Present three times and took a screenshot, and neither adds to this count when
    // there is no window.
    EXPECT_EQ(host->presentedFrames(), 0) << "nothing is drawn until a picture is asked for";
    CheckScene(shot.get());
}

TEST_F(SceneTest, WindowFramesShowTheTemplate) {
    SdlOptions opt;
    opt.hidden = true;
    opt.audio = false;
    SurfacePtr shot = Shoot(opt, "scene_window.png");
    ASSERT_TRUE(shot) << "a window under " << (getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "the default driver");
    EXPECT_TRUE(host->RealTime());
    // Three frames of a still template: the first goes up, the two that change nothing are not presented.
    EXPECT_EQ(host->presentedFrames(), 1);
    EXPECT_EQ(eng->screen().width, 1080) << "the screen is the renderer's output";
    EXPECT_EQ(eng->screen().height, 1920);
    CheckScene(shot.get());
}

TEST_F(SceneTest, ScrollingMovesContentUnderTheClip) {
    SdlOptions opt;
    opt.offscreen = true;
    opt.audio = false;
    // A second, differently coloured block at the bottom of the 1500-high content comes into view.
    auto* content = root->Find("ScrollView/Content");
    ASSERT_NE(content, nullptr);
    auto* foot = engine::GameObject::Create("Foot", content);
    // The anchors span the full width along the content's bottom edge and the pivot sits on that
    // edge, so the size delta gives a full-width block 300 high.
    foot->transform()->SetAnchors({0, 0}, {1, 0});
    foot->transform()->SetPivot({0.5f, 0});
    foot->transform()->SetSizeDelta({0, 300});
    foot->AddComponent<engine::Image>()->SetColor(engine::Color(1, 0.5f, 0));
    SurfacePtr before = Shoot(opt, "scroll_before.png");
    ASSERT_TRUE(before);
    // This point is 50 above the view's lower edge at 200. Once scrolled to the end, the foot
    // covers 200 to 500 there, so the same point must change from blue to orange.
    EXPECT_TRUE(NearRgb(At(before.get(), 540, 250), 0x3060ff, 2)) << Hex(At(before.get(), 540, 250));
    // The backend started by Shoot is kept: one more step and a second screenshot are enough to
    // show the new position.
    root->Find("ScrollView")->GetComponent<engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
    eng->Step(1.0 / 60);
    std::string path = sdltest::OutPath("scroll_after.png");
    ASSERT_TRUE(host->Screenshot(*eng, path));
    SurfacePtr after = sdltest::LoadPng(path);
    ASSERT_TRUE(after);
    // Half of 255 is 127.5, so green may round to 0x7f or 0x80; the tolerance of 2 accepts both.
    EXPECT_TRUE(NearRgb(At(after.get(), 540, 250), 0xff8000, 2)) << Hex(At(after.get(), 540, 250));
    EXPECT_TRUE(NearRgb(At(after.get(), 540, 195), 0x202020, 2)) << "still clipped " << Hex(At(after.get(), 540, 195));
}

TEST_F(SceneTest, ScreenshotBeforeInitFailsWithAMessage) {
    // A separate backend that never gets Init; the fixture's host stays null here.
    SdlBackend idle(SdlOptions{});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(idle.Screenshot(*eng, sdltest::OutPath("never.png")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("screenshot"), std::string::npos);
}

TEST_F(SceneTest, ParticlesAreDrawnAsBurstsOfSmallImages) {
    auto* go = engine::GameObject::Create("Sparks", root);
    go->transform()->SetAnchors({0, 0}, {0, 0});
    go->transform()->SetAnchoredPosition({540, 1000});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // Speed 400 for half a second carries each particle 200 units. The lifetime of 2 outlasts the
    // picture, and with fadeOut off the colour can be compared with plain magenta.
    ps->burst.count = 8;
    ps->burst.speed = 400;
    ps->burst.size = 40;
    ps->burst.lifetime = 2;
    ps->burst.fadeOut = false;
    ps->burst.color = engine::Color(1, 0, 1);
    ps->duration = 2;
    SdlOptions opt;
    opt.offscreen = true;
    opt.audio = false;
    host = std::make_unique<SdlBackend>(opt);
    ASSERT_TRUE(host->Init(*eng));
    eng->StepSeconds(0.5);  // 200 units out
    std::string path = sdltest::OutPath("particles.png");
    ASSERT_TRUE(host->Screenshot(*eng, path));
    SurfacePtr shot = sdltest::LoadPng(path);
    ASSERT_TRUE(shot);
    // Eight dots on a ring of radius ~200 around the emitter, none left at its centre.
    EXPECT_TRUE(NearRgb(At(shot.get(), 540 + 200, 1000), 0xff00ff, 40)) << Hex(At(shot.get(), 740, 1000));
    EXPECT_TRUE(NearRgb(At(shot.get(), 540, 1000 + 200), 0xff00ff, 40)) << Hex(At(shot.get(), 540, 1200));
    EXPECT_FALSE(NearRgb(At(shot.get(), 540, 1000), 0xff00ff, 40));
    // The box reaches 240 either way from the emitter: 200 of travel, 20 for half a dot and 20
    // spare. A round dot 40 wide covers about 1257 pixels, so 900 for each of the eight leaves
    // room for soft edges.
    EXPECT_GT(CountInk(shot.get(), 300, 760, 780, 1240, 0xff00ff), 8 * 900);
}

TEST_F(SceneTest, LayoutMeasuresTextsWithTheDrawingFonts) {
    SdlOptions opt;
    opt.offscreen = true;
    opt.audio = false;
    host = std::make_unique<SdlBackend>(opt);
    ASSERT_TRUE(host->Init(*eng));
    if (!host->frame()->text().ready()) GTEST_SKIP() << "no font on this machine";
    auto* latin = root->Find("Latin")->GetComponent<engine::Text>();
    TextStyle s;
    s.pixelSize = latin->fontSize;
    TextSize drawn = host->frame()->text().Measure(latin->text, s);
    // Equality and not nearness: layout has to use the very measurement that drawing uses, or
    // labels would wrap or clip differently from their boxes.
    EXPECT_FLOAT_EQ(latin->PreferredWidth(), static_cast<float>(drawn.width));
    // The engine outlives the backend, so measuring must still work after this. TearDown calls
    // Shutdown a second time on the same host, so it has to bear being repeated.
    host->Shutdown();
    EXPECT_NE(latin->PreferredWidth(), static_cast<float>(drawn.width)) << "the built-in guess is back";
}
