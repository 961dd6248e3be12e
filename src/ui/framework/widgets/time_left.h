#pragma once

#include <string>

#include "platform/base/date_time.h"

namespace NORV::Velkor {

/// Which units a time shows, from the largest to the smallest.
enum class TimeFields { MinutesSeconds, HoursMinutes, HoursMinutesSeconds, DaysHoursMinutes, DaysHoursMinutesSeconds };

/// How a screen writes the fields of a time. Each screen keeps the one form that it was drawn for; within one
/// screen, every time reads alike.
enum class TimeForm {
    /// Each field with its unit's letter, between " : ": "02D : 05H : 03M : 09S".
    Letters,
    /// The same with the letters drawn smaller than the digits: "02<size=70%>H</size> : 03<size=70%>M</size>".
    SmallLetters,
    /// Small letters set off from their digits by a space: "02 <size=70%>H</size> : 03 <size=70%>M</size>".
    SpacedSmallLetters,
    /// Letters on every field but the last, whose unit the others make plain: "01D : 05H : 07M : 09".
    BareLast,
    /// Digits alone, between bare colons: "12:05:03:09".
    Digits,
    /// Each field with its unit's letter and no leading zero, between bare colons: "2D:5H:30M".
    Compact,
    /// Each field with its unit, between blanks, the minutes written out as "MIN": "01D 06H 07MIN".
    Blanks,
};

/// How every screen writes a countdown or a time taken: two-digit fields from the largest unit to the smallest, in
/// the form that the screen shows (see `TimeForm`), with each unit's letter in the game's language ("02D : 05H" reads
/// "02 ي : 05 س" in Arabic) and Western digits in both languages like every other number of the game. The largest
/// field holds the whole rest, so that 36 hours without a days field read "36H". A time below zero reads zero.
std::string FormatTimeLeft(TimeSpan left, TimeFields fields, TimeForm form = TimeForm::Letters);

/// An invitation's count of whole seconds, in two digits with the unit in the game's language: "09s", "09 ث". A time
/// below zero reads zero.
std::string FormatSecondsLeft(double seconds);

/// A day as a player reads it, with the month named in the game's language: "30 December 2026", "30 ديسمبر 2026".
std::string FormatDate(DateTime date);
/// The same for a date that a peer sent as English text in the form "dd MMMM yyyy"; a text of another form is shown
/// as it came.
std::string FormatSentDate(const std::string& sent);

}  // namespace NORV::Velkor
