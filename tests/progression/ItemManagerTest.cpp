// Items: the use check with its counted press, grants and spends within the profile's limits, and
// the reward bundle.
#include <gtest/gtest.h>

#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "game/GameManager.h"
#include "platform/mvc/Mediator.h"
#include "profile/ProfileFixture.h"
#include "progression/ItemManager.h"
#include "progression/RewardDataWrapper.h"
#include "services/GameAdsManager.h"
#include "services/GameAdsRecorder.h"
#include "services/GameLogManager.h"
#include "services/AnalyticsFiles.h"
#include "services/FirebaseManager.h"

using namespace Parlow::Scripts::Game;

namespace {

// Runs item presses, grants and spends against a freshly started profile and checks what they
// leave behind. UseItem answers yes or no and counts the press in the shared SingleUseData, while
// AddItem and ConsumeItem change the profile's count and send an UPDATE_ITEM_INFO note that the
// mediator here collects. An advertisement offer is read back from the recorder's request list.
// Reward bundles and the reset of SingleUseData are checked on plain objects.
class ItemNotes : public mvc::Mediator {
public:
    ItemNotes() : mvc::Mediator("ItemNotes") {}
    std::vector<std::string> ListNotificationInterests() const override { return {Quendra::NotiName::UPDATE_ITEM_INFO}; }
    void HandleNotification(const mvc::Notification& n) override {
        // The pointer form of any_cast gives null for a body of another type, so such a note is
        // skipped instead of throwing.
        if (auto* p = std::any_cast<ItemParam>(&n.GetBody())) params.push_back(*p);
    }
    std::vector<ItemParam> params;
};

class ItemTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        user = Start();
        notes = std::make_shared<ItemNotes>();
        Quendra::GameFacade::Instance()->RegisterMediator(notes);
        items = ItemManager::Instance();
        Quendra::FirebaseManager::Instance()->Init();
        // Points at the manager's live counters, so a test sees presses counted after set-up
        // without asking again.
        use = &QuendraGame::GameManager::Instance()->SingleUseData();
    }
    const std::vector<std::string>& Rv() { return Parlow::Scripts::Ads::GameAdsRecorder::Instance()->RvAdRequests(); }

    Quendra::UserProxy* user = nullptr;
    ItemManager* items = nullptr;
    SingleUseData* use = nullptr;
    std::shared_ptr<ItemNotes> notes;
};

TEST_F(ItemTest, AnOwnedItemMayBeUsedAndThePressIsCounted) {
    user->SetHintItemNum(2);
    EXPECT_TRUE(items->UseItem(ItemType::Hint));
    EXPECT_EQ(use->useHints, 1);
    EXPECT_EQ(user->HintItemNum(), 2);  // asking spends nothing
    EXPECT_TRUE(Rv().empty());
}

TEST_F(ItemTest, WithNothingOwnedThePressCountsAndTheAdvertisementIsOffered) {
    user->SetUndoItemNum(0);
    EXPECT_FALSE(items->UseItem(ItemType::Undo));
    // The press is counted although the use is refused, so the counter measures presses and not
    // spends.
    EXPECT_EQ(use->useUndos, 1);
    EXPECT_EQ(Rv(), std::vector<std::string>{"rv_get_Undo"});
    user->SetHintItemNum(0);
    EXPECT_FALSE(items->UseItem(ItemType::Hint));
    // Looks at the last request because the undo offer is still first in the list.
    EXPECT_EQ(Rv().back(), "rv_get_Hint");
}

TEST_F(ItemTest, KindsWithoutACountAreNeverUsable) {
    EXPECT_FALSE(items->UseItem(ItemType::Swap));
    EXPECT_FALSE(items->UseItem(ItemType::Bomb));
    EXPECT_EQ(Rv(), (std::vector<std::string>{"rv_get_Swap", "rv_get_Bomb"}));
    EXPECT_EQ(use->useHints + use->useUndos, 0);
}

TEST_F(ItemTest, GrantsRaiseTheCountAndAreReportedAsAnimated) {
    user->SetHintItemNum(4);
    items->AddItem(ItemType::Hint, 3);
    EXPECT_EQ(user->HintItemNum(), 7);
    // Read beforehand, as this test does not set the profile's starting number of swaps.
    const int swaps = user->SwapItemNum();
    items->AddItem(ItemType::Swap, 2);
    EXPECT_EQ(user->SwapItemNum(), swaps);  // a swap is reported but not counted
    ASSERT_EQ(notes->params.size(), 2u);
    EXPECT_TRUE(notes->params[0].isAnim);
    EXPECT_EQ(notes->params[0].itemType, ItemType::Hint);
    EXPECT_EQ(notes->params[1].itemType, ItemType::Swap);
}

