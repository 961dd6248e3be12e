/*
 * Turns wanted-level reports, hit point claims, decay notices and chase answers into four
 * analytics events. The On... handlers first write new figures into the public state structs, and
 * the Log... methods read those structs to build their parameters, so a figure has to be stored
 * before its event goes out. Chase counts and pursuit arguments are just stored and wait for a
 * later event. The decay flag pairs the two hideout events: a start is logged when it is clear, an
 * end when it is set.
 */
#include "online/wanted/wanted_system_analytics.h"

#include <cmath>

#include "online/data/wanted_system_events.h"
#include "platform/base/log.h"
#include "platform/scene/time.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

constexpr char HideoutZone[] = "junkyard";

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// A std::function without a target tests false, so leaving out either source selects the real
// clock. The analytics object is held by reference and must outlive this one.
WantedSystemAnalyticsState::WantedSystemAnalyticsState(AnalyticsLogEvent& analytics, std::function<double()> gameTime,
                                                       std::function<DateTime()> utcNow)
    : m_Analytics(analytics),
      m_GameTime(gameTime ? std::move(gameTime) : std::function<double()>([] { return Time::Now(); })),
      m_UtcNow(utcNow ? std::move(utcNow) : std::function<DateTime()>([] { return DateTime::UtcNow(); })) {}

// What the server reports

void WantedSystemAnalyticsState::OnLocalTotalsChanged(int32_t oldTotal, int32_t newTotal) {
    if (oldTotal != 0 || newTotal == 0) return;
    // Stamped before logging, so that the Started event measures its length from this moment and
    // not from an earlier session's start.
    wantedEnalyticsState.wantedSessionStartTime = m_UtcNow();
    LogAnalyticsWantedSessionEvent("Started");
}

void WantedSystemAnalyticsState::OnLocalWantedLevel(uint8_t oldStars, uint8_t newStars) {
    WantedSessionAnalyticsState& session = wantedEnalyticsState;
    session.oldStars = oldStars;
    session.maxGainedWantedStars = std::max<int32_t>(session.maxGainedWantedStars, newStars);
    session.currentStars = newStars;
    // A lost star ends the running decay, and that event goes out before the session event: from 3
    // to 2 stars, Decay Ended carries 3 and 2, then Star Changed follows.
    if (m_IsDecayEventLogged && newStars < oldStars) EndDecay(oldStars, newStars);
    // Covers a level report that comes before a totals report has opened a session. Nothing in
    // this class clears the start time, so later reports go on to Star Changed.
    if (!session.wantedSessionStartTime) {
        session.wantedSessionStartTime = m_UtcNow();
        return LogAnalyticsWantedSessionEvent("Started");
    }
    LogAnalyticsWantedSessionEvent("Star Changed");
}

void WantedSystemAnalyticsState::OnLocalChaseStatus(int32_t realPolice, int32_t agents) {
    wantedEnalyticsState.chasingRealPoliceCount = realPolice;
    wantedEnalyticsState.chasingAgentCount = agents;
}

// With 3 stars before, the decay closes as 3 to 0 and the session event carries previous_star 3
// and current_star 0.
void WantedSystemAnalyticsState::OnLocalEscaped(uint8_t starsBefore) {
    wantedEnalyticsState.oldStars = starsBefore;
    if (m_IsDecayEventLogged) EndDecay(starsBefore, 0);
    wantedEnalyticsState.currentStars = 0;
    LogAnalyticsWantedSessionEvent("Ended", "Escaped");
}

void WantedSystemAnalyticsState::OnLocalArrested(const std::string& captureType) {
    LogAnalyticsWantedSessionEvent("Ended", "Captured", captureType);
}

void WantedSystemAnalyticsState::OnHitPointsClaimed(const std::string& source, int32_t amount, int32_t totalBefore,
                                                    uint8_t stars) {
    // The event method takes the amount from here, not as an argument, so it must be stored first.
    hitPointSourceAnalyticsState.hpAmount = amount;
    LogAnalyticsWantedHitPointSourceEvent(source, totalBefore, stars);
}

void WantedSystemAnalyticsState::OnDecayNotice(bool isDecaying, uint8_t currentStars) {
    HideoutInteractionAnalyticsState& hideout = hideoutInteractionAnalyticsState;
    if (isDecaying) {
        // Repeated notices during one decay are dropped, which keeps the first enter time and a
        // single start event.
        if (m_IsDecayEventLogged) return;
        m_HideoutEnterTime = m_GameTime();
        hideout.zoneName = HideoutZone;
        hideout.durationInsideZone = 0;
        hideout.starsBeforeInteraction = hideout.starsAfterInteraction = currentStars;
        LogAnalyticsHideoutInteractionEvent("Decay Started");
        // Also reached when logging failed with a std::exception, which the log method catches, so
        // the end event still follows.
        m_IsDecayEventLogged = true;
        return;
    }
    // The decay stopped without a star lost, so before and after are the same. If a star loss or
    // an escape has already closed it, nothing is logged.
    if (m_IsDecayEventLogged) EndDecay(currentStars, currentStars);
}

