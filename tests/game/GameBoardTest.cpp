// The board of the running game: the row template, taps, hints and the delayed clear.
#include "game/GameFixture.h"

#include "frame/ConstDefine.h"
#include "frame/GameEvents.h"
#include "platform/engine/ui/EventTrigger.h"

using namespace gametest;
using QuendraGame::GameState;
using QuendraGame::GameType;

namespace {

class BoardTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartGame(GameType::Normal);
        // Starting a game sends notifications of its own. Dropping them lets the tests compare
        // complete lists, such as exactly one sound.
        noted->Clear();
    }
};

TEST_F(BoardTest, RowTemplateHoldsNineWiredCells) {
    engine::GameObject* go = bundle::Instantiate(Quendra::ParlowConst::Res::PREFAB_GRID_ROW);
    ASSERT_NE(go, nullptr);
    auto* row = go->GetComponent<NumGridRow>();
    ASSERT_NE(row, nullptr);
    // The size is asserted because row[8] is read at the end of the test.
    ASSERT_EQ(row->row.size(), 9u);
    for (NumGrid* cell : row->row) {
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(cell->gridBg, nullptr);
        EXPECT_NE(cell->gridHintBg, nullptr);
        EXPECT_NE(cell->num, nullptr);
        EXPECT_NE(cell->selectedBg, nullptr);
        // Every cell points back to its row object; the row removal test finds the row to compare
        // through this reference.
        EXPECT_EQ(cell->parentRef, go);
        EXPECT_FALSE(cell->selectAnimCurve.empty());
    }
    // Left to right: each cell one cell width further right.
    EXPECT_LT(row->row[0]->transform()->position().x, row->row[8]->transform()->position().x);
}

TEST_F(BoardTest, ValueShowsAndHidesTheDigit) {
    SetBoard({"5........"});
    NumGrid* cell = Cell(0, 0);
    EXPECT_TRUE(cell->num->gameObject()->activeSelf());
    EXPECT_EQ(cell->num->text, "5");
    EXPECT_EQ(cell->Color(), Quendra::MTColor::orange);
    // -1 is the value of an empty cell, which BoardText shows as a dot.
    cell->SetValue(-1);
    EXPECT_FALSE(cell->num->gameObject()->activeSelf());
}

TEST_F(BoardTest, TappingSelectsAndTappingAgainUnselects) {
    SetBoard({"52......."});
    game->SelectGrid(Cell(0, 0));
    EXPECT_EQ(game->SelectedGrid(), Cell(0, 0));
    EXPECT_TRUE(Cell(0, 0)->IsSelected());
    EXPECT_TRUE(Cell(0, 0)->selectedBg->gameObject()->activeSelf());
    EXPECT_EQ(noted->BodiesOf<std::string>(Quendra::NotiName::PLAY_SOUND),
              std::vector<std::string>{Quendra::ParlowConst::Res::SND_GAME_NUM_CLICK_W});
    game->SelectGrid(Cell(0, 0));
    EXPECT_EQ(game->SelectedGrid(), nullptr);
    EXPECT_FALSE(Cell(0, 0)->IsSelected());
}

TEST_F(BoardTest, ANonMatchingTapMovesTheSelectionWhenShakeIsOff) {
    user->SetShakeOpened(false);
    // 5 and 2 are neither equal nor add up to 10, so the second tap cannot clear them and selects
    // its own cell instead.
    SetBoard({"52......."});
    game->SelectGrid(Cell(0, 0));
    game->SelectGrid(Cell(1, 0));
    EXPECT_EQ(game->SelectedGrid(), Cell(1, 0));
    EXPECT_FALSE(Cell(0, 0)->IsSelected());
    EXPECT_TRUE(Cell(1, 0)->IsSelected());
}

TEST_F(BoardTest, TapsOnClearCellsAreIgnoredWithoutASound) {
    // The letter e is a cleared 5. The two taps below cover both kinds of cell without a live
    // digit, the cleared one and an empty one.
    SetBoard({"e5......."});
    game->SelectGrid(Cell(0, 0));
    game->SelectGrid(Cell(3, 0));
    EXPECT_EQ(game->SelectedGrid(), nullptr);
    EXPECT_EQ(noted->Count(Quendra::NotiName::PLAY_SOUND), 0);
}

TEST_F(BoardTest, AMatchingTapClearsThePairAfterATenthOfASecond) {
    SetBoard({"771......"});
    game->SelectGrid(Cell(0, 0));
    game->SelectGrid(Cell(1, 0));
    // The second tap only schedules the clear. Until it runs, both digits are still live and the
    // second cell shows as selected.
    EXPECT_FALSE(Cell(0, 0)->Cleared());
    EXPECT_TRUE(Cell(1, 0)->IsSelected());
    // The two steps lie on either side of the tenth of a second: 0.05 s is too early, and 0.15 s
    // in total is past it.
    eng->StepSeconds(0.05);
    EXPECT_FALSE(Cell(0, 0)->Cleared());
    eng->StepSeconds(0.1);
    EXPECT_TRUE(Cell(0, 0)->Cleared());
    EXPECT_TRUE(Cell(1, 0)->Cleared());
    EXPECT_EQ(game->SelectedGrid(), nullptr);
    EXPECT_EQ(QuendraGame::UndoManager::Instance()->DiagonalStack().size(), 1u);
    EXPECT_EQ(game->SingleUseData().clearPairs, 1);
}

