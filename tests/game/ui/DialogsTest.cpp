/*
 * Opens the game's pop-up windows through the UI manager and checks what they show, grant and call
 * back. Time moves when a test steps the engine, so delays and tweens can be checked just before
 * and just after they end. The reward window is opened and then refreshed with a bundle, a string
 * and, in some tests, a close callback; the refresh grants the items, and a later notification can
 * grant them again. Tests that reopen a window keep using the first pointer, so they depend on the
 * UI manager reusing the window object.
 */
#include "ScreenFixture.h"

#include "game/ui/CalendarStageChangeView.h"
#include "game/ui/ChallengeTargetBannerView.h"
#include "game/ui/GameWinView.h"
#include "game/ui/PauseView.h"
#include "progression/ChapRewardUI.h"
#include "progression/RewardDataWrapper.h"
#include "platform/tween/Tween.h"

namespace screentest {
namespace {

using Parlow::Scripts::Game::ItemType;
using Parlow::Scripts::Game::RewardDataWrapper;
using Quendra::UI::ChapRewardUI;
using Quendra::UI::ChapRewardUIMediator;

// Hints and undos start at zero, so after a grant the owned count equals the amount granted.
class RewardPopUpTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        user->SetHintItemNum(0);
        user->SetUndoItemNum(0);
    }
    // Opening alone passes no data; the Refresh call hands over the arguments and triggers the
    // grant. The result is null if the window did not open or has another type, so callers assert
    // on it.
    ChapRewardUI* OpenReward(const Quendra::UI::UIObjs& args) {
        auto* w = ui->OpenUIWindow(ChapRewardUI::kFullClassName, true);
        if (w) w->Refresh(args);
        return dynamic_cast<ChapRewardUI*>(w);
    }
    // Gives a raw pointer that does not keep the mediator alive, so it is fetched again for each
    // check instead of being stored.
    ChapRewardUIMediator* Mediator() {
        return Quendra::GameFacade::Instance()->RetrieveMediatorAs<ChapRewardUIMediator>(ChapRewardUIMediator::NAME).get();
    }
};

TEST_F(RewardPopUpTest, TwoKindsShowUndosLeftAndHintsRightAndDoubleAfterTheAdvertisement) {
    // The hint comes first in the bundle, yet undos are expected on the left: the slot depends on
    // the kind, not on the order given.
    RewardDataWrapper bundle({{ItemType::Hint, 3}, {ItemType::Undo, 5}}, true);
    ChapRewardUI* w = OpenReward({bundle, std::string("pause_rv_reward")});
    ASSERT_NE(w, nullptr);
    // No time has been stepped yet, so the grant is part of the refresh itself and does not wait
    // for the window's animation or a tap.
    EXPECT_EQ(user->HintItemNum(), 3);
    EXPECT_EQ(user->UndoItemNum(), 5);
    EXPECT_EQ(w->leftText->text, "X5");
    EXPECT_EQ(w->rightText->text, "X3");
    EXPECT_FALSE(Active(w->middle));
    // The two slots close in on the middle, at the left slot's height.
    EXPECT_FLOAT_EQ(w->left->anchoredPosition().x, w->mLeftOriginalPos.x + ChapRewardUI::SLOT_SPREAD);
    EXPECT_FLOAT_EQ(w->right->anchoredPosition().x, w->mRightOriginalPos.x - ChapRewardUI::SLOT_SPREAD);
    EXPECT_FLOAT_EQ(w->right->anchoredPosition().y, w->mLeftOriginalPos.y);
    EXPECT_TRUE(Active(w->doubleGetButton));
    EXPECT_TRUE(Active(w->normalGetButton));
    EXPECT_FALSE(Active(w->normalMidGetButton));

    // The notification grants the bundle a second time, 3 + 3 = 6 hints and 5 + 5 = 10 undos. The
    // profile changes at once, while the labels need the 0.7 seconds below to catch up.
    Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::JUST_RECEIVE_BY_CHAP_REWARD);
    EXPECT_EQ(user->HintItemNum(), 6);
    EXPECT_EQ(user->UndoItemNum(), 10);
    EXPECT_EQ(w->leftText->text, "X5");  // rolls from the old count
    eng->StepSeconds(0.7);
    EXPECT_EQ(w->leftText->text, "X10");
    EXPECT_EQ(w->rightText->text, "X6");
    // Once doubled, the offer is gone and the single middle button takes the place of the pair.
    EXPECT_FALSE(Active(w->doubleGetButton));
    EXPECT_TRUE(Active(w->normalMidGetButton));
}

TEST_F(RewardPopUpTest, OneKindShowsInTheMiddleAlone) {
    ChapRewardUI* w = OpenReward({RewardDataWrapper(ItemType::Hint, 4), std::string("shop_rv")});
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Active(w->middle));
    EXPECT_FALSE(Active(w->left));
    EXPECT_FALSE(Active(w->right));
    EXPECT_EQ(w->middleText->text, "X4");
    EXPECT_FALSE(Active(w->doubleGetButton));
    EXPECT_TRUE(Active(w->normalMidGetButton));
}

