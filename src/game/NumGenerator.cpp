/*
 * Builds the digits of a new stage and the target score of a daily challenge. Both generators draw
 * one cell at a time, with weights lowered for digits that would pair with neighbours already
 * placed, then count pairs, digit kinds and odd leftovers over the whole list and try again until
 * the counts fit. The table-driven path also plays each candidate out 50 times at random and
 * accepts it by the mean and variance of the digits left. If no candidate passes, it takes a ready
 * list from the pool, and broken table data leads to the default digits.
 */
#include "NumGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/CommonUtils.h"
#include "frame/ConstDefine.h"
#include "frame/GameFacade.h"
#include "frame/LogManager.h"
#include "frame/QuendraAPIExtension.h"
#include "platform/engine/Log.h"
#include "profile/UserProxy.h"
#include "services/ABTestManager.h"
#include "tables/TableManager.h"

namespace QuendraGame {

using Quendra::LogManager;
using Quendra::QuendraAPIExtension;

namespace {

// Half-way cases go to the even neighbour.
std::int32_t RoundEven(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }
// Both overloads follow the current floating-point rounding mode, to nearest even unless changed:
// 2.5 gives 2 and 3.5 gives 4. The double overload keeps a value computed in double from being
// narrowed before it is rounded.
std::int32_t RoundEven(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// Weights that replace the base weight of 100 for a neighbour's own digit (equal) and for its
// partner to 10 (complement), so a smaller number makes that pair rarer.
struct NeighbourWeights {
    int diagonalEqual, diagonalComplement, straightEqual, straightComplement;
};

// A light weight of 60 gives 48, 100, 24 and 60: doubling 60 would give 120, which the cap cuts to
// the base weight. At 40 the result is 32, 80, 16 and 40, so lists come out with fewer pairs.
NeighbourWeights WeightsFor(std::int32_t lightWeight) {
    const float lw = static_cast<float>(lightWeight);
    return {std::min(static_cast<int>(0.8f * lw), 100), std::min(2 * lightWeight, 100), static_cast<int>(0.4f * lw),
            lightWeight};
}

// Zero and out-of-range values fail here, which keeps the index arithmetic on d - 1 and 9 - d
// inside the weight vector.
bool IsDigit(std::int32_t d) { return d >= 1 && d <= 9; }

// Nine weights, one per digit 1..9 (index d - 1).
void ApplyNeighbour(std::vector<int>& w, std::int32_t d, int equal, int complement) {
    if (!IsDigit(d)) return;
    w[static_cast<std::size_t>(d - 1)] = equal;
    // A 3 sets index 2 for itself and index 6 for 7. For a 5 both indexes are 4, so the complement
    // weight overwrites the equal weight.
    w[static_cast<std::size_t>(9 - d)] = complement;
}

// Ten weights: digits 1..9 and a second 5 at index 9, which takes a 5's complement setting.
void ApplyNeighbourTen(std::vector<int>& w, std::int32_t d, int equal, int complement) {
    if (!IsDigit(d)) return;
    w[static_cast<std::size_t>(d - 1)] = equal;
    // A 5 is its own complement, so the spare slot lets both settings stand. With no 5 next to the
    // cell, both slots keep 100 and 5 has twice the base weight of another digit.
    w[d == 5 ? 9u : static_cast<std::size_t>(9 - d)] = complement;
}

// The settings of the cells before k, in the order up-left, up-right, above, previous.
template <class Apply>
void ApplyNeighbours(const std::vector<std::int32_t>& list, std::size_t k, const NeighbourWeights& nw,
                     std::vector<int>& w, Apply apply) {
    // Each call overwrites weights set by an earlier one, so the nearest neighbours must come
    // last. With light weight 60, a 3 above and a 7 before the cell first give 3 the weight 24 and
    // 7 the weight 60; the 7 then turns that into 60 for 3 and 24 for 7.
    if (k >= 9) {
        const std::size_t col = k % 9;
        // In column 0, k - 10 would fall before the list or two rows up.
        if (col != 0) apply(w, list[k - 10], nw.diagonalEqual, nw.diagonalComplement);
        // In column 8, k - 8 is the start of the cell's own row, not a cell above it.
        if (col != 8) apply(w, list[k - 8], nw.diagonalEqual, nw.diagonalComplement);
        apply(w, list[k - 9], nw.straightEqual, nw.straightComplement);
    }
    // There is no column test because pairs run on in reading order: the first cell of a row has
    // the last cell of the row above as its previous one.
    if (k >= 1) apply(w, list[k - 1], nw.straightEqual, nw.straightComplement);
}

// Digits that can pair share a class: 3 and 7 both give 3, while 5 stands alone in class 5.
int ClassOf(std::int32_t d) { return std::min(d, 10 - d); }  // 1..5

// The limit of 36 matches the one on a config's digit count, four rows of nine.
bool ValidPoolRow(const QuendraTable::Tab_GenStageRandomPool& row) {
    if (row.LevelData.empty() || row.LevelData.size() > 36) return false;
    return std::all_of(row.LevelData.begin(), row.LevelData.end(), IsDigit);
}

}  // namespace

// ---- counts

std::int32_t NumGenerator::GetNumTypeCount(const std::vector<std::int32_t>& list) {
    // Index 0 stays unused since classes run from 1 to 5, so the result is 5 at most.
    bool seen[6] = {};
    for (auto d : list)
        if (IsDigit(d)) seen[ClassOf(d)] = true;
    return static_cast<std::int32_t>(std::count(seen + 1, seen + 6, true));
}

// Counts the classes that hold an odd number of digits. A removed pair takes two digits of one
// class, so each odd class must leave at least one digit behind: 1, 9, 9 are three of class 1 and
// count as one single.
std::int32_t NumGenerator::GetSingleCount(const std::vector<std::int32_t>& list) {
    int count[6] = {};
    for (auto d : list)
        if (IsDigit(d)) ++count[ClassOf(d)];
    return static_cast<std::int32_t>(std::count_if(count + 1, count + 6, [](int c) { return c % 2 == 1; }));
}

std::int32_t NumGenerator::GetHorizontalCoupleCount(const std::vector<std::int32_t>& list) {
    std::int32_t n = 0;
    // Row ends are not treated apart, so the last digit of a row also pairs with the first of the
    // next. Writing k + 1 < size keeps an empty list from wrapping below zero.
    for (std::size_t k = 0; k + 1 < list.size(); ++k) n += IsCouple(list[k], list[k + 1]);
    return n;
}

std::int32_t NumGenerator::GetVerticalCoupleCount(const std::vector<std::int32_t>& list) {
    // Fewer than two full rows have nothing to compare, and leaving early keeps fullRows - 1 from
    // wrapping around when there is no row.
    if (list.size() < 18) return 0;
    const std::size_t fullRows = list.size() / 9;
    std::int32_t n = 0;
    // A last row that is not full is left out: 30 digits give three full rows, and k stops at 17.
    for (std::size_t k = 0; k < (fullRows - 1) * 9; ++k) n += IsCouple(list[k], list[k + 9]);
    return n;
}

std::int32_t NumGenerator::GetDiagonalCoupleCount(const std::vector<std::int32_t>& list) {
    if (list.size() < 18) return 0;
    const std::size_t fullRows = list.size() / 9;
    std::int32_t n = 0;
    for (std::size_t k = 0; k < (fullRows - 1) * 9; ++k) {
        const std::size_t c = k % 9;
        // k + 8 is the cell down-left and k + 10 the one down-right; the column tests stop either
        // from landing in the wrong row.
        if (c >= 1) n += IsCouple(list[k], list[k + 8]);
        if (c <= 7) n += IsCouple(list[k], list[k + 10]);
    }
    return n;
}

// Counts equal digits side by side or one above the other. Unlike the horizontal pair count it
// does not run over a row end, and digits that only add up to 10 are not counted.
std::int32_t NumGenerator::GetSameNumberCount(const std::vector<std::int32_t>& list) {
    const std::size_t fullRows = list.size() / 9;
    std::int32_t n = 0;
    for (std::size_t r = 0; r < fullRows; ++r)
        for (std::size_t c = 0; c < 8; ++c) n += list[r * 9 + c] == list[r * 9 + c + 1];
    // The fullRows test has to come before the subtraction, which would wrap around for an empty
    // list.
    for (std::size_t k = 0; fullRows >= 2 && k < (fullRows - 1) * 9; ++k) n += list[k] == list[k + 9];
    return n;
}

// ---- weighted-neighbour generator

std::vector<std::int32_t> NumGenerator::GenDiagonalNumListWithParam(std::int32_t rows, std::int32_t leastNumType,
                                                                    std::int32_t minCoupleCount,
                                                                    std::int32_t maxCoupleCount,
                                                                    std::int32_t minSingleCount,
                                                                    std::int32_t lightWeight) const {
    const std::size_t count = static_cast<std::size_t>(std::max(rows, 0)) * 9;
    const NeighbourWeights nw = WeightsFor(lightWeight);
    std::vector<std::int32_t> list(count);
    std::vector<int> w(9);
    // Digits left from a rejected try do no harm, since a cell's weights look only at cells before
    // it, and those are already redrawn.
    for (int tries = 1; tries <= 1000; ++tries) {
        for (std::size_t k = 0; k < count; ++k) {
            std::fill(w.begin(), w.end(), 100);
            ApplyNeighbours(list, k, nw, w, ApplyNeighbour);
            const int index = QuendraAPIExtension::GetRandomWithWeight(w);
            // A negative index means no draw was made, and the cell falls back to 1.
            list[k] = index < 0 ? 1 : index + 1;
        }
        const std::int32_t h = GetHorizontalCoupleCount(list), v = GetVerticalCoupleCount(list),
                           d = GetDiagonalCoupleCount(list), single = GetSingleCount(list);
        const std::int32_t total = h + v + d;
        // Both pair limits are inclusive here, unlike in GenDiagonalNumListWithNumCount. The
        // allowance for equal neighbours grows with the board, one per row.
        if (GetNumTypeCount(list) >= leastNumType && GetSameNumberCount(list) <= rows && total >= minCoupleCount &&
            total <= maxCoupleCount && single >= minSingleCount) {
            LogManager::Log("生成次数:", tries, " 横向:", h, " 纵向:", v, " 斜向:", d, " 单数:", single);
            return list;
        }
    }
    return list;
}

std::vector<std::int32_t> NumGenerator::GenEasyDiagonalNumList(std::int32_t rows) const {
    // The pair limits grow with the row count. Three rows give a = 12.78, so 9 to 15 pairs are
    // accepted; the high light weight of 90 keeps pairs common.
    const float a = static_cast<float>(rows - 3) * 5.97f + 12.78f;
    return GenDiagonalNumListWithParam(rows, 5, RoundEven(0.7f * a), RoundEven(a + 2), 1, 90);
}

std::vector<std::int32_t> NumGenerator::GenDiagonalNumList(std::int32_t rows) const {
    // Three rows give 11.44, so 5 to 11 pairs are accepted; the lower limit stays at 5 however
    // many rows there are.
    const float a = static_cast<float>(rows - 3) * 5.39f + 11.44f;
    return GenDiagonalNumListWithParam(rows, 5, 5, RoundEven(a), 1, 65);
}

std::vector<std::int32_t> NumGenerator::GenDailyChallengeNumList(std::int32_t rows, std::int32_t curStage) const {
    // Three rows accept 3 to 11 pairs in stage 1 (0.4 * 11.16 rounds to 4, less 1) and 3 to 9 in
    // other stages, where the light weight of 40 also makes pairs rarer.
    if (curStage == 1) {
        const float a = static_cast<float>(rows - 3) * 5.27f + 11.16f;
        return GenDiagonalNumListWithParam(rows, 5, RoundEven(0.4f * a) - 1, RoundEven(a), 1, 60);
    }
    const float a = static_cast<float>(rows - 3) * 4.49f + 9.48f;
    return GenDiagonalNumListWithParam(rows, 5, RoundEven(0.4f * a) - 1, RoundEven(a), 1, 40);
}

std::vector<std::int32_t> NumGenerator::GenEventNumList(std::int32_t diff, std::int32_t rows) const {
    const float a = static_cast<float>(rows - 3) * 5.27f + 11.16f;
    // With three rows the accepted pairs are 6 to 12, 5 to 11 and 4 to 10 for diff 1, 2 and 3, and
    // 5 to 12 for other values. Case 2 computes in double and so uses the other rounding overload.
    switch (diff) {
        case 1: return GenDiagonalNumListWithParam(rows, 5, 6, RoundEven(a + 1), 1, 60);
        case 2: return GenDiagonalNumListWithParam(rows, 5, 5, RoundEven((rows - 3) * 5.27 + 11.16), 1, 60);
        case 3: return GenDiagonalNumListWithParam(rows, 5, 4, RoundEven(a - 1), 1, 60);
        default: return GenDiagonalNumListWithParam(rows, 5, 5, RoundEven(a + 1), 1, 60);
    }
}

// ---- table-driven generator

std::vector<std::int32_t> NumGenerator::GetDefaultStageNum() {
    std::vector<std::int32_t> list;
    for (int r = 0; r < 3; ++r)
        for (std::int32_t d = 1; d <= 9; ++d) list.push_back(d);
    return list;
}

// Stage 11 folds to 6 and stage 23 to 8. Zero and negative stages pass through unchanged.
std::int32_t NumGenerator::FoldStage(std::int32_t stage) { return stage <= 5 ? stage : (stage - 6) % 5 + 6; }

// The game type is tested first, so the test group matters only for stages that are neither Event
// nor Challenge.
NumGenerator::WeightTable NumGenerator::WeightTableFor(GameType gameType, std::int32_t group) {
    if (gameType == GameType::Event) return WeightTable::Event;
    if (gameType == GameType::Challenge) return WeightTable::Challenge;
    if (group == 1) return WeightTable::NormalAbtest1;
    if (group == 2) return WeightTable::NormalAbtest2;
    return WeightTable::Normal;
}

std::shared_ptr<const QuendraTable::Table> NumGenerator::Tables() const {
    return mTables ? mTables : Quendra::Table::TableManager::CurrentTable();
}

const QuendraTable::StageWeightRow* NumGenerator::FindStageWeight(const QuendraTable::Table& t, WeightTable which,
                                                                  std::int32_t s) const {
    switch (which) {
        case WeightTable::Event: return t.GetGenEventStageWeightByID(s);
        case WeightTable::Challenge: return t.GetGenChallengeStageWeightByID(s);
        case WeightTable::NormalAbtest1: return t.GetGenNormalStageWeightAbtest202504171ByID(s);
        case WeightTable::NormalAbtest2: return t.GetGenNormalStageWeightAbtest202504172ByID(s);
        case WeightTable::Normal: return t.GetGenNormalStageWeightByID(s);
    }
    // Reached only by a value outside the enum; the caller treats null as a missing row.
    return nullptr;
}

// Table rows are looked up by the folded stage, while error lines also name the stage that was
// asked for. Each table check runs before the value it guards is used.
std::vector<std::int32_t> NumGenerator::GenStageWithConfig(GameType gameType, std::int32_t stage) const {
    const std::int32_t s = FoldStage(stage);
    const std::int32_t group = Parlow::Scripts::Game::ABTestManager::Instance()->GetGroupId(
        Quendra::ConstDefine::BRIS_QUEL_NUM_GEN_ABTEST_20250417_NAME);
    // Holding the shared pointer for the whole call keeps the table set alive while rows are used
    // through raw pointers.
    auto tables = Tables();
    if (!tables) {
        engine::LogError("generator: no table file is loaded; stage ", stage, " gets the default digits");
        return GetDefaultStageNum();
    }
    const auto* weights = FindStageWeight(*tables, WeightTableFor(gameType, group), s);
    const std::size_t poolCount = tables->GenStageRandomPoolById.size();
    std::string bad;
    // A weight of 0 is an entry that is never drawn; the pool range matters only after rejected candidates.
    if (!weights) {
        bad = "no stage weight row " + std::to_string(s);
    } else if (std::any_of(weights->ConfigWeights.begin(), weights->ConfigWeights.end(), [](int w) { return w < 0; })) {
        bad = "stage weight row " + std::to_string(s) + " has a negative weight";
    } else if (weights->PoolRange.size() != 2) {
        bad = "stage weight row " + std::to_string(s) + " has a pool range without two values";
    }
    if (!bad.empty()) {
        engine::LogError("generator: ", bad, "; stage ", stage, " gets the default digits");
        return GetDefaultStageNum();
    }

    const int index = QuendraAPIExtension::GetRandomWithWeight(weights->ConfigWeights);
    // The weights and the ids are separate lists, so an index that is valid for one may be past
    // the end of the other.
    if (index < 0 || static_cast<std::size_t>(index) >= weights->ConfigIds.size()) {
        engine::LogError("generator: stage weight row ", s, " has no config id for weight index ", index, "; stage ",
                         stage, " gets the default digits");
        return GetDefaultStageNum();
    }
    const std::int32_t configId = weights->ConfigIds[static_cast<std::size_t>(index)];
    const std::int32_t poolId = Quendra::CommonUtils::GetRandom(weights->PoolRange[0], weights->PoolRange[1]);

    const auto* config = tables->GetGenStageConfigByID(configId);
    if (!config) {
        engine::LogError("generator: no stage config row ", configId, "; stage ", stage, " gets the default digits");
        return GetDefaultStageNum();
    }
    // More than 36 digits would run past the four board rows filled below, and a negative light
    // weight would turn into negative draw weights.
    if (config->NumCount < 1 || config->NumCount > 36 || config->LightWeight < 0) {
        engine::LogError("generator: stage config row ", configId, " asks for ", config->NumCount,
                         " digits with light weight ", config->LightWeight, "; stage ", stage,
                         " gets the default digits");
        return GetDefaultStageNum();
    }

    const float left = static_cast<float>(config->Left), variance = static_cast<float>(config->Variance);
    std::vector<std::vector<std::int32_t>> board(static_cast<std::size_t>(aiRunRowCount),
                                                 std::vector<std::int32_t>(static_cast<std::size_t>(aiRunColumnCount)));
    std::array<std::int32_t, 50> lefts{};
    for (int candidate = 0; candidate < 50; ++candidate) {
        // Both limits are exclusive, so a StartPair of 10 asks for exactly 10 pairs. The list may
        // still miss that when its 100 tries run out, and it is then judged by the play-outs
        // alone.
        std::vector<std::int32_t> list = GenDiagonalNumListWithNumCount(
            config->NumCount, config->LightWeight, static_cast<float>(config->StartPair - 1),
            static_cast<float>(config->StartPair + 1));
        for (int run = 0; run < 50; ++run) {
            // A play-out changes the board in place, so it is set up anew for each run; zeros fill
            // the cells beyond a short list.
            for (auto& row : board) std::fill(row.begin(), row.end(), 0);
            for (std::size_t k = 0; k < list.size(); ++k) board[k / 9][k % 9] = list[k];
            lefts[static_cast<std::size_t>(run)] = RunAIOneRound(board).left;
        }
        float sum = 0;
        for (auto l : lefts) sum += static_cast<float>(l);
        // The play-outs pick pairs at random, so one result says little. Mean and population
        // variance are both taken over the same 50 runs.
        const float mean = sum / 50.0f;
        float spread = 0;
        for (auto l : lefts) spread += (static_cast<float>(l) - mean) * (static_cast<float>(l) - mean);
        spread /= 50.0f;
        // The limits are strict: a Left of 6 needs a mean above 4 and below 8, and a Variance of 0
        // can never pass.
        if (left - 2 < mean && mean < left + 2 && spread < variance) return list;
    }

    // Reached only when all 50 candidates are rejected, so a bad pool row goes unreported as long
    // as candidates pass.
    const auto* pool = poolId >= 0 && static_cast<std::size_t>(poolId) < poolCount
                           ? tables->GetGenStageRandomPoolByID(poolId)
                           : nullptr;
    if (!pool || !ValidPoolRow(*pool)) {
        engine::LogError("generator: pool row ", poolId, pool ? " does not hold 1 to 36 digits 1 to 9" : " is missing",
                         "; stage ", stage, " gets the default digits");
        return GetDefaultStageNum();
    }
    return pool->LevelData;
}

std::vector<std::int32_t> NumGenerator::GenDiagonalNumListWithNumCount(std::int32_t genNumCount,
                                                                       std::int32_t lightWeight, float minCoupleCount,
                                                                       float maxCoupleCount) const {
    const std::size_t count = static_cast<std::size_t>(std::max(genNumCount, 0));
    const NeighbourWeights nw = WeightsFor(lightWeight);
    std::vector<std::int32_t> list(count);
    // The tenth slot is the second 5 that ApplyNeighbourTen needs; the two sizes must stay in
    // step.
    std::vector<int> w(10);
    for (int tries = 1; tries <= 100; ++tries) {
        for (std::size_t k = 0; k < count; ++k) {
            std::fill(w.begin(), w.end(), 100);
            ApplyNeighbours(list, k, nw, w, ApplyNeighbourTen);
            const int index = QuendraAPIExtension::GetRandomWithWeight(w);
            // Indexes 4 and 9 both give a 5.
            list[k] = index < 0 ? 1 : (index == 9 ? 5 : index + 1);
        }
        // All five classes must appear, and at least one must have an odd count, so a list that
        // passes can never be cleared completely.
        if (GetNumTypeCount(list) < 5 || GetSameNumberCount(list) > 2 || GetSingleCount(list) < 1) continue;
        const std::int32_t h = GetHorizontalCoupleCount(list), v = GetVerticalCoupleCount(list),
                           d = GetDiagonalCoupleCount(list);
        const float total = static_cast<float>(h + v + d);
        LogManager::Log("对数:", h + v + d);
        // The limits are exclusive, so the caller passes values one outside the range it wants.
        if (minCoupleCount < total && total < maxCoupleCount) {
            LogManager::Log("生成次数:", tries, " 横向:", h, " 纵向:", v, " 斜向:", d);
            return list;
        }
    }
    return list;
}

// Removes random pairs until none is left. Each step takes two digits, so the starting digits
// equal 2 * step + left: 36 digits and 14 steps leave 8. It also means the loop must end.
AIResult NumGenerator::RunAIOneRound(std::vector<std::vector<std::int32_t>>& levelDataList) const {
    constexpr int kMaxR = 16, kMaxC = 16;
    // The clamps keep both sizes inside the fixed array, and the row count never exceeds the rows
    // passed in.
    const int R = std::clamp(std::min(aiRunRowCount, static_cast<std::int32_t>(levelDataList.size())), 0, kMaxR);
    const int C = std::clamp(aiRunColumnCount, 0, kMaxC);
    std::int32_t b[kMaxR][kMaxC] = {};
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C && c < static_cast<int>(levelDataList[static_cast<std::size_t>(r)].size()); ++c)
            b[r][c] = levelDataList[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];

