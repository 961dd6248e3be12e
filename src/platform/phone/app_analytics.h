#pragma once

/// The phone's app-analytics and crash-reporting client. On a desktop nothing leaves the machine: collected events
/// are appended, one JSON line each, to "app_analytics.jsonl" in the data folder, where they can be read, and kept in
/// memory for the run.

#include <string>
#include <variant>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/base/enum_names.h"
#include "platform/base/json.h"

namespace NORV::AppAnalytics {

BOOST_DEFINE_ENUM_CLASS(DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                        UnavailablePermission, UnavailableUpdating, UnavailableUpdaterequired, UnavailableOther)

struct Parameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

struct Record {
    std::string name;
    /// By name, in the order given.
    Json parameters;
    /// The analytics user id when the event was collected; empty before one is set.
    std::string userId;
};

/// Answers later, on the main thread, through the action's owner.
void CheckAndFixDependencies(Action<DependencyStatus> answer);
/// Off until switched on: events logged meanwhile are dropped.
void SetAnalyticsCollectionEnabled(bool enabled);
bool IsCollectionEnabled();
void LogEvent(std::string_view name, const std::vector<Parameter>& parameters = {});
void SetUserId(std::string id);
void SetCrashReporterUserId(std::string id);
const std::string& CrashReporterUserId();

/// What was collected in this run, oldest first.
const std::vector<Record>& Collected();

}  // namespace NORV::AppAnalytics
