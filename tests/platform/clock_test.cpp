/*
 * Checks time spans, calendar dates and clocks, all counted in ticks of 100 nanoseconds. The
 * tables pair inputs with exact results and favour the edges: the smallest and largest tick
 * counts, the first and last day of the calendar, and leap days. The manual clock is compared with
 * exact times, while the system clock can only be held to bounds.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace dv::test {
namespace {

TEST(TimeSpan, TextFormShowsDaysAndFractionsOnlyWhenThereAreAny) {
    constexpr std::int64_t second = TimeSpan::ticksPerSecond;
    constexpr std::int64_t day = TimeSpan::ticksPerDay;
    struct Case {
        std::int64_t ticks;
        const char* text;
    };
    // The fraction appears with all seven digits or not at all, and the day part only from a full
    // day on: one tick less than a day is still "23:59:59.9999999". The smallest 64-bit count is
    // one larger in size than the largest, so its text cannot be made by negating it as a signed
    // 64-bit number.
    for (const Case& c : {
             Case{0, "00:00:00"},
             Case{1, "00:00:00.0000001"},
             Case{-1, "-00:00:00.0000001"},
             Case{15 * second / 10, "00:00:01.5000000"},
             Case{59 * 60 * second + 59 * second, "00:59:59"},
             Case{day - 1, "23:59:59.9999999"},
             Case{day + 2 * 3600 * second + 3 * 60 * second + 4 * second, "1.02:03:04"},
             Case{-(day + 3600 * second), "-1.01:00:00"},
             Case{123 * day, "123.00:00:00"},
             Case{std::numeric_limits<std::int64_t>::max(), "10675199.02:48:05.4775807"},
             Case{std::numeric_limits<std::int64_t>::min(), "-10675199.02:48:05.4775808"},
         }) {
        EXPECT_EQ(TimeSpan{c.ticks}.toString(), c.text) << c.ticks;
    }
}

TEST(TimeSpan, SecondsRoundToTheNearestTick) {
    EXPECT_EQ(TimeSpan::fromSeconds(1.5).ticks, 15'000'000);
    EXPECT_EQ(TimeSpan::fromSeconds(-2.25).ticks, -22'500'000);
    // A tick is 0.0000001 s, so these are 0.6 and 0.4 of a tick and fall on either side of the
    // rounding point.
    EXPECT_EQ(TimeSpan::fromSeconds(0.00000006).ticks, 1);
    EXPECT_EQ(TimeSpan::fromSeconds(0.00000004).ticks, 0);
    EXPECT_DOUBLE_EQ(TimeSpan::fromSeconds(90061.5).totalSeconds(), 90061.5);
    // 90061.5 s is 86400 + 3600 + 60 + 1.5: one day, one hour, one minute and one and a half
    // seconds.
    EXPECT_EQ(TimeSpan::fromSeconds(90061.5).toString(), "1.01:01:01.5000000");
    EXPECT_LT(TimeSpan{1}, TimeSpan{2});
    EXPECT_EQ((TimeSpan{5} - TimeSpan{7}).ticks, -2);
}

TEST(DateTime, PartsAndTextFormAcrossTheCalendar) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        const char* text;
    };
    // 2000 is a leap year because 400 divides it; 2100 is not, so its 1 March follows 28 February
    // directly. The text puts the month first and leaves out the milliseconds.
    for (const Case& c : {
             Case{1, 1, 1, 0, 0, 0, 0, "01/01/0001 00:00:00"},
             Case{1970, 1, 1, 0, 0, 0, 0, "01/01/1970 00:00:00"},
             Case{2000, 2, 29, 12, 30, 15, 250, "02/29/2000 12:30:15"},
             Case{2024, 12, 31, 23, 59, 59, 999, "12/31/2024 23:59:59"},
             Case{2100, 3, 1, 7, 8, 9, 10, "03/01/2100 07:08:09"},
             Case{9999, 12, 31, 23, 59, 59, 999, "12/31/9999 23:59:59"},
         }) {
        const DateTime t = DateTime::fromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second,
                                               c.millisecond, true);
        EXPECT_EQ(t.year(), c.year) << c.text;
        EXPECT_EQ(t.month(), c.month) << c.text;
        EXPECT_EQ(t.day(), c.day) << c.text;
        EXPECT_EQ(t.hour(), c.hour) << c.text;
        EXPECT_EQ(t.minute(), c.minute) << c.text;
        EXPECT_EQ(t.second(), c.second) << c.text;
        EXPECT_EQ(t.millisecond(), c.millisecond) << c.text;
        EXPECT_EQ(t.toString(), c.text);
    }
    // Ticks count from the start of year 1. The last millisecond of year 9999 begins 10,000 ticks
    // before the year ends.
    EXPECT_EQ(DateTime::fromCivil(1, 1, 1, 0, 0, 0, 0, false).ticks, 0);
    EXPECT_EQ(DateTime::fromCivil(9999, 12, 31, 23, 59, 59, 999, true).ticks,
              3'155'378'975'999'990'000);
}

TEST(DateTime, DifferencesAndSumsAreTimeSpans) {
    const DateTime leap = DateTime::fromCivil(2024, 2, 28, 23, 0, 0, 0, true);
    // Two hours after 23:00 is 01:00 on the next day, which is 29 February because 2024 is a leap
    // year.
    const DateTime later = leap + TimeSpan::fromSeconds(2 * 3600.0 + 0.5);
    EXPECT_EQ(later.month(), 2);
    EXPECT_EQ(later.day(), 29);
    EXPECT_EQ(later.hour(), 1);
    EXPECT_EQ(later.millisecond(), 500);
    EXPECT_TRUE(later.utc);
    EXPECT_EQ((later - leap).toString(), "02:00:00.5000000");
    EXPECT_EQ((leap - later).toString(), "-02:00:00.5000000");
    const DateTime spring = leap + TimeSpan{2 * TimeSpan::ticksPerDay};
    EXPECT_EQ(spring.toString(), "03/01/2024 23:00:00");
}

TEST(ManualClock, MovesOnlyWhenToldAndKeepsItsLocalOffset) {
    ManualClock clock(DateTime::fromCivil(2026, 6, 1, 22, 30, 0, 0, true),
                      TimeSpan::fromSeconds(3 * 3600.0));
    EXPECT_EQ(clock.nowUtc().toString(), "06/01/2026 22:30:00");
    // Adding the three-hour offset to 22:30 carries the local time into the next day.
    EXPECT_EQ(clock.nowLocal().toString(), "06/02/2026 01:30:00");
    EXPECT_FALSE(clock.nowLocal().utc);
    clock.advance(0.123);
    EXPECT_EQ(clock.nowUtc().millisecond(), 123);
    // The time given is not marked as UTC, yet reads back as UTC. Converting it by the three-hour
    // offset would give 31 December 2029, so the year shows that set() changes the mark and not
    // the time.
    clock.set(DateTime::fromCivil(2030, 1, 1, 0, 0, 0, 0, false));
    EXPECT_TRUE(clock.nowUtc().utc);
    EXPECT_EQ(clock.nowUtc().year(), 2030);
}

TEST(SystemClock, LocalAndUniversalTimeDifferByTheZoneOffsetOnly) {
    const SystemClock clock;
    const TimeSpan offset = clock.nowLocal() - clock.nowUtc();
    // Zones lie within 14 hours of UTC; the two readings are a moment apart.
    EXPECT_LE(std::abs(offset.totalSeconds()), 14 * 3600 + 1);
    // A mistake in converting the system's epoch would put the year well away from the present;
    // this catches one that lands too early.
    EXPECT_GE(clock.nowUtc().year(), 2024);
}

}  // namespace
}  // namespace dv::test
