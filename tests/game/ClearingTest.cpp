// Clearing pairs: scores by path and stage, full rows and the empty board, added rows, undo.
#include "game/GameFixture.h"

using namespace gametest;
using QuendraGame::AddScorePos;
using QuendraGame::GameMode;
using QuendraGame::GameState;
using QuendraGame::GameType;
using QuendraGame::ScorePos;

namespace {

class ClearingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartGame(GameType::Normal);
    }
    // Stage n of the running normal game, for the test to write its board.
    void AdvanceToStage(int n) {
        while (game->Stage() < n) Quendra::EventManager::Send(Quendra::GameEvents::DiagonalStartNextStage());
        // The stage events leave notes of their own, which would upset the exact counts in the
        // tests. The loop above relies on each event raising the stage; otherwise it would not
        // end.
        noted->Clear();
    }
    // Holds the gains noted since the last Clear, in order. Each is a copy taken at the call, so
    // it has to be read again after further moves.
    std::vector<ScorePos> Gains() const { return noted->BodiesOf<ScorePos>(Quendra::NotiName::UPDATE_SCORE_TEXT); }
    std::vector<ScorePos> Labels() const { return noted->BodiesOf<ScorePos>(Quendra::NotiName::PLAY_SCORE_ANIM); }
    QuendraGame::UndoManager* Undo() { return QuendraGame::UndoManager::Instance(); }
    void SendUndo() { Quendra::EventManager::Send(Quendra::GameEvents::Undo()); }
    void SendAddRows() { Quendra::EventManager::Send(Quendra::GameEvents::AddRows()); }
};

struct GainCase {
    const char* name;
    int stage;
    // A digit is a live cell, a letter a cleared one with a standing for 1, and a dot an empty
    // one. "1ab92...." is thus a live 1, a cleared 1 and 2, then a live 9 and 2.
    std::vector<std::string> board;
    int x2, y2, x1, y1;  // selected first, tapped second
    // The full amount the screen is told to add: the pair, any removed rows and the bonus for an
    // empty board.
    int gain;
    int rowsRemoved;
};

// Touching 7s give 1 x 3 at stage 3, while the separated 1 and 9 give 4 x 1 and then 4 x 2. A
// removed row adds 10 times the stage: 20 for one row at stage 2, and 20 for two rows at stage 1.
// The full row of digits under the row-removing cases keeps the board from becoming empty, which
// would bring in the bonus seen in the last case.
const std::vector<GainCase> kGainCases = {
    {"two touching 7s at stage 3", 3, {"771......"}, 0, 0, 1, 0, 3, 0},
    {"1 and 9 across two cleared cells at stage 1", 1, {"1ab92...."}, 0, 0, 3, 0, 4, 0},
    {"the same at stage 2", 2, {"1ab92...."}, 0, 0, 3, 0, 8, 0},
    {"a row-break pair at stage 1", 1, {"121212123", "721212121"}, 8, 0, 0, 1, 2, 0},
    {"reading order across an empty row", 1, {"12121213a", ".........", ".72121212"}, 7, 0, 1, 2, 4, 0},
    {"a pair that fills its row at stage 2", 2, {"4ab6.....", "123456789"}, 0, 0, 3, 0, 8 + 20, 1},
    {"a pair that fills two rows", 1, {"5........", "5........", "123456789"}, 0, 0, 0, 1, 1 + 20, 2},
    {"the last two digits at stage 4", 4, {"37......."}, 0, 0, 1, 0, 4 + 40 + 600, 1},
};

TEST_F(ClearingTest, GainsFollowThePathTheStageTheRowsAndTheEmptyBoard) {
    for (const auto& c : kGainCases) {
        // Each case needs a fresh game, because the score check below expects 0 and AdvanceToStage
        // can only go up.
        StartGame(GameType::Normal);
        AdvanceToStage(c.stage);
        SetBoard(c.board);
        noted->Clear();
        const int relayoutBefore = noted->Count(Quendra::NotiName::RELAYOUT_MATRIX);
        TapPair(c.x2, c.y2, c.x1, c.y1);
        // This is an ASSERT because the next lines read element 0, which does not exist in an
        // empty list.
        ASSERT_EQ(Gains().size(), 1u) << c.name;
        EXPECT_EQ(Gains()[0].score, c.gain) << c.name;
        EXPECT_EQ(Gains()[0].addPos, AddScorePos::Normal) << c.name;
        EXPECT_EQ(Labels().size(), 1u) << c.name;
        EXPECT_EQ(noted->Count(Quendra::NotiName::RELAYOUT_MATRIX) - relayoutBefore, c.rowsRemoved) << c.name;
        EXPECT_EQ(noted->Count(Quendra::NotiName::CHECK_HINT_GUIDE), 1) << c.name;
        // The running score rises only when the screen hands the gain back.
        EXPECT_EQ(game->Score(), 0) << c.name;
        // TapPair stops about 0.05 s after the clear, so this wait carries the clock past the half
        // second a gain takes to come back.
        eng->StepSeconds(0.55);
        EXPECT_EQ(game->Score(), c.gain) << c.name;
    }
}