TEST_F(BoardTest, TheDelayedClearTestsThePairAgain) {
    SetBoard({"771......"});
    game->SelectGrid(Cell(0, 0));
    game->SelectGrid(Cell(1, 0));
    // The board changes within the tenth of a second: the pair no longer holds.
    Quendra::NumGridData four(4, Quendra::MTColor::green, false);
    // The pair becomes 4 and 7, which are neither equal nor add up to 10. The change is made on
    // the cell itself, so the waiting clear finds it when it looks again.
    Cell(0, 0)->ApplyNumGridData(&four, 0, 0);
    eng->StepSeconds(0.2);
    EXPECT_FALSE(Cell(0, 0)->Cleared());
    EXPECT_FALSE(Cell(1, 0)->Cleared());
    // The undo step belongs to the clear and not to the tap, so a pair that fails the second test
    // leaves nothing to undo.
    EXPECT_TRUE(QuendraGame::UndoManager::Instance()->DiagonalStack().empty());
}

TEST_F(BoardTest, WithShakeOnABlockedPairShakesTheBlockerAndEndsUnselected) {
    user->SetShakeOpened(true);
    // 8 and 2 add up to 10, so the values match and it is the live 3 between them that stands in
    // the way.
    SetBoard({"83.2....."});
    game->SelectGrid(Cell(0, 0));
    game->SelectGrid(Cell(3, 0));
    // The model lets go of the selection at once, while the cells keep their highlight until the
    // shake ends.
    EXPECT_EQ(game->SelectedGrid(), nullptr);
    EXPECT_TRUE(Cell(3, 0)->IsSelected());
    eng->StepSeconds(0.2);
    // Mid-shake the blocking digit is off its place.
    EXPECT_NE(Cell(1, 0)->num->transform()->anchoredPosition().x, 0.0f);
    eng->StepSeconds(0.5);
    EXPECT_FALSE(Cell(0, 0)->IsSelected());
    EXPECT_FALSE(Cell(3, 0)->IsSelected());
    EXPECT_FLOAT_EQ(Cell(1, 0)->num->transform()->anchoredPosition().x, 0.0f);
    EXPECT_FALSE(Cell(0, 0)->Cleared());
}

TEST_F(BoardTest, HintHighlightsAPairAndSpendsOneHint) {
    SetBoard({"64.......", "........3"});
    const int hints = user->HintItemNum();
    // 6 and 4 are the one pair on this board. The selected 3 has no part in it, so the test can
    // show that the hint drops an unrelated selection.
    game->SelectGrid(Cell(8, 1));
    Quendra::EventManager::Send(Quendra::GameEvents::Hint());
    EXPECT_TRUE(Cell(0, 0)->IsHintState());
    EXPECT_TRUE(Cell(1, 0)->IsHintState());
    EXPECT_TRUE(game->HasHintGrids());
    EXPECT_EQ(game->SelectedGrid(), nullptr);
    EXPECT_EQ(user->HintItemNum(), hints - 1);
}

TEST_F(BoardTest, HintWithoutPairsPlaysTheShakeSoundAndSpendsNothing) {
    SetBoard({"12......."});
    const int hints = user->HintItemNum();
    game->SelectGrid(Cell(0, 0));
    // Selecting the cell played a sound, which would otherwise show up in the list compared below.
    noted->Clear();
    Quendra::EventManager::Send(Quendra::GameEvents::Hint());
    EXPECT_EQ(user->HintItemNum(), hints);
    EXPECT_EQ(noted->BodiesOf<std::string>(Quendra::NotiName::PLAY_SOUND),
              std::vector<std::string>{Quendra::ParlowConst::Res::SND_GAME_ADD_SHAKE});
    EXPECT_EQ(noted->Count(Quendra::NotiName::PLAY_ADD_BTN_ANIM), 1);
    // Unlike a hint that finds a pair, this one leaves the selection alone.
    EXPECT_EQ(game->SelectedGrid(), Cell(0, 0));
}

TEST_F(BoardTest, WritingTheCellHeldFlagReportsScrollingTheOtherWay) {
    game->SetHasClickGrid(false);
    // The body is the opposite of the flag written: with no cell held, scrolling is reported as
    // true.
    ASSERT_EQ(noted->BodiesOf<bool>(Quendra::NotiName::UPDATE_SCROLL_STATE), std::vector<bool>{true});
}

TEST_F(BoardTest, APointerDownOnTheCellBackgroundIsATap) {
    SetBoard({"4........"});
    auto* trigger = Cell(0, 0)->gridBg->gameObject()->GetComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    engine::PointerEventData e;
    // The handler is called directly, so this tests the wiring from the background to the model
    // without queued input or a frame step.
    trigger->OnPointerDown(e);
    EXPECT_EQ(game->SelectedGrid(), Cell(0, 0));
}

}  // namespace

