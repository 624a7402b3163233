// A whole normal game, in-process: the managers started in the start-up order, the lobby's
// DiagonalGameStart, a generated first stage played to an empty board (with an addition and an
// undo on the way), the stage banner's next stage, then play until the player is stuck.
#include <map>
#include <set>

#include "game/GameFixture.h"
#include "game/PairRule.h"
#include "game/PlainBoard.h"
#include "platform/engine/ui/EventTrigger.h"

using namespace gametest;
using QuendraGame::GameMode;
using QuendraGame::GameState;
using QuendraGame::GameType;

namespace {

// The board's rules on plain cells, to plan a way to an empty board before playing it.
class Plan {
public:
    using Cell = QuendraGame::PairRule::PlainCell;
    // One step of a plan: either an addition, with the coordinates left at zero and unused, or a
    // pair to clear.
    struct Move {
        bool add = false;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the pair: second tap, first tap
    };

    // Rows of (value, cleared), as the text of the test boards.
    explicit Plan(std::vector<std::string> rows, int additions) : mRows(std::move(rows)), mAdds(additions) {}

    // A false result means no way was found within nodeLimit calls of Search, which does not prove
    // there is none. Moves() is then empty; on success it holds the steps in playing order. Seen
    // boards and moves are not reset here, so use a new Plan for each search.
    bool Solve(int nodeLimit) {
        mNodes = 0;
        mLimit = nodeLimit;
        return Search(mRows, mAdds);
    }
    const std::vector<Move>& Moves() const { return mMoves; }

    // The board after a clear of (x1, y1) and (x2, y2): cleared cells, full rows removed.
    static std::vector<std::string> Clear(std::vector<std::string> rows, int x1, int y1, int x2, int y2) {
        auto clear = [&](int x, int y) {
            char& c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // Keeps the digit readable in the cleared form: '5' becomes 'e', the fifth letter. The
            // cell must hold a live digit when this runs.
            c = static_cast<char>('a' + (c - '1'));
        };
        // Both cells are marked before any row goes, because removing a row shifts the y of the
        // rows below it.
        clear(x1, y1);
        clear(x2, y2);
        // The index moves on only when the row stays; after an erase the next row has slid into
        // the same place.
        for (std::size_t i = 0; i < rows.size();) {
            const std::string& r = rows[i];
            const bool anyCleared = r.find_first_of("abcdefghi") != std::string::npos;
            const bool allClear = r.find_first_of("123456789") == std::string::npos;
            // A row goes once its last live digit is cleared, even with empty cells left in it:
            // "aa......." is removed. A row of empty cells alone stays.
            if (anyCleared && allClear)
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
        return rows;
    }
    // The board after an addition: every live digit copied behind the last digit ever placed.
    static std::vector<std::string> Add(std::vector<std::string> rows) {
        // The digits are collected in reading order before anything is written, so the copies are
        // not copied again.
        std::string digits;
        for (const auto& r : rows)
            for (char c : r)
                if (c >= '1' && c <= '9') digits += c;
        // One past the last row that is not wholly empty, or 0 on an empty board.
        int e = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] != ".........") e = static_cast<int>(i) + 1;
        int a = e;
        // If that last row holds no live digit, the start is looked for from the row above it.
        if (e >= 1 && rows[static_cast<std::size_t>(e - 1)].find_first_of("123456789") == std::string::npos) a = e - 1;
        int y = a, x = 0;
        if (a >= 1) {
            const std::string& r = rows[static_cast<std::size_t>(a - 1)];
            // Cleared cells count as taken here, so the copies start behind them: "12a......"
            // begins at x = 3 and becomes "12a12....". A row taken up to x = 8 sends the start to
            // the first cell of the next row.
            for (int k = 8; k >= 0; --k) {
                if (r[static_cast<std::size_t>(k)] == '.') continue;
                if (k == 8) {
                    y = a;
                    x = 0;
                } else {
                    y = a - 1;
                    x = k + 1;
                }
                break;
            }
        }
        // A row is appended only when a digit is about to go into it, so digits that end exactly
        // at x = 8 leave no empty row behind.
        for (char d : digits) {
            while (static_cast<int>(rows.size()) <= y) rows.push_back(".........");
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = d;
            if (++x == 9) {
                x = 0;
                ++y;
            }
        }
        return rows;
    }
    // Returns coordinates, not cells, because the board built here and its cells are gone when the
    // function returns.
    static std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> Pairs(const std::vector<std::string>& rows) {
        PlainBoard board(rows);
        std::vector<std::pair<Cell*, Cell*>> pairs;
        QuendraGame::PairRule::FindClearablePairs(board.matrix(), true, pairs);
        std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> out;
        for (auto& [a, b] : pairs) out.push_back({{a->x, a->y}, {b->x, b->y}});
        return out;
    }

private:
    // Depth-first search with backtracking. Each call counts against the limit, and once that is
    // passed every further call fails at once, so the search unwinds quickly.
    bool Search(const std::vector<std::string>& rows, int adds) {
        if (++mNodes > mLimit) return false;
        bool live = false;
        for (const auto& r : rows) live = live || r.find_first_of("123456789") != std::string::npos;
        if (!live) return true;
        // The additions left belong in the key: the same board with one more addition to spend may
        // still be solvable.
        std::string key = std::to_string(adds);
        for (const auto& r : rows) key += r;
        // A board seen before has already failed, since a success ends the whole search, so trying
        // it again would gain nothing.
        if (!mSeen.insert(key).second) return false;
        for (const auto& [a, b] : Pairs(rows)) {
            // The move is recorded before the deeper search and taken off when that fails, so
            // mMoves is the path to the current board throughout.
            mMoves.push_back({false, a.first, a.second, b.first, b.second});
            if (Search(Clear(rows, a.first, a.second, b.first, b.second), adds)) return true;
            mMoves.pop_back();
        }
        // Additions come after all pairs have failed, as each one doubles the live digits still to
        // be cleared.
        if (adds > 0) {
            mMoves.push_back({true});
            if (Search(Add(rows), adds - 1)) return true;
            mMoves.pop_back();
        }
        return false;
    }

