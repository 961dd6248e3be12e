#pragma once

#include <string>

#include "platform/base/json.h"
#include "platform/base/ordered_map.h"
#include "platform/base/owner.h"
#include "platform/phone/attribution.h"
#include "platform/scene/routine.h"
#include "services/analytics/analytics_service.h"

namespace NORV {
struct LoginResult;
}

namespace NORV::Velkor {

class PlayerConfigScriptableData;
class BackendLoginScriptableEvent;

/// The attribution account's settings for a deployment: its app token, the client's options and the event tokens.
struct AttributionSettings {
    std::string appToken;
    Attribution::Environment environment = Attribution::Environment::Sandbox;
    Attribution::LogLevel logLevel = Attribution::LogLevel::Info;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    std::string defaultTracker;
    bool coppaCompliant = false;
    bool costDataInAttribution = false;
    bool preinstallTracking = false;
    std::string preinstallFilePath;
    bool linkMe = false;
    std::string mysteryBoxOpenedUniqueEventToken;
    std::string onboardingCompletedUniqueEventToken;
    std::string tutorialCompetedUniqueEventToken;
    std::string testEventToken;
    /// By player level, as text; empty unless a deployment counts levels.
    OrderedMap<std::string, std::string> playerLevelUniqueEventTokens;
};
DECLARE_JSON(AttributionSettings);

/// Feeds the attribution account. It starts the client only once the player has answered the ad consent and the
/// tracking consent has been settled, and tells it what the player agreed to. Of the game's events it turns ad
/// revenue, onboarding, mystery boxes, the tutorial and levels with a token into attribution events.
class AttributionAnalyticsService : public AnalyticsService, public Owner {
public:
    static constexpr const char* EnvironmentPreference = "AttributionEnvironment";
    static constexpr const char* LogLevelPreference = "AttributionLogLevel";
    static constexpr const char* DeviceIdParameter = "norv_device_id";
    /// Between two looks at a consent flag, in seconds.
    static constexpr double PollSeconds = 0.1;
    /// After the ad consent, before the start goes on.
    static constexpr double ConsentSettleSeconds = 2;

    void InitializeService() override;
    void DestroyService() override;
    void LogEvent(LogEventRequest& request) override;

    /// For the debug pages: an event with the test token, carrying the player's id.
    void LogTestEvent();
    void AddGlobalCallbackParameter(const std::string& key, const std::string& value);
    void RemoveGlobalCallbackParameter(const std::string& key);

    bool IsInitialized() const { return m_IsInitialized; }

    AttributionSettings settings;

private:
    void OnBackendLogin(const LoginResult& login);
    void OnPushTokenReceived(const std::string& token);
    Routine InitializeAttribution();
    void TrackEvent(const std::string& token);
    /// Switches the client to match the network.
    void CheckConnectivity();

    Asset<PlayerConfigScriptableData> m_PlayerConfig;
    Asset<BackendLoginScriptableEvent> m_BackendLoginEvent;
    Asset<StringScriptableEvent> m_PushTokenReceivedEvent;
    Attribution::Environment m_Environment = Attribution::Environment::Sandbox;
    bool m_IsInitialized = false;
    std::string m_PushToken;
    std::string m_BackendId;
};

}  // namespace NORV::Velkor
