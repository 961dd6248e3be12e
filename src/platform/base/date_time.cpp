/*
 * Turns tick counts into calendar dates and text and back, and keeps the clock that the current
 * time is read from. Writing and reading share one pattern language: `WalkPattern` splits a
 * pattern into fields and literals, and its callers either append text for each piece or take the
 * piece off the front of a `Scanner`, which remembers a failure until the end. Calendar arithmetic
 * goes through the day counts of std::chrono, shifted from 1970 to the year 1. The `Clock`
 * functions share one `ClockState` under its mutex, and local time comes from the offset they
 * give.
 */
#include "platform/base/date_time.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <mutex>
#include <span>

#include "platform/base/elapsed_time.h"
#include "platform/base/text.h"

namespace NORV {
namespace {

constexpr std::array<std::string_view, 12> MonthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
// In the order of `DayOfWeek`, whose value `DateField` uses as the index.
constexpr std::array<std::string_view, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
// 719,162 days from 0001-01-01 to 1970-01-01.
constexpr int64_t UnixEpochDays = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;
constexpr size_t FractionDigits = 7;
constexpr size_t ShortNameLength = 3;
constexpr std::string_view DefaultPattern = "MM/dd/yyyy HH:mm:ss";
// GMT is quoted because its M would otherwise be taken for a month field.
constexpr std::string_view HttpPattern = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";

std::chrono::year_month_day CalendarDate(DateTime date) {
    return std::chrono::sys_days(std::chrono::days(date.Ticks() / TimeSpan::TicksPerDay - UnixEpochDays));
}

// May give a date that does not exist, such as 30 February; `ParseExact` asks ok() before it uses
// one.
std::chrono::year_month_day CalendarDate(int year, int month, int day) {
    return std::chrono::year(year) / month / day;
}

// The Z and the GMT of these forms are plain text and convert nothing, so a date written with them
// has to be UTC already.
std::string_view ExpandPattern(std::string_view pattern) {
    if (pattern == "o" || pattern == "O") return "yyyy-MM-ddTHH:mm:ss.fffffffZ";
    if (pattern == "r" || pattern == "R") return HttpPattern;
    return pattern.empty() ? DefaultPattern : pattern;
}

/// Calls `field(letter, count)` for each run of one of `letters`, and `literal(text)` for all else.
void WalkPattern(std::string_view pattern, std::string_view letters, auto field, auto literal) {
    while (!pattern.empty()) {
        size_t length = 1;
        if (pattern[0] == '\\') {
            literal(pattern.substr(1, 1));
            // A backslash at the very end gives an empty literal, and the `min` at the end of the
            // loop keeps this 2 from running past the pattern.
            length = 2;
        } else if (pattern[0] == '\'') {
            // Counts both quotes: 'GMT' has length 5 and the literal is the 3 characters between.
            // Without a closing quote, the rest of the pattern is the literal.
            length = std::min(pattern.find('\'', 1), pattern.size()) + 1;
            literal(pattern.substr(1, length - 2));
        } else if (letters.find(pattern[0]) != std::string_view::npos) {
            length = std::min(pattern.find_first_not_of(pattern[0]), pattern.size());
            field(pattern[0], length);
        } else {
            literal(pattern.substr(0, 1));
        }
        pattern.remove_prefix(std::min(length, pattern.size()));
    }
}

std::string Padded(int64_t value, size_t width) {
    return fmt::format("{:0{}}", value, width);
}

std::string SpanField(TimeSpan span, char letter, size_t count) {
    switch (letter) {
        case 'd':
            return Padded(span.Days(), count);
        case 'H':
        case 'h':
            return Padded(span.Hours(), count);
        case 'm':
            return Padded(span.Minutes(), count);
        case 's':
            return Padded(span.Seconds(), count);
        default:
            // Padded to all seven digits first, so that leading zeros survive, then cut, not
            // rounded: 500,000 ticks are "0500000", and "ff" gives "05".
            return Padded(span.Ticks() % TimeSpan::TicksPerSecond, FractionDigits).substr(0, count);
    }
}

std::string NameOrNumber(std::string_view name, int number, size_t count) {
    // One or two letters ask for the number, three for the short name and more for the full one: M
    // gives 1, MMM "Jan", MMMM "January".
    if (count < ShortNameLength) return Padded(number, count);
    return std::string(count == ShortNameLength ? name.substr(0, count) : name);
}

std::string DateField(DateTime date, char letter, size_t count) {
    switch (letter) {
        case 'y':
            return Padded(count <= 2 ? date.Year() % 100 : date.Year(), count);
        case 'M':
            return NameOrNumber(MonthNames[date.Month() - 1], date.Month(), count);
        case 'd':
            return NameOrNumber(DayNames[static_cast<int>(date.GetDayOfWeek())], date.Day(), count);
        case 'h':
            // Hour 0 becomes 11 % 12 + 1 = 12, and hour 13 becomes 24 % 12 + 1 = 1.
            return Padded((date.Hour() + 11) % 12 + 1, count);
        case 't':
            return date.Hour() < 12 ? "AM" : "PM";
        default:
            return SpanField(date.TimeOfDay(), letter, count);
    }
}

/// Takes fields off the front of a text and remembers whether one was missing.
struct Scanner {
    std::string_view rest;
    bool failed = false;

