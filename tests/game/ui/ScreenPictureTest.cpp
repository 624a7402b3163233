// Pictures of the game screen drawn by the SDL renderer offscreen, kept under the build folder
// (screenshots/) so the look can be checked by eye; the tests check the skin's colours in them.
#include <cstdlib>
#include <filesystem>

#include "frame/OffscreenRenderer.h"
#include "ScreenFixture.h"
#include "frame/ConstDefine.h"
#include "game/StatisticManager.h"
#include "platform/backend/sdl/FrameRenderer.h"
#include "platform/backend/sdl/SceneRenderer.h"
#include "platform/backend/sdl/SdlBackend.h"

#include <cstring>
#include "game/ui/CalendarStageChangeView.h"
#include "game/ui/ChallengeTargetBannerView.h"
#include "game/ui/GameWinView.h"
#include "game/ui/PauseView.h"
#include "game/ui/RestartConfirm.h"
#include "progression/ChapRewardUI.h"
#include "progression/RewardDataWrapper.h"

namespace screentest {
namespace {

class ScreenPictureTest : public ScreenTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ScreenTest::SetUp();
        ASSERT_TRUE(sdl.Start(*eng));
    }
    void TearDown() override {
        sdl.Stop();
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
        eng->StepSeconds(2);  // past the best-score banner, when there is one
        for (int i = 0; i < 3; ++i) {
            int x1, y1, x2, y2;
            if (!FirstPair(x1, y1, x2, y2)) break;
            TapPair(x1, y1, x2, y2);
        }
        eng->StepSeconds(2.5);
    }
    OffscreenRenderer sdl;
};

TEST_F(ScreenPictureTest, LightBoardDrawsOnWhiteWithItsBars) {
    user->SetDarkMode(false);
    QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(QuendraGame::GameMode::Diagonal, 3);
    PlayAFewPairs();
    Shot("core_game_light.png");
    // Background in the light skin, the score in the top bar and the add button in the bottom bar.
    EXPECT_TRUE(Near(PixelAtCanvas(8, 1910), Rgb(Quendra::ConstDefine::LIGHT_BG_COLOR)));
    EXPECT_TRUE(Near(PixelAtCanvas(540 + 350 + 40, 320), 0x5270C6, 24));
}

TEST_F(ScreenPictureTest, DarkBoardDrawsOnPurpleWithItsBars) {
    user->SetDarkMode(true);
    QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(QuendraGame::GameMode::Diagonal, 3);
    PlayAFewPairs();
    Shot("core_game_dark.png");
    EXPECT_TRUE(Near(PixelAtCanvas(8, 1910), Rgb(Quendra::ConstDefine::DARK_BG_COLOR)));
    EXPECT_TRUE(Near(PixelAtCanvas(540 + 350 + 40, 320), 0x17D6C6, 24));
}

class DialogPictures : public ScreenPictureTest, public ::testing::WithParamInterface<bool> {
protected:
    std::string Skin() const { return GetParam() ? "dark" : "light"; }
    void OpenAndShoot(const std::string& cls, const std::string& name, Quendra::UI::UIObjs refresh = {}) {
        auto* w = ui->OpenUIWindow(cls, true);
        ASSERT_NE(w, nullptr) << cls;
        if (!refresh.empty()) w->Refresh(refresh);
        eng->StepSeconds(1.2);
        Shot(name + "_" + Skin() + ".png");
        // The panel is drawn over the dimmed board: the centre is not the board's background.
        EXPECT_FALSE(Near(PixelAtCanvas(540, 900), 0xFFFFFF, 2) && Near(PixelAtCanvas(540, 300), 0xFFFFFF, 2)) << cls;
        ui->CloseUIWindow(w, false);
        eng->StepFrames(2);
    }
};

TEST_P(DialogPictures, EveryDialogDrawsInBothSkins) {
    user->SetDarkMode(GetParam());
    QuendraGame::StatisticManager::Instance()->UpdateMaxScoreByMode(QuendraGame::GameMode::Diagonal, 1250);
    PlayAFewPairs();
    using namespace Quendra::UI;
    OpenAndShoot(PauseView::kFullClassName, "pause");
    OpenAndShoot(RestartConfirm::kFullClassName, "restart");
    Parlow::Scripts::Game::RewardDataWrapper bundle({{Parlow::Scripts::Game::ItemType::Undo, 2}, {Parlow::Scripts::Game::ItemType::Hint, 2}}, true);
    OpenAndShoot(ChapRewardUI::kFullClassName, "reward", {bundle, std::string("pause_rv_reward")});
    game->SingleUseData().isBreak = false;
    OpenAndShoot(GameWinView::kFullClassName, "gameover");
    game->SingleUseData().isBreak = true;
    OpenAndShoot(GameWinView::kFullClassName, "gameover_best");
    // The banners, caught mid-way.
    auto* banner = ui->OpenUIWindow(ChallengeTargetBannerView::kFullClassName, false);
    banner->Refresh({std::int32_t{1250}, ChallengeTargetBannerView::Callback([] {})});
    eng->StepSeconds(0.6);
    Shot("banner_target_" + Skin() + ".png");
    eng->StepSeconds(2);
    ui->OpenUIWindow(CalendarStageChangeView::kFullClassName, false);
    eng->StepSeconds(1.1);
    Shot("banner_stage_" + Skin() + ".png");
}