TEST_F(ClearingTest, APairLabelRisesBetweenItsCellsAndTheTextGainFromTheSecondCell) {
    // The live 1 keeps the row on the board. Were the row removed, the label would rise from the
    // row's position instead of from between the two cells.
    SetBoard({"771......"});
    const auto a = Cell(0, 0)->transform()->position(), b = Cell(1, 0)->transform()->position();
    TapPair(0, 0, 1, 0);
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_FLOAT_EQ(Labels()[0].pos.x, (a.x + b.x) / 2);
    EXPECT_FLOAT_EQ(Labels()[0].pos.y, (a.y + b.y) / 2);
    EXPECT_FLOAT_EQ(Gains()[0].pos.x, b.x);
    // The second gain is a later order of the screen than the label.
    const auto label = std::find(noted->notes.begin(), noted->notes.end(), Quendra::NotiName::PLAY_SCORE_ANIM);
    const auto text = std::find(noted->notes.begin(), noted->notes.end(), Quendra::NotiName::UPDATE_SCORE_TEXT);
    EXPECT_LT(label, text);
}

TEST_F(ClearingTest, ARemovedRowTakesItsLabelAndTheRowsBelowMoveUp) {
    SetBoard({"4ab6.....", "123456789", "9........"});
    engine::GameObject* rowObject = Cell(0, 0)->parentRef;
    const auto rowPos = rowObject->transform()->position();
    // The pointer is taken before the move so the later checks can show that the same cell object
    // changes its row, rather than its value being copied upwards.
    NumGrid* below = Cell(3, 1);
    const std::size_t rows = game->GridMatrix().size();
    // 4 and 6 make 10 and the cells between them are already cleared, so this pair leaves no live
    // digit in row 0.
    TapPair(0, 0, 3, 0);
    ASSERT_EQ(noted->BodiesOf<engine::GameObject*>(Quendra::NotiName::RELAYOUT_MATRIX),
              std::vector<engine::GameObject*>{rowObject});
    EXPECT_FLOAT_EQ(Labels()[0].pos.y, rowPos.y);
    EXPECT_FLOAT_EQ(Gains()[0].pos.x, 0.0f);
    EXPECT_EQ(below->Y(), 0);
    EXPECT_EQ(game->GridMatrix()[0][3], below);
    // The screen put a fresh row at the bottom.
    EXPECT_EQ(game->GridMatrix().size(), rows);
    EXPECT_EQ(BoardText(), (std::vector<std::string>{"123456789", "9........"}));
    EXPECT_EQ(game->SingleUseData().clearRows, 1);
    EXPECT_GE(noted->Count(Quendra::NotiName::ENABLE_GAME_ZONE_SCROLL), 2);
}

TEST_F(ClearingTest, EveryClearCountsTowardsTheStatisticsOfTheMode) {
    // Stage 2 makes the missing factor visible: the same board gives the player 8 + 20 = 28, but
    // the statistics 8 + 10 = 18.
    AdvanceToStage(2);
    SetBoard({"4ab6.....", "123456789"});
    TapPair(0, 0, 3, 0);
    auto* stats = QuendraGame::StatisticManager::Instance();
    // The row part is counted without the stage factor.
    EXPECT_EQ(stats->GetTotalScoreByMode(GameMode::Diagonal), 8 + 10);
    EXPECT_FLOAT_EQ(stats->GetClearedPairsByMode(GameMode::Diagonal), 1.0f);
}

