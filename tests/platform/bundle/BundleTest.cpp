/*
 * Checks how assets are loaded from a bundle folder: by extension, from the cache, on later frames
 * and when they fail. Most tests write small files into a temporary folder, point the shared
 * BundleManager at it through a scope object and load by path; the picture and sound files are
 * built byte by byte by the helpers. Asynchronous loads complete only while an engine steps, so
 * these tests count calls before and after Step. Failures are judged by the null result and by the
 * captured error output.
 */
#include <gtest/gtest.h>

#include "platform/bundle/BundleTestTypes.h"
#include "platform/bundle/PictureInfo.h"
#include "platform/bundle/SpriteAtlas.h"
#include "platform/bundle/TemplateAsset.h"

using namespace engine;
using namespace testtypes;
using bundle::AssetKind;
using bundle::BundleManager;

namespace {

// The header of a PNG: signature and IHDR; the pixel data is of no interest to the size reader.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // The length is passed because the literal contains zero bytes, at which a plain C string
    // would end.
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    // Width comes before height, each as four bytes with the highest first: 890 is 0x37A and
    // becomes 00 00 03 7A.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    s += std::string("\x08\x06\0\0\0", 5);
    s += std::string(4, '\0');  // CRC
    return s;
}

// A JPEG start: SOI, an APP0 segment, then a baseline frame header.
std::string JpegHeader(int w, int h) {
    std::string s("\xFF\xD8", 2);
    // The segment's length field, 16, counts itself but not the two marker bytes, which makes 18
    // bytes here. A reader has to skip by that length to reach the frame header.
    s += std::string("\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 18);
    s += std::string("\xFF\xC0\x00\x11\x08", 5);
    // Height comes before width, the reverse of the PNG order, so swapped reads show up with
    // pictures that are not square.
    s += static_cast<char>(h >> 8);
    s += static_cast<char>(h & 0xFF);
    s += static_cast<char>(w >> 8);
    s += static_cast<char>(w & 0xFF);
    // The frame header states a length of 17: two for the length, one for the precision, four for
    // the sizes and these ten.
    s += std::string(10, '\x01');
    return s;
}

// Builds a mono 16-bit PCM file of silence. Two bytes per sample make the sample rate half the
// byte rate: 88200 bytes per second means 44100 samples, and 44100 bytes of data last half a
// second.
std::string WavFile(std::uint32_t byteRate, std::uint32_t dataBytes) {
    auto le32 = [](std::uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    std::string fmt = std::string("\x01\0\x01\0", 4) + le32(byteRate / 2) + le32(byteRate) + std::string("\x02\0\x10\0", 4);
    // The RIFF size covers what follows it: 4 for WAVE, 8 and 16 for the format chunk, 8 for the
    // data header, then the data.
    return "RIFF" + le32(4 + 8 + 16 + 8 + dataBytes) + "WAVE" + "fmt " + le32(16) + fmt + "data" + le32(dataBytes) +
           std::string(dataBytes, '\0');
}

// Gives each test its own engine and a bundle folder with one small file per case, including two
// that cannot be parsed. The files are written in SetUp, after the scope has been built from the
// folder's path.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        dir.Write("Assets/Game/GameRes/Textures/Cards/tex_card_1.bytes", JpegHeader(890, 890));
        dir.Write("Assets/Game/GameRes/Configs/UIAssetPathConfig.asset",
                  R"({"pathList": [{"uiBaseClassName": "Quendra.UI.HomePageUI", "uiTemplatePath": "Assets/x.prefab"}]})");
        dir.Write("Assets/Game/GameRes/Audios/snd_game_add.wav", WavFile(88200, 44100));
        dir.Write("Assets/Game/GameRes/Audios/snd_background.mp3", "ID3");
        dir.Write("Assets/Pictures/card.png", PngHeader(64, 32));
        dir.Write("Assets/Pictures/photo.jpg", JpegHeader(320, 200));
        dir.Write("Assets/Pictures/broken.png", "not a picture");
        dir.Write("Assets/Bad/broken.asset", "{\"a\": ");
        dir.Write("Assets/T/small.prefab", R"({"name": "Small", "children": [{"name": "Child"}]})");
    }
    // Declared first, so it is destroyed last, after the scope and the folder.
    Engine eng;
    TempDir dir;
    // Needs dir to be constructed already, so it has to stay declared below it.
    BundleRootScope scope{dir.path()};
    BundleManager& bm = BundleManager::Instance();
};

}  // namespace

