// The tutorial controller on boards of bare cells: its pair rule, its row removal, the cells each step
// allows, the step advance and the scripted added row.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "frame/ConstDefine.h"
#include "frame/FrameFixture.h"
#include "frame/GameFacade.h"
#include "frame/NotiName.h"
#include "frame/ParlowConst.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GuideNumGrid.h"
#include "game/guide/GuideNumGridRow.h"
#include "platform/engine/ui/Image.h"
#include "platform/mvc/Mediator.h"

namespace {

using QuendraGame::GameGuideManager;
using QuendraGame::GuideNumGrid;
using QuendraGame::GuideNumGridRow;

// Runs the tutorial controller on small boards built from text, five cells wide, without the
// tutorial window. Much of what the controller does shows up as notifications, so a mediator
// records them while the fixture builds rows, taps cells and reads the board back as text.
// Selecting and clearing take effect during the tap, but the step advances when the clear effect
// starts on the next tick, so a test has to step the engine before it looks at the step.
class Notes : public mvc::Mediator {
public:
    Notes() : mvc::Mediator("GuideBoardNotes") {}
    // Registers for the names listed in NotiName::ALL. A notification missing from that list would
    // not arrive here and would count as zero.
    std::vector<std::string> ListNotificationInterests() const override {
        std::vector<std::string> names(Quendra::NotiName::ALL.begin(), Quendra::NotiName::ALL.end());
        return names;
    }
    // Names and bodies are parallel lists: the same index belongs to the same notification. The
    // lookups of sounds and removed rows depend on this, so both lists must grow and be cleared
    // together.
    void HandleNotification(const mvc::Notification& note) override {
        names.push_back(note.GetName());
        bodies.push_back(note.GetBody());
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
    // The pointer form of the cast gives null for a body of another type, so such a notification
    // is passed over instead of throwing. A path sent as anything but a std::string is not
    // counted.
    int Sounds(const std::string& path) const {
        int n = 0;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == Quendra::NotiName::PLAY_SOUND)
                if (auto* s = std::any_cast<std::string>(&bodies[i]); s && *s == path) ++n;
        return n;
    }
    void Clear() {
        names.clear();
        bodies.clear();
    }
    std::vector<std::string> names;
    std::vector<std::any> bodies;
};

class GuideBoardTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        mgr = GameGuideManager::Instance();
        mgr->Init();
        // Registered after the controller's own initialisation, so whatever that step sends is not
        // part of the record.
        notes = std::make_shared<Notes>();
        Quendra::GameFacade::Instance()->RegisterMediator(notes);
    }

    // One text of five per row: '1'..'9' live, 'a'..'i' a cleared 1..9, '.' empty.
    void SetBoard(const std::vector<std::string>& rows) {
        // Takes the previous board out first, which lets one test set up many boards in turn.
        mgr->RemoveGridRows(0);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            engine::GameObject* go = engine::GameObject::Create("Row");
            auto* row = go->AddComponent<GuideNumGridRow>();
            for (std::size_t x = 0; x < 5; ++x) {
                auto* cell = engine::GameObject::Create("Cell", go)->AddComponent<GuideNumGrid>();
                // The hint image is attached by hand because these bare cells are built in code.
                // The highlight checks in the step table depend on it.
                cell->gridHintBg = engine::GameObject::Create("HintBg", cell->gameObject())->AddComponent<engine::Image>();
                row->row.push_back(cell);
            }
            mgr->AddGridRow(row);
            for (std::size_t x = 0; x < 5; ++x) {
                const char c = x < rows[y].size() ? rows[y][x] : '.';
                // Starts as an empty cell with value -1, which also fills up a row text shorter
                // than five. A digit such as '7' becomes a live 7, and a letter such as 'c' a
                // cleared 3.
                Quendra::NumGridData d(-1, Quendra::MTColor::yellow, false);
                if (c >= '1' && c <= '9') d.value = c - '0';
                if (c >= 'a' && c <= 'i') d = Quendra::NumGridData(c - 'a' + 1, Quendra::MTColor::yellow, true);
                row->row[x]->InitWithGridData(&d, static_cast<int>(y), static_cast<int>(x));
            }
        }
    }
    // The board as text again.
    std::vector<std::string> Board() const {
        // The reverse of the text given to SetBoard: a cleared 3 is written as 'c', a live 3 as
        // '3'. An empty cell and a slot whose cell has been destroyed both come out as '.'.
        std::vector<std::string> out;
        for (const auto& row : mgr->GridMatrix()) {
            std::string s;
            for (const GuideNumGrid* c : row)
                s += !c || c->Value() == -1 ? '.' : static_cast<char>(c->Cleared() ? 'a' + c->Value() - 1 : '0' + c->Value());
            out.push_back(s);
        }
        return out;
    }
    GuideNumGrid* At(int row, int column) const { return mgr->GetGrid(row, column); }
    void Tap(int row, int column) { mgr->SelectGrid(At(row, column)); }

    GameGuideManager* mgr = nullptr;
    std::shared_ptr<Notes> notes;
};

