/*
 * Builds random lists of digits 1 to 9, laid out nine to a row, and measures by random play how
 * many digits tend to remain. A candidate is drawn digit by digit with weights that depend on its
 * already placed neighbours, then kept if its counts pass. It is then played out fifty times, and
 * the mean and spread decide acceptance. All draws come from one engine held by the object, so
 * results depend on the seed and on the order of the calls made before.
 */
#include "GenSim.h"

#include <algorithm>
#include <cmath>

namespace tabletool {

namespace {

bool Couple(int a, int b) { return a == b || a + b == 10; }
// For digits 1 to 9, two digits couple exactly when their class is equal: 3 and 7 are both class
// 3, and 5 is alone in class 5.
int ClassOf(int d) { return std::min(d, 10 - d); }  // 1..5

}  // namespace

// Picks an index with a chance in proportion to its weight, or -1 when the weights sum to nothing.
// With weights 100, 40, 0 the draw is 0 to 139, and 120 falls in the second span, giving index 1.
// A zero weight has an empty span and is not picked.
int GenSim::WeightedIndex(const int* weights, int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += weights[i];
    if (sum <= 0) return -1;
    const int r = std::uniform_int_distribution<int>(0, sum - 1)(mRandom);
    int t = 0;
    for (int i = 0; i < count; ++i) {
        if (t <= r && r < t + weights[i]) return i;
        t += weights[i];
    }
    return -1;
}

// The upper bound is exclusive, so a container size can be passed directly. An empty range returns
// min without advancing the engine.
int GenSim::Uniform(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(mRandom);
}

int GenSim::ClassCount(const std::vector<int>& digits) {
    bool seen[6] = {};
    for (int d : digits) seen[ClassOf(d)] = true;
    return int(seen[1]) + seen[2] + seen[3] + seen[4] + seen[5];
}

// Removing a couple takes two digits of one class, so couples alone cannot empty a class with an
// odd count. The digits 3, 7, 3 give one odd class.
int GenSim::OddClassCount(const std::vector<int>& digits) {
    int n[6] = {};
    for (int d : digits) ++n[ClassOf(d)];
    int odd = 0;
    for (int c = 1; c <= 5; ++c) odd += n[c] % 2;
    return odd;
}

// With 27 digits there are 26 pairs along the list and 25 between each two adjacent full rows, so
// 26 + 50 = 76.
int GenSim::MaxCouples(int numCount) {
    if (numCount < 2) return 0;
    const int rows = numCount / 9;
    // Straight neighbours along the list, then down and the two diagonals between full rows.
    return (numCount - 1) + (rows >= 2 ? (rows - 1) * (9 + 8 + 8) : 0);
}

// The list is read as one line, so the last digit of a row also neighbours the first digit of the
// next.
int GenSim::HorizontalCouples(const std::vector<int>& digits) {
    int n = 0;
    for (std::size_t k = 0; k + 1 < digits.size(); ++k) n += Couple(digits[k], digits[k + 1]);
    return n;
}

// Only full rows are compared: with 20 digits, the last two take no part.
int GenSim::VerticalCouples(const std::vector<int>& digits) {
    if (digits.size() < 18) return 0;
    const int rows = int(digits.size() / 9);
    int n = 0;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c < 9; ++c) n += Couple(digits[9 * r + c], digits[9 * (r + 1) + c]);
    return n;
}

int GenSim::DiagonalCouples(const std::vector<int>& digits) {
    if (digits.size() < 18) return 0;
    const int rows = int(digits.size() / 9);
    int n = 0;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int k = 9 * r + c;
            // The column tests stop the offsets from wrapping: from column 0, k + 8 would be the
            // end of the same row, and from column 8, k + 10 would land two rows down.
            if (c >= 1) n += Couple(digits[k], digits[k + 8]);
            if (c <= 7) n += Couple(digits[k], digits[k + 10]);
        }
    }
    return n;
}

