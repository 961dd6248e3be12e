/*
 * Starts push messaging once, at the cloud start or the player's sign-in, whichever comes first,
 * and registers the push token with the back-end. Token and sign-in may arrive in either order: a
 * token already stored is registered at sign-in, and a later one finds the waiting flag set. The
 * manager at the end only passes its own creation and destruction on to the service.
 */
#include "services/notifications/notification_manager.h"

#include "backend/data/backend_events.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/log.h"
#include "platform/phone/device.h"
#include "services/analytics/cloud_analytics_service.h"

namespace NORV::Velkor {
namespace {

constexpr const char* Topic = "Velkor_Test";

/// Logs how a messaging task ended, under its operation's name.
Action<const PushMessaging::TaskResult&> LogOutcome(Owner* owner, std::string operation) {
    // The operation's name is captured by value, because the task may end long after this function
    // has returned.
    return {owner, [operation](const PushMessaging::TaskResult& result) {
                switch (result.status) {
                    case PushMessaging::TaskStatus::Canceled:
                        return Log::Info(operation + " canceled.");
                    case PushMessaging::TaskStatus::Faulted:
                        Log::Info(operation + " encountered an error.");
                        for (const std::string& error : result.errors) Log::Info(error);
                        return;
                    case PushMessaging::TaskStatus::Completed:
                        return Log::Info(operation + " completed");
                }
            }};
}

}  // namespace

void CloudNotificationService::InitializeService() {
    m_CloudInitializedEvent = Asset(Events::CloudInitialized);
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &CloudNotificationService::OnBackendLogin);
    m_CloudInitializedEvent->AddListener(this, &CloudNotificationService::OnCloudInitialized);
}

void CloudNotificationService::DestroyService() {
    // The two messaging handlers exist only once `InitializeMessaging` has run.
    if (m_IsMessagingInitialized) {
        PushMessaging::TokenReceived().RemoveAll(this);
        PushMessaging::MessageReceived().RemoveAll(this);
    }
    Asset<BackendLoginScriptableEvent>()->RemoveListeners(this);
}

void CloudNotificationService::OnCloudInitialized() {
    m_CloudInitializedEvent->RemoveListeners(this);
    // The sign-in may have started messaging already; a second start would add the handlers twice.
    if (!m_InitializedTriggered) InitializeMessaging();
}

void CloudNotificationService::OnBackendLogin(const LoginResult&) {
    if (!m_InitializedTriggered && m_PushToken.empty()) InitializeMessaging();
    // Only a phone of the kind the back-end pushes to registers.
    m_WaitsToRegister = Device::Info().platform == Device::Platform::Android;
    // With a token in hand there is nothing to wait for, and `RegisterToken` clears the flag set
    // above.
    if (!m_PushToken.empty()) RegisterToken();
    // One sign-in is enough: later ones do not come here.
    Asset<BackendLoginScriptableEvent>()->RemoveListeners(this);
}

void CloudNotificationService::InitializeMessaging() {
    // Set before anything else, so that the other starting event finds messaging already begun.
    m_InitializedTriggered = true;
    Log::Info("Cloud Messaging Initialized");
    // Connected before the requests below, so that a token or message that arrives while they run
    // is not missed.
    PushMessaging::TokenReceived().Add(this, &CloudNotificationService::OnTokenReceived);
    PushMessaging::MessageReceived().Add(this, &CloudNotificationService::OnMessageReceived);
    PushMessaging::SubscribeAsync(Topic, LogOutcome(this, "SubscribeAsync"));
    PushMessaging::RequestPermissionAsync(LogOutcome(this, "RequestPermissionAsync"));
    // The token can come as the answer to this request and through `TokenReceived` as well; both
    // ways end in `StoreToken`.
    PushMessaging::GetTokenAsync({this, [this](const std::string& token) { StoreToken(token); }});
    m_IsMessagingInitialized = true;
}

void CloudNotificationService::OnTokenReceived(const std::string& token) {
    // The token lets anyone push to this player: it stays out of the log.
    Log::Info("Received Registration Token.");
    StoreToken(token);
}

void CloudNotificationService::StoreToken(const std::string& token) {
    // Stored first, since `RegisterToken` sends the member and not the argument.
    m_PushToken = token;
    m_PushTokenReceivedEvent->Raise(token);
    if (m_WaitsToRegister) RegisterToken();
}

void CloudNotificationService::RegisterToken() {
    // Cleared before sending, so that the same token arriving by its second way causes no second
    // request.
    m_WaitsToRegister = false;
    BackendClient::Instance().Send(
        RegisterPushTokenRequest{m_PushToken},
        {this, [](const EmptyResult& result) { Log::Info("Push Notification Success : " + ToJson(result)); }},
        {this, [](const BackendError& error) { Log::Error("Push Notification Error : " + ToJson(error)); }});
}

void NotificationManager::OnManagerCreate() {
    // A scene without a service is allowed: the manager then does nothing.
    if (notificationService) notificationService->InitializeService();
}

void NotificationManager::OnManagerDestroy() {
    if (notificationService) notificationService->DestroyService();
}

}  // namespace NORV::Velkor
