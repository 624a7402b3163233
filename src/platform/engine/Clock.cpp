/*
 * Turns clock readings and written dates into seconds since the Unix epoch. RealNow reads the
 * system clock, which gives a Clock its starting value. ParseIso8601 checks a text field by field,
 * counts its days with DaysFromCivil and takes off the zone offset to reach UTC.
 */
#include "Clock.h"

#include "DateFields.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

// A cast alone would round toward zero: -0.5 must give -1, not 0.
std::int64_t Clock::UtcNowSeconds() const { return static_cast<std::int64_t>(std::floor(UtcNow())); }

double Clock::RealNow() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::LocalOffsetAt(std::int64_t utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

// Days from 1970-01-01, negative before it. Years are counted from March, so a leap day falls at
// the end and January and February belong to the year before.
static std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

using DateFields::DaysInMonth;
using DateFields::Digits;

// Only the full form YYYY-MM-DDTHH:MM:SS followed by Z or +HH:MM / -HH:MM: a time without its zone
// would silently mean UTC to one reader and local time to another.
bool Clock::ParseIso8601(const std::string& text, double& utcSeconds) {
    std::int32_t y, mo, d, h, mi, s;
    if (text.size() < 20 || !Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
        !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) || text[13] != ':' ||
        !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s))
        return false;
    // The month is tested before DaysInMonth, which indexes its table with it.
    if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return false;
    const std::string rest = text.substr(19);
    std::int64_t offset = 0;
    if (rest != "Z") {
        std::int32_t oh, om;
        if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') || !Digits(rest, 1, 2, oh) || rest[3] != ':' ||
            !Digits(rest, 4, 2, om) || oh > 14 || om > 59)
            return false;
        // Subtracted below: 10:00:00+02:00 has offset 7200 and gives 08:00:00 UTC.
        offset = (oh * 3600 + om * 60) * (rest[0] == '-' ? -1 : 1);
    }
    std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    utcSeconds = static_cast<double>(days * 86400 + h * 3600 + mi * 60 + s - offset);
    return true;
}

}  // namespace engine
