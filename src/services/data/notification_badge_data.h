#pragma once

#include <string>

#include "core/data/preference_data.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

/// How notification keys begin. A badge names a whole key, or a part that several keys share.
namespace Constant {
inline constexpr char FriendNotification[] = "FRND_";
inline constexpr char FriendRequestReceivedNotification[] = "FRND_REQ_";
inline constexpr char FriendPrivateMsgNotification[] = "FRND_MSG_";
inline constexpr char MissionNotification[] = "MIS_";
inline constexpr char DailyLoginRewardNotification[] = "MIS_REWARDLOGINDAY_";
inline constexpr char DailyLoginCalendarNotification[] = "MIS_DAILYCALENDARDAY_";
inline constexpr char DailyMissionRewardNotification[] = "MIS_REWARDDAILYMISSION_";
inline constexpr char CareerMissionRewardNotification[] = "CAREERMISSION_";
inline constexpr char ProfileNotification[] = "PROFILE_";
inline constexpr char DonationGiftNotification[] = "PROFILE_GIFT_DONATION_";
}  // namespace Constant

struct NotificationConfig {
    bool isVisited = false;
    /// Keeps the badges from hearing of changes to this key.
    bool ignoreUpdate = false;
    bool showCount = false;
    int notificationCount = 0;
};
DECLARE_JSON(NotificationConfig);

/// The notifications that the player has not seen yet, kept across restarts. Only the badge manager changes them.
class NotificationBadgeData : public PlayerPreferenceData<OrderedMap<std::string, NotificationConfig>> {
public:
    /// Loads what is stored, if anything is.
    void Initialize();
    void UpdateData() override;
    void RemovePref() override;

    // Requests to the manager. The flag keeps the entry after the visit.
    Multicast<const std::string&, const NotificationConfig&> setNotificationData;
    Multicast<const std::string&, bool> requestToVisitNotificationBadge;
    Multicast<> removeFriendRequestNotifications;
    /// Those of the weekly calendar's days.
    Multicast<> removeLoginNotifications;

    // Notices from the manager.
    Multicast<const std::string&> notificationReceived;
    Multicast<const std::string&, bool> notificationBadgeVisited;
};

}  // namespace NORV::Velkor
