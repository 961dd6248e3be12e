#pragma once

#include <string>

#include "platform/base/date_time.h"

namespace NORV::Velkor {

/// Which units a time shows, from the largest to the smallest.
enum class TimeFields { MinutesSeconds, HoursMinutes, HoursMinutesSeconds, DaysHoursMinutes, DaysHoursMinutesSeconds };

/// How every screen writes a countdown or a time taken, so that one language reads one way throughout: two-digit
/// fields, each with its unit's letter, between " : " ("02D : 05H : 03M : 09S"; in Arabic "02 ي : 05 س : 03 د : 09 ث"),
/// in Western digits in both languages like every other number of the game. The largest field holds the whole rest,
/// so that 36 hours without a days field read "36H". A time below zero reads zero. With small units, the letters are
/// drawn smaller than the digits.
std::string FormatTimeLeft(TimeSpan left, TimeFields fields, bool smallUnits = false);

/// A day as a player reads it, with the month named in the game's language: "30 December 2026", "30 ديسمبر 2026".
std::string FormatDate(DateTime date);
/// The same for a date that a peer sent as English text in the form "dd MMMM yyyy"; a text of another form is shown
/// as it came.
std::string FormatSentDate(const std::string& sent);

}  // namespace NORV::Velkor