// Counts equal digits only, not sums of ten, and unlike HorizontalCouples it does not join the end
// of a row to the next one. Digits after the last full row are ignored.
int GenSim::SameNumberCount(const std::vector<int>& digits) {
    const int rows = int(digits.size() / 9);
    int n = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 8; ++c) n += digits[9 * r + c] == digits[9 * r + c + 1];
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c < 9; ++c) n += digits[9 * r + c] == digits[9 * (r + 1) + c];
    return n;
}

std::vector<int> GenSim::BuildCandidate(int genNumCount, int lightWeight, float minCoupleCount, float maxCoupleCount) {
    const float lw = float(lightWeight);
    // A smaller light weight makes couples rarer. At 50, a diagonal neighbour gives its equal 40
    // and its complement 100, while a straight one gives 20 and 50, against 100 for an unaffected
    // entry.
    const int diagEq = std::min(int(0.8f * lw), 100), diagComp = std::min(2 * lightWeight, 100);
    const int straightEq = int(0.4f * lw), straightComp = lightWeight;
    std::vector<int> list;
    for (int attempt = 0; attempt < 100; ++attempt) {
        list.assign(std::size_t(std::max(genNumCount, 0)), 0);
        for (int k = 0; k < genNumCount; ++k) {
            // Entries 0..8 draw digits 1..9, entry 9 is the second 5.
            int w[10];
            // The second entry for 5 gives each of the five classes the same total of 200 before
            // neighbours are considered.
            std::fill(std::begin(w), std::end(w), 100);
            // Overwrites the weights instead of combining them, so when neighbours share a class
            // the last one set wins. The calls below therefore end with the digit above and then
            // the one to the left.
            const auto set = [&w](int d, int eq, int comp) {
                if (d == 5) {
                    w[4] = eq;
                    w[9] = comp;
                } else {
                    w[d - 1] = eq;
                    w[10 - d - 1] = comp;
                }
            };
            const int c = k % 9;
            if (k >= 9) {
                if (c >= 1) set(list[k - 10], diagEq, diagComp);
                if (c <= 7) set(list[k - 8], diagEq, diagComp);
                set(list[k - 9], straightEq, straightComp);
            }
            if (k >= 1) set(list[k - 1], straightEq, straightComp);
            // Four neighbours change at most eight of the ten entries, so at least two stay at 100
            // and, with a light weight of zero or more, the draw succeeds.
            const int i = WeightedIndex(w, 10);
            list[k] = i == 9 ? 5 : i + 1;
        }
        // Requires all five classes, at most two equal neighbours and at least one class with an
        // odd count, before the couples are counted.
        if (ClassCount(list) < 5 || SameNumberCount(list) > 2 || OddClassCount(list) < 1) continue;
        const int couples = HorizontalCouples(list) + VerticalCouples(list) + DiagonalCouples(list);
        if (minCoupleCount < float(couples) && float(couples) < maxCoupleCount) return list;
    }
    return list;
}

