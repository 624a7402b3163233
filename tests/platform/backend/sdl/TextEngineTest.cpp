/*
 * Exercises text measuring and drawing, first on TextEngine alone and then through FrameRenderer.
 * The first half checks font fallback, wrapping, rich text, alignment, fitting and the cache of
 * rendered blocks, using the counters renders and keyBuilds to tell reuse from fresh work. The
 * second half draws labels into a small frame and looks at where the ink lands. Expected sizes are
 * ranges and not exact numbers because the fonts come from the machine, and the fixtures skip
 * their tests when it has none.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "SdlTestSupport.h"
#include "platform/backend/sdl/FrameRenderer.h"
#include "platform/backend/sdl/TextEngine.h"
#include "platform/engine/ui/Text.h"

using namespace backend;
using sdltest::A;

namespace {

class TextEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so tests may use text
        // without checking ready.
        if (!text.Init()) GTEST_SKIP() << "no font on this machine";
    }
    static TextStyle Style(int px = 32) {
        TextStyle s;
        s.pixelSize = px;
        return s;
    }
    // Columns and rows that hold ink.
    static SDL_Rect InkBounds(SDL_Surface* s, int minAlpha = 128) {
        // The bounds start inverted and shrink onto the ink. With no ink at all the width comes
        // out as -w, so a check such as ink.w > 5 fails as it should.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (A(sdltest::PixelOf(s, x, y)) >= minAlpha) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // Sizes are compared first; surfaces of different size count as different pictures, and the
    // pixel loop can then use one pair of bounds.
    static bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
        if (a->w != b->w || a->h != b->h) return false;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x)
                if (sdltest::PixelOf(a, x, y) != sdltest::PixelOf(b, x, y)) return false;
        return true;
    }
    TextEngine text;
};

}  // namespace

TEST_F(TextEngineTest, FontChainCoversLatinCyrillicAndCjk) {
    ASSERT_GE(text.fontFiles().size(), 2u) << "a Latin font and a CJK font";
    // The first face must cover Latin, accented Latin and Cyrillic, while each CJK character must
    // come from a later face. A higher index is what shows that the fallback took place.
    int latin = text.FaceFor(U'A', 32);
    EXPECT_EQ(latin, 0);
    EXPECT_EQ(text.FaceFor(U'é', 32), latin);
    EXPECT_EQ(text.FaceFor(U'Ж', 32), latin);
    for (char32_t cjk : {U'中', U'漢', U'あ', U'カ', U'한'}) {
        int f = text.FaceFor(cjk, 32);
        EXPECT_GT(f, latin) << "U+" << std::hex << static_cast<int>(cjk);
    }
}

// Each language of the interface draws real, distinct glyphs: a missing glyph would come out as the same box.
TEST_F(TextEngineTest, EveryInterfaceScriptDrawsDistinctGlyphs) {
    struct Pair {
        const char* lang;
        const char* a;
        const char* b;
    };
    const Pair pairs[] = {{"en", "A", "B"},   {"fr", "é", "ç"},   {"de", "ß", "ü"},  {"es", "ñ", "¿"},
                          {"pt", "ã", "õ"},   {"ru", "Ж", "Я"},   {"zh-Hans", "国", "语"}, {"zh-Hant", "國", "語"},
                          {"ja", "あ", "カ"}, {"ko", "한", "글"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.lang);
        TextBlock* a = text.Render(p.a, Style(40));
        ASSERT_TRUE(a);
        // Render returns a block that belongs to the engine's cache, so the picture is copied
        // before the next call and not read through the old pointer.
        SurfacePtr aCopy(SDL_DuplicateSurface(a->surface.get()));
        TextBlock* b = text.Render(p.b, Style(40));
        ASSERT_TRUE(b);
        EXPECT_FALSE(SamePixels(aCopy.get(), b->surface.get()));
        SDL_Rect ink = InkBounds(b->surface.get());
        EXPECT_GT(ink.w, 5);
        EXPECT_GT(ink.h, 5);
    }
}

TEST_F(TextEngineTest, CjkGlyphsAreAboutOneEmWide) {
    TextSize s = text.Measure("你好世界", Style(40));
    // Four glyphs at 40 pixels make 160; the tolerance accepts 136 to 184.
    EXPECT_NEAR(s.width, 160, 24);
    EXPECT_EQ(s.lines, 1);
    TextSize mixed = text.Measure("Score 分数 100", Style(40));
    // The two CJK glyphs should add about 80 pixels. The text compared with keeps both spaces, so
    // only the glyphs make the difference.
    EXPECT_GT(mixed.width, text.Measure("Score  100", Style(40)).width + 60);
}

TEST_F(TextEngineTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    TextStyle s = Style(24);
    s.wrapWidth = 120;
    TextSize words = text.Measure("one two three four five six seven", s);
    EXPECT_GE(words.lines, 3);
    EXPECT_LE(words.width, 120);
    // This sentence has no spaces, so its line breaks can only fall between characters.
    TextSize cjk = text.Measure("这是一个很长的中文句子需要换行显示", s);
    EXPECT_GE(cjk.lines, 3);
    EXPECT_LE(cjk.width, 120);
    TextSize longWord = text.Measure("Supercalifragilisticexpialidocious", s);
    EXPECT_GE(longWord.lines, 2) << "a word wider than the box breaks inside";
    EXPECT_LE(longWord.width, 120);
    // A wrap width of 0 turns wrapping off; after that only newlines start a line.
    s.wrapWidth = 0;
    EXPECT_EQ(text.Measure("one two three four five six seven", s).lines, 1);
    // The empty line between the two newlines counts as well: first, second, empty, fourth.
    EXPECT_EQ(text.Measure("first\nsecond\n\nfourth", s).lines, 4);
}

TEST_F(TextEngineTest, RichTextTagsStyleRunsAndUnknownTagsStayVisible) {
    TextStyle s = Style(32);
    // A known tag must take no room itself, so a colour change leaves the width exactly as it was.
    EXPECT_EQ(text.Measure("<color=#FF0000>abc</color>", s).width, text.Measure("abc", s).width);
    EXPECT_GT(text.Measure("<b>abc</b>", s).width, text.Measure("abc", s).width);
    // The block's height follows its tallest run: one letter at 64 among letters at 32 has to
    // raise it.
    EXPECT_GT(text.Measure("a<size=64>b</size>", s).height, text.Measure("ab", s).height + 10);
    EXPECT_GT(text.Measure("<foo>abc", s).width, text.Measure("abc", s).width);
    s.richText = false;
    EXPECT_GT(text.Measure("<b>abc</b>", s).width, text.Measure("abc", s).width + 30) << "tags are letters when off";

    s = Style(32);
    s.color = 0xffffffff;
    TextBlock* b = text.Render("<color=#FF0000>RRR</color>WWW", s);
    ASSERT_TRUE(b);
    int red = 0, white = 0;
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x) {
            std::uint32_t p = sdltest::PixelOf(b->surface.get(), x, y);
            // Soft glyph edges are left out, so only nearly solid pixels are judged by colour.
            if (A(p) < 200) continue;
            // Colour is counted only on its expected side, so runs drawn in the wrong order or in
            // one colour fail.
            if (sdltest::NearRgb(p, 0xff0000, 10) && x < b->width / 2) ++red;
            if (sdltest::NearRgb(p, 0xffffff, 10) && x > b->width / 2) ++white;
        }
    EXPECT_GT(red, 30);
    EXPECT_GT(white, 30);
}

TEST_F(TextEngineTest, LinesAlignWithinTheBlock) {
    TextStyle s = Style(30);
    s.align = HAlign::Right;
    TextBlock* b = text.Render("i\nwide line", s);
    ASSERT_TRUE(b);
    // The short first line ends at the right edge.
    SurfacePtr top(MakeSurface(b->width, b->height / 2));
    // The block has two lines, so its upper half holds just the short one.
    SDL_Rect half{0, 0, b->width, b->height / 2};
    // A plain copy and not a blend, so InkBounds sees the alpha values of the block itself.
    SDL_SetSurfaceBlendMode(b->surface.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(b->surface.get(), &half, top.get(), nullptr);
    SDL_Rect ink = InkBounds(top.get());
    EXPECT_GT(ink.x, b->width / 2);
    // Four pixels of slack allow for the empty margin a glyph may have on its right side.
    EXPECT_GE(ink.x + ink.w, b->width - 4);
}

TEST_F(TextEngineTest, RenderedBlocksAreCachedByTextAndStyle) {
    // Counters are compared as differences, so the checks do not depend on where they start.
    auto r0 = text.renders;
    TextBlock* a = text.Render("cached", Style(20));
    TextBlock* again = text.Render("cached", Style(20));
    EXPECT_EQ(a, again);
    EXPECT_EQ(text.renders - r0, 1u);
    text.Render("cached", Style(21));
    text.Render("other", Style(20));
    // One render for the first text, one for the new size and one for the new text; the repeated
    // call added none.
    EXPECT_EQ(text.renders - r0, 3u);
    EXPECT_EQ(text.Render("   ", Style(20)), nullptr) << "only spaces show nothing";
}

// A label keeps its render key: built again only when its text or style changes, never handed a block
// its cache let go of or one of another cache.
TEST_F(TextEngineTest, AKeptKeyIsRebuiltOnlyWhenTheLabelChanges) {
    engine::TextRenderKey kept;
    auto builds = text.keyBuilds;
    TextBlock* a = text.Render("Score 120", Style(20), &kept);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(text.Render("Score 120", Style(20), &kept), a);
    // The first call builds the key and the second reuses it, so two calls make one build.
    EXPECT_EQ(text.keyBuilds - builds, 1u) << "an unchanged label is not keyed again";
    struct Change {
        const char* what;
        std::string s;
        TextStyle style;
    };
    TextStyle red = Style(20), bigger = Style(24), bold = Style(20);
    red.color = 0xffff0000u;
    bold.bold = true;
    TextStyle faded = Style(20);
    faded.color = 0x80ffffffu;  // the alpha is applied when drawing: the same block
    // Each entry differs from the state the one before it left in kept, starting from "Score 120"
    // at size 20, so each must cost exactly one build.
    const Change changes[] = {{"text", "Score 121", Style(20)}, {"size", "Score 121", bigger}, {"colour", "Score 121", red},
                              {"font", "Score 121", bold}};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        builds = text.keyBuilds;
        TextBlock* b = text.Render(c.s, c.style, &kept);
        EXPECT_EQ(text.keyBuilds - builds, 1u);
        // The call without a kept key comes after the count has been checked, since it may build a
        // key of its own.
        EXPECT_EQ(b, text.Render(c.s, c.style)) << "the block the plain key finds";
    }
    builds = text.keyBuilds;
    text.Render("Score 121", faded, &kept);
    text.Render("Score 121", bold, &kept);
    // kept last held the bold style, so going to faded and back to bold makes two changes,
    // although the fade leads to no new picture.
    EXPECT_EQ(text.keyBuilds - builds, 2u);
    // The cache lets go of every block: the kept key finds a fresh one, not the freed one.
    text.SetFrame(100);
    text.Trim(101, 0);
    // With no blocks left, the pointer a from above is stale and must not be followed.
    EXPECT_EQ(text.cachedBlocks(), 0u);
    const auto renders = text.renders;
    TextBlock* again = text.Render("Score 121", bold, &kept);
    ASSERT_NE(again, nullptr);
    // Text and style match what kept already holds, yet a render is needed: an unchanged key must
    // not bring back a block that is gone.
    EXPECT_EQ(text.renders - renders, 1u);
    EXPECT_EQ(again, text.Render("Score 121", bold));
    // Another cache never takes this one's block.
    TextEngine other;
    ASSERT_TRUE(other.Init());
    // kept still refers to a block in the first engine's cache, with the same text and style. The
    // second engine has to notice that the cache is not its own.
    TextBlock* theirs = other.Render("Score 121", bold, &kept);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs, other.Render("Score 121", bold));
    // The first engine still holds its block, so the two addresses belong to live blocks and
    // comparing them means something.
    EXPECT_NE(theirs, again);
}

TEST_F(TextEngineTest, TruncationDropsLinesBelowTheBoxButKeepsTheFirst) {
    TextStyle s = Style(24);
    TextSize all = text.Measure("one\ntwo\nthree\nfour", s);
    ASSERT_EQ(all.lines, 4);
    // Half the height of four lines plus 2 leaves room for about two. The result must fit that
    // limit and yet exceed a quarter of the full height, so more than one line survives.
    s.maxHeight = all.height / 2 + 2;
    TextBlock* half = text.Render("one\ntwo\nthree\nfour", s);
    ASSERT_TRUE(half);
    EXPECT_LE(half->height, s.maxHeight);
    EXPECT_GT(half->height, all.height / 4);
    s.maxHeight = 3;  // smaller than a line
    TextBlock* first = text.Render("one\ntwo", s);
    ASSERT_TRUE(first);
    EXPECT_GT(first->height, 3) << "the first line still shows";
}

TEST_F(TextEngineTest, BestFitShrinksUntilTheTextFits) {
    TextStyle s = Style(40);
    s.wrapWidth = 200;
    // The arguments after the style are the box, 200 by 60, and the allowed sizes, 8 to 60. The
    // answer must fall below 40 although 60 is permitted.
    int size = text.FitPixelSize("a rather long sentence that must fit in a small box", s, 200, 60, 8, 60);
    EXPECT_LT(size, 40);
    // The chosen size is measured again with the same wrap width, so the fit is checked
    // independently of the search.
    s.pixelSize = size;
    TextSize m = text.Measure("a rather long sentence that must fit in a small box", s);
    EXPECT_LE(m.height, 60);
    // The search goes up to the largest allowed size, 30, and does not stop at the style's own
    // pixel size.
    EXPECT_EQ(text.FitPixelSize("ok", s, 200, 60, 8, 30), 30) << "a short text takes the largest size";
}

// A plain test without the fixture, so that it also runs on machines where the fixture would skip
// for lack of a font.
TEST(TextEngineFonts, MissingOrBrokenFontsAreReportedAndTextsDrawNothing) {
    std::string notAFont = sdltest::OutPath("not-a-font.ttf");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine opens it.
    std::ofstream(notAFont) << "this is not a font";
    TextEngine text;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(text.InitWithFiles({"/nonexistent/font.ttf", notAFont}));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not found"), std::string::npos) << err;
    EXPECT_NE(err.find("no usable font"), std::string::npos) << err;
    EXPECT_FALSE(text.ready());
    // Captured afresh, so the message has to come from the drawing and measuring calls and not
    // from the failed start.
    testing::internal::CaptureStderr();
    EXPECT_EQ(text.Render("hello", TextStyle{}), nullptr);
    EXPECT_EQ(text.Measure("hello", TextStyle{}).width, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no font"), std::string::npos);
}

TEST_F(TextEngineTest, BadUtf8IsDrawnWithReplacementsNotACrash) {
    // 0xff and 0xfe never occur in UTF-8, and 0xc3 opens a two-byte sequence that the end of the
    // string cuts off. Each gives one replacement character, three in all.
    std::string bad = "ok\xff\xfe\xc3";
    TextBlock* b = text.Render(bad, Style(24));
    ASSERT_TRUE(b);
    EXPECT_GT(b->width, text.Measure("ok", Style(24)).width);
    EXPECT_EQ(DecodeUtf8(bad), (std::u32string{U'o', U'k', 0xFFFD, 0xFFFD, 0xFFFD}));
}

// ---- texts in a frame

namespace {
// Draws into a 300x200 frame owned by the fixture. SetUp has already begun a black frame, so a
// test may draw at once; one that needs a clean picture begins another.
class FrameTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(r.Init(300, 200));
        if (!r.text().ready()) GTEST_SKIP() << "no font on this machine";
        r.BeginFrame(engine::Color::Black());
    }
    static TextDraw Label(std::string s, int anchor) {
        TextDraw d;
        // The rect is the whole frame, so the anchor alone decides where the text lands.
        d.rect = {0, 0, 300, 200};
        d.text = std::move(s);
        d.fontSize = 30;
        d.color = engine::Color(1, 1, 0);
        d.anchor = anchor;
        return d;
    }
    // Ink bounds in screen coordinates of the whole frame.
    SDL_Rect Ink() {
        // Ink means a red channel above 128, which suits yellow text on black. Without ink the
        // width becomes a large negative number, so the ASSERT on ink.w in the anchor test fails.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                if (sdltest::R(r.PixelAt(x, y)) > 128) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    FrameRenderer r;
};
}  // namespace

TEST_F(FrameTextTest, AnchorsPlaceTheTextInItsRect) {
    struct Case {
        int anchor;
        bool left, right, top, bottom;
    };
    // Anchor 0 is the top left, 4 the centre and 8 the bottom right. A case with neither left nor
    // right set is checked for horizontal centring, and likewise for top and bottom.
    const Case cases[] = {{0, true, false, true, false}, {4, false, false, false, false}, {8, false, true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        // A new frame for each case, so ink from the previous anchor does not widen the bounds.
        r.BeginFrame(engine::Color::Black());
        r.DrawText(Label("Ab", c.anchor));
        SDL_Rect ink = Ink();
        ASSERT_GT(ink.w, 10);
        int cx = ink.x + ink.w / 2, cy = ink.y + ink.h / 2;
        if (c.left) {
            EXPECT_LT(ink.x, 10);
        }
        if (c.right) {
            EXPECT_GT(ink.x + ink.w, 290);
        }
        if (c.top) {
            EXPECT_LT(ink.y, 15);
        }
        if (c.bottom) {
            EXPECT_GT(ink.y + ink.h, 180);
        }
        if (!c.left && !c.right) {
            EXPECT_NEAR(cx, 150, 12);
        }
        if (!c.top && !c.bottom) {
            EXPECT_NEAR(cy, 100, 12);
        }
    }
}

TEST_F(FrameTextTest, ColourIsBakedAndAlphaFadesWithoutRerendering) {
    TextDraw d = Label("Fade", 4);
    r.DrawText(d);
    auto renders = r.text().renders;
    d.color.a = 0.5f;
    r.BeginFrame(engine::Color::Black());
    r.DrawText(d);
    EXPECT_EQ(r.text().renders, renders) << "a fade reuses the rendered text";
    std::uint32_t brightest = 0;
    // The mask keeps only the red channel in place, so the maximum can be compared directly and
    // shifted down once at the end. Full yellow at half alpha over black gives about 128.
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) brightest = std::max(brightest, r.PixelAt(x, y) & 0x00ff0000u);
    EXPECT_NEAR(static_cast<int>(brightest >> 16), 128, 6);
}

TEST_F(FrameTextTest, ChangingOneLabelRerendersOnlyThatLabel) {
    std::vector<TextDraw> labels;
    for (int i = 0; i < 10; ++i) {
        TextDraw d = Label("Label " + std::to_string(i), 0);
        // The strips run from y = 180 down to 18 in steps of 18, each 18 high, so the labels do
        // not overlap.
        d.rect = {0, 180.0f - 18 * i, 300, 18};
        d.fontSize = 14;
        labels.push_back(d);
    }
    for (auto& d : labels) r.DrawText(d);
    r.EndFrame();
    // Read after the first frame has drawn all ten labels, so only work done in the second frame
    // counts.
    auto renders = r.text().renders;
    labels[3].text = "Changed";
    r.BeginFrame(engine::Color::Black());
    for (auto& d : labels) r.DrawText(d);
    r.EndFrame();
    EXPECT_EQ(r.text().renders - renders, 1u);
}

TEST_F(FrameTextTest, RotatedTextIsDrawnTurned) {
    TextDraw d = Label("IIIIIIII", 4);
    // Centred on the origin, so the 90 degree turn goes about the middle of the label before it is
    // moved to the centre of the frame.
    d.rect = {-100, -20, 200, 40};
    d.toScreen = engine::Affine2::TRS({150, 100}, 90, {1, 1});
    r.DrawText(d);
    r.EndFrame();
    SDL_Rect ink = Ink();
    EXPECT_GT(ink.h, ink.w * 2) << "a turned line stands upright";
}
