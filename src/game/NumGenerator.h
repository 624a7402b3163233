#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/GameEnums.h"
#include "tables/Table.h"

namespace QuendraGame {

// The result of one simulated play-out.
struct AIResult {
    std::int32_t step = 0;  // pairs removed
    std::int32_t left = 0;  // digits left at the end
};

// Makes the digit list of a new stage (reading order, nine digits a row) and the target of a new
// daily challenge. Keeps only constants; every call stands alone and draws from the engine's shared
// random generator.
class NumGenerator {
public:
    const std::vector<std::int32_t> dailyChallengeTargetScoreList{400, 450, 500, 550, 600, 650, 700, 750};
    const std::vector<std::int32_t> dailyChallengeTargetScoreWeightList{80, 100, 100, 100, 100, 80, 50, 20};
    const std::int32_t aiRunRowCount = 4;
    const std::int32_t aiRunColumnCount = 9;

    // ---- weighted-neighbour generator
    std::vector<std::int32_t> GenEasyDiagonalNumList(std::int32_t rows) const;
    std::vector<std::int32_t> GenDiagonalNumList(std::int32_t rows) const;
    std::vector<std::int32_t> GenDailyChallengeNumList(std::int32_t rows, std::int32_t curStage) const;
    std::vector<std::int32_t> GenEventNumList(std::int32_t diff, std::int32_t rows) const;
    // Up to 1000 lists of rows x 9 digits; the first accepted one, else the last one built.
    std::vector<std::int32_t> GenDiagonalNumListWithParam(std::int32_t rows, std::int32_t leastNumType,
                                                          std::int32_t minCoupleCount, std::int32_t maxCoupleCount,
                                                          std::int32_t minSingleCount, std::int32_t lightWeight) const;

    // ---- table-driven generator
    // The stage's digits from the stage tables, checked by simulated play-outs. A table row that
    // breaks the generator's limits writes one error line and the stage gets GetDefaultStageNum.
    std::vector<std::int32_t> GenStageWithConfig(GameType gameType, std::int32_t stage) const;
    // Up to 100 lists of genNumCount digits; the first accepted one, else the last one built.
    std::vector<std::int32_t> GenDiagonalNumListWithNumCount(std::int32_t genNumCount, std::int32_t lightWeight,
                                                             float minCoupleCount, float maxCoupleCount) const;
    // One random play-out on a board of rows of digits (0 = empty); the board is changed in place.
    AIResult RunAIOneRound(std::vector<std::vector<std::int32_t>>& levelDataList) const;
    // 1 to 9, three times.
    static std::vector<std::int32_t> GetDefaultStageNum();

    // Raises the profile's challenge count: 100, 190, 280 for the first three, then a weighted draw.
    std::int32_t GetDailyChallengeTargetScore() const;

    // ---- counts over a digit list in reading order
    static bool IsCouple(std::int32_t a, std::int32_t b) { return a == b || a + b == 10; }
    static std::int32_t GetNumTypeCount(const std::vector<std::int32_t>& list);
    static std::int32_t GetSingleCount(const std::vector<std::int32_t>& list);
    static std::int32_t GetHorizontalCoupleCount(const std::vector<std::int32_t>& list);
    static std::int32_t GetVerticalCoupleCount(const std::vector<std::int32_t>& list);
    static std::int32_t GetDiagonalCoupleCount(const std::vector<std::int32_t>& list);
    static std::int32_t GetSameNumberCount(const std::vector<std::int32_t>& list);

    // The stage whose table rows a stage uses: 1 to 5 as they are, later stages cycle through 6 to 10.
    static std::int32_t FoldStage(std::int32_t stage);
    // The stage weight table of a game type and digit-generator group.
    enum class WeightTable { Normal, NormalAbtest1, NormalAbtest2, Challenge, Event };
    static WeightTable WeightTableFor(GameType gameType, std::int32_t group);

    // The tables the table-driven generator reads: the loaded table set unless a test set its own.
    void SetTablesForTests(std::shared_ptr<const QuendraTable::Table> tables) { mTables = std::move(tables); }
    std::shared_ptr<const QuendraTable::Table> Tables() const;

private:
    const QuendraTable::StageWeightRow* FindStageWeight(const QuendraTable::Table& t, WeightTable which,
                                                        std::int32_t s) const;
    std::shared_ptr<const QuendraTable::Table> mTables;
};

}  // namespace QuendraGame