    std::vector<std::string> mRows;
    int mAdds;
    int mNodes = 0, mLimit = 0;
    std::set<std::string> mSeen;
    std::vector<Move> mMoves;
};

class PlayThrough : public GameTest {
protected:
    // The hook is assigned before the base SetUp so that it is in place when the start-up runs.
    // The first test relies on the resulting group and asserts it.
    void SetUp() override {
        // A fixed player id, so the digit-generator group is always the same.
        beforeManagers = [this] {
            user->SetUserId("player-001");
            user->SetRegTimeStamp(Quendra::TimeTool::ConvertDateStringToTimeStamp("2025-05-01 00:00:00"));
        };
        GameTest::SetUp();
    }
    // Taps (x2, y2) first and (x1, y1) second, matching the order in Move. The wait at the end is
    // needed by callers that read the score next: right after the taps alone it has not changed
    // yet, as the last test shows.
    void Clear(int x1, int y1, int x2, int y2, bool throughEvents) {
        if (throughEvents) {
            // As the player's finger does it: a pointer-down on each cell's background.
            engine::PointerEventData e;
            Cell(x2, y2)->gridBg->gameObject()->GetComponent<engine::EventTrigger>()->OnPointerDown(e);
            Cell(x1, y1)->gridBg->gameObject()->GetComponent<engine::EventTrigger>()->OnPointerDown(e);
            eng->StepSeconds(0.15);
        } else {
            TapPair(x2, y2, x1, y1);
        }
        eng->StepSeconds(0.55);  // the screen hands the gain back
    }
    // Steps the engine on after the event, so callers can read the board and the additions left
    // straight away.
    void Add() {
        Quendra::EventManager::Send(Quendra::GameEvents::AddRows());
        eng->StepSeconds(1.6);
    }
};

