// The digit generators: counts, both generators with a fixed seed and replayed from their rules, the
// play-out, the fallbacks on bad table rows and the shipped configurations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "frame/CommonUtils.h"
#include "frame/ConstDefine.h"
#include "frame/QuendraAPIExtension.h"
#include "game/GameFixture.h"
#include "game/NumGenerator.h"
#include "profile/ProfileFixture.h"

using namespace QuendraGame;
using QuendraTable::StageWeightRow;
using QuendraTable::Tab_GenStageConfig;
using QuendraTable::Tab_GenStageRandomPool;

namespace {

// A couple is two equal digits or two that add up to 10. The horizontal part also counts the last
// digit of a row with the first of the next, so this total covers the row break too.
std::int32_t Couples(const std::vector<std::int32_t>& l) {
    return NumGenerator::GetHorizontalCoupleCount(l) + NumGenerator::GetVerticalCoupleCount(l) +
           NumGenerator::GetDiagonalCoupleCount(l);
}

// Holds for an empty list as well, so a test that cares about the length checks the size
// separately.
bool AllDigits(const std::vector<std::int32_t>& l) {
    return std::all_of(l.begin(), l.end(), [](std::int32_t d) { return d >= 1 && d <= 9; });
}

// GoogleTest builds a new fixture for each test, so gen is a new object each time. Tests that
// don't hand it made-up tables work with the shipped ones that SetUp loads.
class GeneratorTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Start();
        gametest::LoadShippedTables();
    }
    NumGenerator gen;
};

TEST(GeneratorCounts, CountPairsClassesAndRepeatsOverFullRows) {
    // Row two is row one reversed, so each column adds up to 10 (1 over 9, 2 over 8, 5 over 5),
    // which gives nine vertical couples. Side by side the digits add up to 9 or 11 and diagonally
    // to 9 or 11, so nothing else pairs except the 9s at the break.
    const std::vector<std::int32_t> l = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(NumGenerator::GetHorizontalCoupleCount(l), 1);  // only 9 | 9 across the row break
    EXPECT_EQ(NumGenerator::GetVerticalCoupleCount(l), 9);
    EXPECT_EQ(NumGenerator::GetDiagonalCoupleCount(l), 0);
    // The 9s at indexes 8 and 9 are equal too, but the expected 1 shows that the row break doesn't
    // count here, unlike in the horizontal couples.
    EXPECT_EQ(NumGenerator::GetSameNumberCount(l), 1);  // the two 5s one above the other
    // The five classes are {1,9}, {2,8}, {3,7}, {4,6} and {5}. Each of the first four holds four
    // digits here and {5} holds two, so no class has an odd count and the single count is 0.
    EXPECT_EQ(NumGenerator::GetNumTypeCount(l), 5);
    EXPECT_EQ(NumGenerator::GetSingleCount(l), 0);

    // Down-left is k + 8, down-right k + 10: only the 1 at index 2 meets the 1 at index 10.
    const std::vector<std::int32_t> diag = {3, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 7, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(NumGenerator::GetDiagonalCoupleCount(diag), 1);

    // Fewer than two full rows: no vertical or diagonal couples.
    const std::vector<std::int32_t> short17(l.begin(), l.begin() + 17);
    // Eight columns of these 17 digits still add up to 10, so a result of 0 shows that the
    // incomplete second row is left out altogether.
    EXPECT_EQ(NumGenerator::GetVerticalCoupleCount(short17), 0);
    EXPECT_EQ(NumGenerator::GetDiagonalCoupleCount(short17), 0);
    EXPECT_EQ(NumGenerator::GetSingleCount({1, 9, 9, 2, 5, 8, 3}), 3);  // {1,9} three times, {5} once, {3,7} once
}

TEST(GeneratorStages, StagesFoldOntoSixToTen) {
    // From stage 11 on the stages repeat in blocks of five: 15 is four past 11 and gives 10, while
    // 16 and 21 start new blocks and give 6.
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {5, 5}, {6, 6}, {10, 10}, {11, 6}, {15, 10}, {16, 6}, {20, 10}, {21, 6}};
    for (auto [stage, folded] : cases) EXPECT_EQ(NumGenerator::FoldStage(stage), folded) << stage;
    using W = NumGenerator::WeightTable;
    // Groups 1 and 2 have weight tables of their own for normal games; -1, 0 and 3 share the plain
    // one. The challenge and event cases pass a group as well and still get their own table.
    EXPECT_EQ(NumGenerator::WeightTableFor(GameType::Normal, -1), W::Normal);
    EXPECT_EQ(NumGenerator::WeightTableFor(GameType::Normal, 0), W::Normal);
    EXPECT_EQ(NumGenerator::WeightTableFor(GameType::Normal, 1), W::NormalAbtest1);
    EXPECT_EQ(NumGenerator::WeightTableFor(GameType::Normal, 2), W::NormalAbtest2);
    EXPECT_EQ(NumGenerator::WeightTableFor(GameType::Normal, 3), W::Normal);
    EXPECT_EQ(NumGenerator::WeightTableFor(GameType::Challenge, 1), W::Challenge);
    EXPECT_EQ(NumGenerator::WeightTableFor(GameType::Event, 2), W::Event);
}

TEST_F(GeneratorTest, TheSameSeedGivesTheSameBoard) {
    // Seeding again right before the second call matters, because the first call has already used
    // up draws. The same check is then made for the table-driven generator on the shipped tables.
    eng->Seed(99);
    auto a = gen.GenDiagonalNumList(3);
    eng->Seed(99);
    auto b = gen.GenDiagonalNumList(3);
    EXPECT_EQ(a, b);
    eng->Seed(99);
    auto c = gen.GenStageWithConfig(GameType::Normal, 4);
    eng->Seed(99);
    EXPECT_EQ(gen.GenStageWithConfig(GameType::Normal, 4), c);
}