int GenSim::PlayOut(const std::vector<int>& digits) {
    constexpr int R = 4, C = 9;
    int b[R][C] = {};
    // Cells beyond the given digits stay 0, which means empty; digits past the 36th are ignored.
    for (std::size_t k = 0; k < digits.size() && k < std::size_t(R * C); ++k) b[k / C][k % C] = digits[k];
    struct Pair {
        int r1, c1, r2, c2;
    };
    std::vector<Pair> pairs;
    for (;;) {
        pairs.clear();
        for (int r = 0; r < R; ++r) {
            for (int c = 0; c < C; ++c) {
                const int v = b[r][c];
                if (!v) continue;
                // Partners are sought only to the right and below, so a pair is not found again
                // from its other end. In each direction the first digit met ends the scan, coupled
                // or not, because it blocks those behind it.
                const auto consider = [&](int r2, int c2) {
                    if (Couple(v, b[r2][c2])) pairs.push_back({r, c, r2, c2});
                };
                bool right = false;
                for (int x = c + 1; x < C; ++x)
                    if (b[r][x]) {
                        consider(r, x);
                        right = true;
                        break;
                    }
                if (!right && r + 1 < R) {
                    for (int x = 0; x < C; ++x)
                        if (b[r + 1][x]) {
                            // With nothing left to its right, a digit can pair with the first
                            // digit of the next row. Columns c - 1 to c + 1 are skipped because
                            // the downward and diagonal scans find those pairs; listing them twice
                            // would double their chance of being drawn.
                            if (x < c - 1 || x > c + 1) consider(r + 1, x);
                            break;
                        }
                }
                for (int y = r + 1; y < R; ++y)
                    if (b[y][c]) {
                        consider(y, c);
                        break;
                    }
                for (int m = 1; r + m < R && c - m >= 0; ++m)
                    if (b[r + m][c - m]) {
                        consider(r + m, c - m);
                        break;
                    }
                for (int m = 1; r + m < R && c + m < C; ++m)
                    if (b[r + m][c + m]) {
                        consider(r + m, c + m);
                        break;
                    }
            }
        }
        if (pairs.empty()) break;
        const Pair& p = pairs[std::size_t(Uniform(0, int(pairs.size())))];
        b[p.r1][p.c1] = 0;
        b[p.r2][p.c2] = 0;
        // Collapse empty rows twice over; the bottom row keeps its digits when rows shift up.
        for (int pass = 0; pass < 2; ++pass) {
            // After a shift the loop moves on to the next row, so an empty row that has just moved
            // into place j is only dealt with in the second pass.
            for (int j = 0; j < R - 1; ++j) {
                bool empty = true;
                for (int x = 0; x < C; ++x) empty = empty && b[j][x] == 0;
                if (!empty) continue;
                for (int y = j; y < R - 1; ++y)
                    for (int x = 0; x < C; ++x) b[y][x] = b[y + 1][x];
            }
        }
    }
    int left = 0;
    for (auto& row : b)
        for (int v : row) left += v != 0;
    return left;
}

bool GenSim::Accepts(const std::vector<int>& digits, int left, int variance, float* meanOut, float* spreadOut) {
    constexpr int kRuns = 50;
    int lefts[kRuns];
    float sum = 0;
    for (int& l : lefts) {
        l = PlayOut(digits);
        sum += float(l);
    }
    const float mean = sum / kRuns;
    float sq = 0;
    for (int l : lefts) sq += (float(l) - mean) * (float(l) - mean);
    // This is the variance, the mean of the squared deviations, not its root. If half the runs
    // leave 4 and half leave 8, the mean is 6 and the spread 4, which passes for left 6 and
    // variance 5.
    const float spread = sq / kRuns;
    if (meanOut) *meanOut = mean;
    if (spreadOut) *spreadOut = spread;
    return float(left) - 2 < mean && mean < float(left) + 2 && spread < float(variance);
}

AcceptEstimate EstimateAcceptance(const QuendraTable::Tab_GenStageConfig& config, int candidates, GenSim& sim) {
    AcceptEstimate est;
    for (int i = 0; i < candidates; ++i) {
        // The bounds are strict, so a StartPair of 12 gives 11 and 13 and only exactly 12 couples
        // match.
        const auto digits = sim.BuildCandidate(config.NumCount, config.LightWeight, float(config.StartPair - 1), float(config.StartPair + 1));
        float mean = 0, spread = 0;
        est.accepted += sim.Accepts(digits, config.Left, config.Variance, &mean, &spread);
        // Rejected candidates count in the averages too, since Accepts fills both values whatever
        // its verdict.
        est.meanLeft += mean;
        est.meanSpread += spread;
        ++est.candidates;
    }
    // With no candidates the averages stay 0 instead of being divided by zero.
    if (est.candidates) {
        est.meanLeft /= est.candidates;
        est.meanSpread /= est.candidates;
    }
    return est;
}

}  // namespace tabletool
