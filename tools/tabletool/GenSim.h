#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "tables/TableRows.h"

namespace tabletool {

// A stand-in for the table-driven digit generator, used to tune "gen_stage_config" and to make the
// fallback pool: it builds candidates and runs random play-outs by the same rules, with its own
// seeded random engine so that results repeat.
class GenSim {
public:
    explicit GenSim(std::uint32_t seed) : mRandom(seed) {}

    // One candidate of genNumCount digits whose couple total lies strictly between the bounds
    // (the last one built when 100 tries find none).
    std::vector<int> BuildCandidate(int genNumCount, int lightWeight, float minCoupleCount, float maxCoupleCount);
    // Digits left after one random play-out of the digits on a 4 x 9 board.
    int PlayOut(const std::vector<int>& digits);
    // Fifty play-outs: accepted when Left - 2 < mean < Left + 2 and spread < Variance.
    bool Accepts(const std::vector<int>& digits, int left, int variance, float* mean = nullptr, float* spread = nullptr);

    // The counts the candidate test is built from, over digits in reading order, nine to a row.
    static int ClassCount(const std::vector<int>& digits);
    static int OddClassCount(const std::vector<int>& digits);
    // How many neighbour pairs the couple counts look at for a board of that many digits: a StartPair
    // above it can never be met.
    static int MaxCouples(int numCount);
    static int HorizontalCouples(const std::vector<int>& digits);
    static int VerticalCouples(const std::vector<int>& digits);
    static int DiagonalCouples(const std::vector<int>& digits);
    static int SameNumberCount(const std::vector<int>& digits);

private:
    int WeightedIndex(const int* weights, int count);
    int Uniform(int min, int max);
    std::mt19937 mRandom;
};

struct AcceptEstimate {
    int candidates = 0;
    int accepted = 0;
    double meanLeft = 0;    // average play-out mean over all candidates
    double meanSpread = 0;  // average play-out spread over all candidates
};
AcceptEstimate EstimateAcceptance(const QuendraTable::Tab_GenStageConfig& config, int candidates, GenSim& sim);

}  // namespace tabletool
