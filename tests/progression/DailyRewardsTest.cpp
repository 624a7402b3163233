// The daily bonus's due day and draw, and the one question of the wheel's day that the start-up chain,
// the home page's tip and the wheel share.
#include <gtest/gtest.h>

#include <set>

#include "profile/ProfileFixture.h"
#include "progression/DailyBonusManager.h"
#include "progression/WheelView.h"

using namespace Parlow::Scripts::Game;

namespace {

class DailyRewardsTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        user = Start();
    }
    Quendra::UserProxy* user = nullptr;
};

TEST_F(DailyRewardsTest, ABonusIsDueOnceANewLocalDayHasBegunSinceTheLastClaim) {
    auto* bonus = DailyBonusManager::Instance();
    EXPECT_TRUE(bonus->CheckDailyBonus()) << "never claimed";
    user->SetLastGetDailyBonusTime(kNow);  // 2025-03-07 12:00 UTC
    EXPECT_FALSE(bonus->CheckDailyBonus());
    SetNow(kNow + 11 * 3600 + 59 * 60);  // 23:59 the same day
    EXPECT_FALSE(bonus->CheckDailyBonus());
    SetNow(kNow + 12 * 3600 + 1);  // just after midnight
    EXPECT_TRUE(bonus->CheckDailyBonus());
    // Days are local: in Tokyo (UTC+9) 12:00 UTC is 21:00, and 15:01 UTC is past midnight there.
    SetZone("Asia/Tokyo");
    SetNow(kNow + 3 * 3600 + 60);
    EXPECT_TRUE(bonus->CheckDailyBonus());
    SetNow(kNow + 2 * 3600);
    EXPECT_FALSE(bonus->CheckDailyBonus());
}

TEST_F(DailyRewardsTest, EveryPlayerDrawsFiveUndosOrThreeHints) {
    auto* bonus = DailyBonusManager::Instance();
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 200; ++i) {
        const auto [type, count] = bonus->GetTodayDailyBonus();
        seen.insert({static_cast<int>(type), count});
    }
    const std::set<std::pair<int, int>> expected{{static_cast<int>(ItemType::Undo), 5}, {static_cast<int>(ItemType::Hint), 3}};
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(bonus->BonusPool().size(), 4u);
    EXPECT_EQ(bonus->BonusPool()[3], (DailyBonusManager::Bonus{ItemType::Bomb, 1}));
}

TEST_F(DailyRewardsTest, SpinsUsedCountOnlyOnTheDayOfTheLastWheelOpening) {
    using Quendra::UI::WheelView;
    EXPECT_EQ(WheelView::UsedSpinsToday(), 0);
    EXPECT_TRUE(WheelView::IsSpinDue()) << "never opened";
    user->SetLastOpenWheelTime(kNow - 3600);
    user->SetUsedWheelCount(6);
    EXPECT_EQ(WheelView::UsedSpinsToday(), 6);
    EXPECT_FALSE(WheelView::IsSpinDue());
    // The next day the wheel is offered again although it has not been opened (and reset) yet.
    SetNow(kNow + 86400);
    EXPECT_EQ(WheelView::UsedSpinsToday(), 0);
    EXPECT_TRUE(WheelView::IsSpinDue());
    EXPECT_EQ(user->UsedWheelCount(), 6) << "only the wheel's opening resets the saved count";
}

}  // namespace