TEST_F(RewardPopUpTest, CollectTwiceStartsOneFlightAndOneClose) {
    bool closed = false;
    int closes = 0;
    ChapRewardUI::CloseCallback cb = [&] {
        closed = true;
        ++closes;
    };
    ChapRewardUI* w = OpenReward({RewardDataWrapper(ItemType::Undo, 1), std::string("wheel_reward"), cb});
    ASSERT_NE(w, nullptr);
    eng->StepSeconds(1.5);
    Tap(w->normalMidGetButton);
    // No frame runs between the two taps, so the second arrives while the mediator's click flag is
    // still set and must be ignored.
    Tap(w->normalMidGetButton);
    EXPECT_TRUE(Mediator()->mGotItButtonClick);
    eng->StepSeconds(3);
    EXPECT_FALSE(IsOpen(ChapRewardUI::kFullClassName));
    EXPECT_TRUE(closed);
    EXPECT_EQ(closes, 1);
    // The flag has to be cleared by the close, or the next reward window could not be collected.
    EXPECT_FALSE(Mediator()->mGotItButtonClick);
    // Granted once, on the refresh; collecting grants nothing more.
    EXPECT_EQ(user->UndoItemNum(), 1);
}

TEST_F(RewardPopUpTest, TwoArgumentsLeaveNoCloseCallbackFromBefore) {
    int calls = 0;
    ChapRewardUI::CloseCallback cb = [&] { ++calls; };
    ChapRewardUI* w = OpenReward({RewardDataWrapper(ItemType::Hint, 1), std::string("a"), cb});
    ASSERT_NE(w, nullptr);
    ui->CloseUIWindow(w, true);
    eng->StepSeconds(1);
    ASSERT_EQ(calls, 1);
    // This opening passes no callback. If the window kept the earlier one, closing it would raise
    // the count to 2.
    w = OpenReward({RewardDataWrapper(ItemType::Hint, 1), std::string("b")});
    ui->CloseUIWindow(w, true);
    eng->StepSeconds(1);
    EXPECT_EQ(calls, 1);
}

// Three kinds are used so that all three slots, each with its own turning light, take part.
TEST_F(RewardPopUpTest, ReopeningNeverStacksTheEndlessLoopsAndClosingEndsThem) {
    RewardDataWrapper bundle({{ItemType::Hint, 1}, {ItemType::Undo, 1}, {ItemType::Bomb, 1}}, true);
    ChapRewardUI* w = OpenReward({bundle, std::string("x")});
    ASSERT_NE(w, nullptr);
    eng->StepSeconds(1.5);
    // The number is measured instead of fixed, since the test needs it only to compare the two
    // openings.
    const int first = w->RunningLoops();
    EXPECT_GE(first, 4);  // three lights and the tips' shake at least
    // Opened again without closing, the case in which old loops could keep running beside new
    // ones.
    w = OpenReward({bundle, std::string("x")});
    eng->StepSeconds(1.5);
    EXPECT_EQ(w->RunningLoops(), first);
    // Exactly one turn runs on a light after the second opening.
    EXPECT_EQ(tween::KillAll(w->leftLight->transform()), 1);
    ui->CloseUIWindow(w, false);
    EXPECT_EQ(w->RunningLoops(), 0);
}

// An argument of the wrong type still opens the window but leaves mData empty, so the doubling
// notification has nothing to grant.
TEST_F(RewardPopUpTest, RefreshWithoutABundleChangesNothing) {
    ChapRewardUI* w = OpenReward({std::string("not a bundle")});
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->mData.has_value());
    EXPECT_EQ(user->HintItemNum(), 0);
    Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::JUST_RECEIVE_BY_CHAP_REWARD);
    EXPECT_EQ(user->HintItemNum(), 0);
}

TEST_F(ScreenTest, GameOverLightTurnsOnceHoweverOftenTheWindowOpens) {
    StartGame();
    auto* w = dynamic_cast<Quendra::UI::GameWinView*>(ui->OpenUIWindow(Quendra::UI::GameWinView::kFullClassName, false));
    ASSERT_NE(w, nullptr);
    ui->OpenUIWindow(Quendra::UI::GameWinView::kFullClassName, false);
    eng->StepFrames(2);
    EXPECT_TRUE(w->LightTurning());
    // Counts the turns on the light and removes them, so the opening below has to start a new one.
    EXPECT_EQ(tween::KillAll(w->lightTrans), 1);
    ui->OpenUIWindow(Quendra::UI::GameWinView::kFullClassName, false);
    eng->StepSeconds(10);
    // Ten seconds make half a turn.
    EXPECT_NEAR(w->lightTrans->localEulerZ(), 180, 2);
    ui->CloseUIWindow(w, false);
    EXPECT_FALSE(w->LightTurning());
}

