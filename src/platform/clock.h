/*
 * Defines durations and calendar times as plain 64-bit tick counts, and a clock interface that
 * supplies the current time. Code that takes a Clock can run on the machine's time or on one moved
 * by hand. Subtracting two DateTimes gives a TimeSpan, and adding a TimeSpan to a DateTime gives a
 * DateTime.
 */
#pragma once

#include <cstdint>
#include <string>

namespace dv {

/// A signed duration in 100-nanosecond ticks.
struct TimeSpan {
    static constexpr std::int64_t ticksPerMillisecond = 10'000;
    static constexpr std::int64_t ticksPerSecond = 10'000'000;
    static constexpr std::int64_t ticksPerDay = 864'000'000'000;

    std::int64_t ticks = 0;

    [[nodiscard]] static TimeSpan fromSeconds(double seconds);
    // The double has 53 bits of precision, so very long spans lose their last ticks here.
    [[nodiscard]] double totalSeconds() const {
        return static_cast<double>(ticks) / ticksPerSecond;
    }
    /// "[-][d.]hh:mm:ss[.fffffff]", the usual text form of a duration.
    [[nodiscard]] std::string toString() const;

    friend TimeSpan operator+(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);
    // Compares the tick counts, which orders negative spans before positive ones.
    friend auto operator<=>(TimeSpan, TimeSpan) = default;
};

/// A calendar date-time in ticks since 0001-01-01 00:00, local or UTC.
struct DateTime {
    std::int64_t ticks = 0;
    // Only a label: it says how ticks is to be read, and changing it converts nothing.
    bool utc = false;

    [[nodiscard]] static DateTime fromCivil(int year, int month, int day, int hour, int minute,
                                            int second, int millisecond, bool utc);
    [[nodiscard]] int year() const;
    [[nodiscard]] int month() const;
    [[nodiscard]] int day() const;
    [[nodiscard]] int hour() const;
    [[nodiscard]] int minute() const;
    [[nodiscard]] int second() const;
    [[nodiscard]] int millisecond() const;
    /// "MM/dd/yyyy HH:mm:ss".
    [[nodiscard]] std::string toString() const;

    // The utc flags are ignored. Subtracting a UTC time from a local one leaves the zone offset in
    // the result, so both sides should be of the same kind.
    friend TimeSpan operator-(DateTime a, DateTime b) { return {a.ticks - b.ticks}; }
    friend DateTime operator+(DateTime a, TimeSpan b) { return {a.ticks + b.ticks, a.utc}; }
};

class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual DateTime nowUtc() const = 0;
    [[nodiscard]] virtual DateTime nowLocal() const = 0;
};

/// The machine's clock and time zone.
class SystemClock final : public Clock {
public:
    [[nodiscard]] DateTime nowUtc() const override;
    [[nodiscard]] DateTime nowLocal() const override;
};

/// A clock that only moves when told; for tests and deterministic headless runs.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime utc = DateTime::fromCivil(2026, 1, 1, 12, 0, 0, 0, true),
                         TimeSpan localOffset = {})
        : utc_(utc), offset_(localOffset) {}

    // Keeps the ticks and forces the flag to UTC, so a local time passed in is taken as UTC
    // without conversion.
    void set(DateTime utc) { utc_ = {utc.ticks, true}; }
    // Rounded to whole ticks on each call; a negative value moves the clock back.
    void advance(double seconds) { utc_ = utc_ + TimeSpan::fromSeconds(seconds); }
    [[nodiscard]] DateTime nowUtc() const override { return utc_; }
    [[nodiscard]] DateTime nowLocal() const override { return {utc_.ticks + offset_.ticks, false}; }

private:
    DateTime utc_;
    // Fixed for the clock's lifetime, with no daylight saving changes.
    TimeSpan offset_;
};

}  // namespace dv
