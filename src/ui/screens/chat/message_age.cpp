/*
 * Turns the time since a chat message was sent into the text its item shows.
 */
#include "ui/screens/chat/message_age.h"

#include <cmath>

namespace NORV::Velkor {

MessageAge GetMessageAge(DateTime sentAt, DateTime now, const LocalizedString& minAgo, const LocalizedString& secAgo) {
    const TimeSpan span = now - sentAt;
    // Floored, so 119 seconds still count as 1 minute.
    const auto minutes = static_cast<int64_t>(std::floor(span.TotalMinutes()));
    if (minutes >= 1) return {minAgo.Resolve(minutes), true};
    if (span.Seconds() >= 1) return {secAgo.Resolve(span.Seconds()), false};
    return {Localized("A Sec Ago"), false};
}

}  // namespace NORV::Velkor