// The function member lets one loop call generator methods with different parameters. Both couple
// bounds are inclusive.
struct ParamCase {
    const char* name;
    std::function<std::vector<std::int32_t>(const NumGenerator&)> make;
    int minCouples, maxCouples;
};

TEST_F(GeneratorTest, EachWeightedNeighbourSetKeepsItsCoupleBounds) {
    const std::vector<ParamCase> cases = {
        {"easy", [](const NumGenerator& g) { return g.GenEasyDiagonalNumList(3); }, 9, 15},
        {"normal", [](const NumGenerator& g) { return g.GenDiagonalNumList(3); }, 5, 11},
        {"challenge stage 1", [](const NumGenerator& g) { return g.GenDailyChallengeNumList(3, 1); }, 3, 11},
        {"challenge later stage", [](const NumGenerator& g) { return g.GenDailyChallengeNumList(3, 2); }, 3, 9},
        {"event 1", [](const NumGenerator& g) { return g.GenEventNumList(1, 3); }, 6, 12},
        {"event 2", [](const NumGenerator& g) { return g.GenEventNumList(2, 3); }, 5, 11},
        {"event 3", [](const NumGenerator& g) { return g.GenEventNumList(3, 3); }, 4, 10},
        {"event other", [](const NumGenerator& g) { return g.GenEventNumList(7, 3); }, 5, 12},
    };
    // Seeded once for all cases, so the 40 runs of a case continue one stream and give different
    // boards, while the test as a whole stays repeatable.
    eng->Seed(4242);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int run = 0; run < 40; ++run) {
            auto l = c.make(gen);
            ASSERT_EQ(l.size(), 27u) << c.name;
            ASSERT_TRUE(AllDigits(l)) << c.name;
            EXPECT_EQ(NumGenerator::GetNumTypeCount(l), 5) << c.name;
            // The limit on equal neighbours grows with the board: three rows allow three.
            EXPECT_LE(NumGenerator::GetSameNumberCount(l), 3) << c.name;
            EXPECT_GE(NumGenerator::GetSingleCount(l), 1) << c.name;
            EXPECT_GE(Couples(l), c.minCouples) << c.name;
            EXPECT_LE(Couples(l), c.maxCouples) << c.name;
            seen.insert(Couples(l));
        }
        EXPECT_GT(seen.size(), 1u) << c.name << ": the boards should vary";
    }
}

TEST_F(GeneratorTest, NeighbourWeightsOfZeroLeaveNoCouples) {
    eng->Seed(7);
    // With a light weight of 0 every neighbour's digit and its complement are never drawn.
    for (int run = 0; run < 20; ++run) {
        // Three rows of nine hold at most 26 horizontal, 18 vertical and 32 diagonal couples, 76
        // in all, so bounds of 0 and 100 accept whatever total comes up. The 0 must therefore come
        // from the weights. Up to four earlier neighbours rule out at most eight of the nine
        // digits, so one can still be drawn.
        EXPECT_EQ(Couples(gen.GenDiagonalNumListWithParam(3, 5, 0, 100, 0, 0)), 0);
        // These bounds are exclusive: only a total of 0 lies strictly between -1 and 1.
        auto l = gen.GenDiagonalNumListWithNumCount(27, 0, -1, 1);
        EXPECT_EQ(Couples(l), 0);
        EXPECT_TRUE(AllDigits(l));
    }
}

TEST_F(GeneratorTest, WithBoundsThatCannotBeMetTheLastBoardComesBack) {
    eng->Seed(8);
    // The lower bound 50 is above the upper bound 40, so no total fits. The generator has to stop
    // after its last try and hand back that board, still full and with valid digits.
    auto l = gen.GenDiagonalNumListWithParam(3, 5, 50, 40, 1, 60);
    EXPECT_EQ(l.size(), 27u);
    EXPECT_TRUE(AllDigits(l));
    // Both bounds are exclusive and a total is a whole number, so nothing fits between 80 and 81.
    // Thirty digits also cover a last row that is only partly filled.
    auto c = gen.GenDiagonalNumListWithNumCount(30, 60, 80, 81);
    EXPECT_EQ(c.size(), 30u);
    EXPECT_TRUE(AllDigits(c));
}

TEST_F(GeneratorTest, ACandidateIsAcceptedOnlyWithExactlyTheStartPairs) {
    eng->Seed(31);
    int accepted = 0;
    for (int run = 0; run < 30; ++run) {
        // With exclusive bounds 11 and 13 the one total that fits is 12.
        auto l = gen.GenDiagonalNumListWithNumCount(27, 60, 11, 13);
        const bool first3 = NumGenerator::GetNumTypeCount(l) >= 5 && NumGenerator::GetSameNumberCount(l) <= 2 &&
                            NumGenerator::GetSingleCount(l) >= 1;
        if (first3 && Couples(l) == 12) ++accepted;
    }
    // Not all 30 have to match, because the builder returns its last list unaccepted once its
    // tries run out. Such a list fails one of the conditions above.
    EXPECT_GE(accepted, 25);
}

// ---- play-out

struct PlayCase {
    const char* name;
    std::vector<std::vector<std::int32_t>> board;
    int step, left;
};

