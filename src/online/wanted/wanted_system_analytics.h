#pragma once

// What the wanted chase tells analytics: the drifter's wanted session, where its hit points come from, an officer's
// answers to chase alerts, and the hideouts that lower the stars. The figures between events are kept here; the
// wanted-system manager feeds them as the server reports and calls the events at the moments they describe.

#include <functional>
#include <optional>
#include <string>

#include "platform/base/date_time.h"

namespace NORV::Velkor {

class AnalyticsLogEvent;
struct UpdatePursuitAnalyticsArgs;

struct WantedSessionAnalyticsState {
    /// The highest stars the local drifter reached in this game; never reset.
    int32_t maxGainedWantedStars = 0;
    int32_t chasingRealPoliceCount = 0;
    int32_t chasingAgentCount = 0;
    /// Set when a session starts; never cleared.
    std::optional<DateTime> wantedSessionStartTime;
    uint8_t oldStars = 0;
    uint8_t currentStars = 0;
};

struct WantedHitPointSourceAnalyticsState {
    /// The points of the latest claim.
    int32_t hpAmount = 0;
};

struct WantedPursuitFlowAnalyticsState {
    int32_t responseTime = 0;
    int32_t targetStar = 0;
    int32_t activeCops = 0;
    std::string rejectReason;
    bool isAccepted = false;
};

struct HideoutInteractionAnalyticsState {
    /// "junkyard" inside a hideout, empty after leaving one, unset before the first.
    std::optional<std::string> zoneName;
    int32_t durationInsideZone = 0;
    int32_t starsBeforeInteraction = 0;
    int32_t starsAfterInteraction = 0;
};

class WantedSystemAnalyticsState {
public:
    /// Reports through `analytics`; the game time (seconds since the start) and the clock can be given for tests.
    explicit WantedSystemAnalyticsState(AnalyticsLogEvent& analytics, std::function<double()> gameTime = {},
                                        std::function<DateTime()> utcNow = {});

    WantedSessionAnalyticsState wantedEnalyticsState;
    WantedHitPointSourceAnalyticsState hitPointSourceAnalyticsState;
    WantedPursuitFlowAnalyticsState pursuitFlowAnalyticsState;
    HideoutInteractionAnalyticsState hideoutInteractionAnalyticsState;

    // What the server reports about the local drifter.

    /// The totals report: from 0 points to any other value a session starts.
    void OnLocalTotalsChanged(int32_t oldTotal, int32_t newTotal);
    /// A wanted-level report for the local drifter.
    void OnLocalWantedLevel(uint8_t oldStars, uint8_t newStars);
    void OnLocalChaseStatus(int32_t realPolice, int32_t agents);
    void OnLocalEscaped(uint8_t starsBefore);
    /// `captureType` is "Player" or "Agent".
    void OnLocalArrested(const std::string& captureType);
    /// After every claim of hit points, with the drifter's totals before the server adds them.
    void OnHitPointsClaimed(const std::string& source, int32_t amount, int32_t totalBefore, uint8_t stars);
    void OnDecayNotice(bool isDecaying, uint8_t currentStars);

    // The officer's side.

    void OnUpdatePursuitAnalytics(const UpdatePursuitAnalyticsArgs& args);
    /// The server's answer to a chase request.
    void OnChaseAnswer(bool serverAccepted);

    bool IsDecayEventLogged() const { return m_IsDecayEventLogged; }

    // The four events, as the manager sends them.

    /// `result` is left out when blank; `captureType` when empty.
    void LogAnalyticsWantedSessionEvent(const std::string& action, const std::string& result = {},
                                        const std::string& captureType = {});
    void LogAnalyticsWantedHitPointSourceEvent(const std::string& source, int32_t totalHitPoints, uint8_t stars);
    void LogAnalyticsWantedPursuitFlowEvent(bool serverAccepted);
    void LogAnalyticsHideoutInteractionEvent(const std::string& action);

private:
    void EndDecay(int32_t before, int32_t after);

    AnalyticsLogEvent& m_Analytics;
    std::function<double()> m_GameTime;
    std::function<DateTime()> m_UtcNow;
    bool m_IsDecayEventLogged = false;
    double m_HideoutEnterTime = 0;
};

}  // namespace NORV::Velkor