// Callers check m_IsDecayEventLogged first; without a start, the enter time would be 0 or that of
// an earlier stay.
void WantedSystemAnalyticsState::EndDecay(int32_t before, int32_t after) {
    HideoutInteractionAnalyticsState& hideout = hideoutInteractionAnalyticsState;
    hideout.zoneName = std::string();
    // Whole seconds, rounded down: entering at 100.5 and leaving at 112.25 gives 11.
    hideout.durationInsideZone = static_cast<int32_t>(std::floor(m_GameTime() - m_HideoutEnterTime));
    hideout.starsBeforeInteraction = before;
    hideout.starsAfterInteraction = after;
    LogAnalyticsHideoutInteractionEvent("Decay Ended");
    m_IsDecayEventLogged = false;
}

// The officer's side

void WantedSystemAnalyticsState::OnUpdatePursuitAnalytics(const UpdatePursuitAnalyticsArgs& args) {
    // Replaces all the figures at once, so no reject reason from an earlier alert lingers.
    pursuitFlowAnalyticsState = {.responseTime = args.responseTime,
                                 .targetStar = args.targetStar,
                                 .activeCops = args.activeCops,
                                 .rejectReason = args.rejectReason,
                                 .isAccepted = args.isAccepted};
}

// Needs OnUpdatePursuitAnalytics to have run for the same chase, as the event takes everything but
// the server's answer from what that stored.
void WantedSystemAnalyticsState::OnChaseAnswer(bool serverAccepted) {
    LogAnalyticsWantedPursuitFlowEvent(serverAccepted);
}

// The events

void WantedSystemAnalyticsState::LogAnalyticsWantedSessionEvent(const std::string& action, const std::string& result,
                                                                const std::string& captureType) {
    // A std::exception thrown while building or sending the event is logged and dropped here, so a
    // failed report does not interrupt the calling handler.
    try {
        const WantedSessionAnalyticsState& session = wantedEnalyticsState;
        std::vector<AnalyticsParameter> parameters{
            StringAnalyticsParameter("action", action),
            IntAnalyticsParameter("max_star", session.maxGainedWantedStars),
            IntAnalyticsParameter("current_star", session.currentStars),
            IntAnalyticsParameter("previous_star", session.oldStars),
        };
        if (!IsBlank(result)) parameters.push_back(StringAnalyticsParameter("result", result));
        parameters.push_back(IntAnalyticsParameter("cops_count", session.chasingRealPoliceCount));
        parameters.push_back(IntAnalyticsParameter("active_bot_count", session.chasingAgentCount));
        const int seconds = session.wantedSessionStartTime
                                ? static_cast<int>((m_UtcNow() - *session.wantedSessionStartTime).TotalSeconds())
                                : 0;
        parameters.push_back(IntAnalyticsParameter("total_duration_sec", seconds));
        if (!captureType.empty()) parameters.push_back(StringAnalyticsParameter("capture_type", captureType));
        m_Analytics.Log("wanted_session", parameters);
    } catch (const std::exception& error) {
        Log::Error("Failed to log analytics wanted session event. Exception: {}", error.what());
    }
}

// `totalHitPoints` is the total before the claim. With 40 before and a claim of 15, total_hp is
// 55.
void WantedSystemAnalyticsState::LogAnalyticsWantedHitPointSourceEvent(const std::string& source,
                                                                       int32_t totalHitPoints, uint8_t stars) {
    try {
        const int32_t amount = hitPointSourceAnalyticsState.hpAmount;
        m_Analytics.Log(
            "wanted_hp_source",
            {StringAnalyticsParameter("source", source), IntAnalyticsParameter("hp_amount", amount),
             IntAnalyticsParameter("total_hp", totalHitPoints + amount), IntAnalyticsParameter("current_star", stars)});
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

void WantedSystemAnalyticsState::LogAnalyticsWantedPursuitFlowEvent(bool serverAccepted) {
    try {
        const WantedPursuitFlowAnalyticsState& pursuit = pursuitFlowAnalyticsState;
        // The officer's own answer comes first: a refusal is Rejected whatever the server said. An
        // accepted alert is Assigned when the server agreed and Accepted when it did not.
        const char* state = !pursuit.isAccepted ? "Rejected" : serverAccepted ? "Assigned" : "Accepted";
        m_Analytics.Log("pursuit_flow", {StringAnalyticsParameter("state", state),
                                         IntAnalyticsParameter("response_time_sec", pursuit.responseTime),
                                         IntAnalyticsParameter("target_star", pursuit.targetStar),
                                         IntAnalyticsParameter("cops_count", pursuit.activeCops),
                                         StringAnalyticsParameter("reject_reason", pursuit.rejectReason)});
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

// A zone that is still unset is sent as an empty string, the same as after leaving one.
void WantedSystemAnalyticsState::LogAnalyticsHideoutInteractionEvent(const std::string& action) {
    try {
        const HideoutInteractionAnalyticsState& hideout = hideoutInteractionAnalyticsState;
        m_Analytics.Log("wanted_hideout_session",
                        {StringAnalyticsParameter("action", action),
                         StringAnalyticsParameter("zone_type", hideout.zoneName.value_or(std::string())),
                         IntAnalyticsParameter("duration_inside_sec", hideout.durationInsideZone),
                         IntAnalyticsParameter("star_before", hideout.starsBeforeInteraction),
                         IntAnalyticsParameter("star_after", hideout.starsAfterInteraction)});
    } catch (const std::exception& error) {
        Log::Error("Failed to log analytics wanted zone interaction event. Exception: {}", error.what());
    }
}

}  // namespace NORV::Velkor
