// What the build lays out in its bundle folder: every sound the game names is there in the format its
// path says, and the assets of the window frame load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frame/ParlowConst.h"
#include "platform/bundle/BundleManager.h"
#include "platform/engine/ui/Audio.h"

using R = Quendra::ParlowConst::Res;

namespace {

// Reads at most n bytes. The string is cut to what was really read, so a shorter file gives a
// shorter string and a file that cannot be opened an empty one.
std::string Head(const std::filesystem::path& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<std::size_t>(in.gcount()));
    return s;
}

// Accepts a leading ID3 tag or a bare frame header, which starts with eleven set bits: 0xFF, then
// a byte whose top three bits are set, as in 0xFB & 0xE0 = 0xE0. The casts are needed because a
// signed char holding 0xFF would compare as -1.
bool IsMp3(const std::string& head) {
    if (head.rfind("ID3", 0) == 0) return true;
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF && (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0;
}

}  // namespace

TEST(ShippedAssetsTest, EverySoundOfTheGameIsInTheBundleInItsFormat) {
    const std::filesystem::path root = QUENDRA_BUNDLE_DIR;
    int sounds = 0;
    for (const char* path : R::ALL) {
        std::string p = path;
        if (p.find("/Audios/") == std::string::npos) continue;
        ++sounds;
        SCOPED_TRACE(p);
        auto file = root / p;
        ASSERT_TRUE(std::filesystem::exists(file)) << "run the build (the sounds target makes it)";
        // Twelve bytes cover a WAV header's start: "RIFF", a four-byte size, then "WAVE" at offset
        // 8.
        std::string head = Head(file, 12);
        if (p.size() > 4 && p.compare(p.size() - 4, 4, ".wav") == 0) {
            EXPECT_EQ(head.substr(0, 4), "RIFF");
            EXPECT_EQ(head.substr(8, 4), "WAVE");
            double len = engine::Audio::WavLength(file.string());
            EXPECT_GT(len, 0.03);
            EXPECT_LT(len, 3.0);  // effects are short
        } else {
            EXPECT_TRUE(IsMp3(head)) << "not an MP3 stream";
            EXPECT_GT(std::filesystem::file_size(file), 1000u);
        }
    }
    // Guards the loop itself, which would pass without checking a thing if the path filter matched
    // nothing. Adding or removing a sound means changing this number.
    EXPECT_EQ(sounds, 14);
}

TEST(ShippedAssetsTest, TheFramesAssetsLoadFromTheBundle) {
    // A manager of its own, so the shared instance keeps its folder and cache.
    bundle::BundleManager bm;
    bm.Init(QUENDRA_BUNDLE_DIR);
    for (const char* path : {R::UIASSETPATHCONFIG, R::PREFAB_COMMON_FLOAT_TIPS, R::PREFAB_CLEAR_VFX, R::PREFAB_CLEAR_ROW_VFX,
                             R::PREFAB_CLEAR_ROW, R::PREFAB_CLEAR_NUMBER, R::PREFAB_WIN_GOLD_SPARK, R::PREFAB_CARD_MASK,
                             R::PREFAB_GUIDE_GRID_ROW, R::PREFAB_COMMON_DIALOG, R::ATLAS_HOMEPAGE_W, R::ATLAS_TROPHY,
                             R::ATLAS_GAME, "Assets/Game/GameRes/Scenes/scene_main.prefab"}) {
        std::string error;
        EXPECT_TRUE(bm.TryLoad(path, bundle::AssetKind::Any, error)) << path << ": " << error;
    }
}
