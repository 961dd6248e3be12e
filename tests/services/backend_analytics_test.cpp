#include "backend/data/backend_player.h"
#include "core/data/game_state.h"
#include "local_services/backend/backend_server.h"
#include "local_services/backend/player.h"
#include "local_services/service_host.h"
#include "local_services/storage/database.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/preferences.h"
#include "services/data/analytics_log_event.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class BackendAnalyticsTest : public ProgressionTest {
protected:
    struct Recorded {
        bool hasPlayer = false;
        Json payload;
    };

    /// The telemetry that the back-end holds under this event name, oldest first.
    std::vector<Recorded> Telemetry(const std::string& eventName) {
        std::vector<Recorded> recorded;
        GetDriver().Game().Services()->Backend().Arrange([&](const LocalServices::Realm& realm) {
            LocalServices::Rows row =
                realm.database.Query("SELECT player, body FROM events WHERE name = ? ORDER BY position",
                                     "custom.analytics.events." + eventName);
            while (row.Next()) recorded.push_back({!row.IsNull(0), ParseJson(row.Text(1))});
        });
        return recorded;
    }

    /// Points the game at a port where nobody answers, until `Reconnect`.
    void Disconnect() {
        m_Address = BackendClient::Instance().Address();
        BackendClient::Instance().SetAddress("http://127.0.0.1:9");
    }
    void Reconnect() { BackendClient::Instance().SetAddress(m_Address); }

    std::string m_Address;
};

TEST_F(BackendAnalyticsTest, TheGameStartGoesOutWithTheKeyAndLaterEventsCarryThePlayerFromTheFirstOn) {
    SignIn();
    Asset<AnalyticsLogEvent>()->Log("drift_end", {{"points", 1200}, {"place", "HomeView"}});
    Settle();

    const std::vector<Recorded> starts = Telemetry("game_start");
    ASSERT_EQ(starts.size(), 1u);
    // Sent before the sign-in, so it names no player and has the still empty stored id.
    EXPECT_FALSE(starts[0].hasPlayer);
    EXPECT_EQ(starts[0].payload["player_id"], "");
    // A fresh install is a new player's from its first event on.
    EXPECT_EQ(starts[0].payload["player_type"], "new");

    const std::vector<Recorded> drifts = Telemetry("drift_end");
    ASSERT_EQ(drifts.size(), 1u);
    const Json& payload = drifts[0].payload;
    EXPECT_TRUE(drifts[0].hasPlayer);
    EXPECT_EQ(payload.size(), 17u);
    EXPECT_EQ(payload["points"], 1200);
    EXPECT_EQ(payload["player_id"], Asset<BackendPlayerScriptableData>()->BackendId());
    // The first event after the sign-in already knows a new account.
    EXPECT_EQ(payload["player_type"], "new");
    EXPECT_EQ(Preferences::GetString("BackendAnalyticsBackendId"), Asset<BackendPlayerScriptableData>()->BackendId());
}

TEST_F(BackendAnalyticsTest, EventsKeptWhileTheBackEndIsDownSurviveARestartAndGoOutOnceAtTheGarage) {
    SignIn();
    const LogCapture offline;
    Disconnect();
    for (const int lap : {1, 2, 3}) Asset<AnalyticsLogEvent>()->Log("lap_done", {{"lap", lap}, {"time", 61.5}});
    WaitUntil([] { return Preferences::HasKey("FAILED_TELEMETRY_EVENT_2"); });
    // Being offline is no error of the game's.
    EXPECT_EQ(offline.Errors(), std::vector<std::string>());
    Reconnect();

    const LogCapture log;
    // The game enters the garage once it has signed in again.
    Reopen();
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    Settle();
    // The game's own events of that time went with the three.
    EXPECT_EQ(log.Count("[Backend Analytics] Retried "), 1);
    EXPECT_EQ(log.Count(" events successfully."), 1);
    EXPECT_FALSE(Preferences::HasKey("FAILED_TELEMETRY_EVENT_0"));

    const std::vector<Recorded> laps = Telemetry("lap_done");
    ASSERT_EQ(laps.size(), 3u);
    for (int lap = 0; lap < 3; ++lap) {
        EXPECT_EQ(laps[lap].payload["lap"], lap + 1);
        EXPECT_TRUE(laps[lap].payload["time"].is_number_float());
    }
}

TEST_F(BackendAnalyticsTest, AFailedRetryKeepsItsBatchAndADamagedRecordIsDropped) {
    SignIn();
    Disconnect();
    Asset<AnalyticsLogEvent>()->Log("old", {{"value", 1}});
    WaitUntil([] { return Preferences::HasKey("FAILED_TELEMETRY_EVENT_0"); });
    const LogCapture log;
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    Asset<AnalyticsLogEvent>()->Log("new", {{"value", 2}});
    WaitUntil([&] { return log.Contains("[Backend Analytics] Retry failed, re-queueing: "); });
    std::vector<std::string> stored;
    for (int key = 0; Preferences::HasKey("FAILED_TELEMETRY_EVENT_" + std::to_string(key)); ++key)
        stored.push_back(ParseJson(Preferences::GetString("FAILED_TELEMETRY_EVENT_" + std::to_string(key)))["Name"]);
    const auto position = [&](const char* name) { return std::ranges::find(stored, name) - stored.begin(); };
    EXPECT_LT(position("new"), std::ssize(stored));
    EXPECT_LT(position("old"), std::ssize(stored));

    // A damaged record is dropped at the next start, and the rest still go out.
    Preferences::SetString("FAILED_TELEMETRY_EVENT_" + std::to_string(stored.size()), R"({"Name": 3})");
    Reconnect();
    Reopen();
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    Settle();
    EXPECT_EQ(Telemetry("old").size(), 1u);
    EXPECT_EQ(Telemetry("new").size(), 1u);
    EXPECT_FALSE(Preferences::HasKey("FAILED_TELEMETRY_EVENT_0"));
}

}  // namespace
}  // namespace NORV::Testing
