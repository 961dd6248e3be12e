/*
 * Stores a date-time as one text member and reads it back by the same pattern, which ends at
 * seconds, so any fraction is lost.
 */
#include "core/data/date_time_serialized.h"

namespace NORV {

namespace {
constexpr char Key[] = "dateTime";
constexpr char Pattern[] = "dd-MM-yyyy HH:mm:ss";
}  // namespace

void ReadJson(const JsonReader& in, DateTimeSerialized& value) {
    const auto text = in.Find(Key);
    value = DateTime::ParseExact(text ? text->AsText() : "", Pattern).value_or(DateTime::MinValue());
}

void WriteJson(const JsonWriter& out, const DateTimeSerialized& value) {
    out.Member(Key).SetText(value.Value().ToString(Pattern));
}

}  // namespace NORV