TEST_F(GuideBoardTest, PairRuleOnTheTutorialBoards) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        int r1, c1, r2, c2;
        bool pairs;
    };
    // Digits pair when they are equal or add up to ten and no live digit stands between them. In
    // the blocked diagonal 4 and 6 add up to ten, but the 7 between them is live; once it is
    // cleared the same two cells pair. The head of the board also pairs with its tail, so 3 and 7
    // match across two rows, until a live 8 in a third row becomes the new tail.
    const std::vector<Case> cases = {
        {"row neighbours", {"16225", "93718", "28941"}, 0, 2, 0, 3, true},
        {"column neighbours", {"16225", "93718", "28941"}, 1, 0, 0, 0, true},
        {"diagonal neighbours", {"a6bb5", "icg18", "28941"}, 2, 4, 1, 3, true},
        {"a diagonal over a live digit", {"16225", "93718", "28941"}, 2, 3, 0, 1, false},
        {"a diagonal over a cleared cell", {"a6bb5", "icga8", "2894a"}, 2, 3, 0, 1, true},
        {"row end to the next row's start", {"afbb5", "icga8", "289da"}, 2, 0, 1, 4, true},
        {"reading order blocked by a live digit", {"afbb5", "icga8", "289da"}, 2, 1, 1, 4, false},
        {"across cleared cells in a row", {"1a9..", "5...."}, 0, 2, 0, 0, true},
        {"first and last digit of the only row", {"3a5a7", "....."}, 0, 4, 0, 0, true},
        {"first and last of row 0 with a second row in play", {"3a5a7", "1...."}, 0, 4, 0, 0, false},
        {"head of the board and tail of its last row", {"3a5a4", "6a2a7"}, 1, 4, 0, 0, true},
        {"tail not in the last row", {"3a5a4", "6a2a7", "8...."}, 1, 4, 0, 0, false},
        {"digits that do not pair", {"23...", "....."}, 0, 1, 0, 0, false},
        {"a cleared cell", {"2b...", "....."}, 0, 1, 0, 0, false},
        {"an empty cell", {"2.2..", "....."}, 0, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SetBoard(c.board);
        EXPECT_EQ(mgr->CheckNumClear(At(c.r1, c.c1), At(c.r2, c.c2)), c.pairs) << c.what;
        // The order of the taps must not matter, so each case is asked both ways round.
        EXPECT_EQ(mgr->CheckNumClear(At(c.r2, c.c2), At(c.r1, c.c1)), c.pairs) << c.what << " (the other way)";
    }
    SetBoard({"22...", "....."});
    // A cell has the same value as itself and nothing in between, so it has to be refused
    // explicitly.
    EXPECT_FALSE(mgr->CheckNumClear(At(0, 0), At(0, 0))) << "a cell with itself";
    EXPECT_FALSE(mgr->CheckNumClear(At(0, 0), nullptr));
}

TEST_F(GuideBoardTest, RowsThatStillHoldDigits) {
    struct Case {
        std::vector<std::string> board;
        int rows;
    };
    // Rows of empty cells are not counted, and a last row with nothing but cleared digits is
    // dropped. In the final case two rows hold digits, the second is all cleared, and the result
    // is 1.
    const std::vector<Case> cases = {
        {{"16225", "93718", "28941"}, 3},
        {{"abbcd", "....."}, 0},           // the only counted row is all cleared
        {{"5aaaa", "....."}, 1},
        {{"aaaaa", "5....", "....."}, 2},  // a cleared row above a live one still counts
        {{"5aaaa", "aa...", "....."}, 1},  // the last counted row is all clear
    };
    for (const Case& c : cases) {
        SetBoard(c.board);
        EXPECT_EQ(mgr->ExistNumRows(), c.rows) << c.board[0] << "/" << c.board[1];
    }
}

