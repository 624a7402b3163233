/*
 * Checks which two cells of a nine-wide digit board may be cleared together, what the clear
 * scores, which cells lie between them and in what order the pairs are listed. A table of boards
 * drives one parameterised test that asks the rule with the cells in both orders, since the answer
 * must not depend on which comes first. Separate tests pin the order of the returned cells and
 * pairs. The last two hold the sweep search against the double loop, which serves as the
 * reference. Cells are compared by pointer, so both sides of a comparison must come from the same
 * PlainBoard.
 */
#include <gtest/gtest.h>

#include <random>

#include "game/PairRule.h"
#include "game/PlainBoard.h"

using namespace QuendraGame;

namespace {

struct PairCase {
    const char* name;
    std::vector<std::string> board;
    // Column first, then row, both counted from zero, as PlainBoard::at takes them. They may point
    // outside the board: the last case asks for (4, 7) on a board of one row.
    int ax, ay, bx, by;
    bool diagonalMode;
    bool pairs;
    int points;  // before the stage factor; checked for pairs only
};

// Row of filler digits that never pair with their neighbours: 1 2 1 2 ... pairs only 1-1 at distance 2,
// which is blocked by the 2 between them.
const std::string kFill = "121212121";

// Points follow the path: 1 for touching cells, 2 for the row break, 4 across cleared or empty
// cells. In "16ab..623" the 6s at x = 1 and x = 6 have only a, b and two empty cells between them,
// so they score 4; a 3 at x = 5 blocks them. Touching diagonal cells score 1, but 4 once their
// reading-order path is clear as well. Each row must come to nine characters: kFill.substr(1) has
// eight, so one digit goes in front of it.
const std::vector<PairCase> kCases = {
    {"equal neighbours in a row", {"77" + std::string(7, '.')}, 0, 0, 1, 0, true, true, 1},
    {"neighbours summing to ten", {"37" + std::string(7, '.')}, 0, 0, 1, 0, true, true, 1},
    {"neighbours neither equal nor ten", {"45" + std::string(7, '.')}, 0, 0, 1, 0, true, false, 0},
    {"row with cleared and empty cells between", {"16ab..623"}, 1, 0, 6, 0, true, true, 4},
    {"row with a live digit between", {"16ab.3623"}, 1, 0, 6, 0, true, false, 0},
    // Same row decides: the reading-order path would be clear too but is never asked.
    {"row, blocked, nothing else on the board", {".6.3..6.."}, 1, 0, 6, 0, true, false, 0},
    {"column neighbours", {"5........", "5........"}, 0, 0, 0, 1, true, true, 1},
    {"column with clear cells between", {"4" + kFill.substr(1), "a" + kFill.substr(1), "." + kFill.substr(1), "6" + kFill.substr(1)},
     0, 0, 0, 3, true, true, 4},
    {"column with a live digit between", {"4........", "3........", "6........"}, 0, 0, 0, 2, true, false, 0},
    {"row break, end of a row and start of the next", {kFill, kFill, "12121212" + std::string("3"), "7" + kFill.substr(1)},
     8, 2, 0, 3, true, true, 2},
    {"row break the other way round is no pair", {kFill, kFill, "4" + kFill.substr(1), "21212121" + std::string("6")},
     0, 2, 8, 3, true, false, 0},
    {"no pair from the last digit back to the first", {"2" + kFill.substr(1), kFill, "12121212" + std::string("8")},
     0, 0, 8, 2, true, false, 0},
    {"diagonal down-right, cells between clear",
     {"12" + std::string("4") + "121212", "121" + std::string("a") + "21212", "1212" + std::string(".") + "1212",
      "12121" + std::string("6") + "121"},
     2, 0, 5, 3, true, true, 4},
    {"diagonal with a live digit between: reading order decides",
     {"12" + std::string("4") + "121212", "121" + std::string("2") + "21212", "1212" + std::string(".") + "1212",
      "12121" + std::string("6") + "121"},
     2, 0, 5, 3, true, false, 0},
    {"diagonal outside the diagonal mode", {"12" + std::string("4") + "121212", "121" + std::string("a") + "21212",
                                            "1212" + std::string(".") + "1212", "12121" + std::string("6") + "121"},
     2, 0, 5, 3, false, false, 0},
    {"diagonal down-left",
     {"121212" + std::string("9") + "12", "12121" + std::string(".") + "212", "1212" + std::string("1") + "1212"},
     6, 0, 4, 2, true, true, 4},
    {"touching diagonal, reading order blocked", {"1212121" + std::string("3") + "1", "212121" + std::string("7") + "12"},
     7, 0, 6, 1, true, true, 1},
    {"touching diagonal with a clear reading-order path scores four", {"......." + std::string("3") + "a",
                                                                        "b.....7.."},
     7, 0, 6, 1, true, true, 4},
    {"reading order across a cleared row", {"1212121" + std::string("3") + "a", "aaaaaaaaa", ".7" + std::string("2121212")},
     7, 0, 1, 2, true, true, 4},
    {"reading order with a live digit in the row between", {"1212121" + std::string("3") + "a", "aaaa5aaaa",
                                                            ".7" + std::string("2121212")},
     7, 0, 1, 2, true, false, 0},
    {"reading order blocked in the lower row", {"1212121" + std::string("3") + "a", "aaaaaaaaa", "47" + std::string("2121212")},
     7, 0, 1, 2, true, false, 0},
    {"a cleared digit never pairs", {"e5......."}, 0, 0, 1, 0, true, false, 0},
    {"an empty cell never pairs", {".5......."}, 0, 0, 1, 0, true, false, 0},
    {"a cell never pairs with itself", {"5........"}, 0, 0, 0, 0, true, false, 0},
    {"a missing cell never pairs", {"5........"}, 0, 0, 4, 7, true, false, 0},
};

class PairRuleTable : public ::testing::TestWithParam<PairCase> {};

// The score is asked only for cells that pair, and again in both orders, so a path measured from
// the wrong end shows up as a "(reversed)" failure.
TEST_P(PairRuleTable, AnswersInBothOrdersAndScoresThePath) {
    const PairCase& c = GetParam();
    PlainBoard board(c.board);
    auto* a = board.at(c.ax, c.ay);
    auto* b = board.at(c.bx, c.by);
    EXPECT_EQ(PairRule::CheckNumClear(board.matrix(), a, b, c.diagonalMode), c.pairs) << c.name;
    EXPECT_EQ(PairRule::CheckNumClear(board.matrix(), b, a, c.diagonalMode), c.pairs) << c.name << " (reversed)";
    if (c.pairs) {
        EXPECT_EQ(PairRule::GetScore(board.matrix(), a, b), c.points) << c.name;
        EXPECT_EQ(PairRule::GetScore(board.matrix(), b, a), c.points) << c.name << " (reversed)";
    }
}

// GoogleTest takes only letters, digits and underscores in a parameter name and wants each name
// once per suite. Two case names that differ only in punctuation or spaces would therefore collide
// after the replacement.
INSTANTIATE_TEST_SUITE_P(Boards, PairRuleTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             std::string n = info.param.name;
                             // The cast to unsigned char matters because std::isalnum is undefined
                             // for negative values, which a plain char can hold.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(PairRule, BlockingDigitsAreListedInPathOrder) {
    PlainBoard board({"2.3a5.8..", "....1....", "1.2......"});
    using Cell = PlainBoard::Cell;
    // Reduces cells to their digits, so an expectation reads as the digits met along the path.
    auto values = [](const std::vector<Cell*>& cells) {
        std::vector<int> v;
        for (auto* c : cells) v.push_back(c->value);
        return v;
    };
    // Same row: the live digits strictly between, cleared and empty cells left out.
    EXPECT_EQ(values(PairRule::GetGridsBetween2Grids(board.matrix(), board.at(0, 0), board.at(6, 0))),
              (std::vector<int>{3, 5}));
    // Reading order: right of the upper cell, then the rows between, then left of the lower cell.
    EXPECT_EQ(values(PairRule::GetGridsBetween2Grids(board.matrix(), board.at(0, 2), board.at(4, 0))),
              (std::vector<int>{8, 1}));
    // Diagonal: the cells between on the diagonal, starting next to the first cell.
    EXPECT_EQ(values(PairRule::GetGridsBetween2Grids(board.matrix(), board.at(2, 2), board.at(0, 0))),
              (std::vector<int>{}));
    // An empty list proves the diagonal was followed: from (6, 0) to (4, 2) it crosses only the
    // empty cell (5, 1), while reading order would have met the 8's row end and then the 1 at (4,
    // 1) and the digits of the lowest row.
    EXPECT_EQ(values(PairRule::GetGridsBetween2Grids(board.matrix(), board.at(6, 0), board.at(4, 2))),
              (std::vector<int>{}));
    // The 7 at (1, 1) is the only cell strictly between the 1 and the 9, so a live digit on the
    // diagonal is listed and the two ends are not.
    PlainBoard diag({"1........", ".7.......", "..9......"});
    EXPECT_EQ(values(PairRule::GetGridsBetween2Grids(diag.matrix(), diag.at(0, 0), diag.at(2, 2))), (std::vector<int>{7}));
}

// Starts at the lower right cell on purpose: from (5, 3) to (2, 0) the steps are (4, 2) and (3,
// 1), so a result built from the upper cell down would come out reversed.
TEST(PairRule, DiagonalCellsStepFromTheFirstCellTowardsTheSecond) {
    PlainBoard board({"123456789", "234567891", "345678912", "456789123"});
    auto cells = PairRule::GetDiagonalNumGrids(board.matrix(), board.at(5, 3), board.at(2, 0));
    // Stops here on a wrong size, since the next lines index the list.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], board.at(4, 2));
    EXPECT_EQ(cells[1], board.at(3, 1));
    // Touching diagonal cells have nothing between them.
    EXPECT_TRUE(PairRule::GetDiagonalNumGrids(board.matrix(), board.at(0, 0), board.at(1, 1)).empty());
}

// The 4s at (2, 1) and (6, 3) are on no common row, column or diagonal, so only the clear
// reading-order path joins them. The pair must be listed once, not once for each order.
TEST(PairRule, TwoIdenticalDigitsAloneMakeOnePairWithTheLaterCellFirst) {
    PlainBoard board({".........", "..4......", ".........", "......4.."});
    std::vector<std::pair<PlainBoard::Cell*, PlainBoard::Cell*>> pairs;
    PairRule::FindClearablePairs(board.matrix(), true, pairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, board.at(6, 3));
    EXPECT_EQ(pairs[0].second, board.at(2, 1));
}

// The one-sweep search must give the double loop's list, in the same order, on any board.
TEST(PairRule, SweepListsThePairsOfTheScanInTheSameOrder) {
    // The fixed seed gives the same 400 boards on each run, so the round number in a failure is
    // enough to find the board again.
    std::mt19937 rng(20250417);
    for (int round = 0; round < 400; ++round) {
        const int rows = 1 + static_cast<int>(rng() % 24);
        std::vector<std::string> text;
        const int density = static_cast<int>(rng() % 4);  // more cleared and empty cells on some boards
        for (int y = 0; y < rows; ++y) {
            std::string row;
            for (int x = 0; x < 9; ++x) {
                const int r = static_cast<int>(rng() % 12);
                // With r from 0 to 11, density 0 to 3 makes none, a sixth, a third or half of the
                // cells non-live on average; those split evenly between empty and cleared.
                if (r < density * 2)
                    row += (rng() % 2) ? '.' : static_cast<char>('a' + rng() % 9);
                else
                    row += static_cast<char>('1' + rng() % 9);
            }
            text.push_back(row);
        }
        PlainBoard board(text);
        std::vector<std::pair<PlainBoard::Cell*, PlainBoard::Cell*>> fast, scan;
        PairRule::FindPairsInDiagonalMode(board.matrix(), fast);
        PairRule::FindPairsByScan(board.matrix(), true, scan);
        // Compares whole lists, so a missing pair, an extra one or a changed order all fail; the
        // first bad round ends the test.
        ASSERT_EQ(fast, scan) << "round " << round;
    }
}

TEST(PairRule, MisplacedCellsFallBackToTheScan) {
    PlainBoard board({"5.......5", "........."});
    // A cell whose coordinates disagree with its place: the rule reads coordinates, so the sweep must not guess.
    board.at(8, 0)->x = 3;
    // The changed cell still sits in slot 8 but claims column 3, which the empty cell in slot 3
    // claims too. Only agreement with the scan is checked, not which pairs come out.
    std::vector<std::pair<PlainBoard::Cell*, PlainBoard::Cell*>> fast, scan;
    PairRule::FindPairsInDiagonalMode(board.matrix(), fast);
    PairRule::FindPairsByScan(board.matrix(), true, scan);
    EXPECT_EQ(fast, scan);
}

}  // namespace
