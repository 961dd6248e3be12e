#pragma once

#include <string>

#include "platform/base/date_time.h"
#include "platform/localization/localization.h"

namespace NORV::Velkor {

/// How long ago a chat line was sent, as its item shows it.
struct MessageAge {
    std::string text;
    /// A minute or more: the text then changes only once a minute.
    bool hasCrossedMinute = false;
};

/// From one minute on, the whole minutes since; below that the seconds, and "A Sec Ago" for less than one. Each
/// text takes its number as its one argument.
MessageAge GetMessageAge(DateTime sentAt, DateTime now, const LocalizedString& minAgo, const LocalizedString& secAgo);

/// Seconds between two rewrites of an age.
inline float MessageAgeRefreshSeconds(bool hasCrossedMinute) {
    return hasCrossedMinute ? 60.0f : 2.0f;
}

}  // namespace NORV::Velkor
