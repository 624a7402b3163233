#pragma once
#include <cstdint>
#include <vector>

#include "platform/save/Record.h"

namespace Quendra {

// Colour index of a board digit; stored as a 32-bit integer in saved data.
enum class MTColor : std::int32_t {
    yellow = 0,
    orange = 1,
    blue = 2,
    purple = 3,
    green = 4,
    lightblue = 5,
    darkpurple = 6,
    red = 7,
    darkyellow = 8,
};

// The saved form of one board cell.
struct NumGridData {
    std::int32_t value = -1;  // 1 to 9, -1 = empty
    MTColor color = MTColor::yellow;
    bool cleared = false;

    NumGridData() = default;
    NumGridData(std::int32_t v, MTColor c, bool isCleared) : value(v), color(c), cleared(isCleared) {}
    bool operator==(const NumGridData&) const = default;
};

SAVE_ENUM(MTColor, yellow, darkyellow)
// A malformed cell keeps its defaults: empty.
SAVE_RULES(NumGridData, (value, save::BetweenOr(1, 9, -1)))
SAVE_RECORD(NumGridData, value, color, cleared)

// A board row: a cell that is not a cell record at all becomes an empty cell with one line, so
// one bad cell never costs the board; while the reader is strict it refuses the row.
bool SaveReadValue(save::Reader& r, const nlohmann::json& j, std::vector<NumGridData>& row, const save::Rule& rule);

}  // namespace Quendra