TEST_F(ItemTest, CountsStopAtTheirLimits) {
    user->SetHintItemNum(10);
    items->AddItem(ItemType::Hint, 65535);
    // 10 + 65535 would be 65545, so the count is held at 65535; the further grant of 1 must not
    // wrap it round to 0.
    EXPECT_EQ(user->HintItemNum(), 65535);
    items->AddItem(ItemType::Hint, 1);
    EXPECT_EQ(user->HintItemNum(), 65535);
    user->SetUndoItemNum(2);
    items->ConsumeItem(ItemType::Undo, 5);
    // 2 - 5 is held at 0 and neither turns negative nor wraps.
    EXPECT_EQ(user->UndoItemNum(), 0);
}

TEST_F(ItemTest, ASpendLowersTheCountCountsALifetimeUseAndReportsIt) {
    user->SetHintItemNum(5);
    user->SetUseHintCount(2);
    items->ConsumeItem(ItemType::Hint, 1);
    EXPECT_EQ(user->HintItemNum(), 4);
    EXPECT_EQ(user->UseHintCount(), 3);
    // The event name carries the lifetime total after the spend: 2 + 1 gives useHint3.
    EXPECT_EQ(servicestest::AnalyticsNames(), (std::vector<std::string>{"useHint3", "UseTools"}));
    ASSERT_EQ(notes->params.size(), 1u);
    EXPECT_FALSE(notes->params[0].isAnim);
    EXPECT_EQ(notes->params[0].itemType, ItemType::Hint);
    // A spend after a successful check never goes below zero.
    user->SetUndoItemNum(1);
    ASSERT_TRUE(items->UseItem(ItemType::Undo));
    items->ConsumeItem(ItemType::Undo, 1);
    EXPECT_EQ(user->UndoItemNum(), 0);
    EXPECT_FALSE(items->UseItem(ItemType::Undo));
}

TEST(RewardBundle, ListsItsKindsUndoFirstAndDoubles) {
    RewardDataWrapper bundle({{ItemType::Hint, 3}, {ItemType::Undo, 5}}, true);
    EXPECT_TRUE(bundle.CanDouble());
    using R = RewardDataWrapper::Reward;
    // Hint was given first, yet Undo is listed first, so the order comes from the kind and not
    // from the input.
    EXPECT_EQ(bundle.GetRewardTupples(), (std::vector<R>{{ItemType::Undo, 5}, {ItemType::Hint, 3}}));
    bundle.TwiceRewards();
    EXPECT_EQ(bundle.GetRewardTupples(), (std::vector<R>{{ItemType::Undo, 10}, {ItemType::Hint, 6}}));
    RewardDataWrapper all({{ItemType::Swap, 1}, {ItemType::Bomb, 2}, {ItemType::Hint, 3}, {ItemType::Undo, 4}, {ItemType::Hint, 9}}, false);
    // Hint is given twice and the later 9 replaces the earlier 3; they are not added up to 12.
    EXPECT_EQ(all.GetRewardTupples(),
              (std::vector<R>{{ItemType::Undo, 4}, {ItemType::Hint, 9}, {ItemType::Bomb, 2}, {ItemType::Swap, 1}}));
    EXPECT_TRUE(RewardDataWrapper(ItemType::Coin, 3).GetRewardTupples().empty());
    EXPECT_FALSE(RewardDataWrapper(ItemType::Hint, 3).CanDouble());
    RewardDataWrapper big(ItemType::Undo, 40000);
    big.TwiceRewards();
    // 40000 doubled is 80000, which is held at 65535.
    EXPECT_EQ(big.undoNum, 65535);
}

TEST_F(ItemTest, RandomItemsAreDistinctKinds) {
    RewardDataWrapper bundle;
    bundle.GenerateRandomItems(2, 4, 100);
    auto rewards = bundle.GetRewardTupples();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_NE(rewards[0].first, rewards[1].first);
    EXPECT_EQ(rewards[0].second, 4);
    // With four kinds in all, asking for four must take each one, so a repeated draw would show as
    // a shorter list.
    bundle.GenerateRandomItems(4, 1, 0);
    EXPECT_EQ(bundle.GetRewardTupples().size(), 4u);
    EXPECT_EQ(bundle.AllItemTypes().size(), 4u);
}

TEST(SingleUse, ResetClearsEveryCounter) {
    SingleUseData d;
    d.clearPairs = 3;
    d.isBreak = true;
    d.useUndos = 2;
    d.Reset();
    EXPECT_EQ(d.clearPairs, 0);
    EXPECT_FALSE(d.isBreak);
    EXPECT_EQ(d.useUndos, 0);
}

}  // namespace
