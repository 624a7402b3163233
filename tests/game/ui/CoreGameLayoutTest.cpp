#include <gtest/gtest.h>

#include "game/ui/CoreGameLayout.h"

using Quendra::UI::CoreGameLayout;

namespace {

struct LayoutCase {
    const char* screen;
    float canvasHeight;
    float zoneHeight;
    std::int32_t rows;
    bool tall;
    float zoneSizeDeltaY;
    float zoneBottom;
    float bottomBarY;
};

// Banner reference: centred 75 units above the bottom, 150 high, so its top is at 150.
constexpr float kBannerY = 75, kBannerH = 150;

class CoreGameLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CoreGameLayoutCases, ZoneRowsAndBottomBar) {
    const LayoutCase& c = GetParam();
    auto r = CoreGameLayout::Compute(c.canvasHeight, kBannerY, kBannerH);
    EXPECT_FLOAT_EQ(r.zoneHeight, c.zoneHeight);
    EXPECT_EQ(r.initGridRows, c.rows);
    EXPECT_EQ(r.tall, c.tall);
    EXPECT_FLOAT_EQ(r.zoneSizeDeltaY, c.zoneSizeDeltaY);
    EXPECT_FLOAT_EQ(r.zoneBottom, c.zoneBottom);
    EXPECT_FLOAT_EQ(r.bottomBarY, c.bottomBarY);
    // The zone always fits between its top inset and the canvas bottom.
    EXPECT_FLOAT_EQ(r.zoneBottom + r.zoneHeight, r.canvasHeight - CoreGameLayout::ZONE_TOP_INSET);
    EXPECT_LE(r.initGridRows, CoreGameLayout::MAX_INIT_ROWS);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenHeights, CoreGameLayoutCases,
    ::testing::Values(
        // 1920 reference: 1239 units of board, ceil(10.77) = 11 rows, bar left at 320.
        LayoutCase{"reference_1080x1920", 1920, 1239, 11, false, -681, 441, 320},
        // A squat tablet canvas: 919 units, 8 rows.
        LayoutCase{"tablet_1600", 1600, 919, 8, false, -681, 441, 320},
        // 1380 units is exactly 12 rows: still the normal branch.
        LayoutCase{"twelve_rows_exact", 2061, 1380, 12, false, -681, 441, 320},
        // One unit more asks for a 13th row: the tall branch, zone 1440 high, bar in the free band.
        LayoutCase{"first_tall", 2062, 1440, 13, true, -(2062 - 1440), 382, (150 + 382) / 2.0f + 44},
        // 1080x2400 phones: zone 1719 would ask for 15 rows; capped at 13.
        LayoutCase{"phone_1080x2400", 2400, 1440, 13, true, -960, 720, (150 + 720) / 2.0f + 44},
        LayoutCase{"phone_1080x2340", 2340, 1440, 13, true, -900, 660, (150 + 660) / 2.0f + 44},
        // No UI root yet (size 0): read as the reference.
        LayoutCase{"no_root", 0, 1239, 11, false, -681, 441, 320},
        // A canvas smaller than both insets still gives one row, never zero or negative.
        LayoutCase{"tiny", 600, -81, 1, false, -681, 441, 320}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.screen); });

TEST(CoreGameLayout, RowsForZoneRoundsUpExceptExactMultiples) {
    EXPECT_EQ(CoreGameLayout::RowsForZone(115), 1);
    EXPECT_EQ(CoreGameLayout::RowsForZone(116), 2);
    EXPECT_EQ(CoreGameLayout::RowsForZone(1380), 12);
    EXPECT_EQ(CoreGameLayout::RowsForZone(1380.5f), 13);
    EXPECT_EQ(CoreGameLayout::RowsForZone(0), 1);
}

TEST(CoreGameLayout, BadgeWidensFromOneHundred) {
    EXPECT_EQ(CoreGameLayout::ToolBadgeSize(0), (engine::Vector2{49, 49}));
    EXPECT_EQ(CoreGameLayout::ToolBadgeSize(99), (engine::Vector2{49, 49}));
    EXPECT_EQ(CoreGameLayout::ToolBadgeSize(100), (engine::Vector2{75, 49}));
    EXPECT_EQ(CoreGameLayout::ToolBadgeSize(65535), (engine::Vector2{75, 49}));
}

}  // namespace

// The same sums applied by the screen itself, on a phone taller than the reference.
#include "ScreenFixture.h"

namespace screentest {
namespace {

class TallScreenTest : public ScreenTest {
protected:
    void BeforeRun() override {
        eng->screen().width = 1080;
        eng->screen().height = 2400;
        eng->screen().safeArea = {0, 0, 1080, 2400};
    }
};

TEST_F(TallScreenTest, ZoneShrinksTo1440AndTheBoardStartsWithThirteenRows) {
    // The canvas scaler settles on the screen's width over the first frames, as under a loading screen.
    eng->StepFrames(3);
    StartGame();
    CoreGameView* view = Screen();
    ASSERT_NE(view, nullptr);
    const float canvasH = ui->GetRealGameSize().y;
    ASSERT_GT(canvasH, 2061) << "the canvas follows the screen's width on tall screens";
    auto expected = Quendra::UI::CoreGameLayout::Compute(canvasH, 75, 150);
    EXPECT_TRUE(expected.tall);
    EXPECT_EQ(game->InitGridRows(), 13);
    EXPECT_EQ(game->GridMatrix().size(), 13u);
    EXPECT_NEAR(view->gameRectTrans->rect().height, 1440, 0.5);
    EXPECT_NEAR(view->bottomTrans->anchoredPosition().y, expected.bottomBarY, 0.5);
    // Thirteen rows are the screen's board: no scrolling yet.
    EXPECT_FALSE(view->gameRect->vertical);
}

TEST_F(ScreenTest, ReferenceScreenKeepsTheZoneBetweenItsInsets) {
    StartGame();
    CoreGameView* view = Screen();
    EXPECT_NEAR(view->gameRectTrans->rect().height, 1239, 0.5);
    EXPECT_NEAR(view->bottomTrans->anchoredPosition().y, 320, 0.5);
    EXPECT_EQ(game->InitGridRows(), 11);
}

}  // namespace
}  // namespace screentest
