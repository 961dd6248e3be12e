/*
 * Merges, marks and removes entries of the shared badge table and tells the badges about it.
 * Requests arrive through the table's own events, which are connected at creation. Removing a
 * whole family takes the same path as a visit to each of its keys, so the badges hear of them one
 * by one.
 */
#include "services/notifications/notification_badge_manager.h"

#include "platform/base/text.h"

namespace NORV::Velkor {

void NotificationBadgeManager::OnManagerCreate() {
    m_Badges->Initialize();
    m_Badges->requestToVisitNotificationBadge.Add(this,
                                                  &NotificationBadgeManager::OnRequestToVisitNotificationBadgeEvent);
    m_Badges->setNotificationData.Add(this, &NotificationBadgeManager::SetNotificationData);
    m_Badges->removeFriendRequestNotifications.Add(this, &NotificationBadgeManager::RemoveFriendRequestNotifications);
    m_Badges->removeLoginNotifications.Add(this, &NotificationBadgeManager::RemoveLoginNotifications);
    RemoveOldDailyMissionNotifications();
}

void NotificationBadgeManager::SetNotificationData(const std::string& key, const NotificationConfig& entry) {
    // An existing entry is left as it is here and merged below: a stored count of 2 and a new one
    // of 3 give 5, while the newest `showCount` wins. The marks of an earlier visit survive the
    // merge.
    const auto [position, isNew] = m_Badges->Value().try_emplace(key, entry);
    NotificationConfig& stored = position->second;
    if (!isNew) {
        stored.notificationCount += entry.notificationCount;
        stored.showCount = entry.showCount;
    }
    m_Badges->UpdateData();
    // The count has been added by now; an entry marked by a keeping visit just goes without the
    // announcement.
    if (!stored.ignoreUpdate) m_Badges->notificationReceived(key);
}

void NotificationBadgeManager::OnRequestToVisitNotificationBadgeEvent(const std::string& key, bool keepsEntry) {
    NotificationConfig* stored = m_Badges->Value().Find(key);
    if (stored && keepsEntry) {
        stored->ignoreUpdate = true;
        stored->isVisited = true;
    } else if (stored) {
        m_Badges->Value().erase(key);
        m_Badges->UpdateData();
    }
    // Announced for a key without an entry too, so a badge still showing it goes out.
    m_Badges->notificationBadgeVisited(key, keepsEntry);
}

void NotificationBadgeManager::RemoveFriendRequestNotifications() {
    RemoveFamily(Constant::FriendRequestReceivedNotification);
}

void NotificationBadgeManager::RemoveLoginNotifications() {
    RemoveFamily(Constant::DailyLoginCalendarNotification);
}

void NotificationBadgeManager::RemoveOldDailyMissionNotifications() {
    RemoveFamily(Constant::DailyLoginRewardNotification);
    RemoveFamily(Constant::DailyMissionRewardNotification);
    RemoveFamily(Constant::CareerMissionRewardNotification);
}

void NotificationBadgeManager::RemoveFamily(std::string_view keyPart) {
    for (const std::string& key : m_Badges->Value().Keys()) {
        if (Contains(key, keyPart)) OnRequestToVisitNotificationBadgeEvent(key, false);
    }
}

}  // namespace NORV::Velkor