INSTANTIATE_TEST_SUITE_P(Skins, DialogPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

// Drawing only the bands that changed, and only what lies on screen, must give the very pixels of drawing
// everything everywhere: the game screen,
// a dialog opening over it and the tweens running under both, frame after frame.
TEST_F(ScreenPictureTest, DrawingOnlyWhatChangedGivesTheSamePixelsAsDrawingEverything) {
    PlayAFewPairs();
    backend::FrameRenderer tracked, full;
    ASSERT_TRUE(tracked.Init(eng->screen().width, eng->screen().height));
    ASSERT_TRUE(full.Init(eng->screen().width, eng->screen().height));
    full.SetChangeTracking(false);
    backend::SceneRenderer scene, everything;
    everything.SetCulling(false);
    auto same = [&](int step) {
        scene.Draw(*eng, tracked);
        everything.Draw(*eng, full);
        SDL_Surface* a = tracked.surface();
        SDL_Surface* b = full.surface();
        ASSERT_EQ(a->h, b->h);
        for (int y = 0; y < a->h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                                  static_cast<const char*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4),
                      0)
                << "row " << y << " differs at step " << step;
    };
    same(0);
    const auto bandsBefore = tracked.bandsDrawn();
    same(1);  // nothing moved: nothing drawn again
    EXPECT_EQ(tracked.bandsDrawn(), bandsBefore);
    EXPECT_FALSE(tracked.ChangedRows());
    Tap(Screen()->pause);  // the pause window opens with its zoom and fades
    for (int step = 2; step < 40; ++step) {
        eng->StepFrames(1);
        same(step);
    }
    int x1, y1, x2, y2;
    ui->CloseUIWindow(std::string(Quendra::UI::PauseView::kFullClassName), true);
    for (int step = 40; step < 70; ++step) {
        if (step == 50 && FirstPair(x1, y1, x2, y2)) {
            TapCell(x1, y1);
            TapCell(x2, y2);
        }
        eng->StepFrames(1);
        same(step);
    }
    EXPECT_LT(tracked.bandsDrawn(), full.bandsDrawn());
}

// The white hand of the dark skin, found by its pixels: drawn about as tall as the button it points at,
// its fingertip on the button.
TEST_F(ScreenPictureTest, TheGuideHandsAreDrawnAboutAsLargeAsTheirButtons) {
    user->SetDarkMode(true);
    CoreGameView* view = StartHintGuide();
    eng->StepFrames(1);
    auto inkOf = [&](const engine::GameObject* hand) {
        const engine::Rect r = backend::CanvasRectOf(hand);
        engine::Rect ink{0, 0, -1, -1};
        sdl->DrawFrame(*eng);
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
                if (!Near(PixelAtCanvas(x, y), 0xFFFFFF, 30)) continue;
                if (ink.width < 0) ink = {static_cast<float>(x), static_cast<float>(y), 0, 0};
                const float x0 = std::min(ink.x, static_cast<float>(x)), y0 = std::min(ink.y, static_cast<float>(y));
                const float x1 = std::max(ink.xMax(), static_cast<float>(x)), y1 = std::max(ink.yMax(), static_cast<float>(y));
                ink = {x0, y0, x1 - x0, y1 - y0};
            }
        return ink;
    };
    struct HandCase {
        const char* name;
        engine::RectTransform* hand;
        engine::GameObject* button;
    };
    auto check = [&](const HandCase& c) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Active(c.hand));
        c.hand->SetLocalScale({0.5f, 0.5f, 1});
        const engine::Rect button = backend::CanvasRectOf(c.button);
        const engine::Rect ink = inkOf(c.hand->gameObject());
        EXPECT_GE(ink.height, 0.7f * button.height) << "drawn " << ink.width << " x " << ink.height;
        EXPECT_GT(ink.yMax(), button.yMin());
        EXPECT_LT(ink.yMax(), button.center().y);
    };
    check({"hint", view->hintHand, view->hint->gameObject()});
    Tap(view->hint);
    eng->StepSeconds(2.1);
    check({"add rows", view->addHand, view->addRows->gameObject()});
    Shot("hint_guide_hand_dark.png");
}

}  // namespace
}  // namespace screentest