TEST_F(BundleTest, LoadsEachKindByItsExtension) {
    auto bytes = bm.Load<bundle::BytesAsset>("Assets/Game/GameRes/Textures/Cards/tex_card_1.bytes");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->kind, AssetKind::Bytes);
    EXPECT_EQ(bytes->path, "Assets/Game/GameRes/Textures/Cards/tex_card_1.bytes");
    // The extension decides the kind: although the content is a JPEG, it comes back as raw bytes,
    // unchanged.
    EXPECT_EQ(bytes->text(), JpegHeader(890, 890));

    auto config = bm.Load<bundle::ConfigAsset>("Assets/Game/GameRes/Configs/UIAssetPathConfig.asset");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->data["pathList"][0]["uiBaseClassName"], "Quendra.UI.HomePageUI");

    auto wav = bm.Load<bundle::AudioClipAsset>("Assets/Game/GameRes/Audios/snd_game_add.wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->filePath, dir.path() + "/Assets/Game/GameRes/Audios/snd_game_add.wav");
    // The data size over the byte rate, 44100 / 88200, gives half a second.
    EXPECT_DOUBLE_EQ(wav->length, 0.5);
    auto mp3 = bm.Load<bundle::AudioClipAsset>("Assets/Game/GameRes/Audios/snd_background.mp3");
    ASSERT_TRUE(mp3);
    EXPECT_EQ(mp3->length, 0);  // only the audio backend decodes compressed sound

    auto png = bm.Load<bundle::TextureAsset>("Assets/Pictures/card.png");
    ASSERT_TRUE(png && png->texture);
    EXPECT_EQ(png->texture->width, 64);
    EXPECT_EQ(png->texture->height, 32);
    EXPECT_EQ(png->texture->encoded.size(), PngHeader(64, 32).size());
    auto jpg = bm.Load<bundle::TextureAsset>("Assets/Pictures/photo.jpg", AssetKind::Texture);
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->texture->width, 320);
    EXPECT_EQ(jpg->texture->height, 200);

    auto tpl = bm.Load<bundle::TemplateAsset>("Assets/T/small.prefab");
    ASSERT_TRUE(tpl);
    EXPECT_EQ(tpl->rootName(), "Small");
    // The root and its one child.
    EXPECT_EQ(tpl->ObjectCount(), 2u);
}

TEST_F(BundleTest, CachesParsedAssetsUntilCleared) {
    auto a = bm.Load("Assets/T/small.prefab");
    auto b = bm.Load("Assets/T/small.prefab", AssetKind::Template);
    // Asking for the matching kind or for none finds the same cached object.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(bm.IsCached("Assets/T/small.prefab"));
    bm.ClearCache();
    auto c = bm.Load("Assets/T/small.prefab");
    ASSERT_TRUE(c);
    // a still holds the old asset, so its address cannot have been reused and a different pointer
    // means a new parse.
    EXPECT_NE(a, c);
}

TEST_F(BundleTest, FailuresGiveNullAndOneLineNamingThePath) {
    struct Case {
        const char* path;
        AssetKind kind;
        const char* expect;
    };
    // The cases cover a missing file, broken content, a kind that does not match, an unknown
    // extension and a path that climbs out of the folder.
    const Case cases[] = {
        {"Assets/Nope/missing.prefab", AssetKind::Any, "no such asset"},
        {"Assets/Bad/broken.asset", AssetKind::Any, "malformed JSON"},
        {"Assets/Pictures/broken.png", AssetKind::Any, "not a PNG or JPEG"},
        {"Assets/T/small.prefab", AssetKind::SpriteAtlas, "is a template, not a sprite atlas"},
        {"Assets/Pictures/card.png", AssetKind::Bytes, "is a texture, not a bytes asset"},
        {"Assets/T/readme.md", AssetKind::Any, "unsupported asset type"},
        {"../outside.prefab", AssetKind::Any, "may not leave the bundle folder"},
    };
    bm.Load("Assets/T/small.prefab");  // cached kinds are checked too
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        auto a = bm.Load(c.path, c.kind);
        auto lines = Lines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(a, nullptr) << c.path;
        // Exactly one line: a failure must not be reported again by an outer layer.
        ASSERT_EQ(lines.size(), 1u) << c.path;
        EXPECT_NE(lines[0].find(c.path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.expect), std::string::npos) << lines[0];
    }
    // Exists speaks of the file and not of its content; this one has just failed to parse.
    EXPECT_TRUE(bm.Exists("Assets/Bad/broken.asset"));
    EXPECT_FALSE(bm.Exists("Assets/Nope/missing.prefab"));
}