TEST_F(GuideBoardTest, FullRowsLeaveFromTheTopAndTheRowsBelowMoveUp) {
    SetBoard({"aaaaa", "bbbbb", "5a...", "aaaa."});
    // The row objects are fetched before the removal, because afterwards the indexes 0 and 1
    // belong to the rows that moved up.
    engine::GameObject* first = mgr->GetRowView(0)->gameObject();
    engine::GameObject* second = mgr->GetRowView(1)->gameObject();
    mgr->CheckRowsClearCompleted();
    // Two full rows went, each told to the window with its row object; a row with an empty cell stays.
    EXPECT_EQ(Board(), (std::vector<std::string>{"5a...", "aaaa."}));
    ASSERT_EQ(notes->Count(Quendra::NotiName::GUIDE_RELAYOUT_MATRIX), 2);
    std::vector<engine::GameObject*> told;
    for (std::size_t i = 0; i < notes->names.size(); ++i)
        if (notes->names[i] == Quendra::NotiName::GUIDE_RELAYOUT_MATRIX)
            told.push_back(std::any_cast<engine::GameObject*>(notes->bodies[i]));
    // The window is told about the rows from top to bottom, so the order is compared too.
    EXPECT_EQ(told, (std::vector<engine::GameObject*>{first, second}));
    // The cells that moved up carry their new row number: the old third row is now 0 and the old
    // fourth is 1.
    EXPECT_EQ(At(0, 0)->Y(), 0);
    EXPECT_EQ(At(1, 3)->Y(), 1);
}

TEST_F(GuideBoardTest, EachStepAllowsItsTwoCellsStepSixAnyAndLaterStepsNone) {
    SetBoard({"16225", "93718", "28941"});
    // Step 0: a cell outside the step is ignored without a sound.
    Tap(1, 0);
    EXPECT_EQ(mgr->SelectedGrid(), nullptr);
    EXPECT_EQ(notes->Count(Quendra::NotiName::PLAY_SOUND), 0);
    // An allowed cell tapped twice stays selected; the second tap is ignored too.
    Tap(0, 2);
    Tap(0, 2);
    EXPECT_EQ(mgr->SelectedGrid(), At(0, 2));
    EXPECT_TRUE(At(0, 2)->IsSelected());
    // One click sound after two taps shows that the second did nothing.
    EXPECT_EQ(notes->Sounds(Quendra::ParlowConst::Res::SND_GAME_NUM_CLICK_W), 1);
    EXPECT_EQ(notes->Count(Quendra::NotiName::STOP_GUIDE_ANIM), 1);

    // Step 6 allows any live cell, but 5, 8 and 9 never pair: the selection moves.
    SetBoard({"afbb5", "b89da", "....."});
    // The step is set directly, which saves playing through the earlier ones.
    mgr->guideStep = 6;
    Tap(0, 4);
    Tap(1, 1);
    // A second digit that does not pair replaces the first as the selection. The first loses its
    // mark and stays on the board uncleared.
    EXPECT_EQ(mgr->SelectedGrid(), At(1, 1));
    EXPECT_FALSE(At(0, 4)->IsSelected());
    EXPECT_FALSE(At(0, 4)->Cleared());
    Tap(0, 0);  // cleared
    EXPECT_EQ(mgr->SelectedGrid(), At(1, 1));

    // From step 10 on nothing on the board can be picked.
    mgr->guideStep = 10;
    notes->Clear();
    // This cell holds a live 9 that is not selected, so the step is the only thing that keeps it
    // from being picked.
    Tap(1, 2);
    EXPECT_FALSE(At(1, 2)->IsSelected());
    EXPECT_EQ(notes->Count(Quendra::NotiName::PLAY_SOUND), 0);
}

