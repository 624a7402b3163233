// The generators on fixed seeds against the same draws made here from their written rules: the
// neighbour weights of each light weight, the cells' weight tables, the acceptance of a list and the
// play-out's pairs in their scanning order. Any change of a weight or of a pair rule changes the draws.
#include <gtest/gtest.h>

#include <array>

#include "frame/CommonUtils.h"
#include "frame/QuendraAPIExtension.h"
#include "game/GameFixture.h"
#include "game/NumGenerator.h"
#include "profile/ProfileFixture.h"

using namespace QuendraGame;

namespace {

using Digits = std::vector<std::int32_t>;
using Board = std::vector<std::vector<std::int32_t>>;

// Diagonal equal, diagonal complement, straight equal, straight complement, as the rules list them.
struct KnownWeights {
    int lightWeight;
    int diagonalEqual, diagonalComplement, straightEqual, straightComplement;
};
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
    ADD_FAILURE() << "no known weights for " << lightWeight;
    return kKnown.back();
}

std::int32_t Couples(const Digits& l) {
    return NumGenerator::GetHorizontalCoupleCount(l) + NumGenerator::GetVerticalCoupleCount(l) +
           NumGenerator::GetDiagonalCoupleCount(l);
}

// The weight table of cell k: 100 each, then up-left, up-right, above and previous set the digit and
// its complement. With ten entries a second 5 (entry 9) takes a 5's complement setting.
std::vector<int> CellWeights(const Digits& l, int k, const KnownWeights& w, bool ten) {
    std::vector<int> t(ten ? 10 : 9, 100);
    auto set = [&](int at, int equal, int complement) {
        const int d = l[static_cast<std::size_t>(at)];
        t[static_cast<std::size_t>(d - 1)] = equal;
        const int other = ten && d == 5 ? 9 : 10 - d - 1;
        t[static_cast<std::size_t>(other)] = complement;
    };
    const int column = k % 9;
    if (k >= 9) {
        if (column > 0) set(k - 10, w.diagonalEqual, w.diagonalComplement);
        if (column < 8) set(k - 8, w.diagonalEqual, w.diagonalComplement);
        set(k - 9, w.straightEqual, w.straightComplement);
    }
    if (k >= 1) set(k - 1, w.straightEqual, w.straightComplement);
    return t;
}

Digits DrawList(int count, const KnownWeights& w, bool ten) {
    Digits l(static_cast<std::size_t>(count));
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
    auto live = [&](int r, int c) { return b[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; };
    AIResult result;
    for (;;) {
        std::vector<std::pair<Cell, Cell>> pairs;
        auto consider = [&](Cell a, Cell o) {
            if (NumGenerator::IsCouple(live(a.r, a.c), live(o.r, o.c))) pairs.push_back({a, o});
        };
        // The first live cell from (r, c) stepping by (dr, dc), if any.
        auto firstAlong = [&](Cell from, int dr, int dc, Cell& found) {
            for (int r = from.r + dr, c = from.c + dc; r < R && c >= 0 && c < C; r += dr, c += dc)
                if (live(r, c)) {
                    found = {r, c};
                    return true;
                }
            return false;
        };
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) {
                if (!live(r, c)) continue;
                const Cell at{r, c};
                Cell o{};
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
        const auto& p = pairs[static_cast<std::size_t>(Quendra::CommonUtils::GetRandom(0, static_cast<int>(pairs.size())))];
        b[static_cast<std::size_t>(p.first.r)][static_cast<std::size_t>(p.first.c)] = 0;
        b[static_cast<std::size_t>(p.second.r)][static_cast<std::size_t>(p.second.c)] = 0;
        // Empty rows close up, twice over; the bottom row is left empty behind the shift.
        for (int pass = 0; pass < 2; ++pass)
            for (int j = 0; j + 1 < R; ++j) {
                bool empty = true;
                for (int c = 0; c < C; ++c) empty = empty && !live(j, c);
                if (!empty) continue;
                b.erase(b.begin() + j);
                b.emplace_back(C, 0);
            }
    }
    for (const auto& row : b)
        for (auto v : row) result.left += v != 0;
    return result;
}

Board BoardOf(const Digits& l) {
    Board b(4, std::vector<std::int32_t>(9, 0));
    for (std::size_t k = 0; k < l.size(); ++k) b[k / 9][k % 9] = l[k];
    return b;
}

class GeneratorReplayTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Start();
        gametest::LoadShippedTables();
    }
    NumGenerator gen;
};

struct CandidateCase {
    unsigned seed;
    int count, lightWeight, startPair;
};

TEST_F(GeneratorReplayTest, CandidatesAndTheirPlayOutsFollowTheRulesOnAFixedSeed) {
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
        ASSERT_EQ(made, replayed);

        // Fifty play-outs of the candidate, as the table-driven generator runs them.
        eng->Seed(c.seed * 7);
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

TEST_F(GeneratorReplayTest, EachWeightedNeighbourSetDrawsByItsKnownWeights) {
    const std::vector<NeighbourCase> cases = {
        {"easy", [](const NumGenerator& g) { return g.GenEasyDiagonalNumList(3); }, 9, 15, 90},
        {"normal", [](const NumGenerator& g) { return g.GenDiagonalNumList(3); }, 5, 11, 65},
        {"challenge stage 1", [](const NumGenerator& g) { return g.GenDailyChallengeNumList(3, 1); }, 3, 11, 60},
        {"challenge later stage", [](const NumGenerator& g) { return g.GenDailyChallengeNumList(3, 2); }, 3, 9, 40},
        {"event 2", [](const NumGenerator& g) { return g.GenEventNumList(2, 3); }, 5, 11, 60},
    };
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
TEST_F(GeneratorReplayTest, PlayOutsOnBoardsThatMeetTheWrapRuleMatchTheRules) {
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