TEST_F(BundleTest, AsyncLoadCompletesOnALaterFrameNeverInsideTheCall) {
    int calls = 0;
    bundle::AssetPtr got;
    // Starts with a text that success must replace, so the empty string checked below shows that
    // the callback set it.
    std::string error = "unset";
    bm.LoadAsync("Assets/T/small.prefab", AssetKind::Template, [&](bundle::AssetPtr a, const std::string& e) {
        ++calls;
        got = a;
        error = e;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bm.PendingCount(), 1u);
    eng.Step(1.0 / 60);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->kind, AssetKind::Template);
    EXPECT_EQ(error, "");
    EXPECT_EQ(bm.PendingCount(), 0u);
    // A further frame shows that a finished load is not delivered twice.
    eng.Step(1.0 / 60);
    EXPECT_EQ(calls, 1);
}

TEST_F(BundleTest, AsyncLoadStartedDuringAFrameWaitsForTheNextAndChainsInOrder) {
    std::vector<std::string> order;
    std::int64_t startFrame = 0;
    auto id = eng.AddTicker(FramePhase::Input, [&](double) {
        // startFrame doubles as the flag for having started: once it holds a non-zero frame
        // number, later ticks return at once.
        if (startFrame) return;
        startFrame = eng.time().frameCount;
        bm.LoadAsync("Assets/Pictures/card.png", AssetKind::Texture, [&](bundle::AssetPtr, const std::string&) {
            order.push_back("card@" + std::to_string(eng.time().frameCount - startFrame));
            // A load started by a completion joins a later frame.
            bm.LoadAsync("Assets/Pictures/photo.jpg", AssetKind::Any, [&](bundle::AssetPtr a, const std::string&) {
                order.push_back(std::string(a ? "photo" : "none") + "@" + std::to_string(eng.time().frameCount - startFrame));
            });
        });
        // The typed form passes the callback a texture pointer, so no cast is needed there.
        bm.LoadAsync<bundle::TextureAsset>("Assets/Pictures/photo.jpg", AssetKind::Texture,
                                          [&](std::shared_ptr<bundle::TextureAsset> t, const std::string&) {
                                              order.push_back("typed " + std::to_string(t ? t->texture->width : 0));
                                          });
    });
    eng.StepFrames(4);
    eng.RemoveTicker(id);
    // Loads requested in one frame complete in the order of the requests, no earlier than the next
    // frame. The load started inside the first callback comes one frame after that. Four steps
    // leave time for a wrong extra delivery to show.
    EXPECT_EQ(order, (std::vector<std::string>{"card@1", "typed 320", "photo@2"}));
}

TEST_F(BundleTest, AsyncFailureReportsNullAndTheErrorText) {
    // Starts as a real asset, so the null checked below must have come from the callback.
    bundle::AssetPtr got = std::make_shared<bundle::Asset>();
    std::string error;
    testing::internal::CaptureStderr();
    bm.LoadAsync("Assets/Nope/atlas.spriteatlas", AssetKind::SpriteAtlas, [&](bundle::AssetPtr a, const std::string& e) {
        got = a;
        error = e;
    });
    eng.Step(1.0 / 60);
    auto lines = Lines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(got, nullptr);
    EXPECT_NE(error.find("no such asset"), std::string::npos);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Assets/Nope/atlas.spriteatlas"), std::string::npos);
}

TEST_F(BundleTest, AsyncCallbackThatThrowsIsReportedAndOthersStillRun) {
    int ran = 0;
    bm.LoadAsync("Assets/T/small.prefab", AssetKind::Any, [](bundle::AssetPtr, const std::string&) {
        throw std::runtime_error("boom");
    });
    // Queued behind the throwing load and due in the same step, so it runs only if the exception
    // is contained.
    bm.LoadAsync("Assets/T/small.prefab", AssetKind::Any, [&](bundle::AssetPtr, const std::string&) { ++ran; });
    testing::internal::CaptureStderr();
    eng.Step(1.0 / 60);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("boom"), std::string::npos);
    EXPECT_EQ(ran, 1);
}

