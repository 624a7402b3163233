#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Quendra {

// Clock and calendar questions. A time stamp is seconds since 1970-01-01 00:00:00 UTC; calendar
// questions are answered in the device's local zone, with the zone's real offset at each instant
// (half-hour zones and daylight saving included). Now comes from the engine clock.
class TimeTool {
public:
    static constexpr std::int64_t MS_PER_DAY = 86400000;
    static constexpr std::int64_t SEC_PER_DAY = 86400;

    // A calendar date.
    class Date {
    public:
        std::int32_t Year = 0;
        std::int32_t Month = 0;  // 1 to 12
        std::int32_t Day = 0;    // 1 to 31

        Date() = default;
        Date(std::int32_t year, std::int32_t month, std::int32_t day) : Year(year), Month(month), Day(day) {}

        bool Equals(const Date& other) const { return Year == other.Year && Month == other.Month && Day == other.Day; }
        // False for none.
        bool Equals(const Date* other) const { return other != nullptr && Equals(*other); }
        std::int32_t GetHashCode() const;
        // "2025-3-7": no zero filling.
        std::string ToString() const;

        bool operator==(const Date& o) const { return Equals(o); }
        bool operator!=(const Date& o) const { return !Equals(o); }
        bool operator>(const Date& o) const;
        bool operator<(const Date& o) const { return !(*this > o) && !(*this == o); }
    };

    // A local date and time of day.
    struct DateTime {
        std::int32_t Year = 1970, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
        Date ToDate() const { return Date(Year, Month, Day); }
    };

    static std::int64_t GetCurTimeStamp();
    static std::int32_t GetYear();
    static std::int32_t GetMonth();
    static std::int32_t GetDay();
    static Date GetDate();
    // Days in that month (leap years counted); 0 and an error line for a month outside 1 to 12.
    static std::int32_t GetDays(std::int32_t year, std::int32_t month);
    // Sunday 0 to Saturday 6.
    static std::int32_t GetWeekDay(std::int32_t year, std::int32_t month, std::int32_t day);

    // True when backTimeStamp lies after the start of the local day that follows preTimeStamp's
    // local day; the very instant of that midnight is not yet a new day.
    static bool SpanADay(std::int64_t preTimeStamp, std::int64_t backTimeStamp);
    // The local offset from UTC now, in whole hours truncated toward zero (+5:30 gives 5).
    static std::int32_t GetTimeZoneInteger();

    // "{0:D2}:{1:D2}:{2:D2}" of the hours, minutes and seconds parts of a duration in ms; whole days dropped.
    static std::string FormatMS2HMS(std::int64_t time);
    // "{0:D1}d {1:D2}h" of the days and hours parts of a duration in ms.
    static std::string FormatDH(std::int64_t time);
    // "{0:D2}:{1:D2}" of the minutes and seconds parts.
    static std::string FormatMS2MS(std::int64_t time);

    // Time left until the next local midnight.
    static std::string GetTimerFromTodayEnd();
    // Countdown to a time stamp: hours, minutes and seconds up to a day left, else days and hours.
    static std::string GetTimerFromEventEnd(std::int64_t eventEndTime);
    static std::string GetTimerFromChrisEnd();
    // True when endTime is strictly earlier than now.
    static bool IsOutEventEnd(std::int64_t endTime);

    // "yyyy-MM-dd HH:mm:ss" read as local time, whatever the device's culture; -1 and one error
    // line when the text is not such a date.
    static std::int64_t ConvertDateStringToTimeStamp(const std::string& timeString);

    static bool IsNewUser() { return true; }
    static bool IsInChris();
    static bool IsOutChris();
    static std::int64_t SecsToChrisEnd();
    static bool IsLightModeUser();

    static DateTime StampToDateTime(std::int64_t timeStamp);
    static DateTime UnixTimeStampToDateTime(std::int64_t timeStamp) { return StampToDateTime(timeStamp); }
    // The time stamp lies on today's local date.
    static bool IsSameDay(std::int64_t timeStamp);
    // A "yyyyMMdd" text; none and an error line when it is shorter or not a date.
    static std::optional<Date> ParseString(const std::string& text);
    // Local-time differences of two stamps (back minus pre), rounded up to whole days, hours or seconds.
    static std::int64_t ComputeDiffDaysFromTimeStamp(std::int64_t pre, std::int64_t back);
    static std::int64_t ComputeDiffHoursFromTimeStamp(std::int64_t pre, std::int64_t back);
    static std::int64_t ComputeDiffSecsFromTimeStamp(std::int64_t pre, std::int64_t back);

    // Local calendar helpers shared by the rules above.
    static std::int64_t LocalDayNumber(std::int64_t timeStamp);  // days since 1970-01-01, local
    static std::int64_t LocalDayStart(std::int64_t timeStamp);   // first instant of the local day
    static std::int64_t NextLocalDayStart(std::int64_t timeStamp);
    // The instant a local wall-clock time (seconds since 1970-01-01 00:00 local) names: the earlier
    // one when the clock is turned back, the one after the gap when it is turned forward.
    static std::int64_t LocalToTimeStamp(std::int64_t localSeconds);
    static std::int64_t DaysFromCivil(std::int32_t year, std::int32_t month, std::int32_t day);
    static Date CivilFromDays(std::int64_t days);
};

}  // namespace Quendra
