#pragma once

/// Notifications that the phone shows at a given time, also while the game is closed. On a desktop they are kept in
/// the data folder and shown through the desktop's notification service once due: while the game runs, or at its
/// next start for those that fell due while it was closed.

#include <optional>
#include <string>
#include <vector>

#include "platform/base/date_time.h"

namespace NORV::LocalNotifications {

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

struct Channel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
};

struct Notification {
    std::string title;
    std::string text;
    /// Local time.
    DateTime fireTime;
    std::string intentData;
};

struct Scheduled {
    int id = 0;
    std::string channelId;
    Notification notification;
    bool isShown = false;
};

/// Throws `std::invalid_argument` for a channel without an id.
void RegisterChannel(const Channel& channel);
/// Replaces what this id held. Throws `std::invalid_argument` for a channel that was never registered.
void SendNotificationWithExplicitId(const Notification& notification, const std::string& channelId, int id);
/// Removes it, whether it is still due or already shown.
void CancelNotification(int id);
/// The notification through which the player opened the game, if one did.
std::optional<Scheduled> GetLastNotificationIntent();
/// Opening the game through the shown notification of this id, as the desktop does when it is clicked.
void OpenThrough(int id);

/// Every notification still kept, in id order.
std::vector<Scheduled> All();
/// Shows those whose time has come. The game calls it every frame.
void ShowDue();

}  // namespace NORV::LocalNotifications
