#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace QuendraTable {

// A local date and time as the tables write it: "yyyy-MM-dd HH:mm:ss".
struct DateTimeText {
    std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The one reader of the tables' date texts, shared by the game and the table tool's lint, so lint
// passes exactly what the game reads. Blanks and line breaks around the text are ignored; inside it
// every field has its fixed width of digits and a valid value (no 30 February).
std::optional<DateTimeText> ParseDateTimeText(const std::string& text);

}  // namespace QuendraTable
