/*
 * Pins down the time helper's local-day rule, countdown texts, date parsing and calendar
 * arithmetic. Most tests walk a table: they set the zone, the clock or both through the fixture,
 * then compare one call with a literal result. Expected moments are built as UTC seconds by two
 * small helpers, so the daylight-saving rows do not depend on the zone conversion under test. The
 * zone and clock must be set before the call that reads them.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "frame/TimeTool.h"

using Quendra::TimeTool;

namespace {

// UTC seconds of a UTC wall-clock time.
std::int64_t Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // Fields are added without normalising, and every day counts as 86400 s. For example,
    // 2025-03-07 10:00 is 20154 * 86400 + 36000 = 1741341600.
    return TimeTool::DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}
// UTC seconds of a local wall-clock time whose offset from UTC is known.
std::int64_t Local(int offsetSecs, int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // The offset is positive east of UTC, so it is subtracted: midnight of 8 March in Shanghai (+8
    // h) is 16:00 UTC on the 7th. The caller must pass the offset in force at that very moment,
    // which is why Berlin rows use both 1 * H and 2 * H.
    return Utc(y, mo, d, h, mi, s) - offsetSecs;
}

constexpr int H = 3600;

using TimeToolTest = FrameTest;

}  // namespace

// The "new local day" rule over zones with whole, half-hour and changing offsets.
TEST_F(TimeToolTest, SpanADayByZone) {
    // The pre field is the earlier stamp and back the later one; newDay says whether back falls
    // past the start of the local day after pre's.
    struct Case {
        const char* zone;
        std::int64_t pre, back;
        bool newDay;
        const char* what;
    };
    // These come to 19800 and -12600 s. The minus stands outside the parentheses so that the half
    // hour is negated too.
    const int kol = 5 * H + 30 * 60, nst = -(3 * H + 30 * 60);
    // The start of the next day still counts as the old day, so many rows come in pairs one second
    // apart. In Kolkata, 23:00 on the 7th is 17:30 UTC and midnight is 18:30 UTC: 18:30:00 gives
    // false and 18:30:01 true, though the UTC date never changes. On Berlin's 25-hour day the
    // boundary lies 90000 s after midnight, so 86401 s is only 23:00:01 local time.
    const std::vector<Case> cases = {
        {"UTC", Utc(2025, 3, 7, 10), Utc(2025, 3, 8), false, "exactly 86400 s after the midnight is not yet a new day"},
        {"UTC", Utc(2025, 3, 7, 10), Utc(2025, 3, 8, 0, 0, 1), true, "one second later it is"},
        {"UTC", Utc(2025, 3, 7, 0), Utc(2025, 3, 7, 23, 59, 59), false, "same day"},
        {"Asia/Shanghai", Local(8 * H, 2025, 3, 7, 23, 59, 59), Local(8 * H, 2025, 3, 8), false, "23:59:59 then +1 s"},
        {"Asia/Shanghai", Local(8 * H, 2025, 3, 7, 23, 59, 59), Local(8 * H, 2025, 3, 7) + 86401, true, "86401 s after"},
        {"Asia/Shanghai", Local(8 * H, 2025, 3, 7, 1), Local(8 * H, 2025, 3, 7, 23), false, "UTC date changes, local not"},
        {"Asia/Kolkata", Local(kol, 2025, 3, 7, 23), Local(kol, 2025, 3, 8), false, "half-hour zone, midnight itself"},
        {"Asia/Kolkata", Local(kol, 2025, 3, 7, 23), Local(kol, 2025, 3, 8, 0, 0, 1), true, "half-hour zone"},
        {"Asia/Kolkata", Local(kol, 2025, 3, 7, 23), Local(kol, 2025, 3, 8, 0, 20), true, "not only from 00:30"},
        {"America/St_Johns", Local(nst, 2025, 1, 10, 12), Local(nst, 2025, 1, 10, 23, 59, 59), false, "-3:30 same day"},
        {"America/St_Johns", Local(nst, 2025, 1, 10, 12), Local(nst, 2025, 1, 11), false, "-3:30 midnight"},
        {"America/St_Johns", Local(nst, 2025, 1, 10, 12), Local(nst, 2025, 1, 11, 0, 0, 1), true, "-3:30 next day"},
        // Berlin: 2025-03-30 has 23 hours, 2025-10-26 has 25.
        {"Europe/Berlin", Local(2 * H, 2025, 3, 30, 10), Local(2 * H, 2025, 3, 31), false, "short day, midnight"},
        {"Europe/Berlin", Local(2 * H, 2025, 3, 30, 10), Local(2 * H, 2025, 3, 31, 0, 0, 1), true, "short day"},
        {"Europe/Berlin", Local(1 * H, 2025, 3, 29, 12), Local(1 * H, 2025, 3, 30, 0, 0, 1), true, "day before the change"},
        {"Europe/Berlin", Local(2 * H, 2025, 10, 26, 1), Local(2 * H, 2025, 10, 26) + 86401, false, "long day: 86401 s is still today"},
        {"Europe/Berlin", Local(2 * H, 2025, 10, 26, 1), Local(1 * H, 2025, 10, 27), false, "long day, midnight"},
        {"Europe/Berlin", Local(2 * H, 2025, 10, 26, 1), Local(1 * H, 2025, 10, 27, 0, 0, 1), true, "long day"},
        // Santiago turns 2024-09-08 00:00 into 01:00: that day starts at 01:00.
        {"America/Santiago", Local(-4 * H, 2024, 9, 7, 12), Local(-3 * H, 2024, 9, 8, 1), false, "day starting at 01:00"},
        {"America/Santiago", Local(-4 * H, 2024, 9, 7, 12), Local(-3 * H, 2024, 9, 8, 1, 0, 1), true, "after it"},
    };
    for (const auto& c : cases) {
        SetZone(c.zone);
        EXPECT_EQ(TimeTool::SpanADay(c.pre, c.back), c.newDay) << c.zone << ": " << c.what;
    }
}

// The countdown to midnight reaches zero exactly when the rule above still says "same day", and
// the next second is a new day: the bonus and its countdown agree in every zone.
TEST_F(TimeToolTest, MidnightCountdownAgreesWithNewDay) {
    struct Case {
        const char* zone;
        std::int64_t now;
    };
    // Times are given in UTC to land near or across a zone's change. Berlin at 00:30 UTC on 30
    // March reads 01:30, and the next midnight is 22:00 UTC, so 77400 s remain, an hour less than
    // the wall clock suggests. Santiago has 28800 s left, up to 01:00 local time, because that
    // midnight does not exist.
    const std::vector<Case> cases = {
        {"UTC", Utc(2025, 3, 7, 13, 14, 15)},
        {"Asia/Shanghai", Utc(2025, 3, 7, 15, 59, 59)},
        {"Asia/Kolkata", Utc(2025, 3, 7, 18, 0)},
        {"America/St_Johns", Utc(2025, 1, 10, 3, 0)},
        {"Europe/Berlin", Utc(2025, 3, 30, 0, 30)},
        {"Europe/Berlin", Utc(2025, 10, 25, 22, 30)},
        {"America/Santiago", Utc(2024, 9, 7, 20, 0)},
    };
    for (const auto& c : cases) {
        SetZone(c.zone);
        // The difference is in real elapsed seconds, so it already holds the hour gained or lost
        // by a clock change.
        const std::int64_t left = TimeTool::NextLocalDayStart(c.now) - c.now;
        EXPECT_FALSE(TimeTool::SpanADay(c.now, c.now + left)) << c.zone;
        EXPECT_TRUE(TimeTool::SpanADay(c.now, c.now + left + 1)) << c.zone;
    }
}

TEST_F(TimeToolTest, TimerFromTodayEndByZone) {
    struct Case {
        const char* zone;
        std::int64_t now;
        const char* text;
    };
    // Berlin's long day leaves 88200 s at 00:30 and expects 24:30:00, while exactly 86400 s
    // expects 00:00:00. A change to the formatting must keep these two cases apart.
    const std::vector<Case> cases = {
        {"UTC", Utc(2025, 3, 7, 13, 14, 15), "10:45:45"},
        {"Asia/Shanghai", Local(8 * H, 2025, 3, 7, 23, 59, 59), "00:00:01"},
        {"Asia/Shanghai", Local(8 * H, 2025, 3, 8), "00:00:00"},  // a whole day left: the day is dropped
        {"Asia/Kolkata", Local(5 * H + 1800, 2025, 3, 7, 22, 30), "01:30:00"},
        {"America/St_Johns", Local(-(3 * H + 1800), 2025, 1, 10, 12), "12:00:00"},
        {"Europe/Berlin", Local(1 * H, 2025, 3, 30, 1), "22:00:00"},    // 23-hour day
        {"Europe/Berlin", Local(2 * H, 2025, 10, 26, 0, 30), "24:30:00"},  // 25-hour day
        {"America/Santiago", Local(-3 * H, 2024, 9, 8, 1), "23:00:00"},
    };
    for (const auto& c : cases) {
        SetZone(c.zone);
        SetNow(static_cast<double>(c.now) + 0.75);  // the fraction of a second does not count
        EXPECT_EQ(TimeTool::GetTimerFromTodayEnd(), c.text) << c.zone;
    }
}

TEST_F(TimeToolTest, TimerFromEventEnd) {
    const std::int64_t now = 1735689600;  // large stamps: a float would round them to minutes
    SetNow(static_cast<double>(now));
    struct Case {
        std::int64_t left;
        const char* text;
    };
    // The day form begins above 86400 s and cuts off minutes and seconds: 3 * 86400 + 5 * 3600 +
    // 59 shows as 3d 05h. An event already over shows zero, not a negative time.
    const std::vector<Case> cases = {
        {86400, "00:00:00"},  // a whole day left shows as hours only, with the day dropped
        {86401, "1d 00h"},
        {3661, "01:01:01"},
        {61, "00:01:01"},
        {1, "00:00:01"},
        {0, "00:00:00"},
        {-500, "00:00:00"},
        {3 * 86400 + 5 * 3600 + 59, "3d 05h"},
        {12 * 86400, "12d 00h"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeTool::GetTimerFromEventEnd(now + c.left), c.text) << c.left;
}

TEST_F(TimeToolTest, DurationFormats) {
    // The inputs here are milliseconds: 90000000 is 90000 s, or 25 hours.
    EXPECT_EQ(TimeTool::FormatDH(90000000), "1d 01h");
    EXPECT_EQ(TimeTool::FormatDH(0), "0d 00h");
    // 90061 s is 1 day, 1 hour, 1 minute and 1 second; this format drops the day. The next line
    // shows that leftover milliseconds are cut, not rounded up to midnight.
    EXPECT_EQ(TimeTool::FormatMS2HMS(90061000), "01:01:01");
    EXPECT_EQ(TimeTool::FormatMS2HMS(86399999), "23:59:59");
    // 3725 s is 1:02:05, and the hour is dropped instead of being turned into 62 minutes.
    EXPECT_EQ(TimeTool::FormatMS2MS(3725000), "02:05");
}

TEST_F(TimeToolTest, TimeZoneIntegerTruncatesTowardZero) {
    struct Case {
        const char* zone;
        std::int64_t now;
        int hours;
    };
    // St John's at -3.5 hours must give -3, where rounding down would give -4. The two Berlin rows
    // show that the offset is the one in force at the current time, so the clock is set as well as
    // the zone.
    const std::vector<Case> cases = {
        {"UTC", Utc(2025, 3, 7), 0},
        {"Asia/Shanghai", Utc(2025, 3, 7), 8},
        {"Asia/Kolkata", Utc(2025, 3, 7), 5},
        {"America/St_Johns", Utc(2025, 1, 10), -3},
        {"Europe/Berlin", Utc(2025, 7, 1), 2},
        {"Europe/Berlin", Utc(2025, 1, 1), 1},
    };
    for (const auto& c : cases) {
        SetZone(c.zone);
        SetNow(static_cast<double>(c.now));
        EXPECT_EQ(TimeTool::GetTimeZoneInteger(), c.hours) << c.zone;
    }
}

TEST_F(TimeToolTest, ConvertDateStringReadsOneFixedFormatAsLocalTime) {
    struct Case {
        const char* zone;
        const char* text;
        std::int64_t stamp;
    };
    // In the skipped Berlin hour, 02:30 is read with the earlier offset of +1 h, giving 01:30 UTC,
    // which clocks there show as 03:30. In the repeated hour the summer offset of +2 h wins,
    // giving 00:30 UTC. The last row shows that surrounding blanks and line ends are ignored.
    const std::vector<Case> cases = {
        {"UTC", "2025-03-07 12:00:00", Utc(2025, 3, 7, 12)},
        {"Asia/Shanghai", "2025-03-07 12:00:00", Utc(2025, 3, 7, 4)},
        {"Asia/Kolkata", "2025-03-07 12:00:00", Utc(2025, 3, 7, 6, 30)},
        {"America/St_Johns", "2025-01-10 12:00:00", Utc(2025, 1, 10, 15, 30)},
        {"Europe/Berlin", "2025-07-01 00:00:00", Utc(2025, 6, 30, 22)},
        {"Europe/Berlin", "2025-03-30 02:30:00", Utc(2025, 3, 30, 1, 30)},   // in the gap: after it
        {"Europe/Berlin", "2025-10-26 02:30:00", Utc(2025, 10, 26, 0, 30)},  // twice: the first
        {"UTC", " 2025-04-17 00:00:00\r\n", Utc(2025, 4, 17)},
    };
    for (const auto& c : cases) {
        SetZone(c.zone);
        EXPECT_EQ(TimeTool::ConvertDateStringToTimeStamp(c.text), c.stamp) << c.zone << " " << c.text;
    }
}

TEST_F(TimeToolTest, UnparsableDateGivesMinusOneAndOneLine) {
    // The format is strict: dashes, a space, two-digit fields and a time part are required.
    // Well-formed text must also name a real moment, so 30 February, month 13 and hour 24 fail.
    const std::vector<std::string> bad = {
        "",  "2025/03/07 12:00:00", "2025-3-7 12:00:00", "2025-03-07T12:00:00", "2025-02-30 00:00:00",
        "2025-03-07 24:00:00", "2025-13-01 00:00:00", "abcd-ef-gh ij:kl:mn", "03/07/2025 12:00:00", "2025-03-07",
    };
    for (const auto& text : bad) {
        // Capturing anew for each text ties the count of one newline to a single call.
        testing::internal::CaptureStderr();
        EXPECT_EQ(TimeTool::ConvertDateStringToTimeStamp(text), -1) << text;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << text << ": " << err;
    }
}

TEST_F(TimeToolTest, TodayInLocalZone) {
    SetZone("Asia/Shanghai");
    SetNow(static_cast<double>(Utc(2025, 3, 7, 16)));  // 00:00 on the 8th in Shanghai
    EXPECT_EQ(TimeTool::GetDate(), TimeTool::Date(2025, 3, 8));
    EXPECT_EQ(TimeTool::GetYear(), 2025);
    EXPECT_EQ(TimeTool::GetMonth(), 3);
    EXPECT_EQ(TimeTool::GetDay(), 8);
    EXPECT_EQ(TimeTool::GetCurTimeStamp(), Utc(2025, 3, 7, 16));
    // The argument is compared with the current local day: 15:59:59 UTC on the 8th is 23:59:59
    // that day in Shanghai, while the same time on the 7th is one second before the day began.
    EXPECT_TRUE(TimeTool::IsSameDay(Utc(2025, 3, 8, 15, 59, 59)));
    EXPECT_FALSE(TimeTool::IsSameDay(Utc(2025, 3, 7, 15, 59, 59)));
    // The clock stays put; only the zone changes, and the same moment is 12:30 on the 7th here.
    SetZone("America/St_Johns");
    EXPECT_EQ(TimeTool::GetDate(), TimeTool::Date(2025, 3, 7));
}

TEST_F(TimeToolTest, CalendarQuestions) {
    EXPECT_EQ(TimeTool::GetDays(2024, 2), 29);
    EXPECT_EQ(TimeTool::GetDays(2025, 2), 28);
    // Century years are leap only when divisible by 400, so 1900 and 2000 differ.
    EXPECT_EQ(TimeTool::GetDays(1900, 2), 28);
    EXPECT_EQ(TimeTool::GetDays(2000, 2), 29);
    EXPECT_EQ(TimeTool::GetDays(2025, 4), 30);
    EXPECT_EQ(TimeTool::GetDays(2025, 12), 31);
    testing::internal::CaptureStderr();
    // A month out of range gives 0 days and a message on stderr, with no exception.
    EXPECT_EQ(TimeTool::GetDays(2025, 13), 0);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    // Weekdays count from Sunday as 0, so Thursday is 4. The last check covers a date before 1970,
    // where the day number is negative.
    EXPECT_EQ(TimeTool::GetWeekDay(1970, 1, 1), 4);
    EXPECT_EQ(TimeTool::GetWeekDay(2025, 3, 7), 5);
    EXPECT_EQ(TimeTool::GetWeekDay(2025, 3, 9), 0);
    EXPECT_EQ(TimeTool::GetWeekDay(1969, 12, 31), 3);
}

TEST_F(TimeToolTest, DateCompareAndPrint) {
    TimeTool::Date d(2025, 3, 7), feb(2025, 2, 28), same(2025, 3, 7);
    EXPECT_EQ(d.ToString(), "2025-3-7");
    EXPECT_TRUE(d > feb);
    EXPECT_FALSE(d < d);
    EXPECT_TRUE(feb < d);
    EXPECT_TRUE(d == same);
    EXPECT_FALSE(d != same);
    // The cast gives the null a type, so the pointer form of Equals is called; null equals no
    // date.
    EXPECT_FALSE(d.Equals(static_cast<const TimeTool::Date*>(nullptr)));
    EXPECT_TRUE(d.Equals(&same));
    // Multiplication binds tighter than the exclusive or, so the 7 is mixed in last: 803925 ^ 3 =
    // 803926, times 397 is 319158622, and ^ 7 gives 319158617.
    EXPECT_EQ(d.GetHashCode(), ((2025 * 397) ^ 3) * 397 ^ 7);
    EXPECT_EQ(TimeTool::Date().ToString(), "0-0-0");
    // The year decides before month and day, although 12 and 31 are larger than 1 and 1.
    EXPECT_TRUE(TimeTool::Date(2024, 12, 31) < TimeTool::Date(2025, 1, 1));
}

TEST_F(TimeToolTest, ParseCompactDate) {
    auto d = TimeTool::ParseString("20250307");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(*d, TimeTool::Date(2025, 3, 7));
    // Empty, too short or non-digit text gives an empty optional, not an exception or a zero date.
    EXPECT_FALSE(TimeTool::ParseString("").has_value());
    EXPECT_FALSE(TimeTool::ParseString("2025030").has_value());
    EXPECT_FALSE(TimeTool::ParseString("2025ab07").has_value());
}

TEST_F(TimeToolTest, FixedMoments) {
    struct Case {
        std::int64_t now;
        bool inChris, outChris, outEventEndAtNow;
    };
    // Both ends of the window are inside it: it runs from 1640016000 through 1640620800, which is
    // 604800 s later. Before it, both questions answer false.
    const std::vector<Case> cases = {
        {1640016000 - 1, false, false, false},
        {1640016000, true, false, false},
        {1640016000 + 604800, true, false, false},
        {1640016000 + 604801, false, true, false},
    };
    for (const auto& c : cases) {
        SetNow(static_cast<double>(c.now));
        EXPECT_EQ(TimeTool::IsInChris(), c.inChris) << c.now;
        EXPECT_EQ(TimeTool::IsOutChris(), c.outChris) << c.now;
        EXPECT_EQ(TimeTool::IsOutEventEnd(c.now), c.outEventEndAtNow) << c.now;  // strictly earlier only
        EXPECT_TRUE(TimeTool::IsOutEventEnd(c.now - 1));
        // The remainder is not held at zero: it is 604801 in the first row and -1 in the last.
        EXPECT_EQ(TimeTool::SecsToChrisEnd(), 1640620800 - c.now);
    }
    EXPECT_TRUE(TimeTool::IsNewUser());
}