    bool Skip(std::string_view literal) {
        if (!rest.starts_with(literal)) return false;
        rest.remove_prefix(literal.size());
        return true;
    }
    // Takes at most `max` digits and leaves any further ones in `rest`. Too few set `failed`, but
    // scanning goes on, so callers check once, with `IsDone`.
    std::string_view Digits(size_t min, size_t max) {
        const std::string_view digits = rest.substr(0, std::min(max, rest.find_first_not_of("0123456789")));
        rest.remove_prefix(digits.size());
        failed |= digits.size() < min;
        return digits;
    }
    int Number(size_t min, size_t max) { return ParseInt(Digits(min, max)).value_or(0); }
    TimeSpan Fraction() {
        std::string digits(Digits(1, std::string_view::npos));
        // Fills up on the right, since the digits are decimal places: "5" becomes 5,000,000 ticks,
        // half a second. Digits after the seventh are dropped, and with none at all the zeros
        // still leave a number to parse.
        digits.resize(FractionDigits, '0');
        return TimeSpan(*ParseInt(digits));
    }
    int Name(std::span<const std::string_view> names, size_t count) {
        for (size_t index = 0; index < names.size(); ++index) {
            if (Skip(NameOrNumber(names[index], 0, count))) return static_cast<int>(index);
        }
        // The 0 returned keeps the caller's month in range; the failure is what refuses the text.
        failed = true;
        return 0;
    }
    bool IsDone() const { return !failed && rest.empty(); }
};

std::optional<DateTime> ParseIso8601(std::string_view text) {
    constexpr size_t DateLength = 10;
    const auto date = DateTime::ParseExact(text.substr(0, DateLength), "yyyy-MM-dd");
    // A date that parsed took exactly ten characters, so a longer text has the character that the
    // next line looks at.
    if (!date || text.size() == DateLength) return date;
    if (text[DateLength] != 'T' && text[DateLength] != ' ') return std::nullopt;

    text.remove_prefix(DateLength + 1);
    const size_t zoneStart = std::min(text.find_first_of("Z+-"), text.size());
    const std::string_view zone = text.substr(zoneStart);
    const auto time = TimeSpan::Parse(text.substr(0, zoneStart));
    // `TimeSpan::Parse` knows a minus but no plus, so only the plus is cut off. The offset needs
    // its colon: "+02:00" is read, "+0200" is refused.
    const auto offset = zone.empty() || zone == "Z" ? TimeSpan() : TimeSpan::Parse(zone.substr(zone[0] == '+'));
    // A time such as "1.02:00" is a valid span but no time of day, hence the test for days.
    if (!time || !offset || time->Days() != 0) return std::nullopt;
    // Local time less its offset is UTC: 18:00 at +02:00 becomes 16:00.
    return *date + *time - *offset;
}

// What all threads share of the clock. The mutex is not recursive, so a function that holds it
// must not call another `Clock` function that locks it.
struct ClockState {
    std::mutex mutex;
    std::optional<DateTime> held;
    TimeSpan lead;
    /// All that tests moved the clock on by: time that passed, for `Clock::Elapsed`; and the steady clock where a
    /// held clock stopped it, since no time passes on a held clock but what `Advance` moves.
    TimeSpan advanced;
    // The steady clock's reading when the hold began; empty while the clock runs.
    std::optional<TimeSpan> heldSteady;
    std::optional<TimeSpan> utcOffset;
};
// Initialised at compile time, so that the static initialisers of other files may already read the
// clock.
constinit ClockState clockState;

}  // namespace

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
    Scanner scanner{text};
    const bool isNegative = scanner.Skip("-");
    int hours = scanner.Number(1, 6);
    // The first number is hours until a point shows that it was days. For "1.02:30" the exchange
    // hands the 1 to `days` and puts the 2 in `hours`.
    const int days = scanner.Skip(".") ? std::exchange(hours, scanner.Number(1, 2)) : 0;
    if (!scanner.Skip(":")) return std::nullopt;
    const int minutes = scanner.Number(1, 2);
    const int seconds = scanner.Skip(":") ? scanner.Number(1, 2) : 0;
    const TimeSpan fraction = scanner.Skip(".") ? scanner.Fraction() : TimeSpan();
    // Has to come before the sum below: up to six digits are read into `hours`, and 999,999 * 3600
    // would overflow an int.
    if (!scanner.IsDone() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    const TimeSpan span = TimeSpan(days * TicksPerDay) + FromSeconds(hours * 3600 + minutes * 60 + seconds) + fraction;
    return isNegative ? -span : span;
}

std::string TimeSpan::ToString(std::string_view pattern) const {
    const TimeSpan length(std::abs(m_Ticks));
    if (pattern.empty()) {
        // Builds the pattern from the parts that the span needs and calls itself with it: minus 26
        // hours give "-d.hh:mm:ss", which becomes "-1.02:00:00". The sign is a literal here, as
        // the fields are those of the absolute length; with a pattern of the caller's own, no sign
        // is written.
        return ToString(fmt::format("{}{}hh:mm:ss{}", m_Ticks < 0 ? "-" : "", length.Days() > 0 ? "d." : "",
                                    m_Ticks % TicksPerSecond != 0 ? ".fffffff" : ""));
    }
    std::string text;
    WalkPattern(
        pattern, "dhmsf", [&](char letter, size_t count) { text += SpanField(length, letter, count); },
        [&](std::string_view literal) { text += literal; });
    return text;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = std::chrono::sys_days(CalendarDate(year, month, day)).time_since_epoch().count();
    *this = DateTime((days + UnixEpochDays) * TimeSpan::TicksPerDay).AddSeconds(hour * 3600 + minute * 60 + second);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    constexpr int64_t Limit = MaxTicks / TimeSpan::TicksPerSecond;
    // Clamped before the multiplication, which could overflow otherwise; the constructor then
    // holds the sum to the years 1 to 9999.
    return DateTime(UnixEpochTicks + std::clamp(seconds, -Limit, Limit) * TimeSpan::TicksPerSecond);
}

DateTime DateTime::UtcNow() {
    return Clock::UtcNow();
}
DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    const std::string trimmed = Trim(text);
    // The single letters M, d and H take one or two digits, so "1/5/2030" and "01/05/2030" both
    // match. Each pattern must use up the whole text.
    for (const std::string_view pattern : {"M/d/yyyy H:mm:ss", "M/d/yyyy", "R"}) {
        if (const auto date = ParseExact(trimmed, pattern)) return date;
    }
    return ParseIso8601(trimmed);
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
    Scanner scanner{text};
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    TimeSpan fraction;
    const auto readField = [&](char letter, size_t count) {
        const bool isName = count >= ShortNameLength;
        // Three or more letters want exactly four digits; fewer want two, counted from 2000, so
        // "30" is 2030.
        if (letter == 'y') year = isName ? scanner.Number(4, 4) : 2000 + scanner.Number(2, 2);
        if (letter == 'M') month = isName ? scanner.Name(MonthNames, count) + 1 : scanner.Number(count, 2);
        // The weekday must be an English name, but it is not compared with the date.
        if (letter == 'd' && isName) scanner.Name(DayNames, count);
        if (letter == 'd' && !isName) day = scanner.Number(count, 2);
        if (letter == 'H') hour = scanner.Number(count, 2);
        if (letter == 'm') minute = scanner.Number(count, 2);
        if (letter == 's') second = scanner.Number(count, 2);
        if (letter == 'f') fraction = scanner.Fraction();
    };
    // Here h and t are not fields but literals that the text must contain, so hours are read only
    // in the 24-hour form.
    WalkPattern(ExpandPattern(pattern), "yMdHmsf", readField,
                [&](std::string_view literal) { scanner.failed |= !scanner.Skip(literal); });
    // Checked before the constructor runs, which would carry 30 February over into March. The year
    // 0 is valid to std::chrono but lies before tick 0.
    const bool isValid = year > 0 && CalendarDate(year, month, day).ok() && hour < 24 && minute < 60 && second < 60;
    if (!scanner.IsDone() || !isValid) return std::nullopt;
    return DateTime(year, month, day, hour, minute, second) + fraction;
}