    AIResult result;
    struct Pair {
        std::int8_t r1, c1, r2, c2;
    };
    // A cell adds at most four pairs: right or wrapped, down, down-left and down-right. Five per
    // cell therefore cannot overflow.
    Pair pairs[kMaxR * kMaxC * 5];
    for (;;) {
        int n = 0;
        auto add = [&](int r1, int c1, int r2, int c2) {
            if (IsCouple(b[r1][c1], b[r2][c2]))
                pairs[n++] = {static_cast<std::int8_t>(r1), static_cast<std::int8_t>(c1), static_cast<std::int8_t>(r2),
                              static_cast<std::int8_t>(c2)};
        };
        // Looking only forward and down finds each pair once, from its earlier cell. Empty cells
        // are skipped, so two digits can pair across a gap.
        for (int r = 0; r < R; ++r) {
            for (int c = 0; c < C; ++c) {
                if (!b[r][c]) continue;
                int rc = c + 1;
                while (rc < C && !b[r][rc]) ++rc;
                if (rc < C) {
                    add(r, c, r, rc);
                } else if (r + 1 < R) {
                    int wc = 0;
                    while (wc < C && !b[r + 1][wc]) ++wc;
                    // A wrapped partner in columns c - 1 to c + 1 is found by the downward and
                    // diagonal scans as well. Adding it here too would list the pair twice and
                    // double its chance of being drawn.
                    if (wc < C && (wc < c - 1 || wc > c + 1)) add(r, c, r + 1, wc);
                }
                int dr = r + 1;
                while (dr < R && !b[dr][c]) ++dr;
                if (dr < R) add(r, c, dr, c);
                for (int m = 1; r + m < R && c - m >= 0; ++m)
                    if (b[r + m][c - m]) {
                        add(r, c, r + m, c - m);
                        break;
                    }
                for (int m = 1; r + m < R && c + m < C; ++m)
                    if (b[r + m][c + m]) {
                        add(r, c, r + m, c + m);
                        break;
                    }
            }
        }
        if (n == 0) break;
        ++result.step;
        const Pair& p = pairs[Quendra::CommonUtils::GetRandom(0, n)];
        b[p.r1][p.c1] = 0;
        b[p.r2][p.c2] = 0;
        // Empty rows close up; the bottom row is emptied after the shift so no digit is doubled.
        for (int pass = 0; pass < 2; ++pass) {
            for (int j = 0; j + 1 < R; ++j) {
                bool empty = true;
                for (int c = 0; c < C && empty; ++c) empty = !b[j][c];
                if (!empty) continue;
                for (int k = j; k + 1 < R; ++k)
                    for (int c = 0; c < C; ++c) b[k][c] = b[k + 1][c];
                for (int c = 0; c < C; ++c) b[R - 1][c] = 0;
            }
        }
    }
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            result.left += b[r][c] != 0;
            if (c < static_cast<int>(levelDataList[static_cast<std::size_t>(r)].size()))
                levelDataList[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = b[r][c];
        }
    return result;
}

// ---- daily challenge target

std::int32_t NumGenerator::GetDailyChallengeTargetScore() const {
    auto* facade = Quendra::GameFacade::Instance();
    auto* user = facade ? facade->UserProxy() : nullptr;
    std::int32_t n = 0;
    if (user) {
        user->SetChallengeStartCount(user->ChallengeStartCount() + 1);
        n = user->ChallengeStartCount();
    }
    // Without a profile n stays 0, which skips the fixed targets and goes to the weighted draw.
    if (n >= 1 && n <= 3) return 90 * n + 10;
    const int index = QuendraAPIExtension::GetRandomWithWeight(dailyChallengeTargetScoreWeightList);
    // The two lists match by position and must keep the same length. A negative index falls back
    // to the first score, 400.
    return dailyChallengeTargetScoreList[static_cast<std::size_t>(std::max(index, 0))];
}

}  // namespace QuendraGame
