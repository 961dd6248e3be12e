/*
 * Drives the wanted-analytics state through the calls it takes during a game and checks the log
 * events that come out. The fixture hands the state two clocks as lambdas over plain fields, so a
 * test moves time by changing a field, and a listener copies each request into a list that the
 * tests read by position. The order of calls within a test matters, because the state remembers
 * the session, the stars, the pursuit record and the hideout stay from one call to the next.
 */
#include <gtest/gtest.h>

#include "online/data/wanted_system_events.h"
#include "online/wanted/wanted_system_analytics.h"
#include "platform/base/owner.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

class WantedAnalyticsTest : public ::testing::Test, public Owner {
protected:
    // The lambdas read the fields anew at each call, so a later change to gameTime or clock
    // reaches the state. The listener is added in the body, when sent, the last member, already
    // exists.
    WantedAnalyticsTest() : state(events, [this] { return gameTime; }, [this] { return clock; }) {
        events.AddListener(this, [this](const AnalyticsLogEventArgs& args) { sent.push_back(args.logEventRequest); });
    }

    // Keeps the order in which the parameters were sent. A missing event makes at() throw, which
    // fails the test instead of reading past the end.
    std::vector<std::string> Names(size_t index) const {
        std::vector<std::string> names;
        for (const AnalyticsParameter& parameter : sent.at(index).analyticsParameters)
            names.push_back(parameter.parameterName);
        return names;
    }

    AnalyticsLogEvent events;
    double gameTime = 100;
    DateTime clock = DateTime(2026, 12, 29, 8, 0, 0);
    // Must stay below events, since members are built in the order of declaration and the
    // constructor is handed that one.
    WantedSystemAnalyticsState state;
    std::vector<LogEventRequest> sent;
};

TEST_F(WantedAnalyticsTest, ASessionStartsFromTheTotalsChangesStarsAndEndsWithItsResult) {
    state.OnLocalTotalsChanged(0, 15);
    state.OnLocalTotalsChanged(15, 30);  // not a new session
    // Sends nothing by itself: the numbers are kept and turn up as cops_count and active_bot_count
    // in the next report.
    state.OnLocalChaseStatus(2, 1);
    clock = clock.AddSeconds(42.7);
    state.OnLocalWantedLevel(0, 2);
    state.OnLocalEscaped(2);

    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].GetStringParameterValue("action"), "Started");
    // The level report that follows the first points is a change, as the start is already set.
    EXPECT_EQ(sent[1].GetStringParameterValue("action"), "Star Changed");
    EXPECT_EQ(sent[1].GetIntParameterValue("max_star"), 2);
    // 42.7 seconds have passed on the clock, and the fraction is dropped.
    EXPECT_EQ(sent[1].GetIntParameterValue("total_duration_sec"), 42);
    EXPECT_EQ(sent[1].GetIntParameterValue("cops_count"), 2);
    EXPECT_EQ(sent[1].GetIntParameterValue("active_bot_count"), 1);
    // Comparing the whole list pins the order of the parameters as well as their presence.
    EXPECT_EQ(Names(1), (std::vector<std::string>{"action", "max_star", "current_star", "previous_star", "cops_count",
                                                  "active_bot_count", "total_duration_sec"}));
    EXPECT_EQ(sent[2].GetStringParameterValue("result"), "Escaped");
    EXPECT_EQ(sent[2].GetIntParameterValue("previous_star"), 2);
    EXPECT_EQ(sent[2].GetIntParameterValue("current_star"), 0);
    // The highest stars stay for the rest of the game.
    EXPECT_EQ(sent[2].GetIntParameterValue("max_star"), 2);
}

TEST_F(WantedAnalyticsTest, AnArrestNamesItsCaptureTypeAndALevelWithoutPointsStartsASession) {
    // No totals came before this, so the level change itself opens the session and is reported as
    // a start, not as a change.
    state.OnLocalWantedLevel(0, 1);
    state.OnLocalArrested("Agent");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].GetStringParameterValue("action"), "Started");
    EXPECT_EQ(sent[0].GetIntParameterValue("total_duration_sec"), 0);
    EXPECT_EQ(sent[1].GetStringParameterValue("result"), "Captured");
    EXPECT_EQ(sent[1].GetStringParameterValue("capture_type"), "Agent");
    EXPECT_EQ(Names(1).back(), "capture_type");
}