TEST_F(BundleTest, PendingLoadsOfAnEngineThatGoesAwayAreDropped) {
    bool ran = false;
    {
        Engine other;
        // Two engines are alive here, and the load goes with the newer one: when that is destroyed
        // at the end of the block, nothing stays pending.
        bm.LoadAsync("Assets/T/small.prefab", AssetKind::Any, [&](bundle::AssetPtr, const std::string&) { ran = true; });
        EXPECT_EQ(bm.PendingCount(), 1u);
    }
    EXPECT_EQ(bm.PendingCount(), 0u);
    // Stepping the remaining engine must not deliver the dropped load.
    eng.StepFrames(2);
    EXPECT_FALSE(ran);
    // The manager still serves the engine that remains.
    bm.LoadAsync("Assets/T/small.prefab", AssetKind::Any, [&](bundle::AssetPtr a, const std::string&) { ran = a != nullptr; });
    eng.Step(1.0 / 60);
    EXPECT_TRUE(ran);
}

TEST_F(BundleTest, InitializeReportsOnALaterFrame) {
    int calls = 0;
    bool ok = false;
    bm.InitializeAsync([&](bool r) { ++calls; ok = r; });
    // The same rule as for loads: the callback does not run inside the call that registers it.
    EXPECT_EQ(calls, 0);
    eng.Step(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
}

TEST(PictureInfo, ReadsSizesFromHeadersAndRejectsOthers) {
    struct Case {
        std::string bytes;
        bundle::PictureFormat format;
        int w, h;
    };
    std::string jpegWithFill = JpegHeader(17, 9);
    // Inserted straight after the two bytes of SOI, so the next marker reads FF FF E0.
    jpegWithFill.insert(2, "\xFF", 1);  // fill bytes before a marker are allowed
    // The shortened inputs stop just short of a size. Twenty PNG bytes end after the width, and 24
    // JPEG bytes end after the frame header's length field.
    const Case cases[] = {
        {PngHeader(890, 890), bundle::PictureFormat::Png, 890, 890},
        {JpegHeader(360, 240), bundle::PictureFormat::Jpeg, 360, 240},
        {jpegWithFill, bundle::PictureFormat::Jpeg, 17, 9},
        {PngHeader(890, 890).substr(0, 20), bundle::PictureFormat::Unknown, 0, 0},
        {JpegHeader(360, 240).substr(0, 24), bundle::PictureFormat::Unknown, 0, 0},
        {"GIF89a....", bundle::PictureFormat::Unknown, 0, 0},
        {"", bundle::PictureFormat::Unknown, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that a rejected input sets both sizes to 0 and does not leave
        // them untouched.
        int w = -1, h = -1;
        auto f = bundle::ReadPictureSize(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), w, h);
        EXPECT_EQ(f, c.format);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST(SpriteAtlas, ParsesShapesColoursAndSizes) {
    Engine eng;
    BundleRootScope scope(SampleBundle());
    auto atlas = BundleManager::Instance().Load<bundle::SpriteAtlasAsset>("Assets/Test/sample.spriteatlas");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"button", "dot", "mask", "star"}));

    auto button = atlas->GetSprite("button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->name, "button");
    EXPECT_EQ(button->atlasPath, "Assets/Test/sample.spriteatlas");
    EXPECT_EQ(button->shape, SpriteShape::RoundedRect);
    // A colour channel is its two hex digits over 255: 0x33 is 51, which gives 0.2.
    EXPECT_FLOAT_EQ(button->fill.r, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(button->fill.g, 0xAA / 255.0f);
    EXPECT_FLOAT_EQ(button->cornerRadius, 24);
    EXPECT_FLOAT_EQ(button->outlineWidth, 3);
    EXPECT_FLOAT_EQ(button->outlineColor.a, 128 / 255.0f);
    EXPECT_EQ(button->size, Vector2(300, 120));

    auto dot = atlas->GetSprite("dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->shape, SpriteShape::Circle);
    EXPECT_EQ(dot->fill, Color(1, 0, 0, 1));  // six digits: opaque
    EXPECT_EQ(dot->pivot, Vector2(0.5f, 0));

    auto star = atlas->GetSprite("star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->shape, SpriteShape::Glyph);
    EXPECT_EQ(star->glyph, "★");
    EXPECT_FLOAT_EQ(star->glyphColor.g, 0xD7 / 255.0f);

    auto mask = atlas->GetSprite("mask");
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->shape, SpriteShape::Rect);
    EXPECT_EQ(mask->size, Vector2(100, 100));  // the default size

    EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
}

TEST(SpriteAtlas, PictureRegionsTakeTheirSizeAndBadEntriesAreReported) {
    Engine eng;
    TempDir dir;
    dir.Write("Assets/Pictures/sheet.png", PngHeader(256, 128));
    dir.Write("Assets/Atlas/pics.spriteatlas", R"({"sprites": {
        "whole": {"picture": "Assets/Pictures/sheet.png"},
        "part": {"picture": "Assets/Pictures/sheet.png", "region": [0, 0, 64, 32]},
        "odd": {"shape": "hexagon", "color": "#00FF00"},
        "lost": {"picture": "Assets/Pictures/none.png"}
    }})");
    BundleRootScope scope(dir.path());
    testing::internal::CaptureStderr();
    auto atlas = BundleManager::Instance().Load<bundle::SpriteAtlasAsset>("Assets/Atlas/pics.spriteatlas");
    auto lines = Lines(testing::internal::GetCapturedStderr());
    ASSERT_TRUE(atlas);
    // One line for each bad entry. They are reported in name order, so lost comes before odd
    // although the file lists odd first.
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("sprite 'lost'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Assets/Pictures/none.png"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("sprite 'odd'"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("hexagon"), std::string::npos) << lines[1];

    auto whole = atlas->GetSprite("whole");
    ASSERT_TRUE(whole && whole->texture);
    EXPECT_EQ(whole->shape, SpriteShape::Picture);
    EXPECT_EQ(whole->size, Vector2(256, 128));
    // Without a region the sprite takes the whole picture, and its size follows from that.
    EXPECT_EQ(whole->region, Rect(0, 0, 256, 128));
    auto part = atlas->GetSprite("part");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->texture, whole->texture);  // one texture per picture
    EXPECT_EQ(part->size, Vector2(64, 32));
    auto odd = atlas->GetSprite("odd");
    ASSERT_TRUE(odd);  // kept with the default shape
    EXPECT_EQ(odd->shape, SpriteShape::Rect);
    EXPECT_EQ(odd->fill, Color(0, 1, 0, 1));
}

TEST(SpriteAtlas, MalformedAtlasesGiveNullAndOneLine) {
    Engine eng;
    TempDir dir;
    // The first file breaks off in the middle of the JSON. The second is valid JSON but lacks the
    // sprites key, which must be refused just the same.
    dir.Write("Assets/Atlas/a.spriteatlas", R"({"sprites": {"x": )");
    dir.Write("Assets/Atlas/b.spriteatlas", R"({"sprite": {}})");
    BundleRootScope scope(dir.path());
    for (const char* path : {"Assets/Atlas/a.spriteatlas", "Assets/Atlas/b.spriteatlas"}) {
        testing::internal::CaptureStderr();
        auto atlas = BundleManager::Instance().Load<bundle::SpriteAtlasAsset>(path);
        auto lines = Lines(testing::internal::GetCapturedStderr());
        EXPECT_EQ(atlas, nullptr);
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_NE(lines[0].find(path), std::string::npos);
    }
}

// A refused file is remembered: later lookups answer at once with the same reason, without reading
// or parsing it again, until the cache is cleared.
TEST(SpriteAtlas, AMalformedAtlasIsRememberedAsFailed) {
    Engine eng;
    TempDir dir;
    // The brackets balance, so it is the nesting depth that gets the file refused and not a syntax
    // error.
    const std::string deep = R"({"sprites": )" + std::string(70000, '[') + std::string(70000, ']') + "}";
    dir.Write("Assets/Atlas/deep.spriteatlas", deep);
    dir.Write("Assets/Atlas/a.spriteatlas", R"({"sprites": {"x": )");
    BundleRootScope scope(dir.path());
    auto& bm = BundleManager::Instance();
    std::string first, again;
    EXPECT_EQ(bm.TryLoad("Assets/Atlas/deep.spriteatlas", AssetKind::SpriteAtlas, first), nullptr);
    EXPECT_NE(first.find("levels deep"), std::string::npos) << first;
    // Overwrites first with this file's own reason, which the later lookup must repeat word for
    // word.
    EXPECT_EQ(bm.TryLoad("Assets/Atlas/a.spriteatlas", AssetKind::SpriteAtlas, first), nullptr);
    // Mended on disk: the failure still stands (nothing is read again) until the cache is cleared.
    dir.Write("Assets/Atlas/a.spriteatlas", R"({"sprites": {"x": {"shape": "rect", "color": "#FF0000"}}})");
    EXPECT_EQ(bm.TryLoad("Assets/Atlas/a.spriteatlas", AssetKind::SpriteAtlas, again), nullptr);
    EXPECT_EQ(again, first);
    bm.ClearCache();
    EXPECT_NE(bm.TryLoad("Assets/Atlas/a.spriteatlas", AssetKind::SpriteAtlas, again), nullptr) << again;
}
