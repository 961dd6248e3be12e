/*
 * Turns the title data received at login into a list of actions and carries out what they ask of
 * the phone. The login and Initialize may come in either order: the list starts running as soon as
 * both have happened, and a later login replaces it. Actions never call the phone themselves; they
 * raise their two delegates, which end in ScheduleNotification and RemoveNotification.
 */
#include "services/notifications/local_notification_manager.h"

#include "backend/data/backend_events.h"
#include "economy/data/daily_login_data.h"
#include "platform/base/log.h"
#include "platform/input/clipboard.h"
#include "platform/phone/local_notifications.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {
namespace {

constexpr const char* TitleDataKey = "LocalNotifications";

}  // namespace

void LocalNotificationManager::OnManagerCreate() {
    StartRoutine([this]() -> Routine {
        co_await NextFrame();
        RegisterForNotification();
    });
}

// The actions' listeners must be gone before the list dies with the manager. Actions that were
// never started come through here too, so their OnDestroy has to cope with that.
void LocalNotificationManager::OnManagerDestroy() {
    UnwireAndDestroy();
}

void LocalNotificationManager::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &LocalNotificationManager::OnBackendLogin);
}

void LocalNotificationManager::RemoveListeners() {
    Asset<BackendLoginScriptableEvent>()->RemoveListeners(this);
}

void LocalNotificationManager::OnFrame() {
    LocalNotifications::ShowDue();
}

void LocalNotificationManager::OnBackendLogin(const LoginResult& login) {
    const auto text = login.TitleData.find(TitleDataKey);
    if (text == login.TitleData.end()) return Log::Error("Didn't find local notifications.");
    std::vector<std::unique_ptr<NotificationAction>> actions;
    try {
        // Read into a local list first: if the text is faulty, the current actions stay in place
        // and keep running.
        actions = ReadNotificationActions(ParseJson(text->second));
    } catch (const std::exception& error) {
        return Log::Error("JSON error at {0}: {1}", TitleDataKey, error.what());
    }
    // Actions that are already running step aside for the new list, which starts at once.
    if (m_IsInitialized) UnwireAndDestroy();
    // This destroys the old actions, so they must have dropped their listeners by now.
    localNotificationActions = std::move(actions);
    // Before Initialize has run, the list is only stored, and Initialize starts it.
    if (m_IsInitialized) WireAndInitialize();
}

void LocalNotificationManager::Initialize() {
    // Set before the check for an empty list, so that a login arriving later still starts its
    // actions.
    m_IsInitialized = true;
    if (localNotificationActions.empty()) return Log::Error("No local notification actions found.");
    WireAndInitialize();
    ReadLaunchIntent();
}

void LocalNotificationManager::WireAndInitialize() {
    for (const auto& action : localNotificationActions) {
        // Both delegates are connected before InitAndValidate, because an action may schedule or
        // remove its reminder inside that call, and the request would otherwise reach nobody.
        action->OnNotificationTrigger.Add(this, &LocalNotificationManager::OnNotificationTrigger);
        action->OnRemoveNotification.Add(this, &LocalNotificationManager::OnRemoveNotificationTrigger);
        action->InitAndValidate(*this);
    }
}

// Leaves the actions in the list, disconnected; the caller replaces or destroys them.
void LocalNotificationManager::UnwireAndDestroy() {
    for (const auto& action : localNotificationActions) {
        action->OnNotificationTrigger.RemoveAll(this);
        action->OnRemoveNotification.RemoveAll(this);
        action->OnDestroy();
    }
}

void LocalNotificationManager::ReadLaunchIntent() {
    try {
        const std::optional<LocalNotifications::Scheduled> opened = LocalNotifications::GetLastNotificationIntent();
        // A start without a notification and one from a notification with empty intent text are
        // treated alike.
        if (!opened || opened->notification.intentData.empty()) return Log::Info("Didn't find intent data.");
        Log::Info("Notification intent data: " + opened->notification.intentData);
    } catch (const std::exception& error) {
        Log::Error("Error In Local Notification : \n\n{0}", error.what());
    }
}

void LocalNotificationManager::RegisterForNotification() {
    try {
        // Android shows a notification only if its channel is registered, so this id must be the
        // one that SendAndroidLocalNotification passes.
        LocalNotifications::RegisterChannel({.id = ChannelId,
                                             .name = "Generic Notifications",
                                             .description = "Generic notifications",
                                             .importance = LocalNotifications::Importance::Default});
        Log::Info("Notification channel registered.");
    } catch (const std::exception& error) {
        Log::Error("Notification channel init failed: {0}", error.what());
    }
}

void LocalNotificationManager::UpdateLocalNotification(const NotificationAction& update) {
    for (const auto& action : localNotificationActions) {
        // The whole type text is compared, including the ", MainGame" that the constructors add.
        // With no match, the update is dropped silently.
        if (action->type == update.type) return action->UpdateLocalNotification(update);
    }
}

void LocalNotificationManager::ScheduleNotification(int id, int delayMinutes, const std::string& title,
                                                    const std::string& message, const std::string& intent) {
    Log::Info("Scheduled notification: Delay {0} Min -- {1} -- {2} -- intent {3}", delayMinutes, title, message,
              intent);
    SendAndroidLocalNotification(id, title, message, delayMinutes, intent);
}

void LocalNotificationManager::SendAndroidLocalNotification(int id, const std::string& title,
                                                            const std::string& message, int minutes,
                                                            const std::string& intent) {
    // One id stands for at most one pending reminder, so scheduling again moves it instead of
    // adding a second. The cancel comes first, so if sending then fails, the earlier reminder is
    // gone as well.
    LocalNotifications::CancelNotification(id);
    try {
        // The delay counts from this moment: 2880 minutes fires two days from now.
        LocalNotifications::SendNotificationWithExplicitId(
            {.title = title, .text = message, .fireTime = DateTime::Now().AddMinutes(minutes), .intentData = intent},
            ChannelId, id);
    } catch (const std::exception& error) {
        Log::Error("The notification {0} could not be scheduled: {1}", id, error.what());
    }
}

void LocalNotificationManager::RemoveNotification(int id) {
    Log::Info("Remove notification with ID : {0}", id);
    LocalNotifications::CancelNotification(id);
}

void LocalNotificationManager::SetupTestLocalNotification(int delayMinutes) {
    try {
        // Takes the same path as real reminders, under id 101. An action with that uniqueId would
        // share the slot, and each would replace the other.
        ScheduleNotification(TestNotificationId, delayMinutes, "VELKOR", "Velkor is Amazing To Play", "");
    } catch (const std::exception& error) {
        Log::Error("Error in test Notification{0}\n\n", error.what());
    }
}

std::string LocalNotificationManager::GetNotificationJson() const {
    Json list = Json::array();
    // Write is virtual, so each kind adds its own fields and the text can be read back by
    // ReadNotificationActions.
    for (const auto& action : localNotificationActions) list.push_back(action->Write());
    const std::string text = JsonText(list, true);
    Clipboard::Write(text);
    Log::Error(text);
    return text;
}

void LocalNotificationManager::OnNotificationTrigger(int id, int delayMinutes, const NotificationMessageText& message,
                                                     const std::string& intent) {
    // The language is chosen here, when scheduling. A reminder already handed to the phone keeps
    // its text if the language changes later.
    ScheduleNotification(id, delayMinutes, message.GetNotificationTitle(), message.GetNotificationMessage(), intent);
}

void LocalNotificationManager::OnRemoveNotificationTrigger(int id) {
    RemoveNotification(id);
}

}  // namespace NORV::Velkor
