/*
 * Writes durations and dates as localised text. FormatTimeLeft picks its units through FieldsOf,
 * splits the whole seconds among them from the largest down, and joins the parts in the chosen
 * form. FormatSentDate parses a peer's text and passes it on to FormatDate.
 */
#include "ui/framework/widgets/time_left.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/text_format.h"
#include "platform/localization/localization.h"

namespace NORV::Velkor {
namespace {

struct Field {
    const char* unitKey;
    // Must be a whole number of at least 1, as FormatTimeLeft casts it to an integer and divides
    // by it.
    double seconds;
    /// The unit as the form with blanks writes it.
    const char* spelledKey = unitKey;
};

constexpr Field Days{"Time Unit Days", 86400}, Hours{"Time Unit Hours", 3600},
    Minutes{"Time Unit Minutes", 60, "Time Unit Minutes Spelled"}, Seconds{"Time Unit Seconds", 1};

// The order matters: each field takes its share of what the larger ones left over.
std::vector<Field> FieldsOf(TimeFields fields) {
    switch (fields) {
        case TimeFields::MinutesSeconds:
            return {Minutes, Seconds};
        case TimeFields::HoursMinutes:
            return {Hours, Minutes};
        case TimeFields::HoursMinutesSeconds:
            return {Hours, Minutes, Seconds};
        case TimeFields::DaysHoursMinutes:
            return {Days, Hours, Minutes};
        case TimeFields::DaysHoursMinutesSeconds:
            return {Days, Hours, Minutes, Seconds};
    }
    // Reached only by a value outside the enumerators; the empty list makes FormatTimeLeft return
    // an empty text.
    return {};
}

}  // namespace

std::string FormatTimeLeft(TimeSpan left, TimeFields fields, TimeForm form) {
    // Whole seconds, cut rather than rounded, so that a countdown shows zero only once it has run out.
    auto rest = static_cast<int64_t>(std::floor(std::max(left.TotalSeconds(), 0.0)));
    const std::vector<Field> shown = FieldsOf(fields);
    std::string text;
    for (size_t index = 0; index < shown.size(); ++index) {
        const Field& field = shown[index];
        const auto size = static_cast<int64_t>(field.seconds);
        // For 93784 seconds with days to seconds: 1 day leaves 7384, 2 hours leave 184, 3 minutes
        // leave 4 seconds. With HoursMinutes the same time gives 26 and 03, and the last 4 seconds
        // are dropped.
        const int64_t value = rest / size;
        rest -= value * size;
        const std::string digits = FormatText(form == TimeForm::Compact ? "{0}" : "{0:00}", value);
        // Needs no unit, so it skips the localised templates that the other forms use.
        if (form == TimeForm::Digits) {
            text += (index == 0 ? "" : ":") + digits;
            continue;
        }
        if (form == TimeForm::Compact || form == TimeForm::Blanks) {
            const char* unit = form == TimeForm::Blanks ? field.spelledKey : field.unitKey;
            text += (index == 0                  ? ""
                     : form == TimeForm::Compact ? ":"
                                                 : " ") +
                    LocalizedDynamic("Time Field", digits, Localized(unit));
            continue;
        }
        if (index > 0) text += " : ";
        if (form == TimeForm::BareLast && index + 1 == shown.size()) {
            text += digits;
            continue;
        }
        std::string unit = Localized(field.unitKey);
        // The tag encloses the unit alone, so the digits keep their full size.
        if (form == TimeForm::SmallLetters || form == TimeForm::SpacedSmallLetters)
            unit = "<size=70%>" + unit + "</size>";
        text +=
            LocalizedDynamic(form == TimeForm::SpacedSmallLetters ? "Time Field Spaced" : "Time Field", digits, unit);
    }
    return text;
}

std::string FormatSecondsLeft(double seconds) {
    // Rounded to the nearest second, unlike the cut in FormatTimeLeft: 8.5 gives 09, and 0.4
    // already reads 00.
    const int whole = static_cast<int>(std::lround(std::max(seconds, 0.0)));
    return LocalizedDynamic("Seconds Left Short", FormatText("{0:00}", whole));
}

std::string FormatDate(DateTime date) {
    // The month's number completes its string key, so December is looked up as "Month 12".
    return FormatText("{0:00} {1} {2}", date.Day(), Localized("Month " + std::to_string(date.Month())), date.Year());
}

std::string FormatSentDate(const std::string& sent) {
    const std::optional<DateTime> date = DateTime::ParseExact(sent, "dd MMMM yyyy");
    return date ? FormatDate(*date) : sent;
}

}  // namespace NORV::Velkor
