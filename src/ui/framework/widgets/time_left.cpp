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
    double seconds;
};

constexpr Field Days{"Time Unit Days", 86400}, Hours{"Time Unit Hours", 3600}, Minutes{"Time Unit Minutes", 60},
    Seconds{"Time Unit Seconds", 1};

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
    return {};
}

}  // namespace

std::string FormatTimeLeft(TimeSpan left, TimeFields fields, bool smallUnits) {
    // Whole seconds, cut rather than rounded, so that a countdown shows zero only once it has run out.
    auto rest = static_cast<int64_t>(std::floor(std::max(left.TotalSeconds(), 0.0)));
    std::string text;
    for (const Field& field : FieldsOf(fields)) {
        const auto size = static_cast<int64_t>(field.seconds);
        const int64_t value = rest / size;
        rest -= value * size;
        std::string unit = Localized(field.unitKey);
        if (smallUnits) unit = "<size=70%>" + unit + "</size>";
        if (!text.empty()) text += " : ";
        text += LocalizedDynamic("Time Field", FormatText("{0:00}", value), unit);
    }
    return text;
}

std::string FormatDate(DateTime date) {
    return FormatText("{0:00} {1} {2}", date.Day(), Localized("Month " + std::to_string(date.Month())), date.Year());
}

std::string FormatSentDate(const std::string& sent) {
    const std::optional<DateTime> date = DateTime::ParseExact(sent, "dd MMMM yyyy");
    return date ? FormatDate(*date) : sent;
}

}  // namespace NORV::Velkor
