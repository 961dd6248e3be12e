#include <gtest/gtest.h>

#include <deque>

#include "economy/data/ad_reward_data.h"
#include "economy/data/daily_login_data.h"
#include "economy/data/reward_event_data.h"
#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/missions/data/challenge_data.h"
#include "gameplay/missions/data/mission_functions.h"
#include "local_services/backend/backend_server.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/functions/career_functions.h"
#include "local_services/functions/challenge_functions.h"
#include "local_services/functions/jail_functions.h"
#include "online/data/wanted_functions.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// The title data's busted reward and sentence (750 coins, 4 minutes): an officer's chases pay at most 30 times in an
/// hour and 360 times in a day.
constexpr int Reward = 750, ChasesAnHour = 30, ChasesADay = 360;

class EarningsGovernorTest : public testing::Test {
protected:
    /// As the game server books each chase that the officer ended.
    static void Owe(TestPlayer& officer, int chases) {
        officer.Arrange([&](LocalServices::Player& account) {
            account.Write(LocalServices::DataKind::Server, Constant::ServerDataBustedRewardsOwed,
                          BustedRewardsOwed{chases});
        });
    }

    /// Claims that many chases' rewards, a few seconds apart. Returns the coins that came, and what the last left owed.
    std::pair<int, int> Claim(TestPlayer& officer, int chases) {
        const int before = officer.Amount(Constant::CoinItemId);
        int held = 0;
        for (int count = 0; count < chases; ++count) {
            Clock::Advance(TimeSpan::FromSeconds(5));
            const auto result = officer.Plain<ClaimBustedRewardsResult>(Constant::FunctionClaimDrifterBustedReward,
                                                                        ClaimBustedRewardsRequest{});
            EXPECT_EQ(result.errorCode, NorvFunctionErrorCode::Success) << result.errorMessage;
            held = result.heldItems.empty() ? 0 : *result.heldItems.front().Amount;
        }
        return {officer.Amount(Constant::CoinItemId) - before, held};
    }

    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    TestServices services;
    TestPlayer officer{services};
};

TEST_F(EarningsGovernorTest, AnAccountsChasesPayNoFasterThanTheBusiestHonestOfficersAndTheRestWaitsForRoom) {
    Owe(officer, 1000);
    // An hour's worth pays in full, however fast it comes; the two chases beyond it are owed, not lost.
    EXPECT_EQ(Claim(officer, ChasesAnHour), std::pair(ChasesAnHour * Reward, 0));
    EXPECT_EQ(Claim(officer, 2), std::pair(0, 2 * Reward));

    // Another officer's chase is his own: it pays in full.
    TestPlayer honest{services};
    Owe(honest, 1);
    EXPECT_EQ(Claim(honest, 1), std::pair(Reward, 0));

    // Once the hour is over, the next sign-in pays what was owed, and the next chase pays.
    Clock::Advance(TimeSpan::FromHours(1));
    const int before = officer.Amount(Constant::CoinItemId);
    officer.SignInAgain();
    EXPECT_EQ(officer.Amount(Constant::CoinItemId) - before, 2 * Reward);
    EXPECT_EQ(Claim(officer, 1), std::pair(Reward, 0));

    // A day holds twelve such hours: past them, a fresh hour pays nothing until the day is over.
    EXPECT_EQ(Claim(officer, ChasesAnHour - 3), std::pair((ChasesAnHour - 3) * Reward, 0));
    for (int hour = 2; hour < ChasesADay / ChasesAnHour; ++hour) {
        Clock::Advance(TimeSpan::FromHours(1));
        EXPECT_EQ(Claim(officer, ChasesAnHour), std::pair(ChasesAnHour * Reward, 0)) << hour;
    }
    Clock::Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(Claim(officer, 1), std::pair(0, Reward));
    Clock::Advance(TimeSpan::FromHours(12));
    EXPECT_EQ(Claim(officer, 1), std::pair(2 * Reward, 0));
}

