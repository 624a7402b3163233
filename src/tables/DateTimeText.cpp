/*
 * Parses one fixed-layout date and time: trims blanks, then checks the shape, the digits and the
 * ranges. A failure at any stage gives nullopt, never a partly filled value.
 */
#include "DateTimeText.h"

#include "platform/engine/DateFields.h"

namespace QuendraTable {

namespace {

using engine::DateFields::DaysInMonth;
using engine::DateFields::Digits;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<DateTimeText> ParseDateTimeText(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    const std::string s = text.substr(b, e - b);
    // The length comes first, so the indexes after it stay inside the text. "2024-1-05 10:00:00"
    // has 18 characters and is refused.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return std::nullopt;
    DateTimeText t;
    if (!Digits(s, 0, 4, t.year) || !Digits(s, 5, 2, t.month) || !Digits(s, 8, 2, t.day) || !Digits(s, 11, 2, t.hour) ||
        !Digits(s, 14, 2, t.minute) || !Digits(s, 17, 2, t.second))
        return std::nullopt;
    // The month is tested before DaysInMonth, which therefore only sees 1 to 12.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 ||
        t.second > 59)
        return std::nullopt;
    return t;
}

}  // namespace QuendraTable
