#pragma once

#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual void InitializeService() {}
    virtual void DestroyService() {}
    /// Later services see what this one changes. The request is reused: keep no reference to it.
    virtual void LogEvent(LogEventRequest& request) = 0;
};

/// What the services share: the event filter, the console line and the parameters that every event carries.
class AnalyticsService : public IAnalyticsService {
public:
    /// Drops everything but ASCII letters, digits and "_", then turns "HomeView" into "home_view".
    static std::string ConvertToSnakeCase(std::string_view text);

    /// Without `advancedSettings` an event with parameters always passes; any other is judged by the two lists.
    bool CanLogEvent(const LogEventRequest& request) const;

    bool advancedSettings = false;
    bool enableInclusiveEventMode = false;
    std::vector<std::string> inclusiveEvents;
    bool enableExclusiveEventMode = false;
    std::vector<std::string> exclusiveEvents;

protected:
    /// What a service knows of the player beyond the shared data.
    struct Session {
        std::string id;
        int spentCents = 0;
        bool isNewPlayer = false;
    };

    static void AppendCommonParameters(LogEventRequest& request, const Session& session);
    static void LogEventToConsole(std::string_view serviceTag, const LogEventRequest& request);
};

/// Sends nothing: it writes every event to the log, with its texts in snake case.
class NullAnalyticsService : public AnalyticsService {
public:
    void InitializeService() override;
    void LogEvent(LogEventRequest& request) override;

    std::vector<std::string> ignoreSnakeCaseConvertParameters{
        "device_id", "player_id", "session_id", "item_id", "event_time_stamp", "create_date", "game_version"};

private:
    Session m_Session;
};

}  // namespace NORV::Velkor
