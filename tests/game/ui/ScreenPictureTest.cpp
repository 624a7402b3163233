// Pictures of the game screen drawn by the SDL renderer offscreen, kept under the build folder
// (screenshots/) so the look can be checked by eye; the tests check the skin's colours in them.
#include <cstdlib>
#include <filesystem>

#include "ScreenFixture.h"
#include "frame/ConstDefine.h"
#include "platform/backend/sdl/FrameRenderer.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace screentest {
namespace {

class ScreenPictureTest : public ScreenTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ScreenTest::SetUp();
        backend::SdlOptions o;
        o.offscreen = true;
        o.audio = false;
        sdl = std::make_unique<backend::SdlBackend>(o);
        ASSERT_TRUE(sdl->Init(*eng));
    }
    void TearDown() override {
        if (sdl) sdl->Shutdown();
        sdl.reset();
        ScreenTest::TearDown();
    }
    std::string Shot(const std::string& name) {
        std::filesystem::create_directories(std::string(QUENDRA_BINARY_DIR) + "/screenshots");
        std::string path = std::string(QUENDRA_BINARY_DIR) + "/screenshots/" + name;
        sdl->DrawFrame(*eng);
        EXPECT_TRUE(sdl->Screenshot(*eng, path));
        return path;
    }
    // The frame's pixel at canvas point (x, y), origin bottom-left (the frame is the 1080x1920 canvas).
    std::uint32_t PixelAtCanvas(int x, int y) {
        auto* f = sdl->frame();
        return f->PixelAt(x * f->width() / 1080, (1919 - y) * f->height() / 1920);
    }
    static std::uint32_t Rgb(engine::Color c) {
        auto ch = [](float v) { return static_cast<std::uint32_t>(v * 255 + 0.5f); };
        return ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
    }
    static bool Near(std::uint32_t px, std::uint32_t rgb, int tol = 10) {
        for (int s : {16, 8, 0})
            if (std::abs(static_cast<int>((px >> s) & 0xff) - static_cast<int>((rgb >> s) & 0xff)) > tol) return false;
        return true;
    }
    void PlayAFewPairs() {
        user->SetHintItemNum(3);
        user->SetUndoItemNum(120);
        StartGame();
        for (int i = 0; i < 3; ++i) {
            int x1, y1, x2, y2;
            if (!FirstPair(x1, y1, x2, y2)) break;
            TapPair(x1, y1, x2, y2);
        }
        eng->StepSeconds(2.5);
    }
    std::unique_ptr<backend::SdlBackend> sdl;
};

TEST_F(ScreenPictureTest, LightBoardDrawsOnWhiteWithItsBars) {
    user->SetDarkMode(false);
    PlayAFewPairs();
    Shot("core_game_light.png");
    // Background in the light skin, the score in the top bar and the add button in the bottom bar.
    EXPECT_TRUE(Near(PixelAtCanvas(8, 1910), Rgb(Quendra::ConstDefine::LIGHT_BG_COLOR)));
    EXPECT_TRUE(Near(PixelAtCanvas(540 + 350 + 40, 320), 0x5270C6, 24));
}

TEST_F(ScreenPictureTest, DarkBoardDrawsOnPurpleWithItsBars) {
    user->SetDarkMode(true);
    PlayAFewPairs();
    Shot("core_game_dark.png");
    EXPECT_TRUE(Near(PixelAtCanvas(8, 1910), Rgb(Quendra::ConstDefine::DARK_BG_COLOR)));
    EXPECT_TRUE(Near(PixelAtCanvas(540 + 350 + 40, 320), 0x17D6C6, 24));
}

}  // namespace
}  // namespace screentest
