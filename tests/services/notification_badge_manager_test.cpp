/*
 * Feeds a NotificationBadgeManager through the events of the shared NotificationBadgeData, then
 * replaces it with a second one to see which entries come back.
 */
#include "services/notifications/notification_badge_manager.h"

#include <gtest/gtest.h>

namespace NORV::Testing {
namespace {

using namespace Velkor;

TEST(NotificationBadgeManager, EntriesAddUpStaySilentWhileOpenAndOutliveARestartExceptForMissions) {
    const Asset<NotificationBadgeData> badges;
    const Ref<SceneObject> host = SceneObject::Create("Badges");
    const Ref<NotificationBadgeManager> manager = host->AddComponent<NotificationBadgeManager>();
    int announcements = 0;
    badges->notificationReceived.Add(host, [&] { ++announcements; });

    badges->setNotificationData("FRND_MSG_1", {.notificationCount = 1});
    // The true keeps the visit open, so the next entry under this key still adds 1 to its count
    // but is not announced.
    badges->requestToVisitNotificationBadge("FRND_MSG_1", true);
    badges->setNotificationData("FRND_MSG_1", {.notificationCount = 1});
    EXPECT_EQ(announcements, 1);

    for (const char* key : {"FRND_REQ_1", "FRND_REQ_2", "CAREERMISSION_BuyCarMission", "MIS_DAILYCALENDARDAY_2"})
        badges->setNotificationData(key, {});
    badges->removeFriendRequestNotifications();
    manager->DestroyNow();
    // The data outlives the manager, so it is emptied by hand; whatever the second manager shows
    // must then come from storage.
    badges->Value().clear();
    host->AddComponent<NotificationBadgeManager>();
    EXPECT_EQ(badges->Value().Keys(), (std::vector<std::string>{"FRND_MSG_1", "MIS_DAILYCALENDARDAY_2"}));
    EXPECT_EQ(badges->Value().at("FRND_MSG_1").notificationCount, 2);
}

}  // namespace
}  // namespace NORV::Testing