int64_t DateTime::ToUnixSeconds() const {
    // Rounds toward 1970, so half a second before it also gives 0.
    return (m_Ticks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
}
int DateTime::Year() const {
    return static_cast<int>(CalendarDate(*this).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).day()));
}
DayOfWeek DateTime::GetDayOfWeek() const {
    return static_cast<DayOfWeek>((m_Ticks / TimeSpan::TicksPerDay + 1) % 7);  // The year 1 began on a Monday.
}

DateTime DateTime::AddMonths(int count) const {
    auto date = CalendarDate(*this) + std::chrono::months(count);
    // A day that the new month lacks becomes its last one: 31 January 2030 plus one month is 28
    // February.
    if (!date.ok()) date = date.year() / date.month() / std::chrono::last;
    // Adds the difference in whole days, 28 in that case, which keeps the time of day.
    return AddTicks((std::chrono::sys_days(date) - std::chrono::sys_days(CalendarDate(*this))).count() *
                    TimeSpan::TicksPerDay);
}

DateTime DateTime::ToLocalTime() const {
    return *this + Clock::UtcOffsetAt(*this);
}

DateTime DateTime::ToUniversalTime() const {
    // `UtcOffsetAt` wants a UTC time, so the local one first stands in for it, and the estimate
    // this gives is asked again. Where the offset goes from -5 to -4 hours at 07:00 UTC, local
    // 03:30 gives -5, the estimate 08:30 gives -4, and the result is 07:30.
    return *this - Clock::UtcOffsetAt(*this - Clock::UtcOffsetAt(*this));
}

