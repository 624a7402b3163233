#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The pieces every reader of written dates needs: fixed-width digit fields and the days of a month.
namespace engine::DateFields {

// Exactly `count` ASCII digits at `pos`; false when the text is shorter or any is not a digit.
inline bool Digits(const std::string& t, std::size_t pos, std::size_t count, std::int32_t& out) {
    if (pos + count > t.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        out = out * 10 + (t[i] - '0');
    }
    return true;
}

// Days of month m (1 to 12) of year y in the Gregorian calendar.
inline std::int32_t DaysInMonth(std::int32_t y, std::int32_t m) {
    static constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

}  // namespace engine::DateFields
