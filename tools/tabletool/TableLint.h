#pragma once
#include <string>
#include <vector>

#include "tables/Table.h"

namespace tabletool {

// What the game's readers rely on, checked over a whole table set: the digit generator's stage
// weights, configurations and pool, every event level table, the A/B tests and the texts. Each
// violation is one line "<table> <key>: <what is wrong>"; none means the data is fit to ship.
std::vector<std::string> LintTables(const QuendraTable::Table& table);

// The A/B test that chooses the digit generator, as its row is named in the table.
inline constexpr const char* kGeneratorTestRow = "bris_quel_num_gen_abtest_20250417_android";

// Stages 1 to this many have their own weight rows; later stages fold back onto 6 to 10.
inline constexpr int kWeightStages = 10;
// Levels of every event: three cards of 3 x 3, 3 x 3 and 4 x 4.
inline constexpr int kEventLevels = 34;
// Cells of the generator's play-out board.
inline constexpr int kMaxNumCount = 36;

// "yyyy-MM-dd HH:mm:ss" with a real calendar date and time.
bool IsDateTimeText(const std::string& text);

}  // namespace tabletool
