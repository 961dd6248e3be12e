/*
 * Runs a signed-in game twice and checks which analytics records each run yields. Count and Last
 * search the records that AppAnalytics holds in memory, while the last check reads the file in the
 * data folder, which spans both runs.
 */
#include "backend/data/backend_player.h"
#include "platform/base/files.h"
#include "platform/phone/app_analytics.h"
#include "services/data/analytics_log_event.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using CloudAnalyticsTest = ProgressionTest;

int Count(const std::string& eventName) {
    return static_cast<int>(std::ranges::count(AppAnalytics::Collected(), eventName, &AppAnalytics::Record::name));
}

// Searches from the back, so the newest record of that name wins. One must exist, as the result is
// dereferenced directly.
const AppAnalytics::Record& Last(const std::string& eventName) {
    const auto& collected = AppAnalytics::Collected();
    return *std::ranges::find(collected.rbegin(), collected.rend(), eventName, &AppAnalytics::Record::name);
}

TEST_F(CloudAnalyticsTest, TheDeviceIsDescribedOnTheFirstRunOnlyAndTextsArriveInSnakeCase) {
    SignIn();
    EXPECT_EQ(Count("device_info"), 1);
    EXPECT_EQ(Count("game_start"), 1);
    EXPECT_EQ(Last("device_info").parameters.size(), 18u);
    EXPECT_EQ(Last("device_info").parameters["supports_gyroscope"], "false");

    const std::string playerId = Asset<BackendPlayerScriptableData>()->BackendId();
    Asset<AnalyticsLogEvent>()->Log("tap", {{"screen", "HomeView"}, {"count", 2}, {"share", 0.5f}});
    const AppAnalytics::Record& tap = Last("tap");
    // Only the text changes form: HomeView becomes home_view, while 2 stays a number.
    EXPECT_EQ(tap.parameters["screen"], "home_view");
    EXPECT_EQ(tap.parameters["count"], 2);
    EXPECT_EQ(tap.parameters["player_id"], playerId);
    EXPECT_EQ(tap.parameters["player_type"], "new");
    EXPECT_EQ(tap.userId, playerId);
    EXPECT_EQ(AppAnalytics::CrashReporterUserId(), playerId);

    Reopen();
    // The records in memory begin anew with the run, so zero means that this second start sent no
    // description.
    EXPECT_EQ(Count("device_info"), 0);
    EXPECT_EQ(Count("game_start"), 1);
    const std::string kept = Files::Read(Files::DataFolder() / "app_analytics.jsonl").value_or("");
    int described = 0;
    // Each search resumes one character after the last hit, so no occurrence counts twice.
    for (std::size_t at = kept.find("\"device_info\""); at != std::string::npos;
         at = kept.find("\"device_info\"", at + 1))
        ++described;
    EXPECT_EQ(described, 1);
}

}  // namespace
}  // namespace NORV::Testing