TEST_F(PlayThrough, ANormalGameFromItsFirstStageToTheStuckEnd) {
    ASSERT_EQ(Parlow::Scripts::Game::ABTestManager::Instance()->GetGroupId(
                  Quendra::ConstDefine::BRIS_QUEL_NUM_GEN_ABTEST_20250417_NAME),
              1);
    StartGame(GameType::Normal);
    ASSERT_TRUE(std::find(game->WindowRequests().begin(), game->WindowRequests().end(),
                          std::string("open ") + GameManager::CORE_GAME_VIEW) != game->WindowRequests().end());
    // Nothing saved: the screen takes a new board from the generator.
    ASSERT_EQ(game->GameState(), GameState::Running);
    // Three full rows of nine.
    ASSERT_EQ(game->GetLeftNumber().size(), 27u);

    // Stage 1: plan a way to the empty board, with at least one addition on it.
    Plan plan(BoardText(), game->LeftAddTimes());
    // An addition is bound to be in the plan: a clear takes away two digits, so the 27 can never
    // reach zero without one, while an addition doubles the count and makes it even.
    ASSERT_TRUE(plan.Solve(200000)) << "no way to clear the generated board";
    bool added = false, undone = false;
    int clears = 0;
    std::vector<std::string> expected = BoardText();
    for (const auto& m : plan.Moves()) {
        if (m.add) {
            const int left = game->LeftAddTimes();
            Add();
            added = true;
            EXPECT_EQ(game->LeftAddTimes(), left - 1);
            expected = Plan::Add(expected);
        } else {
            const int scoreBefore = game->Score();
            // Alternates the two ways of tapping: the first clear goes through TapPair, the second
            // through the pointer events, and so on.
            Clear(m.x1, m.y1, m.x2, m.y2, clears % 2 == 1);
            ++clears;
            EXPECT_GT(game->Score(), scoreBefore);
            if (!undone && clears == 2) {
                // Take the clear back, then play it again.
                const std::vector<std::string> after = BoardText();
                // At this point expected still holds the board before the clear, as it is only
                // updated after this block, so it is what the undo must bring back.
                Quendra::EventManager::Send(Quendra::GameEvents::Undo());
                EXPECT_EQ(game->Score(), scoreBefore);
                EXPECT_EQ(BoardText(), expected);
                Clear(m.x1, m.y1, m.x2, m.y2, false);
                EXPECT_EQ(BoardText(), after);
                undone = true;
            }
            expected = Plan::Clear(expected, m.x1, m.y1, m.x2, m.y2);
        }
        while (!expected.empty() && expected.back() == ".........") expected.pop_back();
        // Stops at the first difference, because the coordinates of the later moves fit only the
        // planned board. Empty rows at the end of expected are dropped first to match the board's
        // text.
        ASSERT_EQ(BoardText(), expected) << "the board left the plan";
    }
    EXPECT_TRUE(undone);
    EXPECT_TRUE(game->IsAllGridEmpty());
    // Win is also the state of a stuck game; whether the board is empty tells the two apart, here
    // and in the loop below.
    EXPECT_EQ(game->GameState(), GameState::Win);
    const int stageOneScore = game->Score();
    eng->StepSeconds(1.1);
    ASSERT_NE(std::find(game->WindowRequests().begin(), game->WindowRequests().end(),
                        std::string("open ") + GameManager::STAGE_CHANGE_VIEW),
              game->WindowRequests().end());
    // The test sends the event itself to start the next stage.
    Quendra::EventManager::Send(Quendra::GameEvents::DiagonalStartNextStage());  // the banner has played
    ASSERT_EQ(game->Stage(), 2);
    ASSERT_EQ(game->GameState(), GameState::Running);
    EXPECT_EQ(game->Score(), stageOneScore);

    // Later stages: the first pair the board offers, an addition when there is none, until stuck.
    bool addedLater = false;
    // The move limit keeps a game that never gets stuck from looping forever; the Win check after
    // the loop then fails. A stage cleared on the way does not end the loop, since its last block
    // starts the next stage before the condition is read again.
    for (int moves = 0; moves < 3000 && game->GameState() != GameState::Win; ++moves) {
        auto pairs = game->FindClearableGrids();
        if (!pairs.empty()) {
            Clear(pairs[0].grid1->X(), pairs[0].grid1->Y(), pairs[0].grid2->X(), pairs[0].grid2->Y(), false);
        } else {
            Add();
            addedLater = true;
        }
        if (game->GameState() == GameState::Win && game->IsAllGridEmpty()) {
            eng->StepSeconds(1.1);
            Quendra::EventManager::Send(Quendra::GameEvents::DiagonalStartNextStage());
        }
    }
    EXPECT_TRUE(added || addedLater);
    ASSERT_EQ(game->GameState(), GameState::Win);
    ASSERT_FALSE(game->IsAllGridEmpty()) << "never stuck";
    EXPECT_EQ(game->LeftAddTimes(), 0);
    EXPECT_EQ(game->ClearablePairsCount(), 0);
    const int finalScore = game->Score();
    // Read before the engine steps on, because the win is counted during that step.
    const int wins = user->WinCount();
    eng->StepSeconds(1.1);
    EXPECT_NE(std::find(game->WindowRequests().begin(), game->WindowRequests().end(),
                        std::string("open ") + GameManager::GAME_WIN_VIEW),
              game->WindowRequests().end());
    EXPECT_EQ(user->WinCount(), wins + 1);
    auto* stats = QuendraGame::StatisticManager::Instance();
    // One finished game, although several stages were played: a cleared stage does not count as a
    // finish.
    EXPECT_EQ(stats->GetFinishCountByMode(GameMode::Diagonal), 1);
    EXPECT_EQ(stats->GetMaxScoreByMode(GameMode::Diagonal), finalScore);
    EXPECT_GE(stats->GetMaxStageByMode(GameMode::Diagonal), 2);
    // A finished game must leave no board behind that could be continued.
    EXPECT_FALSE(QuendraGame::SaveManager::Instance()->IsGridsValid(GameMode::Diagonal));
}

