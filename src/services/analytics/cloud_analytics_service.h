#pragma once

#include <optional>

#include "platform/base/owner.h"
#include "platform/phone/app_analytics.h"
#include "services/analytics/analytics_service.h"

namespace NORV {
struct LoginResult;
}

namespace NORV::Velkor {

namespace Events {
/// Raised once app analytics is ready; push messaging starts on it.
inline constexpr AssetKey<SimpleScriptableEvent> CloudInitialized{"CloudInitialized"};
}  // namespace Events

/// Sends the events that pass its filter to the phone's app analytics, the device's facts once per installation, and
/// the player's id to the crash reporter at sign-in.
class CloudAnalyticsService : public AnalyticsService, public Owner {
public:
    void InitializeService() override;
    void DestroyService() override;
    /// Leaves the request as it is: later services see none of what this one adds.
    void LogEvent(LogEventRequest& request) override;

    bool IsInitialized() const { return m_CloudInitialized; }

    /// Raised when the service is ready; may be left empty.
    std::optional<Asset<SimpleScriptableEvent>> cloudInitializedEvent;
    /// Text values of these parameters are sent as they are, not in snake case.
    std::vector<std::string> ignoreSnakeCaseConvertParameters;

private:
    void OnDependencies(AppAnalytics::DependencyStatus status);
    void InitializeCloud();
    void SendDeviceInfo();
    void OnBackendLogin(const LoginResult& login);

    AppAnalytics::DependencyStatus m_DependencyStatus = AppAnalytics::DependencyStatus::UnavailableOther;
    bool m_CloudInitialized = false;
    Session m_Session;
};

}  // namespace NORV::Velkor
