/*
 * Keeps the analytics events of a run in one shared state object and appends each to a file as one
 * JSON line. `LogEvent` does the work: it checks the collection switch, stamps the event with the
 * user id held at that moment, writes the line and then keeps the record for `Collected`. The
 * remaining functions read or set that same state, so changing the user id affects later events
 * only.
 */
#include "platform/phone/app_analytics.h"

#include <system_error>
#include <utility>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/scene/data_asset.h"

namespace NORV::AppAnalytics {
namespace {

class AppAnalyticsState : public DataAsset {
public:
    bool isCollecting = false;
    std::string userId;
    std::string crashReporterUserId;
    std::vector<Record> collected;
    /// Since the file last refused an event; events are dropped then, said once in the log.
    bool isRefused = false;
};

AppAnalyticsState& State() {
    return DataAssets::Get<AppAnalyticsState>();
}

}  // namespace

void CheckAndFixDependencies(Action<DependencyStatus> answer) {
    // A desktop has nothing to install.
    MainThread::Post({&State(), [answer] { answer(DependencyStatus::Available); }});
}

void SetAnalyticsCollectionEnabled(bool enabled) {
    State().isCollecting = enabled;
}

bool IsCollectionEnabled() {
    return State().isCollecting;
}

void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    AppAnalyticsState& state = State();
    if (!state.isCollecting) return;
    Record record{.name = std::string(name), .parameters = Json::object(), .userId = state.userId};
    for (const Parameter& parameter : parameters)
        record.parameters[parameter.name] = std::visit([](const auto& value) { return Json(value); }, parameter.value);

    // The line is built while `record` is still whole, since the last step moves it away.
    const Json line = {{"name", record.name}, {"parameters", record.parameters}, {"user_id", record.userId}};
    const std::error_code fault =
        Files::AppendWhole(Files::DataFolder() / "app_analytics.jsonl", JsonText(line) + '\n');
    // `std::exchange` runs only after a fault and returns the flag's old value, so the first
    // refusal logs and the following ones stay quiet. A successful write clears the flag, and a
    // new run of refusals is then logged once again.
    if (fault && !std::exchange(state.isRefused, true))
        Log::Warning("App analytics drops its events until the phone can keep them: {0}", fault.message());
    if (!fault) state.isRefused = false;
    // Memory keeps the record even when the file refused it.
    state.collected.push_back(std::move(record));
}

void SetUserId(std::string id) {
    State().userId = std::move(id);
}

void SetCrashReporterUserId(std::string id) {
    State().crashReporterUserId = std::move(id);
}

const std::string& CrashReporterUserId() {
    return State().crashReporterUserId;
}

const std::vector<Record>& Collected() {
    return State().collected;
}

}  // namespace NORV::AppAnalytics
