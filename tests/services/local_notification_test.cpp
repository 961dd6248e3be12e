/*
 * Checks how notification actions from the title data become scheduled phone notifications, and
 * how the phone layer itself stores, shows and cancels them. The first test signs in with a list
 * built by Actions, sends updates through LocalNotificationManager and looks up the outcome by id
 * with Find. The second calls LocalNotifications directly, with no game running.
 */
#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "core/base/manager.h"
#include "platform/phone/local_notifications.h"
#include "services/notifications/local_notification_manager.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using LocalNotificationTest = ProgressionTest;

// Two of the four entries are usable; the unknown type and the null must be skipped without losing
// the entry between them. The reminder gets firstId and the rank-up action firstId + 1, so
// Actions(11) yields the ids 11 and 12.
Json Actions(int firstId) {
    const Json message = {{"titleEn", "Come back"}, {"titleAr", "عُد"}, {"messageEn", "Drift"}, {"messageAr", "فحّط"}};
    return Json::array({
        {{"type", "InActiveNotificationAction, MainGame"},
         {"uniqueId", firstId},
         {"inActiveDays", 0.5},
         {"intent", "home"},
         {"messages", {message}}},
        {{"type", "Nonsense"}, {"uniqueId", 50}},
        {{"type", "RankUpNotificationAction, MainGame"}, {"uniqueId", firstId + 1}, {"messages", {message}}},
        nullptr,
    });
}

std::optional<LocalNotifications::Scheduled> Find(int id) {
    for (const LocalNotifications::Scheduled& scheduled : LocalNotifications::All()) {
        if (scheduled.id == id) return scheduled;
    }
    return std::nullopt;
}

// The update names no id: its type decides which action answers, so the same call reaches id 2
// under the first list and id 12 under the second.
void RankUpIn(int minutes) {
    RankUpNotificationAction update;
    update.rankUpTimeInMinutes = minutes;
    GetManager<LocalNotificationManager>()->UpdateLocalNotification(update);
}

TEST_F(LocalNotificationTest, EachStartPushesTheReminderAheadAndALaterListTakesOver) {
    SignIn(Json{{"LocalNotifications", Actions(1)}});
    ASSERT_EQ(GetManager<LocalNotificationManager>()->Actions().size(), 2u);
    const auto reminder = Find(1);
    ASSERT_TRUE(reminder);
    EXPECT_EQ(reminder->channelId, "VELKOR_GENERIC");
    EXPECT_EQ(reminder->notification.title, "Come back");
    EXPECT_EQ(reminder->notification.intentData, "home");
    const double minutesAhead = (reminder->notification.fireTime - DateTime::Now()).TotalMinutes();
    // Half a day is 0.5 * 24 * 60 = 720 minutes; the tolerance of one covers the time passed since
    // scheduling.
    EXPECT_NEAR(minutesAhead, 720, 1);

    // Zero minutes leaves nothing to wait for, so nothing is scheduled.
    RankUpIn(0);
    EXPECT_FALSE(Find(2));
    RankUpIn(30);
    EXPECT_TRUE(Find(2));

    // A later sign-in brings a new list: its actions run, and the old ones no longer answer.
    LoginResult login = Asset<BackendPlayerScriptableData>()->Login();
    login.TitleData["LocalNotifications"] = JsonText(Actions(11));
    Asset<BackendLoginScriptableEvent>()->Raise(login);
    EXPECT_TRUE(Find(11));
    RankUpIn(45);
    EXPECT_TRUE(Find(12));

    RankUpNotificationAction removal;
    removal.removeNotification = true;
    GetManager<LocalNotificationManager>()->UpdateLocalNotification(removal);
    EXPECT_FALSE(Find(12));

    // The next start moves the reminder, and keeps one of it.
    Reopen();
    // Counts rather than calling Find, which stops at the first hit and would not notice a
    // duplicate.
    EXPECT_EQ(std::ranges::count(LocalNotifications::All(), 1, &LocalNotifications::Scheduled::id), 1);
}

TEST(LocalNotifications, ADueNotificationIsShownOnceAndASecondSendOfItsIdReplacesIt) {
    const TemporaryFolder folder;
    LocalNotifications::RegisterChannel({.id = "TEST"});
    // A channel has to be registered before anything is sent to it, and "OTHER" was not.
    EXPECT_THROW(LocalNotifications::SendNotificationWithExplicitId({}, "OTHER", 1), std::invalid_argument);
    // Already a minute overdue, while the next one lies five minutes ahead, so ShowDue may pick
    // only this one.
    LocalNotifications::SendNotificationWithExplicitId({.title = "a", .fireTime = DateTime::Now().AddMinutes(-1)},
                                                       "TEST", 7);
    LocalNotifications::SendNotificationWithExplicitId({.title = "b", .fireTime = DateTime::Now().AddMinutes(5)},
                                                       "TEST", 8);
    const LogCapture log;
    LocalNotifications::ShowDue();
    LocalNotifications::ShowDue();
    EXPECT_EQ(log.Count("Notification shown: a"), 1);
    EXPECT_FALSE(log.Contains("Notification shown: b"));

    LocalNotifications::SendNotificationWithExplicitId({.title = "c", .fireTime = DateTime::Now().AddMinutes(5)},
                                                       "TEST", 7);
    // Three sends under two ids leave two entries. The new one for id 7 comes first in the list
    // and counts as not shown, although "a" was shown under that id.
    ASSERT_EQ(LocalNotifications::All().size(), 2u);
    EXPECT_EQ(LocalNotifications::All()[0].notification.title, "c");
    EXPECT_FALSE(LocalNotifications::All()[0].isShown);
    LocalNotifications::CancelNotification(7);
    EXPECT_EQ(LocalNotifications::All().size(), 1u);
}

}  // namespace
}  // namespace NORV::Testing
