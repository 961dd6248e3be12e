#pragma once

#include "platform/base/date_time.h"
#include "platform/base/json.h"

namespace NORV {

/// A date-time that is stored as text a person can edit: {"dateTime":"31-01-2030 18:00:00"}.
class DateTimeSerialized {
public:
    DateTimeSerialized(DateTime value = {}) : m_DateTime(value) {}
    operator DateTime() const { return m_DateTime; }
    DateTime Value() const { return m_DateTime; }

private:
    DateTime m_DateTime;
};

/// Text of another pattern reads as the earliest date-time.
void ReadJson(const JsonReader& in, DateTimeSerialized& value);
void WriteJson(const JsonWriter& out, const DateTimeSerialized& value);

}  // namespace NORV