TEST_F(GeneratorTest, PlayOutFindsThePairsOfItsFiveDirections) {
    // No board here offers more than one pair, so the random choice has nothing to choose from and
    // no seed is needed. In the last case the 9 lies two rows down and one column over, which is
    // neither straight nor diagonal, and the wrap looks no further than the next row.
    const std::vector<PlayCase> cases = {
        {"right", {{3, 0, 0, 7, 0, 0, 0, 0, 0}, {}, {}, {}}, 1, 0},
        {"right stops at the first digit", {{3, 4, 7, 0, 0, 0, 0, 0, 0}, {}, {}, {}}, 0, 3},
        {"wrap to the start of the next row", {{0, 0, 0, 0, 0, 0, 0, 0, 3}, {7, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {}}, 1, 0},
        {"down", {{0, 0, 5, 0, 0, 0, 0, 0, 0}, {}, {0, 0, 5, 0, 0, 0, 0, 0, 0}, {}}, 1, 0},
        {"down-left", {{0, 0, 0, 0, 6, 0, 0, 0, 0}, {}, {0, 0, 4, 0, 0, 0, 0, 0, 0}, {}}, 1, 0},
        {"down-right", {{0, 2, 0, 0, 0, 0, 0, 0, 0}, {}, {}, {0, 0, 0, 0, 8, 0, 0, 0, 0}}, 1, 0},
        {"no direction reaches", {{1, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {0, 9, 0, 0, 0, 0, 0, 0, 0}, {}}, 0, 2},
    };
    // Each case is copied because its rows are resized, and the vector itself is const.
    for (auto c : cases) {
        for (auto& row : c.board) row.resize(9, 0);
        auto board = c.board;
        AIResult r = gen.RunAIOneRound(board);
        EXPECT_EQ(r.step, c.step) << c.name;
        EXPECT_EQ(r.left, c.left) << c.name;
    }
}

TEST_F(GeneratorTest, PlayOutChangesTheBoardInPlaceAndClosesEmptyRows) {
    // The two 5s are the only pair at first, so they go in step one and empty the top row. The row
    // of alternating 1s and 2s has no pair of its own.
    std::vector<std::vector<std::int32_t>> board = {
        {5, 5, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 1, 2, 1, 2, 1, 2, 1}, {}, {}};
    board[2].resize(9, 0);
    board[3].resize(9, 0);
    AIResult r = gen.RunAIOneRound(board);
    EXPECT_GE(r.step, 1);
    // The top row emptied and closed up: what was row 1 is now row 0.
    EXPECT_NE(board[0][0] + board[0][1] + board[0][2], 0);
    // Eleven digits less two for each step: 11 - 2 * step equals 9 - 2 * (step - 1).
    EXPECT_EQ(r.left, 9 - 2 * (r.step - 1));
}

TEST_F(GeneratorTest, PlayOutNeverDoublesDigitsWhenTheBottomRowIsFull) {
    eng->Seed(5);
    for (int round = 0; round < 200; ++round) {
        const int count = 28 + round % 9;  // 28 to 36 digits: the bottom row holds some
        std::vector<std::vector<std::int32_t>> board(4, std::vector<std::int32_t>(9, 0));
        for (int k = 0; k < count; ++k) board[k / 9][k % 9] = 1 + engine::Engine::Current().RandomRange(0, 9);
        AIResult r = gen.RunAIOneRound(board);
        // Each step takes exactly two digits off. If closing an empty row copied the full bottom
        // row instead of moving it, left would come out too high and this sum would exceed count.
        ASSERT_EQ(r.left + 2 * r.step, count) << "round " << round;
    }
}

// ---- table-driven generator against made-up tables

std::shared_ptr<QuendraTable::Table> GoodTables() {
    // A valid baseline that each test changes in one respect. All ten stage rows lead to
    // configuration 1, and the pool range {0, 2} excludes its end, so pool ids 0 and 1 can be
    // drawn. Pool row 0 holds nothing but 1s and row 1 nothing but 2s, so the first digit of a
    // result tells which row answered.
    auto t = std::make_shared<QuendraTable::Table>();
    for (int s = 1; s <= 10; ++s) {
        StageWeightRow w;
        w.Id = s;
        w.ConfigIds = {1};
        w.ConfigWeights = {10};
        w.PoolRange = {0, 2};
        t->GenNormalStageWeightById.Set(s, w);
    }
    Tab_GenStageConfig c;
    c.Id = 1;
    c.NumCount = 27;
    c.StartPair = 12;
    c.LightWeight = 60;
    // The play-out test wants a mean close to Left, but 27 digits can't leave more than 27 behind.
    // Every candidate fails, which makes the result depend on the pool alone.
    c.Left = 100;  // never met: the pool answers
    c.Variance = 10;
    t->GenStageConfigById.Set(1, c);
    for (int id = 0; id < 2; ++id) {
        Tab_GenStageRandomPool p;
        p.Id = id;
        p.LevelData = std::vector<std::int32_t>(27, id + 1);
        t->GenStageRandomPoolById.Set(id, p);
    }
    return t;
}

// spoil breaks one thing in a new copy of the good tables, so the cases can't affect one another.
struct BadRowCase {
    const char* name;
    std::function<void(QuendraTable::Table&)> spoil;
};

TEST_F(GeneratorTest, ABadTableRowGivesTheDefaultDigitsWithOneErrorLine) {
    const std::vector<BadRowCase> cases = {
        {"missing stage row", [](QuendraTable::Table& t) { t.GenNormalStageWeightById.Clear(); }},
        {"a weight index without a config id",
         [](QuendraTable::Table& t) {
             auto w = *t.GenNormalStageWeightById.Find(3);
             // Index 0 has weight 0, so the draw lands on index 1, while ConfigIds holds a single
             // entry.
             w.ConfigWeights = {0, 20};
             t.GenNormalStageWeightById.Set(3, w);
         }},
        {"every weight zero",
         [](QuendraTable::Table& t) {
             auto w = *t.GenNormalStageWeightById.Find(3);
             w.ConfigWeights = {0};
             t.GenNormalStageWeightById.Set(3, w);
         }},
        {"a negative weight",
         [](QuendraTable::Table& t) {
             auto w = *t.GenNormalStageWeightById.Find(3);
             w.ConfigWeights = {-1};
             t.GenNormalStageWeightById.Set(3, w);
         }},
        {"a pool range wholly past the pool",
         [](QuendraTable::Table& t) {
             auto w = *t.GenNormalStageWeightById.Find(3);
             // Ids 2 to 4 would be drawn, but the pool has only 0 and 1.
             w.PoolRange = {2, 5};
             t.GenNormalStageWeightById.Set(3, w);
         }},
        {"a pool range of one value",
         [](QuendraTable::Table& t) {
             auto w = *t.GenNormalStageWeightById.Find(3);
             w.PoolRange = {0};
             t.GenNormalStageWeightById.Set(3, w);
         }},
        {"a missing config row", [](QuendraTable::Table& t) { t.GenStageConfigById.Clear(); }},
        {"more digits than the play-out board holds",
         [](QuendraTable::Table& t) {
             auto c = *t.GenStageConfigById.Find(1);
             // The play-out board has 4 x 9 = 36 cells.
             c.NumCount = 40;
             t.GenStageConfigById.Set(1, c);
         }},
        {"no digits at all",
         [](QuendraTable::Table& t) {
             auto c = *t.GenStageConfigById.Find(1);
             c.NumCount = 0;
             t.GenStageConfigById.Set(1, c);
         }},
        {"a pool row with a zero",
         [](QuendraTable::Table& t) {
             // Both pool rows are changed because either id may be drawn.
             for (int id = 0; id < 2; ++id) {
                 auto p = *t.GenStageRandomPoolById.Find(id);
                 p.LevelData[4] = 0;
                 t.GenStageRandomPoolById.Set(id, p);
             }
         }},
        {"a pool row too long",
         [](QuendraTable::Table& t) {
             for (int id = 0; id < 2; ++id) {
                 auto p = *t.GenStageRandomPoolById.Find(id);
                 // One digit more than the 36 cells. The added digits are valid 3s, so the length
                 // is the only thing wrong.
                 p.LevelData.resize(37, 3);
                 t.GenStageRandomPoolById.Set(id, p);
             }
         }},
    };
    for (const auto& c : cases) {
        auto t = GoodTables();
        c.spoil(*t);
        gen.SetTablesForTests(t);
        testing::internal::CaptureStderr();
        auto l = gen.GenStageWithConfig(GameType::Normal, 3);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(l, NumGenerator::GetDefaultStageNum()) << c.name;
        // Counting line breaks shows that the fallback reports the problem, and does so once
        // rather than at each stage it passes through.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    }
}

TEST_F(GeneratorTest, ValidRowsOfUnusualShapeFollowTheGeneratorsOwnRules) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids, weights, poolRange;
        // 0 can't be the first digit of a valid board, so it serves as the mark for the default
        // digits and can't be mistaken for a pool row.
        std::set<std::int32_t> firstDigits;  // 0: the default digits
    };
    const std::vector<Case> cases = {
        // An entry of weight 0 is never drawn; the others still are.
        {"a weight of zero beside a positive one", {7, 1}, {0, 10}, {0, 2}, {1, 2}},
        // Equal ends give that one pool id.
        {"a pool range with equal ends", {1}, {10}, {1, 1}, {2}},
        // The pool id matters only once every candidate failed; ids past the pool then give the default.
        {"a pool range reaching past the pool", {1}, {10}, {0, 6}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        auto t = GoodTables();
        auto w = *t->GenNormalStageWeightById.Find(3);
        w.ConfigIds = c.ids;
        w.ConfigWeights = c.weights;
        w.PoolRange = c.poolRange;
        t->GenNormalStageWeightById.Set(3, w);
        gen.SetTablesForTests(t);
        eng->Seed(11);
        std::set<std::int32_t> seen;
        for (int run = 0; run < 12; ++run) {
            // Captured anew for each run, so an error line can be matched to the very run that
            // fell back.
            testing::internal::CaptureStderr();
            auto l = gen.GenStageWithConfig(GameType::Normal, 3);
            const std::string err = testing::internal::GetCapturedStderr();
            const bool isDefault = l == NumGenerator::GetDefaultStageNum();
            seen.insert(isDefault ? 0 : l[0]);
            // Only a pool id past the pool speaks up.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), isDefault ? 1 : 0) << c.name << ": " << err;
        }
        EXPECT_EQ(seen, c.firstDigits) << c.name;
    }
}

TEST_F(GeneratorTest, AConfigThatIsNeverMetFallsBackToAPoolRowOfTheStage) {
    gen.SetTablesForTests(GoodTables());
    eng->Seed(3);
    std::set<std::int32_t> pools;
    for (int run = 0; run < 6; ++run) {
        auto l = gen.GenStageWithConfig(GameType::Normal, 2);
        ASSERT_EQ(l.size(), 27u);
        pools.insert(l[0]);
        EXPECT_TRUE(std::all_of(l.begin(), l.end(), [&](int d) { return d == l[0]; }));
    }
    // Pool ids 0 and 1 are both drawn: digits 1 or 2 throughout.
    EXPECT_EQ(pools, (std::set<std::int32_t>{1, 2}));
}

TEST_F(GeneratorTest, LaterStagesUseTheRowsOfStagesSixToTen) {
    auto t = GoodTables();
    // Only the row of stage 6 leads to pool row 1; every other stage to pool row 0.
    for (int s = 1; s <= 10; ++s) {
        auto w = *t->GenNormalStageWeightById.Find(s);
        // Each range holds a single id, {1, 2} only id 1 and {0, 1} only id 0, so the pool answer
        // is fixed and no seed is needed. Stage 16 folds to 6 and reads 2s; stage 12 folds to 7
        // and reads 1s.
        w.PoolRange = s == 6 ? std::vector<std::int32_t>{1, 2} : std::vector<std::int32_t>{0, 1};
        t->GenNormalStageWeightById.Set(s, w);
    }
    gen.SetTablesForTests(t);
    for (int stage : {6, 11, 16, 21}) EXPECT_EQ(gen.GenStageWithConfig(GameType::Normal, stage)[0], 2) << stage;
    for (int stage : {1, 5, 7, 10, 12, 15}) EXPECT_EQ(gen.GenStageWithConfig(GameType::Normal, stage)[0], 1) << stage;
}

TEST_F(GeneratorTest, TheGroupChoosesTheNormalWeightTable) {
    auto t = GoodTables();
    // Group tables lead to their own pool rows.
    for (int s = 1; s <= 10; ++s) {
        StageWeightRow w = *t->GenNormalStageWeightById.Find(s);
        // The same row goes into several tables with one of two pool ranges. Group 1 and the
        // challenge lead to boards of 2s; the plain table, group 2 and the event lead to boards of
        // 1s.
        w.PoolRange = {1, 2};
        t->GenNormalStageWeightAbtest202504171ById.Set(s, w);
        t->GenChallengeStageWeightById.Set(s, w);
        w.PoolRange = {0, 1};
        t->GenNormalStageWeightById.Set(s, w);
        t->GenNormalStageWeightAbtest202504172ById.Set(s, w);
        t->GenEventStageWeightById.Set(s, w);
    }
    gen.SetTablesForTests(t);
    // Registered while the shipped digit-generator test runs.
    Quendra::GameFacade::Instance()->UserProxy()->SetRegTimeStamp(
        Quendra::TimeTool::ConvertDateStringToTimeStamp("2025-05-01 00:00:00"));
    auto* ab = Parlow::Scripts::Game::ABTestManager::Instance();
    ab->Init();
    // Group -1 selects the plain table, so the checks below mean something only once the user
    // belongs to the test. That is why the registration time is set before Init.
    ASSERT_NE(ab->GetGroupId(Quendra::ConstDefine::BRIS_QUEL_NUM_GEN_ABTEST_20250417_NAME), -1);
    ab->ChangeABTest(1);
    EXPECT_EQ(gen.GenStageWithConfig(GameType::Normal, 3)[0], 2);
    EXPECT_EQ(gen.GenStageWithConfig(GameType::Challenge, 3)[0], 2);
    EXPECT_EQ(gen.GenStageWithConfig(GameType::Event, 3)[0], 1);
    // The generator and its tables stay the same, so the changed answer shows that the group is
    // read at each call and not kept from the first one.
    ab->ChangeABTest(2);
    EXPECT_EQ(gen.GenStageWithConfig(GameType::Normal, 3)[0], 1);
}

// ---- the shipped tables

TEST_F(GeneratorTest, EveryStageOfTheShippedTablesGivesValidDigitsWithoutErrors) {
    eng->Seed(20250417);
    testing::internal::CaptureStderr();
    for (GameType type : {GameType::Normal, GameType::Challenge, GameType::Event}) {
        // Twelve stages cover the ten rows of each table and, with 11 and 12, the folding back
        // onto rows 6 and 7.
        for (int stage = 1; stage <= 12; ++stage) {
            auto l = gen.GenStageWithConfig(type, stage);
            EXPECT_GE(l.size(), 1u);
            EXPECT_LE(l.size(), 36u);
            EXPECT_TRUE(AllDigits(l));
        }
    }
    // The default digits would pass the checks above, but that fallback writes an error line, so
    // empty output shows that no stage relied on it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// How often a candidate of each shipped configuration passes the play-out test.
TEST_F(GeneratorTest, ShippedConfigurationsAcceptEnoughCandidates) {
    auto tables = Quendra::Table::TableManager::CurrentTable();
    ASSERT_NE(tables, nullptr);
    // With no configurations the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(tables->GenStageConfigById.empty());
    eng->Seed(11);
    for (const auto& [id, config] : tables->GenStageConfigById) {
        int accepted = 0;
        const int candidates = 60;
        for (int c = 0; c < candidates; ++c) {
            auto list = gen.GenDiagonalNumListWithNumCount(config.NumCount, config.LightWeight,
                                                           static_cast<float>(config.StartPair - 1),
                                                           static_cast<float>(config.StartPair + 1));
            float sum = 0, sq = 0;
            std::vector<int> lefts;
            for (int run = 0; run < 50; ++run) {
                // Built again for each run because a play-out empties the board it is given.
                std::vector<std::vector<std::int32_t>> board(4, std::vector<std::int32_t>(9, 0));
                for (std::size_t k = 0; k < list.size(); ++k) board[k / 9][k % 9] = list[k];
                lefts.push_back(gen.RunAIOneRound(board).left);
                sum += static_cast<float>(lefts.back());
            }
            const float mean = sum / 50.0f;
            // Sum of squared distances from the mean, divided by 50 below to give the variance.
            // For example, 25 runs leaving 8 and 25 leaving 12 have mean 10 and variance 4.
            for (int l : lefts) sq += (static_cast<float>(l) - mean) * (static_cast<float>(l) - mean);
            if (config.Left - 2 < mean && mean < config.Left + 2 && sq / 50.0f < static_cast<float>(config.Variance))
                ++accepted;
        }
        const double rate = static_cast<double>(accepted) / candidates;
        std::printf("config %d: %.0f%% of candidates accepted\n", id, rate * 100);
        // With 60 candidates, 0.15 means at least nine. The fewer pass, the more often the
        // generator has to fall back on the pool rows.
        EXPECT_GE(rate, 0.15) << "configuration " << id;
    }
}

TEST_F(GeneratorTest, TheFirstThreeChallengeTargetsAreFixedThenDrawn) {
    auto* u = Quendra::GameFacade::Instance()->UserProxy();
    // The target depends on this counter in the user's data, so it's set to zero before the three
    // fixed values are expected.
    u->SetChallengeStartCount(0);
    EXPECT_EQ(gen.GetDailyChallengeTargetScore(), 100);
    EXPECT_EQ(gen.GetDailyChallengeTargetScore(), 190);
    EXPECT_EQ(gen.GetDailyChallengeTargetScore(), 280);
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        const int t = gen.GetDailyChallengeTargetScore();
        EXPECT_GE(t, 400);
        EXPECT_LE(t, 750);
        EXPECT_EQ(t % 50, 0);
        drawn.insert(t);
    }
    // From 400 to 750 in steps of 50 there are eight possible targets; six of them have to turn up
    // in 200 draws.
    EXPECT_GE(drawn.size(), 6u);
    // Each call adds one start: the 3 fixed ones and the 200 drawn ones.
    EXPECT_EQ(u->ChallengeStartCount(), 203);
}

// ---- the draws replayed from the written rules on fixed seeds: the neighbour weights of each light
// weight, the cells' weight tables, the acceptance of a list and the play-out's pairs in their scanning
// order. Any change of a weight or of a pair rule changes the draws.

using Digits = std::vector<std::int32_t>;
using Board = std::vector<std::vector<std::int32_t>>;

// Diagonal equal, diagonal complement, straight equal, straight complement, as the rules list them.
struct KnownWeights {
    int lightWeight;
    int diagonalEqual, diagonalComplement, straightEqual, straightComplement;
};
// Every row follows from its light weight w: 0.8 w, 2 w capped at 100, 0.4 w and w. For 40 that
// gives 32, 80, 16 and 40; for 65 the second value is capped, giving 52, 100, 26 and 65.
constexpr std::array<KnownWeights, 5> kKnown = {{
    {90, 72, 100, 36, 90},
    {65, 52, 100, 26, 65},
    {60, 48, 100, 24, 60},
    {40, 32, 80, 16, 40},
    {0, 0, 0, 0, 0},
}};

const KnownWeights& Known(int lightWeight) {
    for (const auto& k : kKnown)
        if (k.lightWeight == lightWeight) return k;
    // ADD_FAILURE marks the test as failed but lets it run on, and unlike the ASSERT macros it can
    // be used in a function that returns a value. The last row is returned so that the reference
    // stays valid.
    ADD_FAILURE() << "no known weights for " << lightWeight;
    return kKnown.back();
}

// The weight table of cell k: 100 each, then up-left, up-right, above and previous set the digit and
// its complement. With ten entries a second 5 (entry 9) takes a 5's complement setting.
std::vector<int> CellWeights(const Digits& l, int k, const KnownWeights& w, bool ten) {
    // Entry i stands for digit i + 1, and entry 9, if present, for the second 5.
    std::vector<int> t(ten ? 10 : 9, 100);
    // Each call overwrites what earlier ones set, so the order of the calls is part of the rule.
    // With light weight 60, a 3 above sets digit 3 to 24 and 7 to 60; a previous 7 then turns them
    // round to 60 and 24.
    auto set = [&](int at, int equal, int complement) {
        const int d = l[static_cast<std::size_t>(at)];
        t[static_cast<std::size_t>(d - 1)] = equal;
        // A 3 gives entry 6, which is digit 7. A 5 is its own complement: with nine entries both
        // settings hit entry 4 and the complement value, written last, stays. With ten, entry 4
        // keeps the equal value and entry 9 takes the complement.
        const int other = ten && d == 5 ? 9 : 10 - d - 1;
        t[static_cast<std::size_t>(other)] = complement;
    };
    const int column = k % 9;
    if (k >= 9) {
        // Column 0 has no up-left neighbour; k - 10 would be the end of the row two above, or -1
        // for cell 9. Likewise in column 8, k - 8 would be the first cell of the cell's own row,
        // not yet drawn.
        if (column > 0) set(k - 10, w.diagonalEqual, w.diagonalComplement);
        if (column < 8) set(k - 8, w.diagonalEqual, w.diagonalComplement);
        set(k - 9, w.straightEqual, w.straightComplement);
    }
    // Column 0 is not excluded: cell 9 looks back at cell 8, in line with the horizontal couples
    // that count across the row break.
    if (k >= 1) set(k - 1, w.straightEqual, w.straightComplement);
    return t;
}

Digits DrawList(int count, const KnownWeights& w, bool ten) {
    Digits l(static_cast<std::size_t>(count));
    // Cells must be filled in rising order, since the weights of cell k read cells k - 1 and k - 8
    // to k - 10. An undrawn cell still holds 0 and would index the table at -1. There is one
    // weighted draw for each cell, so the replay uses the random stream at the generator's pace.
    for (int k = 0; k < count; ++k) {
        const int i = Quendra::QuendraAPIExtension::GetRandomWithWeight(CellWeights(l, k, w, ten));
        l[static_cast<std::size_t>(k)] = i == 9 ? 5 : i + 1;
    }
    return l;
}

// The candidate builder: at most 100 lists; all five classes, at most two equal neighbours, an odd
// class, and a couple total strictly between the bounds.
Digits ReplayCandidate(int count, int lightWeight, float minCouples, float maxCouples) {
    Digits l;
    // If no list passes, the last one drawn is returned. The counting functions make no draws
    // here, so only the number of lists tried moves the random stream on.
    for (int t = 0; t < 100; ++t) {
        l = DrawList(count, Known(lightWeight), true);
        const auto total = static_cast<float>(Couples(l));
        if (NumGenerator::GetNumTypeCount(l) == 5 && NumGenerator::GetSameNumberCount(l) <= 2 &&
            NumGenerator::GetSingleCount(l) >= 1 && minCouples < total && total < maxCouples)
            break;
    }
    return l;
}

// The weighted-neighbour generator with the parameters every caller passes (five classes, one odd class).
Digits ReplayWeightedNeighbour(int rows, int minCouples, int maxCouples, int lightWeight) {
    Digits l;
    for (int t = 0; t < 1000; ++t) {
        l = DrawList(rows * 9, Known(lightWeight), false);
        const int total = Couples(l);
        // Differs from the candidate builder in three ways: the bounds are inclusive, the limit on
        // equal neighbours is the number of rows rather than 2, and the lists are drawn from nine
        // entries instead of ten.
        if (NumGenerator::GetNumTypeCount(l) >= 5 && NumGenerator::GetSameNumberCount(l) <= rows &&
            minCouples <= total && total <= maxCouples && NumGenerator::GetSingleCount(l) >= 1)
            break;
    }
    return l;
}

struct Cell {
    int r, c;
};

// One play-out on a 4 x 9 board. Each live cell, top to bottom and left to right, looks right, wraps to
// the next row's first digit (only with nothing to its right, and not when that digit stands in its own
// column or beside it), down, down-left and down-right; only the first digit met in a direction counts.
AIResult ReplayPlayOut(Board& b) {
    constexpr int R = 4, C = 9;
    // Returns the digit itself; 0 is an empty cell, so the result also works as a yes or no.
    auto live = [&](int r, int c) { return b[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; };
    AIResult result;
    for (;;) {
        std::vector<std::pair<Cell, Cell>> pairs;
        auto consider = [&](Cell a, Cell o) {
            if (NumGenerator::IsCouple(live(a.r, a.c), live(o.r, o.c))) pairs.push_back({a, o});
        };
        // The first live cell from (r, c) stepping by (dr, dc), if any.
        auto firstAlong = [&](Cell from, int dr, int dc, Cell& found) {
            // The start cell itself is not examined. Rows need no lower bound because dr is 0 or 1
            // in all calls, while dc can be -1 and needs both column bounds.
            for (int r = from.r + dr, c = from.c + dc; r < R && c >= 0 && c < C; r += dr, c += dc)
                if (live(r, c)) {
                    found = {r, c};
                    return true;
                }
            return false;
        };
        // The scanning order fixes the place of each pair in the list, and the random index picks
        // by place. The same pairs in another order would therefore lead to a different play-out.
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) {
                if (!live(r, c)) continue;
                const Cell at{r, c};
                Cell o{};
                // Any digit to the right rules out the wrap, even one that makes no couple.
                // Otherwise the wrap starts at column -1 of the next row so that its first step
                // lands on column 0. With the row's end in column 8, a first digit in column 7 is
                // skipped and one in column 0 counts.
                if (firstAlong(at, 0, 1, o)) {
                    consider(at, o);
                } else if (r + 1 < R && firstAlong({r + 1, -1}, 0, 1, o) && std::abs(o.c - c) > 1) {
                    consider(at, o);
                }
                if (firstAlong(at, 1, 0, o)) consider(at, o);
                if (firstAlong(at, 1, -1, o)) consider(at, o);
                if (firstAlong(at, 1, 1, o)) consider(at, o);
            }
        if (pairs.empty()) break;
        ++result.step;
        // The upper end is excluded, as an index needs. A pair listed twice would change both the
        // range and the odds of this draw, which is why the wrap leaves neighbouring columns to
        // the down and diagonal looks.
        const auto& p = pairs[static_cast<std::size_t>(Quendra::CommonUtils::GetRandom(0, static_cast<int>(pairs.size())))];
        b[static_cast<std::size_t>(p.first.r)][static_cast<std::size_t>(p.first.c)] = 0;
        b[static_cast<std::size_t>(p.second.r)][static_cast<std::size_t>(p.second.c)] = 0;
        // Empty rows close up, twice over; the bottom row is left empty behind the shift.
        for (int pass = 0; pass < 2; ++pass)
            for (int j = 0; j + 1 < R; ++j) {
                // After a shift the loop goes on to j + 1 and doesn't look again at the row that
                // moved into j. If rows 0 and 1 are both empty, the first pass removes one and the
                // second pass the other.
                bool empty = true;
                for (int c = 0; c < C; ++c) empty = empty && !live(j, c);
                if (!empty) continue;
                b.erase(b.begin() + j);
                // Puts back the row just erased, so the board keeps its four rows and the indexes
                // above stay valid.
                b.emplace_back(C, 0);
            }
    }
    for (const auto& row : b)
        for (auto v : row) result.left += v != 0;
    return result;
}

Board BoardOf(const Digits& l) {
    Board b(4, std::vector<std::int32_t>(9, 0));
    // Nine digits to a row: digit 28 goes to row 3, column 1. The list may hold at most 36 digits;
    // cells past its end stay empty.
    for (std::size_t k = 0; k < l.size(); ++k) b[k / 9][k % 9] = l[k];
    return b;
}

// startPair is the exact couple total wanted; the test passes one less and one more as the
// exclusive bounds. lightWeight has to be one of the rows in kKnown.
struct CandidateCase {
    unsigned seed;
    int count, lightWeight, startPair;
};

TEST_F(GeneratorTest, CandidatesAndTheirPlayOutsFollowTheRulesOnAFixedSeed) {
    const std::vector<CandidateCase> cases = {
        {11, 27, 60, 7}, {12, 30, 40, 5}, {13, 36, 90, 12}, {14, 33, 65, 9}, {15, 28, 60, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        eng->Seed(c.seed);
        const Digits made = gen.GenDiagonalNumListWithNumCount(c.count, c.lightWeight, static_cast<float>(c.startPair - 1),
                                                               static_cast<float>(c.startPair + 1));
        eng->Seed(c.seed);
        const Digits replayed = ReplayCandidate(c.count, c.lightWeight, static_cast<float>(c.startPair - 1),
                                                static_cast<float>(c.startPair + 1));
        // Stops at the first difference, because the play-outs below start from this list.
        ASSERT_EQ(made, replayed);

        // Fifty play-outs of the candidate, as the table-driven generator runs them.
        eng->Seed(c.seed * 7);
        // All 50 results are stored before the replay begins, since both sides draw from the same
        // engine and taking turns would mix their streams. Without seeding in between, one draw
        // too many in any play-out would also throw off those after it.
        std::vector<std::pair<AIResult, Board>> played;
        for (int i = 0; i < 50; ++i) {
            Board b = BoardOf(made);
            AIResult r = gen.RunAIOneRound(b);
            played.emplace_back(r, b);
        }
        eng->Seed(c.seed * 7);
        for (int i = 0; i < 50; ++i) {
            Board b = BoardOf(made);
            AIResult r = ReplayPlayOut(b);
            ASSERT_EQ(played[static_cast<std::size_t>(i)].first.step, r.step) << "play-out " << i;
            ASSERT_EQ(played[static_cast<std::size_t>(i)].first.left, r.left) << "play-out " << i;
            ASSERT_EQ(played[static_cast<std::size_t>(i)].second, b) << "play-out " << i;
        }
    }
}

struct NeighbourCase {
    const char* name;
    std::function<Digits(const NumGenerator&)> make;
    int minCouples, maxCouples, lightWeight;
};

TEST_F(GeneratorTest, EachWeightedNeighbourSetDrawsByItsKnownWeights) {
    const std::vector<NeighbourCase> cases = {
        {"easy", [](const NumGenerator& g) { return g.GenEasyDiagonalNumList(3); }, 9, 15, 90},
        {"normal", [](const NumGenerator& g) { return g.GenDiagonalNumList(3); }, 5, 11, 65},
        {"challenge stage 1", [](const NumGenerator& g) { return g.GenDailyChallengeNumList(3, 1); }, 3, 11, 60},
        {"challenge later stage", [](const NumGenerator& g) { return g.GenDailyChallengeNumList(3, 2); }, 3, 9, 40},
        {"event 2", [](const NumGenerator& g) { return g.GenEventNumList(2, 3); }, 5, 11, 60},
    };
    // Runs on across the cases, so the 25 runs use seeds 300 to 324 and a failure message names
    // one that can be repeated alone.
    unsigned seed = 300;
    for (const auto& c : cases)
        for (int run = 0; run < 5; ++run, ++seed) {
            eng->Seed(seed);
            const Digits made = c.make(gen);
            eng->Seed(seed);
            EXPECT_EQ(made, ReplayWeightedNeighbour(3, c.minCouples, c.maxCouples, c.lightWeight))
                << c.name << ", seed " << seed;
        }
}

// The wrap rule on boards made for it: a row's last digit and the next row's first one pair across
// the break only when they stand at least two columns apart; beside it, the diagonal finds them once.
// Each board is played out by its first pair, and every pair leaves a different digit behind.
TEST_F(GeneratorTest, PlayOutsOnBoardsThatMeetTheWrapRuleMatchTheRules) {
    // The boards start with three, two and two pairs, and any one of them leaves a single digit,
    // so each play-out ends after one step. If the wrap also counted on the first two boards, they
    // would have four and three pairs, and the draw would run over a different range.
    const std::vector<Board> boards = {
        // the next row starts one column to the left of the row's end
        {{0, 0, 0, 0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 0, 7, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // one column to the right
        {{0, 0, 0, 0, 0, 3, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 7, 3, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // four columns apart: the wrap pair counts
        {{0, 0, 0, 3, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 7, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (std::size_t i = 0; i < boards.size(); ++i)
        for (unsigned seed = 1; seed <= 20; ++seed) {
            // Both copies start equal, as each play-out changes its own board. Twenty seeds vary
            // which pair is drawn, and comparing the boards as well catches a different choice
            // that leaves the same counts.
            Board made = boards[i], replayed = boards[i];
            eng->Seed(seed);
            const AIResult a = gen.RunAIOneRound(made);
            eng->Seed(seed);
            const AIResult b = ReplayPlayOut(replayed);
            ASSERT_EQ(a.step, b.step) << "board " << i << ", seed " << seed;
            ASSERT_EQ(a.left, b.left) << "board " << i << ", seed " << seed;
            ASSERT_EQ(made, replayed) << "board " << i << ", seed " << seed;
        }
}

}  // namespace