TEST_F(GuideBoardTest, ThePairClearsAndTheStepMovesOnWhenTheClearEffectStarts) {
    SetBoard({"16225", "93718", "28941"});
    Tap(0, 2);
    Tap(0, 3);
    EXPECT_TRUE(At(0, 2)->Cleared());
    EXPECT_TRUE(At(0, 3)->Cleared());
    EXPECT_EQ(mgr->SelectedGrid(), nullptr);
    EXPECT_EQ(notes->Sounds(Quendra::ParlowConst::Res::SND_GAME_NUM_CLICK_W), 2);
    // The effect starts on the next tick; so does the step.
    EXPECT_EQ(mgr->guideStep, 0);
    EXPECT_EQ(notes->Count("guide.step.0"), 0);
    eng->StepFrames(1);
    EXPECT_EQ(mgr->guideStep, 1);
    // Two cells clear, but the step moves on once. The further second below makes sure that no
    // later part of the effect advances it again.
    EXPECT_EQ(notes->Count("guide.step.0"), 1);
    EXPECT_EQ(notes->Sounds(Quendra::ParlowConst::Res::SND_GAME_NUM_CLEAR_W), 2);
    eng->StepSeconds(1);
    EXPECT_EQ(notes->Count("guide.step.0"), 1);
    EXPECT_EQ(mgr->guideStep, 1);
}

TEST_F(GuideBoardTest, StepAdvanceTable) {
    SetBoard({"16225", "93718", "28941"});
    for (int step = 0; step <= 11; ++step) {
        mgr->guideStep = step;
        notes->Clear();
        // The highlight is switched on anew for each step, so that its absence after step 4 comes
        // from that step.
        At(0, 0)->HilightTips();
        mgr->HandleNextGuideStep();
        // Steps 0 to 5 and 7 to 9 move on; 6, 10 and 11 stay where they are and send nothing. The
        // notification carries the number of the step being left: going from 5 to 6 sends
        // "guide.step.5".
        const bool moves = step <= 9 && step != 6;
        EXPECT_EQ(mgr->guideStep, moves ? step + 1 : step) << "step " << step;
        EXPECT_EQ(notes->Count("guide.step." + std::to_string(step)), moves ? 1 : 0) << "step " << step;
        EXPECT_EQ(notes->names.size(), moves ? 1u : 0u) << "step " << step;
        // Leaving step 4 takes every highlight off the board.
        EXPECT_EQ(At(0, 0)->IsHintShown(), step != 4) << "step " << step;
    }
}

TEST_F(GuideBoardTest, TheAddedRowIsWrittenOnlyIntoABoardThatHasIt) {
    SetBoard({"afbb5", "b89da", "..7.."});
    mgr->AddNewRows();
    // The three digits are the live ones of the rows above in reading order: the 5 of the first
    // row, then 8 and 9 of the second. They are written from the first column on and replace the 7
    // that was there.
    EXPECT_EQ(Board(), (std::vector<std::string>{"afbb5", "b89da", "589.."}));
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(At(2, x)->Y(), 2);
        EXPECT_EQ(At(2, x)->X(), x);
        EXPECT_FALSE(At(2, x)->Cleared());
    }
    // Two rows: there is no row 2 to write, and nothing else changes.
    SetBoard({"afbb5", "b89da"});
    mgr->AddNewRows();
    EXPECT_EQ(Board(), (std::vector<std::string>{"afbb5", "b89da"}));
}

TEST_F(GuideBoardTest, ResetEmptiesEveryCellAndADestroyedCellLeavesTheBoard) {
    SetBoard({"16225", "93718", "28941"});
    // Gives the reset a count and a selection to clear, besides the digits.
    mgr->SetCurrAddRowsCount(3);
    Tap(0, 2);
    mgr->Reset();
    // The rows stay in place and their cells are emptied, so a new board can be written into them.
    EXPECT_EQ(Board(), (std::vector<std::string>{".....", ".....", "....."}));
    EXPECT_EQ(mgr->SelectedGrid(), nullptr);
    EXPECT_EQ(mgr->CurrAddRowsCount(), 0);
    // An emptied cell also loses its position, with -1 standing for none.
    EXPECT_EQ(At(1, 1)->X(), -1);
    engine::DestroyImmediate(At(1, 1)->gameObject());
    EXPECT_EQ(At(1, 1), nullptr);
    mgr->Reset();  // walks the board without the destroyed cell
    mgr->InitGuideGridFromTop(Quendra::ConstDefine::guide1List);
    // The cells are filled again from the list, except for the destroyed one. Its slot is skipped,
    // so the second row shows a gap where the 3 would be and the digits after it do not shift.
    EXPECT_EQ(Board(), (std::vector<std::string>{"16225", "9.718", "28941"}));
}

}  // namespace
