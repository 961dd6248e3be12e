#pragma once

#include "core/base/manager.h"
#include "platform/phone/push_messaging.h"

namespace NORV {
struct LoginResult;
}

namespace NORV::Velkor {

namespace Events {
/// Raised with every push token obtained; the first starts the player's ad consent.
inline constexpr AssetKey<StringScriptableEvent> PushTokenReceived{"PushTokenReceived"};
}  // namespace Events

class INotificationService {
public:
    virtual ~INotificationService() = default;

    virtual void InitializeService() = 0;
    virtual void DestroyService() = 0;
};

/// Obtains the push token, subscribes to the topic, asks for the permission to notify, and registers the token with
/// the back-end so that it can push to this player.
class CloudNotificationService : public INotificationService, public Owner {
public:
    void InitializeService() override;
    void DestroyService() override;
    virtual void OnTokenReceived(const std::string& token);
    /// The phone shows push messages itself.
    virtual void OnMessageReceived(const std::string&) {}

    const std::string& PushToken() const { return m_PushToken; }

private:
    void OnCloudInitialized();
    void OnBackendLogin(const LoginResult&);
    void InitializeMessaging();
    void StoreToken(const std::string& token);
    /// Registers with the back-end at once. Until the token is known, the sign-in leaves it waiting.
    void RegisterToken();

    bool m_InitializedTriggered = false;
    bool m_IsMessagingInitialized = false;
    bool m_WaitsToRegister = false;
    std::string m_PushToken;
    Asset<SimpleScriptableEvent> m_CloudInitializedEvent;
    Asset<StringScriptableEvent> m_PushTokenReceivedEvent{Events::PushTokenReceived};
};

/// Drives the lifecycle of its one notification service.
class NotificationManager : public VelkorManager {
public:
    /// Filled by the scene, before the manager is created.
    std::unique_ptr<INotificationService> notificationService;

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
};

}  // namespace NORV::Velkor
