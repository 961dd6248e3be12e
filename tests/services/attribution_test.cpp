/*
 * Follows events and consent from the game to the attribution client and checks the records that
 * the client has sent. SetUp signs in and waits until the client has started, because the session,
 * consent and push token records are sent on the way there. The tests then read those records by
 * kind through SentOf, or log an event straight to the service and look at what was added.
 */
#include "services/analytics/attribution_analytics_service.h"

#include "core/data/player_config.h"
#include "services/analytics/analytics_manager.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// The records of one kind that the client has sent.
std::vector<Json> SentOf(std::string_view kind) {
    std::vector<Json> bodies;
    for (const Attribution::Record& record : Attribution::Sent())
        if (record.kind == kind) bodies.push_back(record.body);
    return bodies;
}

class AttributionTest : public ProgressionTest {
protected:
    void SetUp() override {
        SignIn();
        // Both lines are awaited, as the tests read start-up records straight away and would
        // otherwise find them missing.
        Play("wait log \"[Attribution] ATT done\"\nwait log \"[Attribution] Initialized\"");
    }
    AttributionAnalyticsService& Service() {
        return *GetManager<AnalyticsManager>()->GetAnalyticsService<AttributionAnalyticsService>();
    }
    std::string PlayerId() { return Asset<PlayerConfigScriptableData>()->Value().playerBackendId; }
};

TEST_F(AttributionTest, StartsOnceConsentIsSettledWithWhatThePlayerAgreedTo) {
    const std::vector<Json> sessions = SentOf("session");
    // An assertion, so that the reads of sessions[0] below are not reached with an empty list.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].at("app_token"), "vk7h2m4q9s1t");
    EXPECT_EQ(sessions[0].at("callback_params").at("norv_device_id"), PlayerId());
    // Nobody here is asked for ad consent, so personalised ads need none.
    const Json sharing = SentOf("third_party_sharing").at(0).at("granular_options").at("partner_dma");
    EXPECT_EQ(sharing, (Json{{"eea", "0"}, {"ad_personalization", "1"}, {"ad_user_data", "1"}}));
    EXPECT_EQ(SentOf("measurement_consent").at(0).at("allowed"), true);
    ASSERT_EQ(SentOf("push_token").size(), 1u);
    // Only its fingerprint is kept.
    EXPECT_TRUE(SentOf("push_token")[0].contains("token_digest"));
    EXPECT_FALSE(SentOf("push_token")[0].contains("token"));
}

TEST_F(AttributionTest, FiveEventsBecomeAttributionEventsUnderTheirTokens) {
    struct Case {
        const char* name;
        std::vector<AnalyticsParameter> parameters;
        int level;
        const char* token;
    };
    // A null token means that nothing may be sent. Onboarding counts only with the integer 1, not
    // with 0 or the text "1"; progression is sent at level 5 but not at 4; a car purchase has no
    // token.
    const Case cases[] = {
        {"onboarding", {{"onboarding_completed", 1}}, 1, "ob2k9d"},
        {"onboarding", {{"onboarding_completed", 0}}, 1, nullptr},
        {"onboarding", {{"onboarding_completed", "1"}}, 1, nullptr},
        {"mystery_box_opened", {{"box", "gold"}}, 1, "mb4x7q"},
        {"tutorial_completed", {{"step", 9}}, 1, "tu6c1z"},
        {"user_progression", {{"player_level", 4}}, 4, nullptr},
        {"user_progression", {{"player_level", 5}}, 5, "lv5a2r"},
        {"car_purchase", {{"car", "layl"}}, 5, nullptr},
    };
    for (const Case& test : cases) {
        // The player's level is set along with the `player_level` parameter, so both agree
        // whichever one is consulted.
        Asset<PlayerConfigScriptableData>()->Value().currentLevel = test.level;
        const std::size_t before = SentOf("event").size();
        LogEventRequest request{test.name, test.parameters};
        Service().LogEvent(request);
        const std::vector<Json> events = SentOf("event");
        if (!test.token) {
            EXPECT_EQ(events.size(), before) << test.name << " " << test.level;
            continue;
        }
        ASSERT_EQ(events.size(), before + 1) << test.name;
        EXPECT_EQ(events.back().at("token"), test.token);
        // The token itself is the key of the partner parameter, and the player's id is its value.
        EXPECT_EQ(events.back().at("partner_params"), (Json{{test.token, PlayerId()}}));
    }

    LogEventRequest impression{
        "ad_impression",
        {DoubleAnalyticsParameter("value", 0.015), StringAnalyticsParameter("currency", "USD"),
         IntAnalyticsParameter("ad_impression_count", 3), StringAnalyticsParameter("ad_source", "Velkor House Ads"),
         StringAnalyticsParameter("ad_placement", "freeCoinInStore")}};
    Service().LogEvent(impression);
    // An ad impression leaves as a record of its own kind, ad_revenue, so it is looked up there
    // and not among the events.
    const Json revenue = SentOf("ad_revenue").back();
    EXPECT_EQ(revenue.at("source"), "ad_network");
    EXPECT_DOUBLE_EQ(revenue.at("revenue").get<double>(), 0.015);
    EXPECT_EQ(revenue.at("currency"), "USD");
    EXPECT_EQ(revenue.at("impressions_count"), 3);
    EXPECT_EQ(revenue.at("network"), "Velkor House Ads");
    EXPECT_EQ(revenue.at("placement"), "freeCoinInStore");
    // The impression names no ad unit, and the record then holds an empty text instead of lacking
    // the field.
    EXPECT_EQ(revenue.at("unit"), "");
}

TEST_F(AttributionTest, AnEventWaitsOfflineAndTheTestEventNamesThePlayer) {
    Attribution::SwitchToOfflineMode();
    const std::size_t before = SentOf("event").size();
    Attribution::TrackEvent({.token = "zz9zz9"});
    // Offline, the tracked event is held back and the count stands still; going online sends it
    // without a second call.
    EXPECT_EQ(SentOf("event").size(), before);
    Attribution::SwitchBackToOnlineMode();
    EXPECT_EQ(SentOf("event").size(), before + 1);

    Reopen();
    // Reopening starts the client again, so its start is awaited before the test event is logged.
    Play("wait log \"[Attribution] Initialized\"");
    Service().LogTestEvent();
    EXPECT_EQ(SentOf("event").back().at("callback_params").at("norv_device_id"), PlayerId());
    EXPECT_EQ(SentOf("event").back().at("token"), "te3v8p");
}

}  // namespace
}  // namespace NORV::Testing
