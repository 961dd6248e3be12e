#pragma once

#include <deque>

#include "core/data/game_state.h"
#include "platform/backend_client/operations.h"
#include "platform/base/owner.h"
#include "services/analytics/analytics_service.h"

namespace NORV::Velkor {

/// Writes every event as telemetry to the back-end, under "custom.analytics.events". "game_start" goes out with the
/// title's telemetry key, before sign-in; the rest need a signed-in player. What cannot be sent is kept in the stored
/// preferences and goes out in one batch at the next return to the garage.
class BackendAnalyticsService : public AnalyticsService, public Owner {
public:
    static constexpr const char* Namespace = "custom.analytics.events";
    static constexpr const char* FailedEventKeyPrefix = "FAILED_TELEMETRY_EVENT_";
    /// The most records kept for a retry; the oldest give way. One retry is one batch, and the back-end takes no
    /// larger one.
    static constexpr std::size_t MaxFailedEvents = 200;

    BackendAnalyticsService();

    void InitializeService() override;
    void DestroyService() override;
    void LogEvent(LogEventRequest& request) override;

    std::size_t FailedEventCount() const { return m_FailedEventsQueue.size(); }

private:
    bool IsSentWithTelemetryKey(const std::string& eventName) const;
    bool BackendInitialized();
    void SendTelemetryEvent(const TelemetryEvent& record);
    void OnSendFailed(const TelemetryEvent& record, const BackendError& error);
    void CacheEvent(const TelemetryEvent& record);
    void LoadCache();
    void RewriteCache();
    void OnGameStateChange(GameState state);

    Asset<GameStateScriptableEvent> m_GameStateChangeEvent;
    std::vector<std::string> m_SendEventWithTelemetryKeyEvents;
    bool m_BackendInitialized = false;
    Session m_Session;
    std::deque<TelemetryEvent> m_FailedEventsQueue;
    int m_FailedEventCounter = 0;
    /// A batch is out: a second return to the garage must not send its records again.
    bool m_IsRetrying = false;
};

}  // namespace NORV::Velkor
