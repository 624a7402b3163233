#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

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
    std::int32_t value = 0;  // 1 to 9, -1 = empty
    MTColor color = MTColor::yellow;
    bool cleared = false;

    NumGridData() = default;
    NumGridData(std::int32_t v, MTColor c, bool isCleared) : value(v), color(c), cleared(isCleared) {}
    bool operator==(const NumGridData&) const = default;
};

void to_json(nlohmann::json& j, const NumGridData& d);
// Missing or mistyped fields keep their defaults.
void from_json(const nlohmann::json& j, NumGridData& d);

}  // namespace Quendra
