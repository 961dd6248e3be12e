#pragma once

#include "core/base/manager.h"
#include "services/data/notification_badge_data.h"

namespace NORV::Velkor {

/// The only writer of the red-dot badges: it merges and removes entries, stores them and announces each change.
class NotificationBadgeManager : public VelkorManager {
public:
    /// Under a key that exists, the counts add up.
    void SetNotificationData(const std::string& key, const NotificationConfig& entry);
    /// With `keepsEntry` the entry stays and collects additions silently, as while its screen is open.
    void OnRequestToVisitNotificationBadgeEvent(const std::string& key, bool keepsEntry);
    void RemoveFriendRequestNotifications();
    void RemoveLoginNotifications();

protected:
    void OnManagerCreate() override;

private:
    /// The mission manager rebuilds these from the player's data at each start.
    void RemoveOldDailyMissionNotifications();
    void RemoveFamily(std::string_view keyPart);

    Asset<NotificationBadgeData> m_Badges;
};

}  // namespace NORV::Velkor
