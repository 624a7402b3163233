// The saved records and their managers: row texts, undo steps, the saved game, statistics.
#include <gtest/gtest.h>

#include <fstream>

#include "game/GameManager.h"
#include "game/GameRecords.h"
#include "game/SaveManager.h"
#include "game/StatisticManager.h"
#include "game/UndoManager.h"
#include "profile/ProfileFixture.h"

using namespace QuendraGame;
using Quendra::MTColor;

namespace {

using StatMap = std::map<GameMode, StatisticData>;

// Nine cells, a full row, that mix both ways of writing a cell. The 5 in blue, the 3 in dark
// yellow and the emptied cell marked cleared take the four-letter form; the other six take one
// letter.
std::vector<NumGridData> SampleRow() {
    return {{1, MTColor::yellow, false},  {9, MTColor::yellow, true},   {-1, MTColor::yellow, false},
            {-1, MTColor::green, false},  {5, MTColor::blue, false},    {-1, MTColor::red, true},
            {3, MTColor::darkyellow, false}, {4, MTColor::green, false}, {6, MTColor::green, true}};
}

TEST(GridRowText, EveryCellInRangeRoundTrips) {
    std::string text;
    ASSERT_TRUE(EncodeGridRow(SampleRow(), text));
    // Usual cells take one letter; the unusual ones four.
    EXPECT_EQ(text, "1iAE~520~-71~3804f");
    std::vector<NumGridData> back;
    ASSERT_TRUE(DecodeGridRow(text, back));
    EXPECT_EQ(back, SampleRow());
}

TEST(GridRowText, CellsOutOfRangeAreNotWrittenAsText) {
    std::string text;
    // A value has to be -1 or 1 to 9, and a colour has to be a known one. Encoding reports
    // anything else with false, so the caller must check the result before using the text.
    EXPECT_FALSE(EncodeGridRow({{12, MTColor::yellow, false}}, text));
    EXPECT_FALSE(EncodeGridRow({{0, MTColor::yellow, false}}, text));
    EXPECT_FALSE(EncodeGridRow({{3, static_cast<MTColor>(11), false}}, text));
    std::vector<NumGridData> cells;
    // In turn: a letter that stands for no cell after a good one, a four-letter cell cut short,
    // one with a bad colour and flag, one whose value is no digit, a stray sign, and the value 0.
    // One bad cell refuses the whole row.
    for (const char* bad : {"1x", "~5", "~59x", "~a00", "#", "~000"}) EXPECT_FALSE(DecodeGridRow(bad, cells)) << bad;
}

TEST(GridRowText, ABoardIsOneTextWithSlashesBetweenRows) {
    // The last row is empty, so the text ends with a slash: three rows have two slashes between
    // them.
    GridRows board = {SampleRow(), {{7, MTColor::purple, false}, {-1, MTColor::yellow, false}}, {}};
    std::string text;
    ASSERT_TRUE(EncodeGridRows(board, text));
    EXPECT_EQ(text, "1iAE~520~-71~3804f/7A/");
    GridRows back;
    ASSERT_TRUE(DecodeGridRows(text, back));
    EXPECT_EQ(back, board);
    // back still holds three rows from the read above, so this also shows that decoding replaces
    // what was there.
    ASSERT_TRUE(DecodeGridRows("", back));
    EXPECT_TRUE(back.empty());
    // A single empty row would be written as "", which reads back as a board without rows.
    // Encoding refuses it, so that a text stands for one board only.
    EXPECT_FALSE(EncodeGridRows(GridRows{{}}, text));
    EXPECT_FALSE(DecodeGridRows("12/3#", back));
}

class SavedRecordsTest : public ProfileTest {
protected:
    // The base fixture has to be set up before Start, and every test of this class relies on both
    // having run.
    void SetUp() override {
        ProfileTest::SetUp();
        Start();
    }
    // A kept stack the reader refuses with an error line; nothing of it is read yet.
    static void KeepAMalformedStack() {
        // The third letter of "12#" stands for no cell. The step is the only one and so the top of
        // the stack, which leaves nothing to keep.
        save::SaveFile::SaveJson(UndoManager::DIAGONAL_MODE_UNDO_KEY,
                                 nlohmann::json::array({{{"score", 1}, {"step", nlohmann::json::array({"12#"})}}}),
                                 save::Settings(UndoManager::UNDO_FILE));
        save::SaveFile::ResetCache();
    }
};

TEST_F(SavedRecordsTest, UndoStepsRoundTripThroughTheirFileAndKeepTheirOrder) {
    std::vector<DiagonalModeSnapshot> stack;
    for (int s = 0; s < 3; ++s) {
        DiagonalModeSnapshot snap;
        // Scores go 0, 10, 20 and the add times 6, 5, 4, so steps that are swapped or mixed up on
        // the way show in the checks.
        snap.score = 10 * s;
        snap.leftAddTimes = 6 - s;
        snap.step = {SampleRow(), {{7, MTColor::purple, false}}};
        stack.push_back(snap);
    }
    const save::Settings file(UndoManager::UNDO_FILE);
    ASSERT_TRUE(save::SaveFile::Save(UndoManager::DIAGONAL_MODE_UNDO_KEY, stack, file));
    save::SaveFile::ResetCache();
    // The element type has to be spelled out, because it cannot be deduced from the {} default.
    auto back = save::SaveFile::Load<std::vector<DiagonalModeSnapshot>>(UndoManager::DIAGONAL_MODE_UNDO_KEY, {}, file);
    ASSERT_EQ(back.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(back[static_cast<std::size_t>(s)].score, 10 * s);
        EXPECT_EQ(back[static_cast<std::size_t>(s)].leftAddTimes, 6 - s);
        EXPECT_EQ(back[static_cast<std::size_t>(s)].step, stack[static_cast<std::size_t>(s)].step);
    }
    // The fields keep their names in the file.
    std::ifstream in(save::SaveFile::FullPath(file));
    // The empty braces stand for the end-of-stream iterator, so the whole file is read.
    std::string raw((std::istreambuf_iterator<char>(in)), {});
    for (const char* field : {"\"score\"", "\"leftAddTimes\"", "\"step\""})
        EXPECT_NE(raw.find(field), std::string::npos) << field;
}

TEST_F(SavedRecordsTest, RowsStoredAsAListOfTextsOrOfCellRecordsReadAsWell) {
    const save::Settings texts(UndoManager::UNDO_FILE);
    // Here each row is a text of its own inside a list, not one text with slashes. leftAddTimes is
    // left out, and the step still has to be read.
    save::SaveFile::SaveJson(UndoManager::DIAGONAL_MODE_UNDO_KEY,
                             nlohmann::json::array({{{"score", 2}, {"step", nlohmann::json::array({"12", "c"})}}}), texts);
    save::SaveFile::ResetCache();
    auto fromTexts = save::SaveFile::Load<std::vector<DiagonalModeSnapshot>>(UndoManager::DIAGONAL_MODE_UNDO_KEY, {}, texts);
    ASSERT_EQ(fromTexts.size(), 1u);
    ASSERT_EQ(fromTexts[0].step.size(), 2u);
    // c is the third small letter, a cleared 3, and takes purple as the usual colour of a 3. The
    // cell record further down, with colour 3, must give the same cell.
    EXPECT_EQ(fromTexts[0].step[1][0], NumGridData(3, MTColor::purple, true));

    const save::Settings file(UndoManager::UNDO_FILE);
    nlohmann::json stack = nlohmann::json::array();
    stack.push_back({{"score", 7}, {"leftAddTimes", 2},
                     {"step", nlohmann::json::array({nlohmann::json::array({{{"value", 3}, {"color", 3}, {"cleared", true}}})})}});
    save::SaveFile::SaveJson(UndoManager::DIAGONAL_MODE_UNDO_KEY, stack, file);
    save::SaveFile::ResetCache();
    auto back = save::SaveFile::Load<std::vector<DiagonalModeSnapshot>>(UndoManager::DIAGONAL_MODE_UNDO_KEY, {}, file);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].score, 7);
    EXPECT_EQ(back[0].leftAddTimes, 2);
    ASSERT_EQ(back[0].step.size(), 1u);
    EXPECT_EQ(back[0].step[0][0], NumGridData(3, MTColor::purple, true));
}

