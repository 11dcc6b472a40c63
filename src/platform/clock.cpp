/*
 * Converts between 100-nanosecond tick counts and calendar fields, and reads the system clock into
 * the same ticks. Dates pass through a day count: the civil helpers count from 1970, and
 * unixEpochDays shifts that to the year 1 origin of DateTime. The calendar getters all split the
 * tick count afresh through one helper, so nothing is cached and no call order matters.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace dv {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t unixEpochDays = 719'162;

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // Moves the origin to 0000-03-01. With years starting in March, a leap day is the last day of
    // its year and shifts no month after it.
    z += 719468;
    // An era is 400 years, or 146097 days. Division truncates towards zero, so negative counts are
    // biased first: -1 becomes -146097 / 146097 = -1, which leaves doe in 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For doe 1460, the 29 February that ends year
    // 3, (1460 - 1) / 365 gives 3 where a plain division would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are numbered from March = 0. The lengths repeat every five months with 153 days,
    // which the integer formula reproduces; the day line below inverts it.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
}

std::int64_t daysFromCivil(int y, int m, int d) {
    // January and February count as months 10 and 11 of the year before. So 2024-02-29 becomes
    // year 2023 with doy (153 * 11 + 2) / 5 + 29 - 1 = 365.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy =
        (153 * static_cast<unsigned>(m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Rounds towards negative infinity: floorDiv(-1, 864000000000) is -1, where plain division gives
// 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

// Rounds to the nearest tick, halves away from zero.
TimeSpan TimeSpan::fromSeconds(double seconds) {
    return {static_cast<std::int64_t>(std::llround(seconds * ticksPerSecond))};
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    return {a.ticks + b.ticks};
}
TimeSpan operator-(TimeSpan a, TimeSpan b) {
    return {a.ticks - b.ticks};
}

std::string TimeSpan::toString() const {
    // Work in unsigned so that the most negative span has a magnitude too.
    const bool negative = ticks < 0;
    const std::uint64_t t =
        negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t days = t / ticksPerDay;
    const std::uint64_t rem = t % ticksPerDay;
    const auto hours =
        static_cast<unsigned>(rem / (3600 * static_cast<std::uint64_t>(ticksPerSecond)));
    const auto minutes =
        static_cast<unsigned>(rem / (60 * static_cast<std::uint64_t>(ticksPerSecond)) % 60);
    const auto secs = static_cast<unsigned>(rem / ticksPerSecond % 60);
    const auto fraction = static_cast<unsigned>(rem % ticksPerSecond);
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%s", negative ? "-" : "");
    // The day part appears only when it is not zero, and the fraction likewise. A span of 90061.5
    // seconds reads "1.01:01:01.5000000", and its negative has the same digits after a "-".
    if (days > 0)
        n += std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), "%llu.",
                           static_cast<unsigned long long>(days));
    n += std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), "%02u:%02u:%02u",
                       hours, minutes, secs);
    if (fraction > 0)
        std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), ".%07u", fraction);
    return buffer;
}

DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second,
                             int millisecond, bool utc) {
    // The fields are added up without range checks, so hour 24 gives midnight of the next day.
    const std::int64_t days = daysFromCivil(year, month, day) + unixEpochDays;
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return {seconds * TimeSpan::ticksPerSecond + millisecond * TimeSpan::ticksPerMillisecond, utc};
}

namespace {
struct Civil {
    int year, month, day, hour, minute, second, millisecond;
};
Civil civil(std::int64_t ticks) {
    const std::int64_t days = floorDiv(ticks, TimeSpan::ticksPerDay);
    // Because days was rounded down, this lies in 0..ticksPerDay - 1 even for negative ticks, and
    // the time fields below cannot come out negative.
    const std::int64_t inDay = ticks - days * TimeSpan::ticksPerDay;
    Civil c{};
    civilFromDays(days - unixEpochDays, c.year, c.month, c.day);
    c.hour = static_cast<int>(inDay / (3600 * TimeSpan::ticksPerSecond));
    c.minute = static_cast<int>(inDay / (60 * TimeSpan::ticksPerSecond) % 60);
    c.second = static_cast<int>(inDay / TimeSpan::ticksPerSecond % 60);
    c.millisecond = static_cast<int>(inDay / TimeSpan::ticksPerMillisecond % 1000);
    return c;
}
}  // namespace

int DateTime::year() const {
    return civil(ticks).year;
}
int DateTime::month() const {
    return civil(ticks).month;
}
int DateTime::day() const {
    return civil(ticks).day;
}
int DateTime::hour() const {
    return civil(ticks).hour;
}
int DateTime::minute() const {
    return civil(ticks).minute;
}
int DateTime::second() const {
    return civil(ticks).second;
}
int DateTime::millisecond() const {
    return civil(ticks).millisecond;
}

std::string DateTime::toString() const {
    const Civil c = civil(ticks);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year,
                  c.hour, c.minute, c.second);
    return buffer;
}

namespace {
std::int64_t systemUtcTicks() {
    using namespace std::chrono;
    // The system clock counts from 1970. Each microsecond is ten ticks, so the last digit of the
    // result is always 0.
    const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return since * 10 + unixEpochDays * TimeSpan::ticksPerDay;
}
}  // namespace

DateTime SystemClock::nowUtc() const {
    return {systemUtcTicks(), true};
}

DateTime SystemClock::nowLocal() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The zone's current offset, daylight saving included, is added to the ticks themselves; the
    // false flag marks them as local wall time.
    return {
        systemUtcTicks() + static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::ticksPerSecond,
        false};
}

}  // namespace dv