TEST_F(ClearingTest, AnAdditionCopiesTheLiveDigitsBehindTheLastDigitPlaced) {
    // Eleven rows, 20 live digits in rows 0 to 3: need = 4 + 3 + 2 - 11 < 0, so no row is added.
    SetBoard({"123456789", "12345abcd", "1234abcde", "56......."});
    noted->Clear();
    SendAddRows();
    // The addition is spent at the request, taking 6 down to 5, while the copies are written
    // later. Touches stay locked in between.
    EXPECT_EQ(game->LeftAddTimes(), 5);
    EXPECT_EQ(ui->LockTouchCount(), 1);
    eng->StepSeconds(1.4);
    EXPECT_EQ(BoardText().size(), 4u);  // nothing written before the 1.5 s
    eng->StepSeconds(0.2);
    EXPECT_EQ(ui->LockTouchCount(), 0);
    EXPECT_EQ(noted->Count(Quendra::NotiName::ADD_NEW_ROW), 0);
    // The 20 copies start right after the 6. Seven of them complete row 3, nine fill the next row
    // and four are left for the last. Cleared digits are skipped, so after 1 to 9 the sequence
    // goes on with 1 to 5, then 1 to 4, then 5 and 6.
    EXPECT_EQ(BoardText(), (std::vector<std::string>{"123456789", "12345abcd", "1234abcde", "561234567", "891234512",
                                                     "3456....."}));
    EXPECT_EQ(noted->BodiesOf<std::string>(Quendra::NotiName::PLAY_SOUND),
              std::vector<std::string>{Quendra::ParlowConst::Res::SND_GAME_ADD});
    EXPECT_EQ(game->CurrAddRowsCount(), 1);
}

TEST_F(ClearingTest, ARowEndingAtItsLastCellIsFollowedFromTheNextRow) {
    // The live digits are 1, 2, 3, 4 and 9. The 9 sits in the last cell, so the copies begin at
    // the first cell of row 1.
    SetBoard({"1234abcd9"});
    SendAddRows();
    eng->StepSeconds(1.6);
    EXPECT_EQ(BoardText(), (std::vector<std::string>{"1234abcd9", "12349...."}));
}

TEST_F(ClearingTest, AnAdditionAsksTheScreenForTheRowsItNeeds) {
    // Seven full rows hold 63 live digits, whose copies fill exactly seven more rows.
    SetBoard({"123456789", "234567891", "345678912", "456789123", "567891234", "678912345", "789123456"});
    SendAddRows();
    eng->StepSeconds(1.6);
    // 7 rows + 7 rows of copies + 2 - 11 rows = 5 more rows.
    EXPECT_EQ(noted->BodiesOf<std::int32_t>(Quendra::NotiName::ADD_NEW_ROW), std::vector<std::int32_t>{5});
    EXPECT_EQ(noted->Count(Quendra::NotiName::SCROLL_GAMEZONE_BOTTOM), 1);
    EXPECT_EQ(game->GridMatrix().size(), 16u);
    EXPECT_EQ(BoardText().size(), 14u);
    EXPECT_EQ(BoardText()[7], "123456789");
}

TEST_F(ClearingTest, WithNoAdditionLeftOnlyAnUndoStepIsRecorded) {
    SetBoard({"55......."});
    game->SetLeftAddTimes(0);
    SendAddRows();
    eng->StepSeconds(1.6);
    // The request leaves a step on the undo stack even though it copies nothing and the count
    // stays at 0.
    EXPECT_EQ(Undo()->DiagonalStack().size(), 1u);
    EXPECT_EQ(BoardText(), std::vector<std::string>{"55......."});
    EXPECT_EQ(game->LeftAddTimes(), 0);
    EXPECT_EQ(ui->LockTouchCount(), 0);
}

TEST_F(ClearingTest, UndoRestoresTheBoardScoreAndAdditionsAndSpendsOneUndo) {
    SetBoard({"55.......", "37......."});
    const int undos = user->UndoItemNum();
    // Once this row is gone, the 3 and 7 move up to row 0. That is why the second TapPair uses the
    // same coordinates for a different pair.
    TapPair(0, 0, 1, 0);  // fills row 0: removed
    eng->StepSeconds(0.6);
    const int afterFirst = game->Score();
    ASSERT_GT(afterFirst, 0);
    TapPair(0, 0, 1, 0);  // the 3 and the 7: the board is empty
    // The undo comes about 0.35 s after the second clear, before that gain arrives. The first gain
    // has already been added, so the two undos cover both situations.
    eng->StepSeconds(0.3);
    SendUndo();
    EXPECT_EQ(BoardText(), std::vector<std::string>{"37......."});
    EXPECT_EQ(game->Score(), afterFirst);
    EXPECT_EQ(user->UndoItemNum(), undos - 1);
    SendUndo();
    // The removed row comes back with both digits live.
    EXPECT_EQ(BoardText(), (std::vector<std::string>{"55.......", "37......."}));
    EXPECT_EQ(game->Score(), 0);
    EXPECT_EQ(user->UndoItemNum(), undos - 2);
    // The undone gains never arrive.
    eng->StepSeconds(1.0);
    EXPECT_EQ(game->Score(), 0);
    EXPECT_EQ(game->GameState(), GameState::Running);
    SendUndo();
    EXPECT_EQ(user->UndoItemNum(), undos - 2);  // an empty stack spends nothing
}