TEST(PackedUndoStep, EveryKindOfStepComesBackAsItWent) {
    std::vector<NumGridData> everyCell;
    // Four values, nine colours and two flags make 72 cells. The values run in the outer loop, so
    // the first nine cells, used as full, are all emptied ones.
    for (int v : {-1, 1, 5, 9})
        for (int c = 0; c <= 8; ++c)
            for (bool cleared : {false, true}) everyCell.emplace_back(v, static_cast<MTColor>(c), cleared);
    const std::vector<NumGridData> full(everyCell.begin(), everyCell.begin() + 9);
    struct Case {
        const char* what;
        GridRows board;
    } cases[] = {
        {"no rows", {}},
        {"rows of nine", {full, SampleRow(), full}},
        {"every cell there is, in rows of any width", {everyCell, {}, {everyCell[3]}, full}},
        {"a cell no byte stands for", {full, {{12, MTColor::yellow, false}}, {{4, static_cast<MTColor>(40), true}}}},
    };
    for (const auto& c : cases) {
        DiagonalModeSnapshot snap;
        snap.score = 4321;
        snap.leftAddTimes = 3;
        snap.step = c.board;
        const DiagonalModeSnapshot back = PackedUndoStep(snap).Unpack();
        EXPECT_EQ(back.score, 4321) << c.what;
        EXPECT_EQ(back.leftAddTimes, 3) << c.what;
        EXPECT_EQ(static_cast<const GridRows&>(back.step), c.board) << c.what;
        // Written as the step itself: files read the same by either side.
        std::string packed, plain;
        save::WriteJson(packed, PackedUndoStep(snap));
        save::WriteJson(plain, snap);
        // This holds for the board with the value 12 too, so the packed and the plain step must
        // choose the same way of writing a cell that the row text cannot express.
        EXPECT_EQ(packed, plain) << c.what;
    }
}