std::string DateTime::ToString(std::string_view pattern) const {
    std::string text;
    WalkPattern(
        ExpandPattern(pattern), "yMdHhmsft",
        [&](char letter, size_t count) { text += DateField(*this, letter, count); },
        [&](std::string_view literal) { text += literal; });
    return text;
}

std::string DateTime::ToIso8601() const {
    std::string text = ToString("yyyy-MM-ddTHH:mm:ss.fffffff");
    // The point stops the trimming before it reaches the zeros of the seconds: "18:00:00.0000000"
    // becomes "18:00:00.", and the next line takes the point off.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return text + 'Z';
}

namespace {

// Counted from an arbitrary start, so only the difference between two readings has a meaning.
TimeSpan SteadyNow() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    return TimeSpan(std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

}  // namespace

DateTime Clock::UtcNow() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    const auto system = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    const std::lock_guard lock(clockState.mutex);
    // The lead counts for a held and a running clock alike: held at 12:00 and advanced by five
    // minutes, it reads 12:05.
    return clockState.held.value_or(DateTime(DateTime::UnixEpochTicks + system.count())) + clockState.lead;
}

void Clock::Hold(DateTime utc) {
    const TimeSpan steady = SteadyNow();
    const std::lock_guard lock(clockState.mutex);
    // Only the first hold stops the steady clock. Holding again at another time keeps that
    // reading, so `Elapsed` does not jump.
    if (!clockState.held) clockState.heldSteady = steady;
    clockState.held = utc;
    clockState.lead = {};
}

bool Clock::IsHeld() {
    const std::lock_guard lock(clockState.mutex);
    return clockState.held.has_value();
}

void Clock::Advance(TimeSpan span) {
    const std::lock_guard lock(clockState.mutex);
    clockState.lead += span;
    // A negative span sets back the wall clock alone, as elapsed time must not shrink.
    if (span > TimeSpan()) clockState.advanced += span;
}

TimeSpan Clock::Elapsed() {
    const TimeSpan steady = SteadyNow();
    const std::lock_guard lock(clockState.mutex);
    return clockState.heldSteady.value_or(steady) + clockState.advanced;
}

void Clock::SetTimeZone(std::optional<TimeSpan> utcOffset) {
    const std::lock_guard lock(clockState.mutex);
    clockState.utcOffset = utcOffset;
}

TimeSpan Clock::UtcOffsetAt(DateTime utc) {
    const std::lock_guard lock(clockState.mutex);
    if (clockState.utcOffset) return *clockState.utcOffset;
    const std::time_t seconds = utc.ToUnixSeconds();
    std::tm local{};
    localtime_r(&seconds, &local);
    // `tm_gmtoff` is in seconds east of UTC and includes daylight saving time at that moment.
    return TimeSpan(local.tm_gmtoff * TimeSpan::TicksPerSecond);
}

// Leaves `advanced` as it is: taking it away would make `Elapsed` fall back for those who already
// measured with it.
void Clock::Reset() {
    const std::lock_guard lock(clockState.mutex);
    clockState.held.reset();
    clockState.heldSteady.reset();
    clockState.lead = {};
    clockState.utcOffset.reset();
}

}  // namespace NORV