TEST_F(WantedAnalyticsTest, AHitPointClaimAddsItsPointsToTheTotalSoFar) {
    state.OnHitPointsClaimed("SpeedCamera", 25, 40, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].eventName, "wanted_hp_source");
    EXPECT_EQ(sent[0].GetStringParameterValue("source"), "SpeedCamera");
    EXPECT_EQ(sent[0].GetIntParameterValue("hp_amount"), 25);
    // The claim of 25 is added to the 40 held before it.
    EXPECT_EQ(sent[0].GetIntParameterValue("total_hp"), 65);
    EXPECT_EQ(sent[0].GetIntParameterValue("current_star"), 1);
}

TEST_F(WantedAnalyticsTest, TheChaseAnswerReadsTheLastAlertsRecord) {
    const struct {
        bool officerAccepted;
        bool serverAccepted;
        const char* state;
    } cases[] = {{true, true, "Assigned"}, {true, false, "Accepted"}, {false, true, "Rejected"}};
    for (const auto& [officerAccepted, serverAccepted, expected] : cases) {
        // One state serves all the cases, so each record has to replace the one before it.
        state.OnUpdatePursuitAnalytics({.responseTime = 4,
                                        .targetStar = 3,
                                        .activeCops = 1,
                                        .rejectReason = officerAccepted ? "" : "manual_reject",
                                        .isAccepted = officerAccepted});
        state.OnChaseAnswer(serverAccepted);
        EXPECT_EQ(sent.back().GetStringParameterValue("state"), expected);
        EXPECT_EQ(sent.back().GetIntParameterValue("response_time_sec"), 4);
    }
}

TEST_F(WantedAnalyticsTest, AHideoutIsOneStartAndOneEndHoweverManyNotices) {
    state.OnDecayNotice(false, 3);  // nothing to end
    state.OnDecayNotice(true, 3);
    gameTime += 12.9;
    // A repeated notice must not restart the stay, or the duration below would be 0 and not 12.
    state.OnDecayNotice(true, 3);
    state.OnLocalWantedLevel(3, 2);  // the server lowered the stars: the stay ends there
    state.OnDecayNotice(false, 2);

    std::vector<LogEventRequest> hideout;
    // The level change can log events of another name, so only those of the hideout are counted.
    for (const LogEventRequest& event : sent)
        if (event.eventName == "wanted_hideout_session") hideout.push_back(event);
    ASSERT_EQ(hideout.size(), 2u);
    EXPECT_EQ(hideout[0].GetStringParameterValue("action"), "Decay Started");
    EXPECT_EQ(hideout[0].GetStringParameterValue("zone_type"), "junkyard");
    EXPECT_EQ(hideout[1].GetStringParameterValue("action"), "Decay Ended");
    EXPECT_EQ(hideout[1].GetIntParameterValue("duration_inside_sec"), 12);
    EXPECT_EQ(hideout[1].GetIntParameterValue("star_before"), 3);
    EXPECT_EQ(hideout[1].GetIntParameterValue("star_after"), 2);
    EXPECT_EQ(hideout[1].GetStringParameterValue("zone_type"), "");

    // Escaping from inside a hideout ends the stay at 0 stars.
    state.OnDecayNotice(true, 2);
    state.OnLocalEscaped(2);
    // Two events come from the one call, first the end of the stay and then the result of the
    // session.
    EXPECT_EQ(sent[sent.size() - 2].GetIntParameterValue("star_after"), 0);
    EXPECT_EQ(sent.back().GetStringParameterValue("result"), "Escaped");
    EXPECT_FALSE(state.IsDecayEventLogged());
}

}  // namespace
}  // namespace NORV::Velkor