TEST_F(SavedRecordsTest, ALongStageKeepsItsStepsInLittleMemory) {
    GridRows board(192, SampleRow());
    auto* undo = UndoManager::Instance();
    // StackBytes below must count nothing but the 500 steps recorded here.
    undo->ClearDiagonalStack();
    for (int s = 0; s < 500; ++s) {
        DiagonalModeSnapshot snap;
        snap.score = s;
        // Flips one cell a step, so no two steps in a row are the same board: step 200 flips row
        // 8, cell 2, since 200 % 192 is 8 and 200 % 9 is 2.
        board[static_cast<std::size_t>(s % 192)][static_cast<std::size_t>(s % 9)].cleared ^= true;
        snap.step = board;
        undo->RecordDiagonal(&snap);
    }
    // A byte a cell and little else: 192 rows of 9 cells, 500 times.
    EXPECT_LT(undo->StackBytes(), 500u * (192u * 9u + 128u));
    EXPECT_EQ(static_cast<const GridRows&>(undo->GetLastDiagonalStep()->step), board);
}

TEST_F(SavedRecordsTest, ANewGameNeverReadsTheStepsOfTheKeptOne) {
    KeepAMalformedStack();
    testing::internal::CaptureStderr();
    auto* undo = UndoManager::Instance();
    // Init must not read the stack: the kept one is malformed, so reading it would print a line
    // and fail the check for silence below.
    undo->Init();
    undo->ClearDiagonalStack();  // what a new game does first
    DiagonalModeSnapshot snap;
    snap.score = 5;
    undo->RecordDiagonal(&snap);
    EXPECT_EQ(undo->DiagonalStack().size(), 1u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Saving with nothing read leaves the kept stack as it is.
    undo->Init();
    undo->SaveDiagonal();
    save::SaveFile::ResetCache();
    testing::internal::CaptureStderr();
    undo->LoadDiagonal();
    // The complaint proves that the malformed stack is still in the file. Had SaveDiagonal written
    // the stack in memory, this load would have been silent.
    EXPECT_NE(testing::internal::GetCapturedStderr().find(UndoManager::DIAGONAL_MODE_UNDO_KEY), std::string::npos);
}

TEST_F(SavedRecordsTest, AMalformedUndoFileGivesAnEmptyStackAndAnErrorLine) {
    KeepAMalformedStack();
    testing::internal::CaptureStderr();
    auto* undo = UndoManager::Instance();
    undo->Init();
    // Asked for inside the capture, because it is this call and not Init that prints the error
    // line.
    const bool empty = undo->DiagonalStack().empty();  // the first use reads the file
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(empty);
    EXPECT_NE(err.find(UndoManager::DIAGONAL_MODE_UNDO_KEY), std::string::npos);
}

TEST_F(SavedRecordsTest, TheUndoStackPopsTheLastStepFirstAlsoAfterAWriteAndARead) {
    auto* undo = UndoManager::Instance();
    for (int s = 1; s <= 3; ++s) {
        DiagonalModeSnapshot snap;
        snap.score = s;
        undo->RecordDiagonal(&snap);
    }
    // A null snapshot is ignored, so the count stays at three.
    undo->RecordDiagonal(nullptr);
    EXPECT_EQ(undo->DiagonalStack().size(), 3u);
    // SaveDiagonal writes without a running game, whereas Save waits for the Diagonal mode, as the
    // next test shows.
    undo->SaveDiagonal();
    Restart();
    // The instance is fetched again after Restart; the pointer taken before it is not used any
    // more.
    undo = UndoManager::Instance();
    undo->Init();
    EXPECT_EQ(undo->GetLastDiagonalStep()->score, 3);
    EXPECT_EQ(undo->GetLastDiagonalStep()->score, 2);
    EXPECT_EQ(undo->GetLastDiagonalStep()->score, 1);
    // Each call takes a step off the stack, so the fourth finds none and returns an empty
    // optional. Callers have to check before they dereference it.
    EXPECT_FALSE(undo->GetLastDiagonalStep().has_value());
}

TEST_F(SavedRecordsTest, UndoFileWritesWaitForADiagonalGame) {
    auto* undo = UndoManager::Instance();
    DiagonalModeSnapshot snap;
    undo->RecordDiagonal(&snap);
    undo->Save();  // no game has started: the mode is not Diagonal
    // ClearSave is held back by the mode as well: the recorded step stays in memory and no file
    // appears.
    undo->ClearSave();
    EXPECT_FALSE(save::SaveFile::FileExists(save::Settings(UndoManager::UNDO_FILE)));
    EXPECT_EQ(undo->DiagonalStack().size(), 1u);
}

TEST_F(SavedRecordsTest, ASavedBoardIsValidOnlyWithALiveDigit) {
    // A cleared 5 and an emptied cell: neither can still be played, so the board is not worth
    // continuing until the live 3 is added.
    GridRows board = {{{5, MTColor::orange, true}, {-1, MTColor::yellow, false}}};
    EXPECT_FALSE(SaveManager::GridDataIsValid(&board));
    board.push_back({{3, MTColor::purple, false}});
    EXPECT_TRUE(SaveManager::GridDataIsValid(&board));
    EXPECT_FALSE(SaveManager::GridDataIsValid(nullptr));
    // The assignment yields board itself, so its address can be taken after it has been emptied.
    EXPECT_FALSE(SaveManager::GridDataIsValid(&(board = GridRows{})));
}

TEST_F(SavedRecordsTest, TheSavedGameIsReadAtStartUpAndEmptiedOnRequest) {
    DiagonalModeData dmd;
    dmd.matrixData = {{{5, MTColor::orange, false}, {5, MTColor::orange, true}}};
    dmd.score = 321;
    dmd.time = 12.5f;
    dmd.stageTime = 3.25f;
    dmd.stage = 4;
    dmd.leftAddTimes = 2;
    SaveManager::Instance()->SaveDiagonalData(dmd);
    Restart();
    auto* saves = SaveManager::Instance();
    saves->Init();
    EXPECT_TRUE(saves->IsGridsValid(GameMode::Diagonal));
    EXPECT_FALSE(saves->IsGridsValid(GameMode::Classic));
    EXPECT_EQ(saves->GetSavedStage(GameMode::Diagonal), 4);
    // A mode that has no saved game here answers -1, while Diagonal answers 0 once its game has
    // been emptied, as checked at the end.
    EXPECT_EQ(saves->GetSavedStage(GameMode::Survival), -1);
    EXPECT_EQ(saves->DiagonalModeData().score, 321);
    EXPECT_FLOAT_EQ(saves->DiagonalModeData().stageTime, 3.25f);
    EXPECT_EQ(saves->DiagonalModeData().matrixData, dmd.matrixData);
    saves->ClearLocalByMode(GameMode::Classic);
    EXPECT_EQ(saves->DiagonalModeData().score, 321);
    saves->ClearLocalByMode(GameMode::Diagonal);
    // Restarting before the checks shows that the clearing reached the file and not only the
    // memory.
    Restart();
    saves = SaveManager::Instance();
    saves->Init();
    EXPECT_FALSE(saves->IsGridsValid(GameMode::Diagonal));
    EXPECT_EQ(saves->GetSavedStage(GameMode::Diagonal), 0);
    EXPECT_EQ(saves->DiagonalModeData().score, 0);
}

TEST_F(SavedRecordsTest, StatisticsStartEmptyAndKeepOnlyBetterRecords) {
    auto* stats = StatisticManager::Instance();
    stats->Init();
    EXPECT_EQ(stats->GetMaxScoreByMode(GameMode::Diagonal), 0);
    // -1 stands for no time yet. It needs its own treatment, since a first time of 30 is not below
    // -1 and a plain comparison would refuse it.
    EXPECT_FLOAT_EQ(stats->GetMinTimeByMode(GameMode::Diagonal), -1);
    EXPECT_FALSE(save::SaveFile::KeyExists(StatisticManager::SAVE_GAME_STATISTICS_DATA));
    EXPECT_TRUE(stats->UpdateTotalPairsByMode(GameMode::Diagonal, 1));
    // Init alone writes nothing; the first accepted update writes the records of all four modes,
    // though only one has changed.
    EXPECT_EQ(OnDisk<StatMap>(StatisticManager::SAVE_GAME_STATISTICS_DATA).size(), 4u);
    EXPECT_TRUE(stats->UpdateMaxScoreByMode(GameMode::Diagonal, 120));
    EXPECT_FALSE(stats->UpdateMaxScoreByMode(GameMode::Diagonal, 100));
    EXPECT_EQ(stats->GetMaxScoreByMode(GameMode::Diagonal), 120);
    EXPECT_EQ(OnDisk<StatMap>(StatisticManager::SAVE_GAME_STATISTICS_DATA)[GameMode::Diagonal].MaxScore, 120);
    // For times the smaller one wins: 30 replaces -1, 40 is refused, 20 replaces 30.
    EXPECT_TRUE(stats->UpdateMinTimeByMode(GameMode::Classic, 30));
    EXPECT_FALSE(stats->UpdateMinTimeByMode(GameMode::Classic, 40));
    EXPECT_TRUE(stats->UpdateMinTimeByMode(GameMode::Classic, 20));
    EXPECT_TRUE(stats->UpdateMaxStageByMode(GameMode::Diagonal, 3));
    EXPECT_FALSE(stats->UpdateMaxStageByMode(GameMode::Diagonal, 2));
    // 9 is above the 0 held for Classic and is refused all the same, so the mode decides here and
    // not the number.
    EXPECT_FALSE(stats->UpdateMaxStageByMode(GameMode::Classic, 9));
    EXPECT_EQ(stats->GetMaxStageByMode(GameMode::Classic), 0);
    EXPECT_FALSE(stats->UpdateFinishCountByMode(GameMode::None, 1));
    EXPECT_EQ(stats->GetFinishCountByMode(GameMode::None), 0);
    EXPECT_TRUE(stats->UpdateTotalTimeByMode(GameMode::Diagonal, 12.5f));
    EXPECT_TRUE(stats->UpdateTotalScoreByMode(GameMode::Diagonal, 44));
    EXPECT_FLOAT_EQ(stats->GetClearedPairsByMode(GameMode::Diagonal), 1.0f);
    Restart();
    stats = StatisticManager::Instance();
    stats->Init();
    EXPECT_EQ(stats->GetMaxScoreByMode(GameMode::Diagonal), 120);
    EXPECT_EQ(stats->GetMaxStageByMode(GameMode::Diagonal), 3);
    EXPECT_FLOAT_EQ(stats->GetTotalTimeByMode(GameMode::Diagonal), 12.5f);
    EXPECT_EQ(stats->GetTotalScoreByMode(GameMode::Diagonal), 44);
    EXPECT_FLOAT_EQ(stats->GetMinTimeByMode(GameMode::Classic), 20);
}

}  // namespace