// A ring makes a fresh drifter account for each jailing of one officer: each paid its experience, since a drifter is
// paced only against the same officer. Now his jailings pay no more in an hour than the busiest honest officer's.
TEST_F(EarningsGovernorTest, FreshDriftersJailedOneAfterAnotherEarnTheirOfficerNoMoreThanTheBusiestHonestOfficer) {
    // A cooldown of 20 minutes between an officer's stops of one drifter: 6 jailings an hour, of 50 experience each.
    services.Backend().PatchTitleData(Constant::GameCareerConfig,
                                      {{"policeCareer", {{"interactionCooldownDuration", 1200}}}}, false);
    constexpr int JailingsAnHour = 6, Xp = 50;
    officer.Wrapped(Constant::FunctionCareerPathSelection,
                    CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
    LocalServices::Database* database = nullptr;
    services.Backend().Arrange([&](const LocalServices::Realm& realm) { database = &realm.database; });
    const auto experience = [&] {
        return officer.Send(GetStatisticsRequest{.Names = {CareerUtil::KeysOf(CareerType::Police)->xpStatistic}})
            .Statistics.at(0)
            .Value;
    };
    const int before = experience();
    std::deque<TestPlayer> drifters;
    for (int jailing = 0; jailing < JailingsAnHour + 2; ++jailing) {
        TestPlayer& drifter = drifters.emplace_back(services);
        drifter.Wrapped(Constant::FunctionCareerPathSelection,
                        CareerPathSelectionRequest{.selectedCareer = CareerType::Drifter});
        LocalServices::RecordJailing(*database, services.Backend().Title(), officer.Id(),
                                     {.drifterId = drifter.Id(), .isRealIdShown = true, .riskPoints = 1000});
        const auto arrest = officer.Wrapped<ArrestDrifterResult>(
            Constant::FunctionArrestDrifter,
            ArrestDrifterRequest{.drifterBackendId = drifter.Id(), .policeBackendId = officer.Id()});
        ASSERT_EQ(arrest.errorCode, NorvFunctionErrorCode::Success) << arrest.errorMessage;
        Clock::Advance(TimeSpan::FromSeconds(30));
    }
    EXPECT_EQ(experience() - before, JailingsAnHour * Xp);

    Clock::Advance(TimeSpan::FromHours(1));
    officer.SignInAgain();
    EXPECT_EQ(experience() - before, (JailingsAnHour + 2) * Xp);
}

// The same for the steps of stops: an officer who seats a fresh drifter in his car after another has each escort's
// experience only as fast as the busiest honest officer's stops pay.
TEST_F(EarningsGovernorTest, StopsOfFreshDriftersOneAfterAnotherEarnTheirOfficerNoMoreThanTheBusiestHonestOfficer) {
    // 6 stops an hour, each worth every gain of the police career's stop: 15 for the licence, 15 for the seat, 10 for
    // the freeze.
    services.Backend().PatchTitleData(Constant::GameCareerConfig,
                                      {{"policeCareer", {{"interactionCooldownDuration", 1200}}}}, false);
    constexpr int AnHour = 6 * (15 + 15 + 10), Escort = 15;
    officer.Wrapped(Constant::FunctionCareerPathSelection,
                    CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
    LocalServices::Database* database = nullptr;
    std::string entity;
    services.Backend().Arrange([&](const LocalServices::Realm& realm) { database = &realm.database; });
    officer.Arrange([&](LocalServices::Player& account) { entity = account.EntityId(); });
    int xp = 0;
    for (int escort = 0; escort < AnHour / Escort + 2; ++escort) {
        LocalServices::RecordCareerActivity(*database, services.Backend().Title(), officer.Id(), "GainEscortIntoCar",
                                            {}, "fresh drifter " + std::to_string(escort));
        const auto paid = officer.Wrapped<ExecuteCareerActivityXpResult>(
            Constant::FunctionExecuteCareerActivityXp,
            ExecuteCareerActivityXpRequest{.titleId = entity,
                                           .backendId = officer.Id(),
                                           .careerType = CareerType::Police,
                                           .activityType = "GainEscortIntoCar"});
        ASSERT_EQ(paid.errorCode, NorvFunctionErrorCode::Success) << paid.errorMessage;
        xp = paid.updatedData->updatedXp;
        Clock::Advance(TimeSpan::FromSeconds(30));
    }
    EXPECT_EQ(xp, AnHour);

    Clock::Advance(TimeSpan::FromHours(1));
    officer.SignInAgain();
    EXPECT_EQ(officer.Send(GetStatisticsRequest{.Names = {"PoliceXp"}}).Statistics.at(0).Value,
              (AnHour / Escort + 2) * Escort);
}

// A developer's sign-in may skip login days, and each login day's missions are claimed afresh: claimed one skipped day
// after another, they paid every day's rewards within the hour. Now missions pay an account no more in an hour, or in a
// day, than two login days' draws could (23,400 coins), and the rest waits for room; honest days pay in full.
TEST_F(EarningsGovernorTest, MissionsOfSkippedLoginDaysPayNoMoreThanTwoLoginDaysAndTheRestWaitsForRoom) {
    // The experience of the days reaches level 2, which pays its own 300 coins once.
    constexpr int Bound = 23'400, DayPaid = 300 + 2000, DayXp = 20, LevelTwo = 300;
    // Returns the coins that the day's answers say were held for later.
    const auto claimDay = [](TestPlayer& player) {
        int held = 0;
        for (const auto& [category, mission, uniqueId] :
             {std::tuple("DailyMission", "DailyLoginMission", ""),
              std::tuple("PoliceCareerMission", "BuyCarMission", "buy-car")}) {
            ClaimMissionRequest request{.userDataKey = category,
                                        .missionStat = {.missionName = mission, .isComplete = true}};
            if (*uniqueId) request.missionStat.customProperty = TextMap{{"uniqueId", uniqueId}};
            const Json answer = player
                                    .Send(ExecuteFunctionRequest{Constant::FunctionClaimMission,
                                                                 ToJsonTree(player.Wrap(ToJson(request)))})
                                    .FunctionResult;
            const auto result = FromJsonTree<BackendCommonFunctionResult>(answer);
            EXPECT_EQ(result.errorCode, NorvFunctionErrorCode::Success) << mission << " " << result.errorMessage;
            for (const InventoryItem& item :
                 FromJsonTree<std::vector<InventoryItem>>(answer.value("heldItems", Json::array()))) {
                if (item.Id == Constant::CoinItemId) held += item.Amount.value_or(0);
            }
        }
        return held;
    };
    const auto xp = [](TestPlayer& player) {
        return player.Send(GetStatisticsRequest{.Names = {"XP"}}).Statistics.at(0).Value;
    };
    TestPlayer honest{services};
    for (TestPlayer* player : {&officer, &honest}) {
        player->Wrapped(Constant::FunctionPlayerLogin, PlayerLoginRequest());
        player->Wrapped(Constant::FunctionCareerPathSelection,
                        CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
    }
    services.Backend().PatchTitleData("RemoteSettings",
                                      {{"gameSettings", {{"DeveloperBackendIDList", {officer.Id()}}}}}, false);

    const int before = officer.Amount(Constant::CoinItemId), xpBefore = xp(officer);
    constexpr int Days = Bound / DayPaid + 2;
    int held = 0;
    for (int day = 0; day < Days; ++day) {
        Clock::Advance(TimeSpan::FromMinutes(2));
        held += claimDay(officer);
        officer.Wrapped("Player Login Dev", PlayerLoginRequest{.dayTesting = true, .testDaysAhead = 1});
    }
    EXPECT_EQ(officer.Amount(Constant::CoinItemId) - before, Bound + LevelTwo);
    EXPECT_EQ(xp(officer) - xpBefore, Days * DayXp);
    // The answers that held coins back said how many, every one of them.
    EXPECT_EQ(held, Days * DayPaid - Bound);

    // Honest days, the second begun at midnight within the hour of the first, pay in full.
    const int honestBefore = honest.Amount(Constant::CoinItemId);
    EXPECT_EQ(claimDay(honest), 0);
    Clock::Advance(TimeSpan::FromDays(1));
    honest.Wrapped(Constant::FunctionPlayerLogin, PlayerLoginRequest());
    EXPECT_EQ(claimDay(honest), 0);
    EXPECT_EQ(honest.Amount(Constant::CoinItemId) - honestBefore, 2 * DayPaid);

    // What waited comes at the sign-in once the day is over.
    Clock::Advance(TimeSpan::FromHours(1));
    officer.SignInAgain();
    EXPECT_EQ(officer.Amount(Constant::CoinItemId) - before, Days * DayPaid + LevelTwo);
}

// The store's rewarded ads pay a window of watches and then wait: a day of them, each window the moment it opens,
// is all paid.
TEST_F(EarningsGovernorTest, ADayOfRewardedAdsAtTheirSoonestIsPaidInFull) {
    int keys = 0;
    const int before = officer.Amount(Constant::KeyItemId);
    for (int window = 0; window < 3; ++window) {
        for (int watch = 0; watch <= 4; ++watch) {
            const auto result = officer.Wrapped<GrantAdRewardsResult>(
                Constant::FunctionGrantAdRewards,
                GrantAdRewardsRequest{
                    .dataToUpdate = fmt::format(R"({{"freeKeyInStore": {{"currentCounter": {}}}}})", watch),
                    .placementKey = "freeKeyInStore"});
            ASSERT_EQ(result.errorCode, NorvFunctionErrorCode::Success) << window << " " << watch;
            keys += std::array{1, 1, 2, 2, 4}[watch];
        }
        Clock::Advance(TimeSpan::FromHours(8));
    }
    EXPECT_EQ(officer.Amount(Constant::KeyItemId) - before, keys);
}

// The same sign-in opens the login calendar's next day at each skipped day: eight weeks of it were paid within the
// hour. Now the calendar and the welcome days pay no more in an hour, or a day, than the two best weeks of the
// calendar and every welcome day (17,000 coins), which an honest player who lets them wait may claim at once.
TEST_F(EarningsGovernorTest, CalendarDaysOfSkippedLoginDaysPayNoMoreThanTwoWeeksAndTheWelcomeDays) {
    constexpr int Bound = 7'500 + 9'500, EightWeeks = 1'500 + 2'250 + 3'000 + 4'500 + 1'500 + 2'250 + 3'000 + 4'500;
    services.Backend().PatchTitleData("RemoteSettings",
                                      {{"gameSettings", {{"DeveloperBackendIDList", {officer.Id()}}}}}, false);
    const int before = officer.Amount(Constant::CoinItemId);
    const auto claimCalendar = [](TestPlayer& player, const PlayerLoginResult& login) {
        const CheckForWeeklyRewardsResult& week = *login.weeklyRewardsResult;
        const int day = static_cast<int>(week.dailyRewardCalender->collectedDays.at(week.currentWeek).size());
        const auto claimed =
            player.Plain(Constant::FunctionClaimDailyLoginCalendar,
                         ClaimDailyLoginCalendarRequest{.currentWeek = week.currentWeek, .claimDay = day});
        EXPECT_EQ(claimed.errorCode, NorvFunctionErrorCode::Success) << claimed.errorMessage;
    };
    claimCalendar(officer, officer.Wrapped<PlayerLoginResult>(Constant::FunctionPlayerLogin, PlayerLoginRequest()));
    for (int day = 1; day < 8 * 7; ++day) {
        claimCalendar(officer, officer.Wrapped<PlayerLoginResult>(
                                   "Player Login Dev", PlayerLoginRequest{.dayTesting = true, .testDaysAhead = 1}));
    }
    EXPECT_EQ(officer.Amount(Constant::CoinItemId) - before, Bound);

    // An honest player's week of calendar days, all claimed on its last day, is paid in full.
    TestPlayer honest{services};
    const int honestBefore = honest.Amount(Constant::CoinItemId);
    for (int day = 0; day < 6; ++day) {
        honest.Wrapped(Constant::FunctionPlayerLogin, PlayerLoginRequest());
        Clock::Advance(TimeSpan::FromDays(1));
    }
    const auto last = honest.Wrapped<PlayerLoginResult>(Constant::FunctionPlayerLogin, PlayerLoginRequest());
    for (int day = 1; day <= 7; ++day) {
        const auto claimed = honest.Plain(
            Constant::FunctionClaimDailyLoginCalendar,
            ClaimDailyLoginCalendarRequest{.currentWeek = last.weeklyRewardsResult->currentWeek, .claimDay = day});
        EXPECT_EQ(claimed.errorCode, NorvFunctionErrorCode::Success) << day << " " << claimed.errorMessage;
    }
    EXPECT_EQ(honest.Amount(Constant::CoinItemId) - honestBefore, 1'500);

    // The officer's day is over by now: what waited comes at his sign-in.
    Clock::Advance(TimeSpan::FromHours(1));
    officer.SignInAgain();
    EXPECT_EQ(officer.Amount(Constant::CoinItemId) - before, EightWeeks);
}

// A new account's mystery box, its one reward whatever it draws, is paid whole, and once.
TEST_F(EarningsGovernorTest, ANewAccountsMysteryBoxPaysItsRewardWholeAndOnce) {
    Clock::Advance(TimeSpan::FromMinutes(61));
    const auto opened = officer.Plain<GrantEventRewardsResult>(Constant::FunctionGrantMysteryBoxRewards);
    ASSERT_EQ(opened.errorCode, NorvFunctionErrorCode::Success) << opened.errorMessage;
    ASSERT_TRUE(opened.InventoryItems.has_value());
    EXPECT_FALSE(opened.InventoryItems->empty());
    EXPECT_EQ(officer.Plain(Constant::FunctionGrantMysteryBoxRewards).errorCode,
              NorvFunctionErrorCode::DuplicateApiRequest);
}

// An account made while the services ran on a clock a year ahead: back on the right clock it counts as made at its
// next sign-in, so its mystery box opens an hour after that, where the box stayed shut for a year and the game counted
// the account's days from next year. An account made on the right clock keeps its first sign-in.
TEST_F(EarningsGovernorTest, AnAccountMadeOnAClockAheadOpensItsMysteryBoxAnHourAfterItsSignInBackOnTheRightClock) {
    const DateTime rightNow = Clock::UtcNow();
    const DateTime made = officer.login.Account.FirstLogin;
    Clock::Hold(rightNow.AddDays(365));
    TestPlayer early{services};
    Clock::Hold(rightNow.AddMinutes(2));
    early.SignInAgain();
    officer.SignInAgain();
    EXPECT_EQ(early.login.Account.FirstLogin, Clock::UtcNow()) << "made a year from now";
    EXPECT_EQ(officer.login.Account.FirstLogin, made) << "the honest control";

    Clock::Advance(TimeSpan::FromMinutes(61));
    const auto opened = early.Plain<GrantEventRewardsResult>(Constant::FunctionGrantMysteryBoxRewards);
    EXPECT_EQ(opened.errorCode, NorvFunctionErrorCode::Success) << opened.errorMessage;
}

// The sign-in paid what seven of the ways owed: what speed cameras, the tutorial, the season pass, the reward events,
// the career path and the car rental owed stayed owed for good, and the tutorial, the career path and the mystery box
// pay once an account, so no later earning of theirs carried it. Every way has its bound of the title data, and the
// next sign-in once there is room pays what each of them owes.
TEST_F(EarningsGovernorTest, EveryWayHasABoundAndTheNextSignInPaysWhatEachOwes) {
    using LocalServices::Earning, LocalServices::EarningsGovernor;
    // Of each way, what it owes of one item or statistic, beyond all that its bound let pass.
    struct Owing {
        Earning way;
        std::string item;
        std::int64_t owed = 0;
    };
    std::vector<Owing> owing;
    const auto balance = [&](const std::string& item) {
        int amount = 0;
        officer.Arrange([&](LocalServices::Player& account) {
            amount = services.Backend().Title().FindItem(item) ? account.Amount(item) : account.Statistic(item);
        });
        return amount;
    };
    services.Backend().Arrange([&](const LocalServices::Realm& realm) {
        LocalServices::Player account = LocalServices::Player::Get(realm, officer.Id());
        for (const Earning way : EnumValues<Earning>()) {
            const LocalServices::EarningBound bound = EarningsGovernor::Bound(realm.title, way);
            Owing& owes = owing.emplace_back(Owing{.way = way});
            // Coins where the way pays them, else a statistic, else a currency: what a balance shows whole.
            const auto rank = [&](const std::string& item) {
                const CatalogItem* listed = realm.title.FindItem(item);
                return item == Constant::CoinItemId ? 3 : !listed ? 2 : listed->Type == "currency" ? 1 : 0;
            };
            for (const auto& [item, perHour] : bound.perHour) {
                if (perHour > 0 && bound.perDay.ValueOr(item, 0) > 0 && rank(item) > 0 &&
                    (owes.item.empty() || rank(item) > rank(owes.item)))
                    owes.item = item;
            }
            if (owes.item.empty()) {
                ADD_FAILURE() << EnumName(way) << " pays nothing in an hour and a day";
                continue;
            }
            const std::int64_t room = std::min(bound.perHour.ValueOr(owes.item, 0), bound.perDay.ValueOr(owes.item, 0));
            owes.owed = std::min<std::int64_t>(room, 100);
            const LocalServices::Earned earned =
                EarningsGovernor::Pay(realm, account, way, {{owes.item, room + owes.owed}});
            EXPECT_EQ(earned.owed.ValueOr(owes.item, 0), owes.owed) << EnumName(way);
        }
    });

    std::map<std::string, std::int64_t> due, before;
    for (const Owing& owes : owing) {
        due[owes.item] += owes.owed;
        before[owes.item] = balance(owes.item);
    }
    Clock::Advance(TimeSpan::FromDays(1) + TimeSpan::FromMinutes(1));
    officer.SignInAgain();
    for (const auto& [item, amount] : due) EXPECT_EQ(balance(item) - before[item], amount) << item;
    services.Backend().Arrange([&](const LocalServices::Realm& realm) {
        const LocalServices::Player account = LocalServices::Player::Get(realm, officer.Id());
        for (const Owing& owes : owing)
            EXPECT_TRUE(EarningsGovernor::Owed(realm, account, owes.way).empty())
                << EnumName(owes.way) << " owes still";
    });
}

// After one start of the services on a clock a year ahead, the ledger's hour and day began a year from now: back on
// the right clock, what the race wins owed stayed owed, new wins paid nothing and a sign-in days later paid nothing.
// A window never starts after now: one stored later is over, and a new one starts now.
TEST_F(EarningsGovernorTest, AClockThatWentBackMeetsAWindowThatStartsNow) {
    // One challenge of each kind a day: 1,750 coins an hour and a day, of which a street race pays 400.
    services.Backend().PatchTitleData("RemoteSettings",
                                      {{"gameSettings",
                                        {{"challengeSettings",
                                          {{"StreetRace", {{"dailyPlayLimit", 1}}},
                                           {"ClimbingChallenge", {{"dailyPlayLimit", 1}}},
                                           {"DriftPoint", {{"dailyPlayLimit", 1}}},
                                           {"RandomPoint", {{"dailyPlayLimit", 1}}}}}}}},
                                      false);
    constexpr int Bound = 1'750, Win = 400, Owed = 6 * Win - Bound;
    LocalServices::Database* database = nullptr;
    services.Backend().Arrange([&](const LocalServices::Realm& realm) { database = &realm.database; });
    // A street race that a game server saw the racer win, and his game's claim of it: the coins it paid.
    const auto win = [&](TestPlayer& racer) {
        LocalServices::RecordChallengeWin(*database, services.Backend().Title(), racer.Id(), "",
                                          static_cast<uint8_t>(ChallengeModeType::StreetRace));
        const int before = racer.Amount(Constant::CoinItemId);
        const auto claimed = racer.Wrapped<GrantChallengeRewardsResult>(
            Constant::FunctionGrantChallengeRewards, GrantChallengeRewardsRequest{.challengeType = "StreetRace"});
        EXPECT_EQ(claimed.errorCode, NorvFunctionErrorCode::Success) << claimed.errorMessage;
        Clock::Advance(TimeSpan::FromSeconds(30));
        return racer.Amount(Constant::CoinItemId) - before;
    };
    TestPlayer racer{services}, honest{services};
    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    for (TestPlayer* player : {&officer, &racer}) {
        player->SignInAgain();
        int paid = 0;
        for (int race = 0; race < 6; ++race) paid += win(*player);
        EXPECT_EQ(paid, Bound);
    }

    // Back on the right clock, the next win pays with what was owed, and so does a sign-in two days later.
    Clock::Hold(rightNow.AddMinutes(10));
    EXPECT_EQ(win(racer), Win + Owed);
    Clock::Advance(TimeSpan::FromDays(2));
    const int before = officer.Amount(Constant::CoinItemId);
    officer.SignInAgain();
    EXPECT_EQ(officer.Amount(Constant::CoinItemId) - before, Owed);
    EXPECT_EQ(win(officer), Win);

    // An honest racer who won on the right clock all along is paid each win, up to the bound.
    int paid = 0;
    for (int race = 0; race < 5; ++race) paid += win(honest);
    EXPECT_EQ(paid, Bound);
}

// The same for the ways' own waits: a camera's cooldown or a window of ads begun on a clock a year ahead held every
// repair and every watch for a year once the clock was right again.
TEST_F(EarningsGovernorTest, ACameraCooldownAndAWindowOfAdsBegunOnAClockAheadAreOverBackOnTheRightClock) {
    officer.Wrapped(Constant::FunctionCareerPathSelection,
                    CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
    LocalServices::Database* database = nullptr;
    services.Backend().Arrange([&](const LocalServices::Realm& realm) { database = &realm.database; });
    // A camera that a game server saw the officer mend, and his game's booking of it.
    const auto mend = [&] {
        LocalServices::RecordCareerActivity(*database, services.Backend().Title(), officer.Id(), "GainFixCamera");
        return officer
            .Wrapped<UpdateSpeedCameraXpResult>(Constant::FunctionUpdateSpeedCameraXp,
                                                UpdateSpeedCameraXpRequest{.careerType = CareerType::Police})
            .errorCode;
    };
    // A whole window of the key placement's watches: those that paid.
    const auto watchWindow = [&] {
        int paid = 0;
        for (int watch = 0; watch <= 4; ++watch) {
            paid += officer
                        .Wrapped<GrantAdRewardsResult>(
                            Constant::FunctionGrantAdRewards,
                            GrantAdRewardsRequest{
                                .dataToUpdate = fmt::format(R"({{"freeKeyInStore": {{"currentCounter": {}}}}})", watch),
                                .placementKey = "freeKeyInStore"})
                        .errorCode == NorvFunctionErrorCode::Success;
        }
        return paid;
    };
    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    officer.SignInAgain();
    EXPECT_EQ(mend(), NorvFunctionErrorCode::Success);
    EXPECT_EQ(watchWindow(), 5);

    Clock::Hold(rightNow.AddMinutes(10));
    EXPECT_EQ(mend(), NorvFunctionErrorCode::Success);
    EXPECT_EQ(watchWindow(), 5);
    // From then on the waits hold as ever.
    Clock::Advance(TimeSpan::FromMinutes(1));
    EXPECT_NE(mend(), NorvFunctionErrorCode::Success);
    EXPECT_EQ(watchWindow(), 0);
}

// A drifter at the best pace all day, ten minutes of drifting claimed every ten minutes, is paid each hour in full up
// to the day's twelve hours of that pace; the rest waits for room and comes at a sign-in once the day is over.
TEST_F(EarningsGovernorTest, RoundsOfPlayAtTheBestPaceAllDayPayTwelveHoursAndTheRestWaitsForRoom) {
    constexpr int RoundCoins = 30'000, HourCoins = 6 * RoundCoins;
    TestPlayer drifter{services};
    const auto claim = [&] {
        ClaimMissionRequest request{.userDataKey = "XpRewaredMissions",
                                    .missionStat = {.missionName = "XpRewardMission", .isComplete = true}};
        request.missionStat.customProperty = TextMap{{"uniqueId", Crypto::NewGuid()}};
        request.missionStat.actions = {{.value = 45'000, .actionName = "DriftExpRewardMissionAction"}};
        const auto result = drifter.Wrapped<ClaimMissionResult>(Constant::FunctionClaimMission, request);
        EXPECT_EQ(result.errorCode, NorvFunctionErrorCode::Success) << result.errorMessage;
        int coins = 0;
        for (const InventoryItem& item : result.missionRewards.value_or(std::vector<InventoryItem>()))
            coins += item.Id == Constant::CoinItemId ? item.Amount.value_or(0) : 0;
        return coins;
    };
    std::vector<int> paidByHour(24);
    for (int& paid : paidByHour) {
        for (int round = 0; round < 6; ++round) {
            Clock::Advance(TimeSpan::FromMinutes(10));
            paid += claim();
        }
    }
    EXPECT_EQ(std::vector(paidByHour.begin(), paidByHour.begin() + 12), std::vector(12, HourCoins));
    EXPECT_EQ(std::vector(paidByHour.begin() + 12, paidByHour.end()), std::vector(12, 0));

    Clock::Advance(TimeSpan::FromMinutes(10));
    const int before = drifter.Amount(Constant::CoinItemId);
    drifter.SignInAgain();
    EXPECT_EQ(drifter.Amount(Constant::CoinItemId) - before, HourCoins);
}

// And a login day: one begun on a clock a year ahead opened no new login day for a year, and with it no calendar day,
// no daily login day and no new day of missions. It is taken as today's, begun now: the next opens a day later, and
// the year of days that the clock ahead counted is not counted.
TEST_F(EarningsGovernorTest, ALoginDayBegunOnAClockAheadIsTakenAsBeginningNowBackOnTheRightClock) {
    const auto loginDay = [&] {
        return officer.Wrapped<PlayerLoginResult>(Constant::FunctionPlayerLogin, PlayerLoginRequest())
            .loginInfo.loginDay;
    };
    const int today = loginDay();
    const DateTime rightNow = Clock::UtcNow();
    Clock::Hold(rightNow.AddDays(365));
    officer.SignInAgain();
    EXPECT_EQ(loginDay(), today + 365) << "on that clock";

    Clock::Hold(rightNow.AddMinutes(10));
    EXPECT_EQ(loginDay(), today) << "no day more for the clock that went back";
    Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(loginDay(), today + 1);
}

}  // namespace
}  // namespace NORV::Testing
