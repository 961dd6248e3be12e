/*
 * Keeps the notification map as JSON text under one preference key: Initialize loads it,
 * UpdateData writes it whole.
 */
#include "services/data/notification_badge_data.h"

#include "platform/base/json_record.h"
#include "platform/base/log.h"

namespace NORV::Velkor {

DEFINE_JSON(NotificationConfig, (), (isVisited, ignoreUpdate, showCount, notificationCount));

void NotificationBadgeData::Initialize() {
    if (!HasKey()) return;
    try {
        PopulateFromJson(Preferences::GetString(preferenceKey), Value());
    } catch (const JsonError& error) {
        Log::Error("The stored notifications cannot be read: {}", error.what());
    }
}

void NotificationBadgeData::UpdateData() {
    Preferences::SetString(preferenceKey, ToJson(Value()));
}

// Empties the map as well as the stored text; otherwise the next UpdateData would write the old
// entries back.
void NotificationBadgeData::RemovePref() {
    if (!HasKey()) return;
    Log::Info("removing key {}", preferenceKey);
    Value().clear();
    Preferences::DeleteKey(preferenceKey);
}

}  // namespace NORV::Velkor
