#pragma once

#include "core/base/manager.h"
#include "services/notifications/notification_action.h"

namespace NORV {
struct LoginResult;
}

namespace NORV::Velkor {

/// The only part of the game that talks to the phone's local notifications. The title data "LocalNotifications"
/// lists the actions; each decides when its reminder is scheduled, moved or removed.
class LocalNotificationManager : public VelkorManager {
public:
    static constexpr const char* ChannelId = "VELKOR_GENERIC";
    static constexpr int TestNotificationId = 101;

    /// Hands a caller's update to the first action of its type.
    void UpdateLocalNotification(const NotificationAction& update);
    void ScheduleNotification(int id, int delayMinutes, const std::string& title, const std::string& message,
                              const std::string& intent);
    void RemoveNotification(int id);
    void SetupTestLocalNotification(int delayMinutes);
    /// For authoring: the current list as the title data holds it, also copied to the clipboard.
    std::string GetNotificationJson() const;

    Asset<DailyLoginRewardScriptableData>& DailyLoginData() { return m_DailyLogin; }
    const std::vector<std::unique_ptr<NotificationAction>>& Actions() const { return localNotificationActions; }

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void AddListeners() override;
    void RemoveListeners() override;
    void Initialize() override;
    void OnFrame() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void RegisterForNotification();
    void WireAndInitialize();
    void UnwireAndDestroy();
    void ReadLaunchIntent();
    void SendAndroidLocalNotification(int id, const std::string& title, const std::string& message, int minutes,
                                      const std::string& intent);
    void OnNotificationTrigger(int id, int delayMinutes, const NotificationMessageText& message,
                               const std::string& intent);
    void OnRemoveNotificationTrigger(int id);

    std::vector<std::unique_ptr<NotificationAction>> localNotificationActions;
    Asset<DailyLoginRewardScriptableData> m_DailyLogin;
    bool m_IsInitialized = false;
};

}  // namespace NORV::Velkor