namespace {

TEST_F(BoardTest, ClearingACellGreysItsDigitAndPlaysTheClearSound) {
    SetBoard({"771......"});
    NumGrid* cell = Cell(0, 0);
    bool called = false;
    // Clearing the cell on its own bypasses pair matching. The callback holds a reference to the
    // local flag, so the frames that run it must be stepped before this test returns.
    cell->Clear([&] { called = true; });
    EXPECT_TRUE(cell->Cleared());
    EXPECT_FALSE(called);  // the effect starts on a later frame
    eng->StepSeconds(0.3);
    EXPECT_TRUE(called);
    EXPECT_EQ(noted->BodiesOf<std::string>(Quendra::NotiName::PLAY_SOUND),
              std::vector<std::string>{Quendra::ParlowConst::Res::SND_GAME_NUM_CLEAR_W});
    const engine::Color grey = Quendra::ConstDefine::GRAY_COLOR_W;
    EXPECT_NEAR(cell->num->color().a, grey.a, 1e-4);
    EXPECT_NEAR(cell->num->color().r, grey.r, 1e-4);
    // The digit stays readable after a clear; its colour is what changes.
    EXPECT_EQ(cell->num->text, "7");
    // A cleared cell takes no part in the added-rows fade, unless its row is being cleared.
    EXPECT_FALSE(cell->FadeAnim(false).IsValid());
    EXPECT_TRUE(cell->FadeAnim(true).IsValid());
}

TEST_F(BoardTest, ResetFollowsTheSkinAndEmptiesTheCell) {
    // The skin is set before the board is written, so the digit colour checked next already comes
    // from the dark skin.
    user->SetDarkMode(true);
    SetBoard({"5........"});
    NumGrid* cell = Cell(0, 0);
    EXPECT_EQ(cell->num->color(), Quendra::ConstDefine::DARK_GRID_NUM_COLOR);
    cell->Selected();
    cell->Reset();
    EXPECT_EQ(cell->Value(), -1);
    EXPECT_EQ(cell->X(), -1);
    EXPECT_FALSE(cell->IsSelected());
    EXPECT_FALSE(cell->selectedBg->gameObject()->activeSelf());
    EXPECT_FALSE(cell->num->gameObject()->activeSelf());
    EXPECT_EQ(cell->gridBg->color(), Quendra::ConstDefine::DARK_GRID_COLOR);
    ASSERT_NE(cell->selectedBg->sprite(), nullptr);
    EXPECT_EQ(cell->selectedBg->sprite()->name, "tex_select_grid_d");
    // 0.9 is the resting scale of a digit, the same value the select animation returns to.
    EXPECT_FLOAT_EQ(cell->num->transform()->localScale().x, 0.9f);
    user->SetDarkMode(false);
    // The second Reset reads the skin again, so one cell object can move from the dark sprite and
    // colour to the light ones.
    cell->Reset();
    EXPECT_EQ(cell->gridBg->color(), Quendra::ConstDefine::LIGHT_GRID_COLOR);
    EXPECT_EQ(cell->selectedBg->sprite()->name, "tex_select_grid_l");
}

TEST_F(BoardTest, TheHintHighlightPlaysTheSelectAnimation) {
    SetBoard({"5........"});
    NumGrid* cell = Cell(0, 0);
    cell->HilightTips();
    EXPECT_TRUE(cell->IsHintState());
    float smallest = 1;
    // The low point lies in the middle of the animation, so the scale is sampled after each frame
    // and the smallest value kept. A frame may not land exactly on that point, hence the wider
    // tolerance below.
    for (int frame = 0; frame < 30; ++frame) {
        eng->StepFrames(1);
        smallest = std::min(smallest, cell->num->transform()->localScale().x);
    }
    // Down to 0.55 in 0.15 s, back to 0.9 in 0.2 s.
    EXPECT_NEAR(smallest, 0.55f, 0.02f);
    EXPECT_NEAR(cell->num->transform()->localScale().x, 0.9f, 1e-3f);
    cell->Selected();
    EXPECT_FALSE(cell->IsHintState());  // selecting ends the highlight
}

TEST_F(BoardTest, ASavedCellKeepsItsColourAndAnUndoneOneGetsItsOwn) {
    SetBoard({"........."});
    NumGrid* cell = Cell(0, 0);
    // Red is deliberately not the colour a 5 gets by itself, which is orange, so the test can tell
    // a kept colour from a derived one.
    Quendra::NumGridData saved(5, Quendra::MTColor::red, true);
    cell->InitWithGridData(&saved, 0, 0);
    EXPECT_EQ(cell->Color(), Quendra::MTColor::red);
    EXPECT_TRUE(cell->Cleared());
    EXPECT_EQ(cell->ToGridData(), saved);
    Quendra::NumGridData live(5, Quendra::MTColor::red, false);
    // Same digit and colour as before but live: this path ignores the stored red and gives the 5
    // its own orange.
    cell->ApplyNumGridData(&live, 0, 0);
    EXPECT_EQ(cell->Color(), Quendra::MTColor::orange);
}

}  // namespace