TEST_F(ClearingTest, UndoOfAnAdditionRemovesTheCopiesAndTrimsTheBoard) {
    SetBoard({"123456789", "234567891", "345678912", "456789123", "567891234", "678912345", "789123456"});
    SendAddRows();
    eng->StepSeconds(1.6);
    ASSERT_EQ(game->GridMatrix().size(), 16u);
    SendUndo();
    EXPECT_EQ(game->LeftAddTimes(), 6);
    EXPECT_EQ(BoardText().size(), 7u);
    // The five rows that were added for the copies are gone again, taking the board from 16 rows
    // back to its starting size.
    EXPECT_EQ(static_cast<int>(game->GridMatrix().size()), game->InitGridRows());
}

TEST_F(ClearingTest, AGainOfAnUndoneStepIsDroppedAndEarlierGainsStillCount) {
    // The live 1 at the end keeps row 0 in place after both pairs, so the coordinates stay valid
    // and the cleared 5s can be read back as "ee".
    SetBoard({"55.3..7.1", "123456789"});
    TapPair(0, 0, 1, 0);  // 1 point: gain A on its way
    // Together with the two TapPair calls this puts the undo about 0.3 s after the first clear, so
    // gain A is still inside its half second.
    eng->StepSeconds(0.1);
    TapPair(3, 0, 6, 0);  // the 3 and the 7 across cleared cells: 4 points, gain B
    ASSERT_EQ(game->PendingGainCount(), 2u);
    SendUndo();  // undoes B while A is still on its way
    EXPECT_EQ(game->PendingGainCount(), 1u);
    eng->StepSeconds(1.0);
    EXPECT_EQ(game->Score(), 1);
    EXPECT_EQ(BoardText()[0], "ee.3..7.1");
}

TEST_F(ClearingTest, AGainHandedBackAfterTheGameWasResetIsDropped) {
    SetBoard({"55.......", "12......."});
    TapPair(0, 0, 1, 0);
    // Only about 0.05 s has passed since the clear, so the old game's gain is still on its way
    // when the new game begins.
    StartGame(GameType::Normal);  // a restart within the half second
    eng->StepSeconds(1.0);
    EXPECT_EQ(game->Score(), 0);
}

TEST_F(ClearingTest, AGainWithoutATicketIsAlwaysAdded) {
    SetBoard({"12......."});
    // This gain is built by hand and not by a clear, so no pending entry belongs to it.
    game->AddScore(ScorePos(15, 0, 0, 0, AddScorePos::Normal));
    EXPECT_EQ(game->Score(), 15);
}

TEST_F(ClearingTest, UndoHintAndAdditionsDoNothingOnceTheBoardIsCleared) {
    // One pair is the whole board, so clearing it wins the game.
    SetBoard({"55......."});
    TapPair(0, 0, 1, 0);
    eng->StepSeconds(0.6);
    ASSERT_EQ(game->GameState(), GameState::Win);
    const int undos = user->UndoItemNum(), hints = user->HintItemNum();
    const std::size_t steps = Undo()->DiagonalStack().size();
    SendUndo();
    Quendra::EventManager::Send(Quendra::GameEvents::Hint());
    SendAddRows();
    eng->StepSeconds(0.2);
    EXPECT_EQ(user->UndoItemNum(), undos);
    EXPECT_EQ(user->HintItemNum(), hints);
    // In a running game an addition request records a step even when none are left. After the win
    // not even that happens.
    EXPECT_EQ(Undo()->DiagonalStack().size(), steps);
    EXPECT_EQ(game->LeftAddTimes(), 6);
    EXPECT_TRUE(game->IsAllGridEmpty());
}

}  // namespace
