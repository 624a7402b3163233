#include "ScreenFixture.h"

namespace screentest {
namespace {

// A board with no pair on it, hints owned and additions left: the guide's starting point.
class HintGuideTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        user->SetHintItemNum(2);
        StartGame();
        view = Screen();
        SetBoard({"12.......", "34......."});
    }
    void CheckGuide() {
        Quendra::GameFacade::Instance()->SendNotification(Quendra::NotiName::CHECK_HINT_GUIDE);
    }
    CoreGameView* view = nullptr;
};

TEST_F(HintGuideTest, StartsOnlyWhenNoPairIsLeft) {
    SetBoard({"11.......", "34......."});
    CheckGuide();
    EXPECT_EQ(game->GameState(), GameState::Running);
    SetBoard({"12.......", "34......."});
    CheckGuide();
    EXPECT_EQ(game->GameState(), GameState::HintGuideState);
    EXPECT_TRUE(Active(view->hintHand));
    EXPECT_EQ(view->RunningHandLoops(), 1);
    // Checked again: the hand's loop is replaced, not stacked.
    CheckGuide();
    EXPECT_EQ(view->RunningHandLoops(), 1);
    eng->StepSeconds(0.5);
    EXPECT_NEAR(view->hintHand->localScale().x, 0.35f, 0.02f);
}

TEST_F(HintGuideTest, ClosingTheScreenEndsTheHandLoop) {
    CheckGuide();
    ASSERT_EQ(view->RunningHandLoops(), 1);
    ui->CloseUIWindow(view, false);
    EXPECT_EQ(view->RunningHandLoops(), 0);
    EXPECT_FALSE(view->hintHand->gameObject()->activeSelf());
    // Opened again for the next game: no loop left over from the last one.
    StartGame();
    EXPECT_EQ(view->RunningHandLoops(), 0);
}

TEST_F(HintGuideTest, NeedsAHintAndAnAddition) {
    user->SetHintItemNum(0);
    CheckGuide();
    EXPECT_EQ(game->GameState(), GameState::Running);
    user->SetHintItemNum(1);
    user->SetStageHintGuideCount(2);
    CheckGuide();
    EXPECT_EQ(game->GameState(), GameState::Running);
}

TEST_F(HintGuideTest, HintThenAddWalksThroughBothStepsAndCountsTheGuide) {
    CheckGuide();
    ASSERT_EQ(game->GameState(), GameState::HintGuideState);
    Tap(view->hint);
    EXPECT_EQ(game->GameState(), GameState::AddGuideState);
    EXPECT_FALSE(Active(view->hintHand));
    EXPECT_TRUE(Active(view->hintBubble));
    // Undo does nothing during the guide.
    user->SetUndoItemNum(1);
    Tap(view->undo);
    EXPECT_EQ(user->UndoItemNum(), 1);
    eng->StepSeconds(2.1);
    EXPECT_TRUE(Active(view->addHand));
    EXPECT_EQ(view->RunningHandLoops(), 1);
    Tap(view->addRows);
    EXPECT_EQ(game->GameState(), GameState::Running);
    EXPECT_FALSE(Active(view->addHand));
    EXPECT_EQ(view->RunningHandLoops(), 0);
    EXPECT_EQ(user->StageHintGuideCount(), 1);
    eng->StepSeconds(0.4);
    EXPECT_FALSE(Active(view->hintBubble));
}

TEST_F(HintGuideTest, ClashingBubbleFadesEndWithTheLastOne) {
    // Shown, then hidden before the fade-in ends: the bubble ends hidden.
    view->ShowBubble();
    eng->StepSeconds(0.1);
    view->HideBubble();
    eng->StepSeconds(0.8);
    EXPECT_FALSE(Active(view->hintBubble));
    // Hidden, then shown before the fade-out ends: the bubble ends shown and opaque.
    view->ShowBubble();
    eng->StepSeconds(0.6);
    view->HideBubble();
    eng->StepSeconds(0.1);
    view->ShowBubble();
    eng->StepSeconds(0.8);
    ASSERT_TRUE(Active(view->hintBubble));
    auto texts = view->hintBubble->GetComponentsInChildren<engine::Text>();
    ASSERT_FALSE(texts.empty());
    EXPECT_NEAR(texts[0]->color().a, 1.0f, 1e-3);
}

TEST_F(HintGuideTest, HintOnABoardWithoutPairsPlaysTheAddButtonAndShowsTheBubble) {
    Tap(view->hint);
    EXPECT_TRUE(view->addBtnAnim->IsPlaying("btn_show") || view->addBtnAnim->currentClip() == "btn_show");
    EXPECT_TRUE(Active(view->hintBubble));
    EXPECT_EQ(user->HintItemNum(), 2);
}

TEST_F(HintGuideTest, HintButtonDoesNothingWhileAHintIsShown) {
    SetBoard({"55.......", "34......."});
    Tap(view->hint);
    ASSERT_TRUE(game->HasHintGrids());
    EXPECT_EQ(user->HintItemNum(), 1);
    Tap(view->hint);
    EXPECT_EQ(user->HintItemNum(), 1);
    EXPECT_EQ(game->SingleUseData().useHints, 1);
}

}  // namespace
}  // namespace screentest
