/*
 * Converts between UTC second stamps and the local calendar, and builds countdown texts from the
 * engine's clock. A stamp plus the zone offset in force at that moment gives local seconds, whose
 * floor division by a day gives a day number; the civil-date helpers turn that number into a date
 * and back. Day boundaries are searched for by day number, because a local day need not last 24
 * hours.
 */
#include "TimeTool.h"

#include <cctype>
#include <cstdio>
#include <set>

#include "GameFacade.h"
#include "LogManager.h"
#include "platform/engine/DateFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tables/DateTimeText.h"
#include "profile/UserProxy.h"

namespace Quendra {

namespace {

// Rounds toward minus infinity where C++ division truncates toward zero: -1 / 86400 gives 0 with
// remainder -1, corrected to -1, so the second before the epoch falls on day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t Offset(std::int64_t t) { return engine::Clock::LocalOffsetAt(t); }

std::int64_t Now() { return engine::Engine::Current().clock().UtcNowSeconds(); }

// First instant whose local day number is at least `day`. Local dates only move forward, apart from
// a turned-back clock crossing midnight, where the earlier start is taken.
std::int64_t FirstInstantOfLocalDay(std::int64_t day) {
    const std::int64_t naive = day * TimeTool::SEC_PER_DAY;
    // The inner offset gives a first estimate of the instant, the outer one is read at that
    // estimate. With a constant +28800, day 1 has naive 86400 and guess 57600.
    const std::int64_t guess = naive - Offset(naive - Offset(naive));
    if (TimeTool::LocalDayNumber(guess) == day && TimeTool::LocalDayNumber(guess - 1) < day) return guess;
    // Midnight falls in a gap (or the guess was off): search the 52 hours around it.
    std::int64_t lo = naive - 26 * 3600, hi = naive + 26 * 3600;
    // Halves the range until lo meets hi at the earliest second whose day number reaches `day`.
    // This needs day numbers that do not fall back within the range.
    while (lo < hi) {
        std::int64_t mid = lo + (hi - lo) / 2;
        if (TimeTool::LocalDayNumber(mid) >= day)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

std::string Pad2(std::int64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}

// The two stamps are 604800 seconds apart, exactly seven days.
constexpr std::int64_t kChrisStart = 1640016000;
constexpr std::int64_t kChrisEnd = 1640620800;

}  // namespace

// ---- Date

std::int32_t TimeTool::Date::GetHashCode() const {
    // Unsigned arithmetic wraps on overflow, which would be undefined for signed integers.
    std::uint32_t h = static_cast<std::uint32_t>(Year) * 397u;
    h ^= static_cast<std::uint32_t>(Month);
    h *= 397u;
    h ^= static_cast<std::uint32_t>(Day);
    return static_cast<std::int32_t>(h);
}

std::string TimeTool::Date::ToString() const {
    return std::to_string(Year) + "-" + std::to_string(Month) + "-" + std::to_string(Day);
}

bool TimeTool::Date::operator>(const Date& o) const {
    if (Year != o.Year) return Year > o.Year;
    if (Month != o.Month) return Month > o.Month;
    return Day > o.Day;
}

// ---- calendar helpers

std::int64_t TimeTool::DaysFromCivil(std::int32_t y, std::int32_t m, std::int32_t d) {
    // Years are counted from March, so a leap day comes last: January and February belong to the
    // year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, using the same March-based years and 400-year eras of 146097 days. Day
// 0 gives doe 135080, yoe 369, doy 306 and mp 10, which is January 1 of 1970.
TimeTool::Date TimeTool::CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    return Date(static_cast<std::int32_t>(y), static_cast<std::int32_t>(m), static_cast<std::int32_t>(d));
}

std::int64_t TimeTool::LocalDayNumber(std::int64_t t) { return FloorDiv(t + Offset(t), SEC_PER_DAY); }

std::int64_t TimeTool::LocalDayStart(std::int64_t t) { return FirstInstantOfLocalDay(LocalDayNumber(t)); }

// Goes by day number rather than adding 86400, which would miss midnight on a day when the clocks
// change.
std::int64_t TimeTool::NextLocalDayStart(std::int64_t t) { return FirstInstantOfLocalDay(LocalDayNumber(t) + 1); }

std::int64_t TimeTool::LocalToTimeStamp(std::int64_t local) {
    // The offsets in force a day either side cover any one change of the zone's rules.
    std::set<std::int64_t> offsets{Offset(local - SEC_PER_DAY), Offset(local), Offset(local + SEC_PER_DAY)};
    std::optional<std::int64_t> best;
    for (std::int64_t o : offsets) {
        const std::int64_t t = local - o;
        // An offset counts only if it is really in force at the instant it yields. When clocks
        // turn back two may pass, and the earlier instant wins: offsets 7200 and 3600 give local -
        // 7200.
        if (Offset(t) == o && (!best || t < *best)) best = t;
    }
    if (best) return *best;
    // The wall-clock time does not exist (clocks turned forward): read it with the offset before the gap.
    return local - Offset(local - SEC_PER_DAY);
}

TimeTool::DateTime TimeTool::StampToDateTime(std::int64_t t) {
    const std::int64_t local = t + Offset(t);
    const std::int64_t days = FloorDiv(local, SEC_PER_DAY);
    // Floor division keeps this within 0 to 86399 before the epoch too: local -1 is day -1, second
    // 86399, so 23:59:59.
    const std::int64_t secs = local - days * SEC_PER_DAY;
    const Date d = CivilFromDays(days);
    DateTime dt;
    dt.Year = d.Year;
    dt.Month = d.Month;
    dt.Day = d.Day;
    dt.Hour = static_cast<std::int32_t>(secs / 3600);
    dt.Minute = static_cast<std::int32_t>(secs / 60 % 60);
    dt.Second = static_cast<std::int32_t>(secs % 60);
    return dt;
}

// ---- now and today

std::int64_t TimeTool::GetCurTimeStamp() { return Now(); }

std::int32_t TimeTool::GetYear() { return GetDate().Year; }
std::int32_t TimeTool::GetMonth() { return GetDate().Month; }
std::int32_t TimeTool::GetDay() { return GetDate().Day; }
TimeTool::Date TimeTool::GetDate() { return CivilFromDays(LocalDayNumber(Now())); }

std::int32_t TimeTool::GetDays(std::int32_t year, std::int32_t month) {
    if (month < 1 || month > 12) {
        engine::LogError("TimeTool.GetDays: month ", month, " is not 1 to 12");
        return 0;
    }
    return engine::DateFields::DaysInMonth(year, month);
}

std::int32_t TimeTool::GetWeekDay(std::int32_t year, std::int32_t month, std::int32_t day) {
    // 1970-01-01 was a Thursday.
    const std::int64_t wd = (DaysFromCivil(year, month, day) + 4) % 7;
    // Sunday is 0 and Saturday 6. Dates before 1970 can leave a negative remainder: 1969-12-27 is
    // day -5, remainder -1, so 6.
    return static_cast<std::int32_t>(wd < 0 ? wd + 7 : wd);
}

// False when `back` is exactly the next local midnight, true from one second later.
bool TimeTool::SpanADay(std::int64_t pre, std::int64_t back) { return back > NextLocalDayStart(pre); }

// Whole hours, truncated toward zero: an offset of 19800 gives 5, and -12600 gives -3.
std::int32_t TimeTool::GetTimeZoneInteger() { return static_cast<std::int32_t>(Offset(Now()) / 3600); }

bool TimeTool::IsSameDay(std::int64_t t) { return LocalDayNumber(t) == LocalDayNumber(Now()); }

// ---- formats

std::string TimeTool::FormatMS2HMS(std::int64_t time) {
    if (time < 0) time = 0;
    const std::int64_t secs = time / 1000;
    // Hours wrap at 24 and days are dropped: 90000000 ms, or 25 hours, reads "01:00:00".
    return Pad2(secs / 3600 % 24) + ":" + Pad2(secs / 60 % 60) + ":" + Pad2(secs % 60);
}

std::string TimeTool::FormatDH(std::int64_t time) {
    if (time < 0) time = 0;
    const std::int64_t secs = time / 1000;
    return std::to_string(secs / SEC_PER_DAY) + "d " + Pad2(secs / 3600 % 24) + "h";
}

std::string TimeTool::FormatMS2MS(std::int64_t time) {
    if (time < 0) time = 0;
    const std::int64_t secs = time / 1000;
    // Hours are dropped as well: 3661 seconds read "01:01".
    return Pad2(secs / 60 % 60) + ":" + Pad2(secs % 60);
}

std::string TimeTool::GetTimerFromTodayEnd() {
    const std::int64_t now = Now();
    const std::int64_t left = NextLocalDayStart(now) - now;
    if (left > SEC_PER_DAY) {
        // A day lengthened by a turned-back clock: count the hours on instead of dropping a day.
        return Pad2(left / 3600) + ":" + Pad2(left / 60 % 60) + ":" + Pad2(left % 60);
    }
    return FormatMS2HMS(left * 1000);
}

std::string TimeTool::GetTimerFromEventEnd(std::int64_t eventEndTime) {
    // Whole seconds in 64 bits: a float would round large time stamps to whole minutes.
    std::int64_t left = eventEndTime - Now();
    if (left < 0) left = 0;
    // From 86401 seconds up the day form takes over, since the clock form would lose the day:
    // 90000 seconds read "1d 01h".
    if (left < SEC_PER_DAY + 1) return FormatMS2HMS(left * 1000);
    return FormatDH(left * 1000);
}

std::string TimeTool::GetTimerFromChrisEnd() { return GetTimerFromEventEnd(kChrisEnd); }

bool TimeTool::IsOutEventEnd(std::int64_t endTime) { return endTime < Now(); }

// ---- parsing

std::int64_t TimeTool::ConvertDateStringToTimeStamp(const std::string& timeString) {
    const auto t = QuendraTable::ParseDateTimeText(timeString);
    if (!t) {
        engine::LogError("TimeTool: '", timeString, "' is not a date of the form yyyy-MM-dd HH:mm:ss");
        return -1;
    }
    // The wall-clock fields are counted as if they were UTC; LocalToTimeStamp then takes off the
    // zone offset.
    const std::int64_t local =
        DaysFromCivil(t->year, t->month, t->day) * SEC_PER_DAY + t->hour * 3600 + t->minute * 60 + t->second;
    return LocalToTimeStamp(local);
}

std::optional<TimeTool::Date> TimeTool::ParseString(const std::string& text) {
    using engine::DateFields::Digits;
    std::int32_t y, m, d;
    // Reads eight digits as yyyyMMdd and ignores anything after them. The length test comes first
    // so that no field is read past the end.
    if (text.size() < 8 || !Digits(text, 0, 4, y) || !Digits(text, 4, 2, m) || !Digits(text, 6, 2, d)) {
        LogManager::LogError("Date ParseString String Error!");
        return std::nullopt;
    }
    return Date(y, m, d);
}

std::int64_t TimeTool::ComputeDiffSecsFromTimeStamp(std::int64_t pre, std::int64_t back) {
    // Compares wall clocks, not elapsed time: midnight to midnight counts 86400 even across a
    // 23-hour day.
    return (back + Offset(back)) - (pre + Offset(pre));
}

std::int64_t TimeTool::ComputeDiffHoursFromTimeStamp(std::int64_t pre, std::int64_t back) {
    const std::int64_t s = ComputeDiffSecsFromTimeStamp(pre, back);
    // Negating around the floor rounds up: 3601 seconds give 2 hours, and -3601 give -1.
    return -FloorDiv(-s, 3600);
}

std::int64_t TimeTool::ComputeDiffDaysFromTimeStamp(std::int64_t pre, std::int64_t back) {
    const std::int64_t s = ComputeDiffSecsFromTimeStamp(pre, back);
    return -FloorDiv(-s, SEC_PER_DAY);
}

// ---- fixed moments

bool TimeTool::IsInChris() {
    const std::int64_t d = Now() - kChrisStart;
    // Both ends are included: d is 604800 at kChrisEnd itself, and IsOutChris turns true one
    // second later.
    return d >= 0 && d < 604801;
}

bool TimeTool::IsOutChris() { return Now() > kChrisEnd; }

// Goes negative once the end has passed.
std::int64_t TimeTool::SecsToChrisEnd() { return kChrisEnd - Now(); }

bool TimeTool::IsLightModeUser() {
    auto* facade = GameFacade::Instance();
    auto* user = facade ? facade->UserProxy() : nullptr;
    // Without a facade or a user proxy the answer is false.
    return user && user->RegTimeStamp() > 1636380000;
}

}  // namespace Quendra
