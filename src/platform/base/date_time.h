#pragma once

/// Dates and spans, counted in ticks of 100 ns, and the clock they are read from.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace NORV {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : m_Ticks(ticks) {}
    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan FromMilliseconds(double count) { return Scaled(count, TicksPerMillisecond); }
    static constexpr TimeSpan FromSeconds(double count) { return Scaled(count, TicksPerSecond); }
    static constexpr TimeSpan FromMinutes(double count) { return Scaled(count, TicksPerMinute); }
    static constexpr TimeSpan FromHours(double count) { return Scaled(count, TicksPerHour); }
    static constexpr TimeSpan FromDays(double count) { return Scaled(count, TicksPerDay); }
    /// Reads "[-][d.]hh:mm[:ss[.fraction]]".
    static std::optional<TimeSpan> Parse(std::string_view text);

    constexpr int64_t Ticks() const { return m_Ticks; }
    /// The parts, each with the span's sign.
    constexpr int Days() const { return static_cast<int>(m_Ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(m_Ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(m_Ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(m_Ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(m_Ticks / TicksPerMillisecond % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(m_Ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(m_Ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(m_Ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(m_Ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(m_Ticks) / TicksPerMillisecond; }

    /// A pattern of d, h, m, s and f, such as "mm:ss"; without one, the form that `Parse` reads.
    std::string ToString(std::string_view pattern = {}) const;

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator-() const { return TimeSpan(-m_Ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(m_Ticks + other.m_Ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(m_Ticks - other.m_Ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

private:
    /// Held to about 12,000 years, so that no number from outside can overflow a date.
    static constexpr TimeSpan Scaled(double count, int64_t unit) {
        constexpr double Limit = 4e18;
        const double ticks = count * static_cast<double>(unit);
        if (ticks >= 0) return TimeSpan(static_cast<int64_t>(ticks < Limit ? ticks + 0.5 : Limit));
        return TimeSpan(static_cast<int64_t>(ticks > -Limit ? ticks - 0.5 : -Limit));
    }

    int64_t m_Ticks = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// Ticks since 0001-01-01, held to the years 1 to 9999. A value is UTC unless it came from `Now` or `ToLocalTime`;
/// it does not remember which.
class DateTime {
public:
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks) : m_Ticks(ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks) {}
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static constexpr DateTime MinValue() { return {}; }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime FromUnixSeconds(int64_t seconds);

    /// The device's clock; see `Clock`.
    static DateTime UtcNow();
    static DateTime Now();

    /// Reads ISO 8601 (an offset is turned into UTC), "MM/dd/yyyy[ HH:mm:ss]" and the HTTP date form.
    static std::optional<DateTime> Parse(std::string_view text);
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);

    constexpr int64_t Ticks() const { return m_Ticks; }
    int64_t ToUnixSeconds() const;
    int Year() const;
    int Month() const;
    int Day() const;
    DayOfWeek GetDayOfWeek() const;
    constexpr int Hour() const { return TimeOfDay().Hours(); }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(m_Ticks % TimeSpan::TicksPerDay); }
    /// Midnight at the start of the day.
    constexpr DateTime Date() const { return *this - TimeOfDay(); }

    constexpr DateTime AddTicks(int64_t count) const { return *this + TimeSpan(count); }
    constexpr DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
    constexpr DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    constexpr DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    constexpr DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    constexpr DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }
    DateTime AddMonths(int count) const;
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    /// A pattern of yyyy, yy, MMMM, MMM, MM, dddd, ddd, dd, HH, hh, mm, ss, f… and tt, with English names and
    /// 'quoted' literals; "o" is the round-trip form and "R" the HTTP form. Without one: "MM/dd/yyyy HH:mm:ss".
    std::string ToString(std::string_view pattern = {}) const;
    /// "2030-01-31T18:00:00Z", with a fraction when there is one.
    std::string ToIso8601() const;

    constexpr auto operator<=>(const DateTime&) const = default;
    constexpr DateTime operator+(TimeSpan span) const { return DateTime(m_Ticks + span.Ticks()); }
    constexpr DateTime operator-(TimeSpan span) const { return DateTime(m_Ticks - span.Ticks()); }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(m_Ticks - other.m_Ticks); }
    constexpr DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    constexpr DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

private:
    int64_t m_Ticks = 0;
};

/// The wall clock and time zone of the process: the system's, unless a test takes them over. Any thread may read it.
namespace Clock {

DateTime UtcNow();
/// Stops the clock at `utc`; from then on only `Advance` moves it.
void Hold(DateTime utc);
bool IsHeld();
/// Moves a held clock on, or puts a running one ahead of the system's.
void Advance(TimeSpan span);
/// A fixed offset from UTC, or nothing for the system's zone.
void SetTimeZone(std::optional<TimeSpan> utcOffset);
TimeSpan UtcOffsetAt(DateTime utc);
/// Back to the system's clock and zone.
void Reset();

}  // namespace Clock
}  // namespace NORV