TEST_F(ScreenTest, GameOverContentFollowsANewBest) {
    StartGame();
    // The flag is set before the window opens because the content is chosen on opening; the second
    // half of the test changes it and opens again.
    game->SingleUseData().isBreak = true;
    // Fixes the light colours, so the values expected below don't depend on the profile's default.
    user->SetDarkMode(false);
    auto* w = dynamic_cast<Quendra::UI::GameWinView*>(ui->OpenUIWindow(Quendra::UI::GameWinView::kFullClassName, false));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Active(w->trophy));
    EXPECT_TRUE(Active(w->breakRecordNode));
    EXPECT_TRUE(Active(w->breakRecordTitleFlag));
    EXPECT_FALSE(Active(w->darkModeLayerImage2));
    const engine::Color bg = w->bg->color();
    EXPECT_NEAR(bg.r, 142 / 255.0f, 1e-3);
    EXPECT_NEAR(bg.b, 247 / 255.0f, 1e-3);
    ui->CloseUIWindow(w, false);
    game->SingleUseData().isBreak = false;
    ui->OpenUIWindow(Quendra::UI::GameWinView::kFullClassName, false);
    EXPECT_FALSE(Active(w->trophy));
    EXPECT_FALSE(Active(w->breakRecordNode));
    EXPECT_NEAR(w->darkModeLayerImage3->color().r, 194 / 255.0f, 1e-3);
    // The home caption never breaks between its words.
    EXPECT_EQ(w->homeText->text.find(' '), std::string::npos);
}

TEST_F(ScreenTest, GameOverOffersAnInterstitialTwoSecondsLaterUnderATouchLock) {
    user->SetCanAdsShow(true);
    ASSERT_TRUE(servicestest::LoadFormat(*eng, ads::AdFormat::Interstitial));
    StartGame();
    // The start's interstitial closed, then past the spacing after it.
    if (auto* overlay = ui->GetUI("Quendra.UI.AdOverlayView")) ui->CloseUIWindow(overlay, false);
    eng->clock().Advance(20);
    // Loaded a second time because the first advertisement was meant for the start of the game.
    ASSERT_TRUE(servicestest::LoadFormat(*eng, ads::AdFormat::Interstitial));
    ui->OpenUIWindow(Quendra::UI::GameWinView::kFullClassName, true);
    // The lock is taken as the window opens and must be released once the two seconds are over, or
    // the screen would stay deaf to touches.
    EXPECT_EQ(ui->LockTouchCount(), 1);
    eng->StepSeconds(2.1);
    EXPECT_EQ(ui->LockTouchCount(), 0);
    EXPECT_EQ(servicestest::InterAsks().back(), "normal_win");
}

TEST_F(ScreenTest, BannerCallbackOfAnotherTypeIsRefusedWithoutCalling) {
    StartGame();
    auto* banner = ui->OpenUIWindow(Quendra::UI::ChallengeTargetBannerView::kFullClassName, false);
    ASSERT_NE(banner, nullptr);
    int called = 0;
    // Takes an int, so its type differs from the banner's Callback. The banner must skip it and
    // still close on time.
    std::function<void(int)> wrong = [&](int) { ++called; };
    banner->Refresh({std::int32_t{500}, wrong});
    eng->StepSeconds(2);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(IsOpen(Quendra::UI::ChallengeTargetBannerView::kFullClassName));
    // The typed callback runs once, after the banner has closed.
    banner = ui->OpenUIWindow(Quendra::UI::ChallengeTargetBannerView::kFullClassName, false);
    bool closedFirst = false;
    Quendra::UI::ChallengeTargetBannerView::Callback cb = [&] {
        ++called;
        // Looked up inside the callback, because a check after the step could not tell which came
        // first.
        closedFirst = !IsOpen(Quendra::UI::ChallengeTargetBannerView::kFullClassName);
    };
    banner->Refresh({std::int32_t{500}, cb});
    eng->StepSeconds(1.6);
    // Together the two steps place the call between 1.6 and 1.9 seconds after the refresh. The
    // counter is still 0 from the refused callback, so a final 1 means a single call.
    EXPECT_EQ(called, 0);
    eng->StepSeconds(0.3);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(closedFirst);
}

TEST_F(ScreenTest, StageBannerIgnoresTheBackKeyAndStartsTheStageAfterThreeSeconds) {
    StartGame();
    // The 4 and the 6 make ten and are the only pair, so matching them empties the board and ends
    // the stage.
    SetBoard({"46......."});
    TapPair(0, 0, 1, 0);
    eng->StepSeconds(1.6);
    ASSERT_TRUE(IsOpen(Quendra::UI::CalendarStageChangeView::kFullClassName));
    // The key must neither close the banner nor open the pause window behind it.
    Back();
    EXPECT_TRUE(IsOpen(Quendra::UI::CalendarStageChangeView::kFullClassName));
    EXPECT_FALSE(IsOpen(Quendra::UI::PauseView::kFullClassName));
    // At 1.6 + 2.5 = 4.1 seconds after the taps the old stage still stands, and at 4.7 the new one
    // has begun. This fits a three-second wait on a banner that opened between 1.1 and 1.6
    // seconds.
    eng->StepSeconds(2.5);
    EXPECT_EQ(game->Stage(), 1);
    eng->StepSeconds(0.6);
    EXPECT_EQ(game->Stage(), 2);
}

}  // namespace
}  // namespace screentest
