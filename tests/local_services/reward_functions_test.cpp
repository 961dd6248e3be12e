#include <gtest/gtest.h>

#include <thread>

#include "economy/data/ad_reward_data.h"
#include "economy/data/daily_login_data.h"
#include "economy/data/reward_event_data.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/missions/data/mission_functions.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

class RewardFunctions : public testing::Test {
protected:
    RewardFunctions() {
        player.Wrapped(Constant::FunctionPlayerLogin, PlayerLoginRequest());
        player.Wrapped(Constant::FunctionCareerPathSelection,
                       CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
        Clock::Advance(TimeSpan::FromSeconds(10));
    }

    static ClaimMissionRequest Completed(const char* category, const char* mission, const char* uniqueId = nullptr) {
        ClaimMissionRequest request{.userDataKey = category,
                                    .missionStat = {.missionName = mission, .isComplete = true}};
        request.missionRewards = {Currency(CurrencyType::Coin, 1'000'000)};
        if (uniqueId) request.missionStat.customProperty = TextMap{{"uniqueId", uniqueId}};
        return request;
    }

    static ClaimMissionRequest Drifted(float points, const char* round) {
        ClaimMissionRequest request = Completed("XpRewaredMissions", "XpRewardMission", round);
        request.missionStat.actions = {{.value = points, .actionName = "DriftExpRewardMissionAction"}};
        return request;
    }

    /// The answer's code to `who`'s claim of a round of `points` drifted over `minutes`, and the coins of the round
    /// itself, beside those of the levels that it reached.
    static std::pair<Code, int> ClaimRound(TestPlayer& who, float points, float minutes) {
        ClaimMissionRequest request = Drifted(points, Crypto::NewGuid().c_str());
        request.missionStat.actions.push_back({.value = minutes, .actionName = "SpendTimeXpRewardMissionAction"});
        const auto result = who.Wrapped<ClaimMissionResult>(Constant::FunctionClaimMission, request);
        int coins = 0;
        for (const InventoryItem& item : result.missionRewards.value_or(std::vector<InventoryItem>()))
            coins += item.Id == Constant::CoinItemId ? item.Amount.value_or(0) : 0;
        return {result.errorCode, coins};
    }

    Code Claim(const ClaimMissionRequest& request) {
        return player.Wrapped(Constant::FunctionClaimMission, request).errorCode;
    }
    int CoinsEarned() { return player.Amount(Constant::CoinItemId) - m_StartingCoins; }

    // Play rewards are bounded by the play time since sign-in, on the server's clock.
    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    TestServices services;
    TestPlayer player{services};

private:
    int m_StartingCoins = player.Amount(Constant::CoinItemId);
};

TEST_F(RewardFunctions, EachClaimPaysItsOwnPriceOnceHoweverConcurrentlyItIsSent) {
    const GrantAdRewardsRequest ad{
        .amountToGrant = 9999, .dataToUpdate = R"({"freeCoinInStore": {}})", .placementKey = "freeCoinInStore"};
    const std::pair<std::function<Code()>, int> claims[] = {
        {[&] { return Claim(Completed("DailyMission", "DailyLoginMission")); }, 300},
        {[&] { return Claim(Completed("PoliceCareerMission", "BuyCarMission", "buy-car")); }, 2000},
        {[&] { return Claim(Drifted(300, "round")); }, 200},
        {[&] { return player.Wrapped(Constant::FunctionGrantAdRewards, ad).errorCode; }, 250},
        {[&] {
             return player.Plain(Constant::FunctionClaimOnBoardingReward, ClaimOnBoardingRewardRequest{.dayToClaim = 1})
                 .errorCode;
         },
         1000},
        {[&] {
             return player
                 .Plain(Constant::FunctionClaimDailyLoginCalendar,
                        ClaimDailyLoginCalendarRequest{.currentWeek = 1, .claimDay = 1})
                 .errorCode;
         },
         500},
        {[&] {
             return player
                 .Wrapped(Constant::FunctionClaimDailyLoginReward, ClaimDailyLoginRewardRequest{.rewardDayIndex = 1})
                 .errorCode;
         },
         300},
    };
    for (const auto& [claim, coins] : claims) {
        const int before = CoinsEarned();
        std::vector<Code> codes(8);
        {
            std::vector<std::jthread> senders;
            for (Code& code : codes) senders.emplace_back([&] { code = claim(); });
        }
        EXPECT_EQ(std::ranges::count(codes, Code::Success), 1) << coins;
        EXPECT_EQ(std::ranges::count(codes, Code::DuplicateApiRequest), 7) << coins;
        EXPECT_EQ(CoinsEarned() - before, coins);
    }
}

TEST_F(RewardFunctions, ARoundWhoseAnswerWasLostIsPaidOnlyForWhatCameAfter) {
    Claim(Drifted(300, "first"));
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_EQ(Claim(Drifted(450, "first")), Code::Success);
    EXPECT_EQ(CoinsEarned(), 300);
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_EQ(Claim(Drifted(450, "second")), Code::Success);
    EXPECT_EQ(CoinsEarned(), 600);
}

TEST_F(RewardFunctions, PlayRewardsGrowNoFasterThanTheServersClockAndItsOwnTalliesAllow) {
    // Ten seconds of play at the highest angle factor: 15 points a second, times 5.
    const int mostPoints = 10 * 75;
    for (const double points : {1e6, 1e9, 2147483648.0}) {
        ClaimMissionRequest request = Drifted(static_cast<float>(points), Crypto::NewGuid().c_str());
        request.missionStat.actions.push_back({.value = 2147483648.0f, .actionName = "SpendTimeXpRewardMissionAction"});
        request.missionStat.actions.push_back({.value = 1e9f, .actionName = "SpendCoinXpRewardMissionAction"});
        request.missionStat.actions.push_back({.value = 1e6f, .actionName = "EngineUpgradeMissionAction"});
        Claim(request);
    }
    // Coins: two for each three points; the first claim took all ten seconds.
    EXPECT_EQ(CoinsEarned(), mostPoints / 3 * 2);
    int xp = 0;
    player.Arrange([&](LocalServices::Player& account) { xp = account.Statistic("XP"); });
    // One experience point for each ten points, ten for each five minutes (the minute under way counts), and none for
    // coins that were never spent or upgrades that were never tried.
    EXPECT_EQ(xp, mostPoints / 10);

    // With nothing played since, a claim is refused with an answer.
    EXPECT_EQ(Claim(Drifted(1e9f, "later")), Code::NotValidArgumentParameter);
    EXPECT_EQ(CoinsEarned(), mostPoints / 3 * 2);

    // What the server saw spent bounds the spending actions.
    player.Arrange([](LocalServices::Player& account) { account.Take(Constant::CoinItemId, 1000); });
    ClaimMissionRequest spent = Completed("XpRewaredMissions", "XpRewardMission", "spent");
    spent.missionStat.actions = {{.value = 1e9f, .actionName = "SpendCoinXpRewardMissionAction"}};
    EXPECT_EQ(Claim(spent), Code::Success);
    player.Arrange([&](LocalServices::Player& account) { EXPECT_EQ(account.Statistic("XP") - xp, 5); });
}

TEST_F(RewardFunctions, ReportedDriftPointsGrowNoFasterThanTheHighestRate) {
    const UpdateStatisticsRequest claimed{
        .Statistics = {{"Total Drift Points", 2'000'000'000}, {"Highest Drift Point Daily", 2'000'000'000}}};
    player.Wrapped(Constant::FunctionUpdateStatistics, claimed);
    Clock::Advance(TimeSpan::FromSeconds(10));
    player.Wrapped(Constant::FunctionUpdateStatistics, claimed);
    player.Arrange([](LocalServices::Player& account) {
        EXPECT_EQ(account.Statistic("Total Drift Points"), 20 * 75);
        // No drift since the last report can have been longer than the time since it.
        EXPECT_EQ(account.Statistic("Highest Drift Point Daily"), 10 * 75);
    });
    // Honest reports pass whole.
    Clock::Advance(TimeSpan::FromSeconds(10));
    player.Wrapped(Constant::FunctionUpdateStatistics,
                   UpdateStatisticsRequest{.Statistics = {{"Total Drift Points", 20 * 75 + 600}}});
    player.Arrange(
        [](LocalServices::Player& account) { EXPECT_EQ(account.Statistic("Total Drift Points"), 20 * 75 + 600); });
}

TEST_F(RewardFunctions, ARoundPaysForTheTimeThatTheServerSawPlayedAndNeverForIdleDays) {
    // The coins of the round itself, beside those of the levels that it reached.
    int roundCoins = 0;
    const auto claim = [&](TestPlayer& who, float points, float minutes) {
        const auto [code, coins] = ClaimRound(who, points, minutes);
        roundCoins = coins;
        return code;
    };
    // Ten minutes of drifting at the best pace (75 points a second), claimed as they end, pay two coins for three.
    Clock::Advance(TimeSpan::FromMinutes(10) - TimeSpan::FromSeconds(10));
    EXPECT_EQ(claim(player, 45'000, 10), Code::Success);
    EXPECT_EQ(roundCoins, 30'000);

    // An account that never plays claims the most a round could hold after days away, with the ticket it had or
    // signed in again: the time between its calls was nobody's play.
    for (const auto& [days, isSignedInAgain] : {std::pair(1, false), {1, true}, {7, false}, {7, true}}) {
        TestPlayer idle{services};
        const int coins = idle.Amount(Constant::CoinItemId);
        Clock::Advance(TimeSpan::FromDays(days));
        if (isSignedInAgain) idle.SignInAgain();
        EXPECT_EQ(claim(idle, 2147483648.0f, 2147483648.0f), Code::NotValidArgumentParameter) << days;
        EXPECT_EQ(idle.Amount(Constant::CoinItemId), coins) << days;
        idle.Arrange([&](LocalServices::Player& account) { EXPECT_EQ(account.Statistic("Level"), 1) << days; });
    }

    // A round saved as the game closed is claimed in the next session: both sessions count, the day between does not.
    TestPlayer drifter{services};
    Clock::Advance(TimeSpan::FromMinutes(10));
    drifter.Send(UpdateUserDataRequest{.Data = {{"Saved", "round"}}});
    Clock::Advance(TimeSpan::FromDays(1));
    drifter.SignInAgain();
    Clock::Advance(TimeSpan::FromMinutes(10));
    EXPECT_EQ(claim(drifter, 2147483648.0f, 20), Code::Success);
    EXPECT_EQ(roundCoins, 60'000);
}

// The services once ran on a clock a year ahead, and a drifter claimed a round and reported his drift then: back on
// the right clock his next ten minutes pay as an honest drifter's do, where the claim and the report of the wrong
// clock held every round and every report at nothing for a year.
TEST_F(RewardFunctions, ARoundAndADriftReportOnAClockAheadHoldNothingBackOnTheRightClock) {
    const auto round = [&](TestPlayer& who) { return ClaimRound(who, 45'000, 10).second; };
    const auto best = [](TestPlayer& who, int points) {
        who.Wrapped(Constant::FunctionUpdateStatistics,
                    UpdateStatisticsRequest{.Statistics = {{"Highest Drift Point", points}}});
        int kept = 0;
        who.Arrange([&](LocalServices::Player& account) { kept = account.Statistic("Highest Drift Point"); });
        return kept;
    };
    TestPlayer drifter{services}, honest{services};
    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    drifter.SignInAgain();
    Clock::Advance(TimeSpan::FromMinutes(10));
    EXPECT_GT(round(drifter), 0);
    EXPECT_EQ(best(drifter, 600), 600);

    for (TestPlayer* who : {&drifter, &honest}) {
        Clock::Hold(rightNow.AddMinutes(20));
        who->SignInAgain();
        Clock::Advance(TimeSpan::FromMinutes(10));
        const char* const whose = who == &honest ? "honest" : "back on the right clock";
        EXPECT_EQ(round(*who), 30'000) << whose;
        EXPECT_EQ(best(*who, 45'000), 45'000) << whose;
    }
}

// A drifter drives a round on the right clock and saves it; the services start once on a clock a year ahead, where his
// game makes a call or two, and then again on the right clock, where he claims the round: the time that the server
// saw him play before the wrong clock is still his.
TEST_F(RewardFunctions, ACallOnAClockAheadForgetsNoTimeThatTheServerSawPlayedBefore) {
    TestPlayer drifter{services}, honest{services};
    const DateTime rightNow = Clock::UtcNow();
    Clock::Advance(TimeSpan::FromMinutes(10));
    for (TestPlayer* who : {&drifter, &honest}) who->Send(UpdateUserDataRequest{.Data = {{"Saved", "round"}}});

    Clock::Hold(rightNow.AddDays(365));
    drifter.SignInAgain();
    Clock::Advance(TimeSpan::FromHours(2));
    drifter.SignInAgain();

    Clock::Hold(rightNow.AddMinutes(11));
    for (TestPlayer* who : {&drifter, &honest}) {
        who->SignInAgain();
        EXPECT_EQ(ClaimRound(*who, 45'000, 10).second, 30'000) << (who == &honest ? "honest" : "after the wrong clock");
    }
}

TEST_F(RewardFunctions, ABestDriftOfAPeriodCountsNeitherIdleTimeNorTimeBeforeThePeriodBegan) {
    const auto best = [](TestPlayer& who, const char* statistic) {
        who.Wrapped(Constant::FunctionUpdateStatistics,
                    UpdateStatisticsRequest{.Statistics = {{statistic, 2'000'000'000}}});
        int kept = 0;
        who.Arrange([&](LocalServices::Player& account) { kept = account.Statistic(statistic); });
        return kept;
    };
    // Monday the 4th of January 2027, at nine: a week's and an hour's start.
    Clock::Hold(DateTime(2027, 1, 4, 9));
    TestPlayer dormant{services};
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_EQ(best(dormant, "Highest Drift Point Per 1 Hour"), 60 * 75);

    // A week later it comes back 30 s into an hour, and again 30 s into a new week, and reports the longest drift
    // that it could claim: only the 30 s of each period that it was there for count.
    Clock::Hold(DateTime(2027, 1, 11, 10));
    dormant.SignInAgain();
    Clock::Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(best(dormant, "Highest Drift Point Per 1 Hour"), 30 * 75);
    Clock::Hold(DateTime(2027, 1, 18));
    dormant.SignInAgain();
    Clock::Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(best(dormant, "Highest Drift Point Weekly"), 30 * 75);
    EXPECT_EQ(best(dormant, "Highest Drift Point Per 1 Hour"), 30 * 75);
    // With the ticket it had, and no sign-in, nothing of the new hour was seen played.
    Clock::Hold(DateTime(2027, 1, 18, 5, 0, 30));
    EXPECT_EQ(best(dormant, "Highest Drift Point Per 1 Hour"), 0);

    // A new account's report a minute in is cut to a minute's worth, on every board.
    Clock::Hold(DateTime(2027, 1, 18, 5, 10));
    TestPlayer newcomer{services};
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_EQ(best(newcomer, "Highest Drift Point Per 1 Hour"), 60 * 75);
    EXPECT_EQ(best(newcomer, "Highest Drift Point Weekly"), 60 * 75);
}

TEST_F(RewardFunctions, AMissionOfTimeInTheGameIsCompleteOnlyAfterThatMuchPlayInItsLoginDay) {
    // Ten minutes in the game, of the day's missions.
    const ClaimMissionRequest tenMinutes = Completed("DailyMission", "SpendTimeInGameMission");
    const auto claim = [&](TestPlayer& who) {
        return who.Wrapped(Constant::FunctionClaimMission, tenMinutes).errorCode;
    };

    // The honest player claims it once his ten minutes are played, the one under way among them.
    Clock::Advance(TimeSpan::FromMinutes(5));
    EXPECT_EQ(claim(player), Code::NotValidArgumentParameter);
    Clock::Advance(TimeSpan::FromMinutes(4));
    EXPECT_EQ(claim(player), Code::Success);
    EXPECT_GT(CoinsEarned(), 0);
    EXPECT_EQ(claim(player), Code::DuplicateApiRequest);

    // An account that never plays signs in a day later, as its game does, and claims it at once.
    TestPlayer idle{services};
    idle.Wrapped(Constant::FunctionPlayerLogin, PlayerLoginRequest());
    Clock::Advance(TimeSpan::FromDays(1));
    idle.SignInAgain();
    idle.Wrapped(Constant::FunctionPlayerLogin, PlayerLoginRequest());
    const int idleCoins = idle.Amount(Constant::CoinItemId);
    EXPECT_EQ(claim(idle), Code::NotValidArgumentParameter);
    EXPECT_EQ(idle.Amount(Constant::CoinItemId), idleCoins);
}

class FalconFunctions : public RewardFunctions {
protected:
    FalconFunctions() {
        services.Backend().PatchTitleData(Constant::KeyMysteriousFalconData,
                                          {{"targetPoints", 1000},
                                           {"resetIntervalHours", 48},
                                           {"gameEnvironment", 1},
                                           {"rewardList", {{{"rewardID", Constant::CoinItemId}, {"amount", 500}}}}},
                                          false);
    }

    void ReportTotal(int total) {
        player.Wrapped(Constant::FunctionUpdateStatistics,
                       UpdateStatisticsRequest{.Statistics = {{"Total Drift Points", total}}});
    }
    /// The game's record as it writes it, and as the server then keeps it.
    PlayerMysteriousFalconData Write(const PlayerMysteriousFalconData& record) {
        EXPECT_EQ(player
                      .Wrapped(Constant::FunctionUpdateUserReadOnlyData,
                               UpdateUserReadOnlyDataRequest{.key = Constant::KeyMysteriousFalconData,
                                                             .value = ToJson(record),
                                                             .userDataPermission = DataPermission::Public})
                      .errorCode,
                  Code::Success);
        return Stored();
    }
    PlayerMysteriousFalconData Stored() {
        PlayerMysteriousFalconData stored;
        player.Arrange([&](LocalServices::Player& account) {
            stored = account.Read<PlayerMysteriousFalconData>(LocalServices::DataKind::ReadOnly,
                                                              Constant::KeyMysteriousFalconData);
        });
        return stored;
    }
    Code Grant() { return player.Plain(Constant::FunctionGrantMysteriousFalconRewards).errorCode; }
};

TEST_F(FalconFunctions, OnlyTheDriftPointsThatTheServerKeptReachTheTarget) {
    const DateTime reset = Clock::UtcNow();
    // The game's record claims the target; the server keeps its own points in it, and pays nothing for it.
    const PlayerMysteriousFalconData forged =
        Write({.currentPoints = 5000, .completedOn = reset.Ticks(), .canClaimReward = true, .lastReset = reset});
    EXPECT_EQ(forged.currentPoints, 0);
    EXPECT_FALSE(forged.canClaimReward);
    EXPECT_EQ(forged.lastReset, reset);
    EXPECT_EQ(Grant(), Code::NotValidArgumentParameter);

    // Ten seconds of play keep 750 points at most. A total that falls and grows again counts only past its highest.
    ReportTotal(600);
    ReportTotal(100);
    Clock::Advance(TimeSpan::FromSeconds(10));
    ReportTotal(1'000'000);
    EXPECT_EQ(Stored().currentPoints, 850);
    EXPECT_EQ(Grant(), Code::NotValidArgumentParameter);
    Clock::Advance(TimeSpan::FromSeconds(10));
    ReportTotal(1'000'000);
    const PlayerMysteriousFalconData reached = Stored();
    EXPECT_EQ(reached.currentPoints, 1600);
    EXPECT_TRUE(reached.canClaimReward);
    EXPECT_EQ(reached.completedOn, Clock::UtcNow().Ticks());

    const int before = CoinsEarned();
    EXPECT_EQ(Grant(), Code::Success);
    EXPECT_EQ(Grant(), Code::DuplicateApiRequest);
    EXPECT_EQ(CoinsEarned() - before, 500);
    // Claimed, it stays so however the game writes it.
    const PlayerMysteriousFalconData claimed = Write({.currentPoints = 1510, .canClaimReward = true});
    EXPECT_TRUE(claimed.isRewardClaimed);
    EXPECT_FALSE(claimed.canClaimReward);
}

TEST_F(FalconFunctions, ATargetReachedButNotClaimedInTimeIsLost) {
    Write({});
    Clock::Advance(TimeSpan::FromSeconds(10));
    ReportTotal(1200);
    EXPECT_TRUE(Stored().canClaimReward);
    Clock::Advance(TimeSpan::FromHours(49));
    EXPECT_EQ(Grant(), Code::NotValidArgumentParameter);
    const PlayerMysteriousFalconData lost = Write({.currentPoints = 1200, .canClaimReward = true});
    EXPECT_TRUE(lost.lostProgess);
    EXPECT_EQ(lost.currentPoints, 0);
    // Nor do later drift points bring it back.
    ReportTotal(3000);
    EXPECT_EQ(Grant(), Code::NotValidArgumentParameter);
}

TEST_F(RewardFunctions, ClaimsThatNoPlayerCouldMakeAreRefused) {
    Claim(Completed("PoliceCareerMission", "BuyCarMission", "buy-car"));
    const int earned = CoinsEarned();
    ClaimMissionRequest unfinished = Completed("DailyMission", "CarDriftMission");
    unfinished.missionStat.isComplete = false;

    for (const ClaimMissionRequest& request : {
             unfinished,
             Drifted(-300, "round"),
             Completed("DailyMission", "BuyCarMission"),
             Completed("CareerMission", "RepairCarMission", "repair-car"),
             Completed("DrifterCareerMission", "RepairCarMission", "repair-car"),
             Completed("PoliceCareerMission", "RepairCarMission"),
             Completed("PoliceCareerMission", "SpendTimeInCityMapMission", "drifter-city"),
             Completed("PoliceCareerMission", "SpendTimeInDesertMapMission", "police-long-patrol"),
         }) {
        EXPECT_EQ(Claim(request), Code::NotValidArgumentParameter) << ToJson(request);
    }
    EXPECT_EQ(CoinsEarned(), earned);
}

// A login while the services ran on a clock a year ahead counted a year of login days, and back on the right clock
// they stayed counted: the welcome days were over and the daily login's days stood missed. Now that login counts as
// the day's own: no day of the year that never passed is missed, and no welcome or daily day is skipped or paid twice.
TEST_F(RewardFunctions, ALoginOnAClockAheadCountsAsTheDaysOwnBackOnTheRightClock) {
    const auto login = [&] {
        player.SignInAgain();
        return player.Wrapped<PlayerLoginResult>(Constant::FunctionPlayerLogin, PlayerLoginRequest());
    };
    const auto claim = [&](int day) {
        const Code welcome =
            player.Plain(Constant::FunctionClaimOnBoardingReward, ClaimOnBoardingRewardRequest{.dayToClaim = day})
                .errorCode;
        const Code daily =
            player.Wrapped(Constant::FunctionClaimDailyLoginReward, ClaimDailyLoginRewardRequest{.rewardDayIndex = day})
                .errorCode;
        return std::pair{welcome, daily};
    };
    Clock::Advance(TimeSpan::FromDays(1));
    ASSERT_EQ(login().loginInfo.loginDay, 2);
    EXPECT_EQ(claim(2), std::pair(Code::Success, Code::Success));

    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    const PlayerLoginResult ahead = login();
    ASSERT_TRUE(ahead.onBoardingResult);
    EXPECT_TRUE(ahead.onBoardingResult->isOnBoardingCompleted) << "a year of welcome days, on that clock";

    Clock::Hold(rightNow.AddMinutes(5));
    PlayerLoginResult back = login();
    EXPECT_EQ(back.loginInfo.loginDay, 2);
    ASSERT_TRUE(back.onBoardingResult);
    EXPECT_FALSE(back.onBoardingResult->isOnBoardingCompleted);
    EXPECT_EQ(claim(2), std::pair(Code::DuplicateApiRequest, Code::DuplicateApiRequest));
    ASSERT_TRUE(back.weeklyRewardsResult && back.weeklyRewardsResult->dailyRewardCalender);
    EXPECT_LT(DateTime(back.weeklyRewardsResult->dailyRewardCalender->resetTime), Clock::UtcNow().AddDays(8))
        << "the calendar's week ends a week from now, not a year";

    Clock::Advance(TimeSpan::FromDays(1));
    back = login();
    EXPECT_EQ(back.loginInfo.loginDay, 3);
    ASSERT_TRUE(back.onBoardingResult);
    EXPECT_EQ(back.onBoardingResult->claimedItems,
              (std::vector{DayCode::LoggedIn, DayCode::Claimed, DayCode::LoggedIn}));
    EXPECT_EQ(claim(3), std::pair(Code::Success, Code::Success));
}

TEST_F(RewardFunctions, NeitherTheCooldownNorTheCalendarCanBeSkipped) {
    const CareerPathSelectionRequest switchCareer{.selectedCareer = CareerType::Drifter};
    EXPECT_NE(player.Wrapped(Constant::FunctionCareerPathSelection, switchCareer).errorCode, Code::Success);
    // A player who has begun the tutorial cannot start his career again by resetting it.
    player.Arrange([](LocalServices::Player& account) {
        account.Write(LocalServices::DataKind::User, TutorialProgress::Key, TutorialProgress());
    });
    EXPECT_NE(player.Plain(Constant::FunctionResetCareer).errorCode, Code::Success);
    EXPECT_NE(player.Plain(Constant::FunctionResetCareerTutorial).errorCode, Code::Success);
    const PlayerLoginRequest skipDays{.dayTesting = true, .testDaysAhead = 3};
    EXPECT_EQ(player.Wrapped<PlayerLoginResult>("Player Login Dev", skipDays).loginInfo.loginDay, 1);

    services.Backend().PatchTitleData("RemoteSettings", {{"gameSettings", {{"DeveloperBackendIDList", {player.Id()}}}}},
                                      false);
    EXPECT_EQ(player.Wrapped<PlayerLoginResult>("Player Login Dev", skipDays).loginInfo.loginDay, 4);
    EXPECT_EQ(player.Plain(Constant::FunctionResetCareerTutorial).errorCode, Code::Success);
    EXPECT_EQ(player.Wrapped(Constant::FunctionCareerPathSelection, switchCareer).errorCode, Code::Success);
}

}  // namespace
}  // namespace NORV::Testing
