#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SdlTestSupport.h"
#include "platform/backend/headless/Host.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/ui/Ui.h"

using namespace backend;

namespace {
struct HostCase {
    const char* name;
    bool headless;
};
class HostShots : public ::testing::TestWithParam<HostCase> {
protected:
    void TearDown() override {
        Host::SetBackendFactory(nullptr);
        engine::SortingLayers::Reset();
    }
};
}  // namespace

// The game's host with this backend: the placeholder scene, pictured after a fraction of a second of game
// time, in a window (under the offscreen driver when there is no display) and in a headless run.
TEST_P(HostShots, PlaceholderSceneIsPictured) {
    engine::RegisterUiComponents();
    Host::SetBackendFactory([](BackendMode mode) { return CreateSdlBackendFor(mode == BackendMode::Offscreen); });
    HostOptions opt;
    opt.headless = GetParam().headless;
    // A bundle of its own: the cream backdrop with the dark title, the kind of scene shown without a game entry.
    opt.bundle = sdltest::OutPath(std::string("host-bundle-") + GetParam().name);
    std::filesystem::create_directories(opt.bundle + "/Assets/Game/GameRes/Scenes");
    std::ofstream(opt.bundle + "/" + Host::kPlaceholderScene) << R"({
      "name": "Canvas", "rect": {"sizeDelta": [1080, 1920]},
      "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
      "children": [
        {"name": "Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image", "color": "#F5F1E8FF"}]},
        {"name": "Title", "rect": {"sizeDelta": [960, 220], "anchoredPosition": [0, 120]},
         "components": [{"type": "Text", "text": "Quendra", "fontSize": 140, "alignment": "MiddleCenter", "color": "#3B3630FF"}]}
      ]})";
    opt.dataDir = sdltest::OutPath(std::string("host-data-") + GetParam().name);
    opt.shotAfter = 0.1;
    opt.shotFile = sdltest::OutPath(std::string("placeholder_") + GetParam().name + ".png");
    std::filesystem::remove(opt.shotFile);
    {
        Host host(opt);
        EXPECT_EQ(host.Main(), kExitOk);
    }
    SurfacePtr shot = sdltest::LoadPng(opt.shotFile);
    ASSERT_TRUE(shot) << opt.shotFile;
    EXPECT_GT(shot->h, shot->w) << "portrait";
    // The cream background, and the dark title across the middle.
    EXPECT_TRUE(sdltest::NearRgb(sdltest::PixelOf(shot.get(), 5, 5), 0xF5F1E8, 2));
    int dark = 0;
    int cy = shot->h / 2 - shot->h / 16;  // the title sits a little above the centre
    for (int y = cy - shot->h / 20; y < cy + shot->h / 20; ++y)
        for (int x = 0; x < shot->w; ++x) dark += sdltest::NearRgb(sdltest::PixelOf(shot.get(), x, y), 0x3B3630, 30);
    EXPECT_GT(dark, shot->w * shot->h / 400) << "the title's letters";
}

INSTANTIATE_TEST_SUITE_P(Modes, HostShots, ::testing::Values(HostCase{"window", false}, HostCase{"headless", true}),
                         [](const auto& info) { return std::string(info.param.name); });
