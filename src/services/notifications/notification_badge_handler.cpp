/*
 * Keeps a red dot and its optional number in step with the stored notifications of one key. News
 * and visits both lead back to a fresh look at the shared table, so no count is carried over from
 * one update to the next. A visit to the handler's own key hides the dot without that look.
 */
#include "services/notifications/notification_badge_handler.h"

#include "platform/base/text.h"
#include "platform/canvas/text.h"

namespace NORV::Velkor {

Ref<NotificationBadgeHandler> NotificationBadgeHandler::AddTo(SceneObject& host, Ref<SceneObject> dot,
                                                              std::string key) {
    const auto handler = host.AddComponent<NotificationBadgeHandler>();
    handler->redDotIcon = dot;
    handler->countLabel = dot->GetComponentInChildren<Text>(Search::IncludeInactive);
    // Must be read before the next line moves the key away.
    handler->isDynamicKey = key.empty();
    handler->SetItemKey(std::move(key));
    return handler;
}

void NotificationBadgeHandler::OnCreate() {
    m_Data->notificationBadgeVisited.Add(this, &NotificationBadgeHandler::OnNotificationBadgeVisited);
    m_Data->notificationReceived.Add(this, &NotificationBadgeHandler::OnNotificationReceivedEvent);
    if (!isDynamicKey) InitializeItem();
}

void NotificationBadgeHandler::SetItemKey(std::string key) {
    notificationType = std::move(key);
    InitializeItem();
}

void NotificationBadgeHandler::InitializeItem() {
    if (notificationType.empty()) return Show(false);
    // An entry under the whole key wins; keys that merely contain it are looked at when there is
    // none.
    if (const NotificationConfig* exact = m_Data->Value().Find(notificationType)) {
        return Show(true, exact->showCount ? exact->notificationCount : 0);
    }
    bool hasMatch = false;
    int countedMatches = 0;
    for (const auto& [key, notification] : m_Data->Value()) {
        if (!Contains(key, notificationType)) continue;
        hasMatch = true;
        // Each matching entry that wants a number adds 1, whatever its own count: two entries with
        // 5 and 2 notifications show 2.
        countedMatches += notification.showCount;
    }
    Show(hasMatch, countedMatches);
}

void NotificationBadgeHandler::OnNotificationReceivedEvent() {
    if (!m_IgnoreUpdate) InitializeItem();
}

void NotificationBadgeHandler::OnNotificationBadgeVisited(const std::string& key, bool keep) {
    m_IgnoreUpdate = keep;
    key == notificationType ? Show(false) : InitializeItem();
}

void NotificationBadgeHandler::Show(bool isShown, int count) {
    constexpr int LargestCount = 99;
    if (redDotIcon) redDotIcon->SetActive(isShown);
    // A count of 250 shows as 99, and 0 empties the label.
    if (countLabel) countLabel->SetText(count > 0 ? std::to_string(std::min(count, LargestCount)) : "");
    for (const Ref<SceneObject>& extra : extraObjects) extra->SetActive(isShown);
}

}  // namespace NORV::Velkor
