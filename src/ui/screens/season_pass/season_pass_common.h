#pragma once

// What the season pass screens share: the season's name, its countdown and the texts of the manager's answers.

#include "economy/data/season_pass_data.h"
#include "platform/base/date_time.h"
#include "platform/scene/routine.h"

namespace NORV {
class Text;
}

namespace NORV::Velkor {

/// Days, hours, minutes and seconds, each of at least two digits: "12:05:03:09"; "00:00:00:00" once it is over.
std::string FormatSeasonCountdown(TimeSpan left);

/// The "seasonPassName" display property in the current language when `useDisplayName` and it has one, else the
/// catalogue title of the language, else the neutral title.
std::string SeasonPassName(const SeasonPassConfig& pass, bool useDisplayName);

/// The text of a display property that maps language codes to texts, in the current language.
std::string InCurrentLanguage(const Json& texts);

/// Counts down to the season's end on `label`, once a second.
Routine SeasonCountdown(Ref<Text> label, DateTime end);

/// The manager's answer as a key of the string table, or the common error when the table lacks it.
std::string AnswerMessageKey(const std::string& message);

}  // namespace NORV::Velkor
