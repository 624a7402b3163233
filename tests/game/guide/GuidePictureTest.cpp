// Pictures of the tutorial drawn by the SDL renderer offscreen, kept under the build folder
// (screenshots/guide_*.png) to be looked at; the tests check the skin's background, that the step texts
// are drawn, and that every character of them has a font in the language shown.
#include <cstdlib>
#include <filesystem>

#include "frame/OffscreenRenderer.h"
#include "GuideFixture.h"
#include "frame/ConstDefine.h"
#include "frame/I18N.h"
#include "platform/backend/sdl/FrameRenderer.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/TextEngine.h"

namespace guidetest {
namespace {

// Plays the tutorial once for each listed pair of skin and language and checks what reaches the
// screen. Shot draws a frame and saves it, and PixelAtCanvas, Near and InkOf then judge pixels of
// the drawn frame, so a Shot has to come before any pixel check. Font coverage is checked apart
// from the drawing: CodePoints splits a text into characters, and each is looked up in the
// fixture's own TextEngine.
struct Look {
    bool dark;
    const char* language;
};

// Decodes UTF-8: the top bits of the first byte give the length, and each further byte adds six
// bits. The no-break space C2 A0 has length 2, starts as 0x02 and becomes 0x02 << 6 | 0x20 = 0xA0.
// A sequence cut off by the end of the string is read only as far as its bytes go.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3f);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

class GuidePictureTest : public GuideTest, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The language is set before the base SetUp so that it is already in place when the game
        // starts and chooses its texts.
        engine::Application::SetSystemLanguage(GetParam().language);
        GuideTest::SetUp();
        user->SetDarkMode(GetParam().dark);
        ASSERT_TRUE(sdl.Start(*eng));
        ASSERT_TRUE(fonts.Init());
    }
    void TearDown() override {
        // The renderer was started on the engine, so it stops before the base fixture takes the
        // game down.
        sdl.Stop();
        GuideTest::TearDown();
        engine::Application::SetSystemLanguage("");
    }
    void Shot(const std::string& what) {
        std::filesystem::create_directories(std::string(QUENDRA_BINARY_DIR) + "/screenshots");
        const std::string name = std::string("guide_") + (GetParam().dark ? "dark_" : "light_") + GetParam().language + "_" + what + ".png";
        sdl->DrawFrame(*eng);
        EXPECT_TRUE(sdl->Screenshot(*eng, std::string(QUENDRA_BINARY_DIR) + "/screenshots/" + name));
    }
    std::uint32_t PixelAtCanvas(int x, int y) {
        auto* f = sdl->frame();
        // Canvas y counts upwards and frame rows count downwards, hence the flip. The scaling
        // allows other frame sizes: in a frame of 540 by 960, canvas point (20, 20) is read at
        // column 10, row 949.
        return f->PixelAt(x * f->width() / 1080, (1919 - y) * f->height() / 1920);
    }
    // Each channel is compared on its own, and alpha is ignored. The added 0.5 rounds, so 0.5
    // becomes 128.
    static bool Near(std::uint32_t px, engine::Color c, int tol = 12) {
        const std::uint32_t rgb[] = {static_cast<std::uint32_t>(c.r * 255 + 0.5f), static_cast<std::uint32_t>(c.g * 255 + 0.5f),
                                     static_cast<std::uint32_t>(c.b * 255 + 0.5f)};
        const int shifts[] = {16, 8, 0};
        for (int i = 0; i < 3; ++i)
            if (std::abs(static_cast<int>((px >> shifts[i]) & 0xff) - static_cast<int>(rgb[i])) > tol) return false;
        return true;
    }
    // Pixels of the text's colour inside its box: the text is drawn, not just its box.
    int InkOf(const engine::Text* text) {
        // Every second pixel is sampled in both directions, so the count is about a quarter of the
        // real ink. The wider tolerance of 40 also accepts glyph edges that are slightly blended
        // with the background.
        const engine::Rect r = backend::CanvasRectOf(text->gameObject());
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 2)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 2)
                if (Near(PixelAtCanvas(x, y), text->color(), 40)) ++n;
        return n;
    }
    void ExpectTextsDrawn(const char* where) {
        for (const engine::Text* t : {Guide()->guideTitle, Guide()->guideText}) {
            EXPECT_GT(InkOf(t), 40) << where << ": '" << t->text << "'";
            for (char32_t cp : CodePoints(t->text)) {
                // Plain and no-break spaces draw nothing, so they need no font.
                if (cp == ' ' || cp == 0xA0) continue;
                EXPECT_GE(fonts.FaceFor(cp, 44), 0) << where << ": U+" << std::hex << static_cast<std::uint32_t>(cp);
            }
        }
    }
    OffscreenRenderer sdl;
    backend::TextEngine fonts;
};

TEST_P(GuidePictureTest, StepsAndTheEndWindowDrawInTheSkinAndLanguage) {
    const engine::Color bg = GetParam().dark ? Quendra::ConstDefine::DARK_BG_COLOR : Quendra::ConstDefine::LIGHT_BG_COLOR;
    StartGuide();
    eng->StepSeconds(2.1);
    Shot("welcome");
    EXPECT_TRUE(Near(PixelAtCanvas(20, 20), bg)) << std::hex << PixelAtCanvas(20, 20);
    PressNext();
    Shot("step0");
    ExpectTextsDrawn("step 0");
    // The bare key on screen would mean that the title was not translated.
    EXPECT_NE(Guide()->guideTitle->text, "UI_TUTORIAL_STEP1_TITLE");
    PlayPair(0, 2, 0, 3);
    PlayPair(0, 0, 1, 0);
    PlayPair(1, 1, 1, 2);
    PlayPair(1, 3, 2, 4);
    eng->StepSeconds(0.5);
    Shot("step4");
    ExpectTextsDrawn("step 4");
    PlayPair(0, 1, 2, 3);
    Shot("step5");
    ExpectTextsDrawn("step 5");
    PlayPair(1, 4, 2, 0, 1.5);
    Shot("step6");
    ExpectTextsDrawn("step 6");
    Tap(Guide()->addRows);
    eng->StepSeconds(2);
    PlayPair(1, 2, 2, 2);
    PlayPair(1, 1, 2, 1, 1.5);
    Shot("step9");
    PlayPair(0, 4, 1, 0, 1.5);
    ASSERT_NE(EndWindow(), nullptr);
    Shot("end");
    const engine::Text* homeText = EndWindow()->homeText;
    EXPECT_GT(InkOf(homeText), 40);
    for (char32_t cp : CodePoints(homeText->text))
        EXPECT_GE(fonts.FaceFor(cp, 44), 0) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
}

INSTANTIATE_TEST_SUITE_P(Looks, GuidePictureTest,
                         ::testing::Values(Look{false, "en"}, Look{true, "en"}, Look{true, "ja"}, Look{false, "zh-Hans"}),
                         [](const ::testing::TestParamInfo<Look>& i) {
                             // Test names may hold only letters, digits and underscores, so
                             // zh-Hans in the light skin becomes light_zh_Hans. The picture files
                             // keep the hyphen.
                             std::string n = std::string(i.param.dark ? "dark_" : "light_") + i.param.language;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace guidetest