TEST_F(PlayThrough, ANormalGameLeftAndContinuedAfterARestart) {
    StartGame(GameType::Normal);
    SetBoard({"55.3..7.1", "123456789", "9........"});
    // Clears the two 5s, then 3 and 7, which sum to ten with only empty cells between. The row
    // then reads "ee.c..g.1" and stays, as the 1 is still live.
    Clear(1, 0, 0, 0, false);
    Clear(6, 0, 3, 0, false);
    const int score = game->Score();
    // Two different times, so a save that mixes up stage time and game time is caught.
    game->SetStageTime(12.5f);
    game->SetGameTime(40);
    const std::vector<std::string> board = BoardText();
    // The pause window: the undo steps are saved; leaving for home saves the game.
    QuendraGame::UndoManager::Instance()->Save();
    QuendraGame::SaveManager::Instance()->SaveGame();
    game->Reset();

    // Everything expected below has to come from what was saved, since the game was reset before
    // the restart.
    Restart();
    StartGame(GameType::Normal);
    EXPECT_EQ(BoardText(), board);
    EXPECT_EQ(game->Score(), score);
    EXPECT_EQ(game->Stage(), 1);
    EXPECT_EQ(game->LeftAddTimes(), 6);
    EXPECT_FLOAT_EQ(game->StageTime(), 12.5f);
    EXPECT_FLOAT_EQ(game->GameTime(), 40);
    EXPECT_EQ(game->GameState(), GameState::Running);
    // Its undo steps work as before the restart.
    Quendra::EventManager::Send(Quendra::GameEvents::Undo());
    // The last clear is undone first: 3 and 7 are back while the 5s are still cleared. The second
    // undo restores the 5s and takes the score back to 0.
    EXPECT_EQ(BoardText()[0], "ee.3..7.1");
    Quendra::EventManager::Send(Quendra::GameEvents::Undo());
    EXPECT_EQ(BoardText()[0], "55.3..7.1");
    EXPECT_EQ(game->Score(), 0);
}

TEST_F(PlayThrough, ASavedGameWithAClearedBoardGoesOnWithItsNextStage) {
    QuendraGame::DiagonalModeData saved;
    // One row of two cleared 5s and no live digit: a game saved between clearing a stage and
    // starting the next.
    saved.matrixData = {{{5, Quendra::MTColor::orange, true}, {5, Quendra::MTColor::orange, true}}};
    saved.score = 777;
    saved.stage = 3;
    saved.leftAddTimes = 1;
    QuendraGame::SaveManager::Instance()->SaveDiagonalData(saved);
    Restart();
    StartGame(GameType::Normal);
    // The saved stage 3 counts as done, so play goes on at 4 with the score kept, the additions
    // back at 6 instead of the saved 1, and a new board of 27 digits.
    EXPECT_EQ(game->Stage(), 4);
    EXPECT_EQ(game->Score(), 777);
    EXPECT_EQ(game->LeftAddTimes(), 6);
    EXPECT_EQ(game->GameState(), GameState::Running);
    EXPECT_EQ(game->GetLeftNumber().size(), 27u);
}

TEST_F(PlayThrough, ASaveWhileAGainIsOnItsWayKeepsTheGain) {
    StartGame(GameType::Normal);
    SetBoard({"55.......", "123456789"});
    // Uses TapPair directly, because Clear would wait until the gain has arrived. The score of 0
    // checked next proves it is still on its way when the game is saved.
    TapPair(0, 0, 1, 0);
    ASSERT_EQ(game->Score(), 0);
    QuendraGame::SaveManager::Instance()->SaveGame();
    // The save must already hold the 11 points that the running score does not show yet, or
    // leaving at this moment would lose them.
    EXPECT_EQ(QuendraGame::SaveManager::Instance()->DiagonalModeData().score, 11);
}

}  // namespace
