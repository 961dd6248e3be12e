// What honest players earn through the back-end over a day of its clock, against the bounds of what an account may
// earn. It reports figures: the most paid in any of the player's hours and in his day, what waited, and the bounds.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <type_traits>

#include "car/garage/data/car_functions.h"
#include "car/garage/data/car_rental.h"
#include "economy/data/ad_reward_data.h"
#include "economy/data/daily_login_data.h"
#include "economy/data/reward_event_data.h"
#include "economy/data/season_pass_functions.h"
#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/missions/data/challenge_data.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/mission_functions.h"
#include "gameplay/tutorial/data/tutorial_functions.h"
#include "local_services/backend/backend_server.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/backend/play_bounds.h"
#include "local_services/functions/career_functions.h"
#include "local_services/functions/jail_functions.h"
#include "online/data/wanted_functions.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using LocalServices::Earning;

struct Pace {
    /// Seconds from one payment to the next, and hours of play in the day.
    double secondsApart;
    double hours;
};

/// One earning through the back-end's own function: what it paid of the kind that is measured, and what waits.
using Earn = std::function<std::pair<int, int>()>;

/// Earns at that pace for the hours of the player's day, and reports it against the way's bounds of `kind`.
void Play(benchmark::State& state, TestServices& services, Earning way, const std::string& kind, Pace pace,
          const Earn& earn) {
    const LocalServices::EarningBound bound = LocalServices::EarningsGovernor::Bound(services.Backend().Title(), way);
    const DateTime start = Clock::UtcNow();
    std::vector<std::pair<DateTime, int>> paid;
    int held = 0;
    while (Clock::UtcNow() < start.AddHours(pace.hours)) {
        const auto [amount, waiting] = earn();
        paid.emplace_back(Clock::UtcNow(), amount);
        held = waiting;
        Clock::Advance(TimeSpan::FromSeconds(pace.secondsApart));
    }
    // The most that came within any hour that began with a payment.
    std::int64_t mostInAnHour = 0, day = 0;
    for (const auto& [at, amount] : paid) {
        day += amount;
        std::int64_t inHour = 0;
        for (const auto& [other, more] : paid) inHour += other >= at && other < at.AddHours(1) ? more : 0;
        mostInAnHour = std::max(mostInAnHour, inHour);
    }
    const double hourBound = double(bound.perHour.ValueOr(kind, 0)), dayBound = double(bound.perDay.ValueOr(kind, 0));
    state.counters["payments"] = double(paid.size());
    state.counters["most_in_an_hour"] = double(mostInAnHour);
    state.counters["in_the_day"] = double(day);
    state.counters["held"] = held;
    state.counters["hour_bound"] = hourBound;
    state.counters["day_bound"] = dayBound;
    state.counters["share_of_hour_bound"] = double(mostInAnHour) / hourBound;
    state.counters["share_of_day_bound"] = double(day) / dayBound;
}

/// What that way owes the player now of `kind`: what its bounds held back.
int OwedOf(TestServices& services, const TestPlayer& player, Earning way, const std::string& kind) {
    std::int64_t owed = 0;
    services.Backend().Arrange([&](const LocalServices::Realm& realm) {
        const LocalServices::Player account = LocalServices::Player::Get(realm, player.Id());
        owed = LocalServices::EarningsGovernor::Owed(realm, account, way).ValueOr(kind, 0);
    });
    return static_cast<int>(owed);
}

int StatisticOf(TestPlayer& player, const std::string& name) {
    int value = 0;
    player.Arrange([&](LocalServices::Player& account) { value = account.Statistic(name); });
    return value;
}

/// What the player holds of `kind`: his balance of that item, or his statistic of that name (experience).
int HoldingOf(TestServices& services, TestPlayer& player, const std::string& kind) {
    return services.Backend().Title().FindItem(kind) ? player.Amount(kind) : StatisticOf(player, kind);
}

/// The database of the back-end, for what only a game server records (a jailing, a stop's steps, a mended camera).
LocalServices::Database& DatabaseOf(TestServices& services) {
    LocalServices::Database* database = nullptr;
    services.Backend().Arrange([&](const LocalServices::Realm& realm) { database = &realm.database; });
    return *database;
}

/// Plays one player of fresh services at his best, on a clock that moves only by his pace, and reports what `way`
/// paid him of `kind` against its bounds, with what it owes him at the end. `begin` readies what he needs before he
/// plays (a career, other players, a bought pass) and returns his step: one payment's play through the back-end's own
/// functions, as his game calls them. A step that returns nothing was paid what his holding of `kind` grew by; one
/// that returns a number was paid that, read from the answer, where his holding grows by more than the way pays.
template <typename Begin>
void AtHisBest(benchmark::State& state, Pace pace, Earning way, const std::string& kind, const Begin& begin) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        Clock::Hold(Clock::UtcNow());
        TestServices services;
        TestPlayer player{services};
        auto step = begin(services, player);
        Play(state, services, way, kind, pace, [&] {
            int paid = 0;
            if constexpr (std::is_void_v<decltype(step())>) {
                const int before = HoldingOf(services, player, kind);
                step();
                paid = HoldingOf(services, player, kind) - before;
            } else {
                paid = step();
            }
            return std::pair(paid, OwedOf(services, player, way, kind));
        });
        Clock::Reset();
    }
}

/// Two players of the same services, for an officer's turns with drifters.
std::shared_ptr<std::deque<TestPlayer>> TwoDrifters(TestServices& services, bool isDrifterCareer) {
    auto drifters = std::make_shared<std::deque<TestPlayer>>();
    for (int count = 0; count < 2; ++count) {
        TestPlayer& drifter = drifters->emplace_back(services);
        if (isDrifterCareer)
            drifter.Wrapped(Constant::FunctionCareerPathSelection,
                            CareerPathSelectionRequest{.selectedCareer = CareerType::Drifter});
    }
    return drifters;
}

void ChoosePolice(TestPlayer& officer) {
    officer.Wrapped(Constant::FunctionCareerPathSelection,
                    CareerPathSelectionRequest{.selectedCareer = CareerType::Police});
}

/// An officer who ends a chase at that pace, claiming its reward as his game does.
void Officer(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::Chase, Constant::CoinItemId, [](TestServices&, TestPlayer& officer) {
        return [&officer] {
            officer.Arrange([](LocalServices::Player& account) {
                account.Write(LocalServices::DataKind::Server, Constant::ServerDataBustedRewardsOwed,
                              BustedRewardsOwed{1});
            });
            officer.Plain<ClaimBustedRewardsResult>(Constant::FunctionClaimDrifterBustedReward,
                                                    ClaimBustedRewardsRequest{});
        };
    });
}

/// An officer who locks a drifter in a cell at that pace, two drifters taking turns, and books it as his game does.
void Jailer(benchmark::State& state, Pace pace) {
    const std::string xp = CareerUtil::KeysOf(CareerType::Police)->xpStatistic;
    AtHisBest(state, pace, Earning::Jailing, xp, [](TestServices& services, TestPlayer& officer) {
        ChoosePolice(officer);
        return [&services, &officer, &database = DatabaseOf(services), drifters = TwoDrifters(services, true),
                turn = 0]() mutable {
            TestPlayer& drifter = (*drifters)[turn++ % 2];
            LocalServices::RecordJailing(database, services.Backend().Title(), officer.Id(),
                                         {.drifterId = drifter.Id(), .isRealIdShown = true, .riskPoints = 1000});
            officer.Wrapped<ArrestDrifterResult>(
                Constant::FunctionArrestDrifter,
                ArrestDrifterRequest{.drifterBackendId = drifter.Id(), .policeBackendId = officer.Id()});
        };
    });
}

/// A racer who wins a challenge at that pace, of each kind in turn, and claims it as his game does.
void Racer(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::RaceWin, Constant::CoinItemId, [](TestServices&, TestPlayer& racer) {
        return [&racer, race = 0]() mutable {
            const std::string kind = EnumName(static_cast<ChallengeModeType>(race++ % 4));
            racer.Arrange([&](LocalServices::Player& account) {
                ChallengeWinsOwed owed;
                owed.wins[kind] = 1;
                account.Write(LocalServices::DataKind::ReadOnly, Constant::ReadOnlyChallengeWinsOwed, owed);
            });
            racer.Wrapped<GrantChallengeRewardsResult>(Constant::FunctionGrantChallengeRewards,
                                                       GrantChallengeRewardsRequest{.challengeType = kind});
        };
    });
}

/// A player who claims, each login day, every daily mission and every career mission of his career that the day lets
/// him, as his game does once each is done, and signs in again at the next.
void MissionsPlayer(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::Mission, Constant::CoinItemId, [](TestServices& services, TestPlayer& player) {
        player.Wrapped(Constant::FunctionPlayerLogin, PlayerLoginRequest());
        ChoosePolice(player);
        return [&player, &catalogue = services.Backend().Title().Data(Constant::TitleDataMissionKey)] {
            player.Wrapped(Constant::FunctionPlayerLogin, PlayerLoginRequest());
            for (const auto& [category, claimedAs] :
                 {std::pair("DailyMission", "DailyMission"), std::pair("CareerMission", "PoliceCareerMission")}) {
                for (const Json& mission : catalogue.at(category)) {
                    if (mission.value("careerType", 0) == int(CareerType::Drifter)) continue;
                    const std::string type = mission.at("type").get<std::string>();
                    ClaimMissionRequest request{
                        .userDataKey = claimedAs,
                        .missionStat = {.missionName = type.substr(0, type.find(',')), .isComplete = true}};
                    if (mission.contains("uniqueId"))
                        request.missionStat.customProperty =
                            TextMap{{"uniqueId", mission.at("uniqueId").get<std::string>()}};
                    player.Wrapped(Constant::FunctionClaimMission, request);
                }
            }
        };
    });
}

/// An officer who stops a drifter at that pace, two drifters taking turns, each stop with every gain of a police stop
/// that his game server saw: the licence asked of a wanted drifter, the seat in the police car, the freeze.
void Stopper(benchmark::State& state, Pace pace) {
    const std::string xp = CareerUtil::KeysOf(CareerType::Police)->xpStatistic;
    AtHisBest(state, pace, Earning::Stop, xp, [](TestServices& services, TestPlayer& officer) {
        ChoosePolice(officer);
        std::string entity;
        officer.Arrange([&](LocalServices::Player& account) { entity = account.EntityId(); });
        return [&services, &officer, &database = DatabaseOf(services), entity, drifters = TwoDrifters(services, false),
                turn = 0]() mutable {
            const std::string drifter = (*drifters)[turn++ % 2].Id();
            for (const char* activity : {"GainAskIdOnRiskDrifter", "GainEscortIntoCar", "GainFreezeVehicle"}) {
                LocalServices::RecordCareerActivity(database, services.Backend().Title(), officer.Id(), activity, {},
                                                    drifter);
                officer.Wrapped<ExecuteCareerActivityXpResult>(
                    Constant::FunctionExecuteCareerActivityXp,
                    ExecuteCareerActivityXpRequest{.titleId = entity,
                                                   .backendId = officer.Id(),
                                                   .careerType = CareerType::Police,
                                                   .activityType = activity});
            }
        };
    });
}

/// An officer who mends a speed camera that his game server saw at that pace, and books it as his game does.
void CameraMender(benchmark::State& state, Pace pace) {
    const std::string xp = CareerUtil::KeysOf(CareerType::Police)->xpStatistic;
    AtHisBest(state, pace, Earning::SpeedCamera, xp, [](TestServices& services, TestPlayer& officer) {
        ChoosePolice(officer);
        return [&services, &officer, &database = DatabaseOf(services)] {
            LocalServices::RecordCareerActivity(database, services.Backend().Title(), officer.Id(), "GainFixCamera");
            officer.Wrapped<UpdateSpeedCameraXpResult>(Constant::FunctionUpdateSpeedCameraXp,
                                                       UpdateSpeedCameraXpRequest{.careerType = CareerType::Police});
        };
    });
}

/// A player who watches the store's key ads, a whole window of watches each time one opens.
void AdWatcher(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::AdWatch, Constant::KeyItemId, [](TestServices&, TestPlayer& player) {
        return [&player] {
            for (int watch = 0; watch <= 4; ++watch) {
                player.Wrapped<GrantAdRewardsResult>(
                    Constant::FunctionGrantAdRewards,
                    GrantAdRewardsRequest{
                        .dataToUpdate = fmt::format(R"({{"freeKeyInStore": {{"currentCounter": {}}}}})", watch),
                        .placementKey = "freeKeyInStore"});
            }
        };
    });
}

/// A player who signs in each day and claims the login calendar's day at once.
void CalendarPlayer(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::DailyLogin, Constant::CoinItemId, [](TestServices&, TestPlayer& player) {
        return [&player] {
            const auto login = player.Wrapped<PlayerLoginResult>(Constant::FunctionPlayerLogin, PlayerLoginRequest());
            const CheckForWeeklyRewardsResult& week = *login.weeklyRewardsResult;
            const int day = static_cast<int>(week.dailyRewardCalender->collectedDays.at(week.currentWeek).size());
            player.Plain(Constant::FunctionClaimDailyLoginCalendar,
                         ClaimDailyLoginCalendarRequest{.currentWeek = week.currentWeek, .claimDay = day});
        };
    });
}

/// A new player who takes the tutorial's lessons one after another, each paying its experience.
void Learner(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::Tutorial, "XP", [](TestServices&, TestPlayer& player) {
        return [&player] {
            player.Wrapped<UpdatePlayerXpResult>(Constant::FunctionUpdatePlayerXp,
                                                 UpdatePlayerXpRequest{.updateXp = 30});
        };
    });
}

/// A drifter who drifts at the highest angle without a pause and claims the round's rewards at that pace, as his game
/// does back in the garage.
void Drifter(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::PlayRound, Constant::CoinItemId, [pace](TestServices&, TestPlayer& drifter) {
        const double points = LocalServices::PlayBounds::Game().driftPointsPerSecond * pace.secondsApart;
        return [&drifter, points] {
            ClaimMissionRequest request{.userDataKey = "XpRewaredMissions",
                                        .missionStat = {.missionName = "XpRewardMission", .isComplete = true}};
            request.missionStat.customProperty = TextMap{{"uniqueId", Crypto::NewGuid()}};
            request.missionStat.actions = {
                {.value = static_cast<float>(points), .actionName = "DriftExpRewardMissionAction"}};
            const Json answer = drifter.Plain<Json>(Constant::FunctionClaimMission, drifter.Wrap(ToJson(request)));
            int coins = 0;
            for (const Json& item : answer.value("missionRewards", Json::array()))
                coins += item.value("Id", "") == Constant::CoinItemId ? item.value("Amount", 0) : 0;
            return coins;
        };
    });
}

/// A player who has bought the season's pass and every tier with keys from the store, and claims every reward of
/// every tier, free and premium, in one claim.
void SeasonPassHolder(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::SeasonPass, Constant::CoinItemId, [](TestServices& services, TestPlayer& player) {
        const auto season = services.Backend().Title().Read<SeasonGameConfig>(Constant::TitleNewSeasonGameConfig);
        const std::vector<SeasonPassTierConfig>& tiers = season.seasonPassConfig.tierConfigs;
        player.Arrange([](LocalServices::Player& account) { account.Grant(Constant::KeyItemId, 10'000); });
        player.Wrapped<PurchaseSeasonPassResult>(
            Constant::FunctionPurchaseSeasonPass,
            PurchaseSeasonPassRequest{.seasonPassItemId = season.seasonPassConfig.seasonPassItemId,
                                      .seasonVersion = season.seasonVersion});
        player.Wrapped<PurchaseSeasonPassTierResult>(
            Constant::FunctionPurchaseSeasonPassTier,
            PurchaseSeasonPassTierRequest{.lastSelectedIndex = static_cast<int>(std::ssize(tiers)) - 1,
                                          .seasonVersion = season.seasonVersion});
        ClaimSeasonPassTierRequest claim{.seasonVersion = season.seasonVersion};
        for (int tier = 0; tier < std::ssize(tiers); ++tier) {
            for (int reward = 0; reward < std::ssize(tiers[tier].tierRewards); ++reward)
                claim.tierIndexs[tier].push_back(reward);
        }
        return
            [&player, claim] { player.Wrapped<ClaimSeasonPassTierResult>(Constant::FunctionClaimTierRewards, claim); };
    });
}

/// A new player who drifts without a pause from his first sign-in, reporting his running total of drift points as
/// his game does; he claims the falcon's rewards the moment his points reach its target, and opens the mystery box
/// the moment its window opens. What he is paid is read from the answers: the box pays a bundle, which its bound
/// counts as one box whatever coins it holds.
void EventPlayer(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::RewardEvent, Constant::CoinItemId, [](TestServices& services, TestPlayer& player) {
        const auto falcon = services.Backend().Title().Read<MysteriousFalconConfig>(Constant::KeyMysteriousFalconData);
        const auto box = services.Backend().Title().Read<MysteryBoxConfig>(Constant::KeyMysteryBoxData);
        const DateTime start = Clock::UtcNow();
        // The server takes the box's window as open only after its first moment.
        const DateTime boxOpens = start.AddHours(box.availableTimeInHour).AddSeconds(1);
        return [&player, falcon, start, boxOpens, isFalconClaimed = false, isBoxOpened = false]() mutable {
            const int total = static_cast<int>(LocalServices::PlayBounds::Game().driftPointsPerSecond *
                                               (Clock::UtcNow() - start).TotalSeconds());
            player.Wrapped(Constant::FunctionUpdateStatistics,
                           UpdateStatisticsRequest{.Statistics = {{"Total Drift Points", total}}});
            int coins = 0;
            if (!isFalconClaimed && total >= falcon.targetPoints) {
                isFalconClaimed = true;
                const auto granted =
                    player.Plain<GrantEventRewardsResult>(Constant::FunctionGrantMysteriousFalconRewards);
                for (const InventoryItem& item : granted.InventoryItems.value_or(std::vector<InventoryItem>()))
                    coins += item.Id == Constant::CoinItemId ? item.Amount.value_or(0) : 0;
            }
            if (!isBoxOpened && Clock::UtcNow() >= boxOpens) {
                isBoxOpened = true;
                player.Plain<GrantEventRewardsResult>(Constant::FunctionGrantMysteryBoxRewards);
            }
            return coins;
        };
    });
}

/// A player past every rank that the career path asks for, who takes each of its steps in turn and claims it at
/// once.
void CareerPathPlayer(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::CareerPath, Constant::CoinItemId, [](TestServices& services, TestPlayer& player) {
        const Json& path = services.Backend().Title().Data(Constant::TitleCareerOnBoardingActions);
        std::vector<std::string> steps;
        int highestRank = 0;
        for (const Json& step : path.at("onBoardingActions")) {
            steps.push_back(step.at("type").get<std::string>());
            highestRank = std::max(highestRank, step.value("requiredLevel", 0));
        }
        player.Wrapped(Constant::FunctionCareerPathSelection,
                       CareerPathSelectionRequest{.selectedCareer = CareerType::Drifter});
        // As his promotions left his rank: a step opens once the rank that it names is passed.
        const std::string rank = CareerUtil::KeysOf(CareerType::Drifter)->rankStatistic;
        player.Arrange([&](LocalServices::Player& account) { account.SetStatistic(rank, highestRank + 1); });
        return [&player, steps] {
            for (const std::string& step : steps) {
                for (const bool isClaim : {false, true}) {
                    player.Wrapped<UpdateCareerOnBoardingRewardResult>(
                        Constant::FunctionUpdateCareerOnBoardingReward,
                        UpdateCareerOnBoardingRewardRequest{.isClaimAction = isClaim, .progressActionType = step});
                }
            }
        };
    });
}

// At his best: drifting at the highest angle without a pause, each round of ten minutes claimed as it ends, for half
// the day; the first claim, as he signs in, has nothing played yet.
BENCHMARK_CAPTURE(Drifter, AtHisBest, Pace{.secondsApart = 10 * 60, .hours = 12})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
/// A player who goes through every stage of the car rental's round, its ads watched, the moment the round opens.
void Renter(benchmark::State& state, Pace pace) {
    AtHisBest(state, pace, Earning::CarRental, Constant::CoinItemId, [](TestServices& services, TestPlayer& player) {
        return [&player, rentals = services.Backend()
                                       .Title()
                                       .Read<CarRentingSystem>(Constant::TitleDataCarRentalConfig)
                                       .rentalProgression] {
            for (int stage = 0; stage < std::ssize(rentals.stages); ++stage) {
                if (rentals.stages[stage].requiresAd) {
                    player.Wrapped<CompleteCarRentalAdStageResult>(Constant::FunctionCompleteCarRentalAdStage,
                                                                   CompleteCarRentalAdStageRequest{.stage = stage});
                } else {
                    player.Wrapped<GrantCarRentRewardsResult>(
                        Constant::FunctionGrantCarRentRewards,
                        GrantCarRentRewardsRequest{.playerCarRentalProgress = {.currentStage = stage},
                                                   .localDate = Clock::UtcNow()});
                }
            }
        };
    });
}

// At his best: two drifters of his game taking turns, each chased the moment he is out of his 4 minutes of jail, in
// chases of their shortest (two rams for a star and four more to freeze: about 6 s), for half the day.
BENCHMARK_CAPTURE(Officer, AtHisBest, Pace{.secondsApart = 120 + 6, .hours = 12})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// The busiest officer of the scenarios: a chase from the alert to the arrest in a couple of minutes, and the next
// wanted drifter found a few minutes later, for an evening.
BENCHMARK_CAPTURE(Officer, BusiestOfTheScenarios, Pace{.secondsApart = 5 * 60, .hours = 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// At his best: two drifters taking turns, each stopped again the moment his game lets him, the stop and escort to
// the cell taking a few seconds, for half the day; a drifter still serving his sentence pays no jailing.
BENCHMARK_CAPTURE(Jailer, AtHisBest, Pace{.secondsApart = 60 + 5, .hours = 12})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// At his best: every mission of each login day claimed the moment the day opens, two days running. Two login days
// fall within one hour only across midnight, which the bound's two days' draws hold.
BENCHMARK_CAPTURE(MissionsPlayer, AtHisBest, Pace{.secondsApart = 24 * 3600, .hours = 48})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// The busiest missions player of the scenarios: a login day's daily and career missions claimed in one sitting.
BENCHMARK_CAPTURE(MissionsPlayer, BusiestOfTheScenarios, Pace{.secondsApart = 24 * 3600, .hours = 24})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// At his best: every challenge of the day's limits won back to back, a minute each.
BENCHMARK_CAPTURE(Racer, AtHisBest, Pace{.secondsApart = 60, .hours = 40.0 / 60})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// At his best: two drifters taking turns, each stopped again the moment his game lets him (the police career's
// interaction cooldown, 120 s), every gain of a stop in each, for half the day.
BENCHMARK_CAPTURE(Stopper, AtHisBest, Pace{.secondsApart = 60, .hours = 12})->Iterations(1)->Unit(benchmark::kSecond);
// At his best: a camera mended the moment the police career's cooldown of 5 minutes is over, for half the day.
BENCHMARK_CAPTURE(CameraMender, AtHisBest, Pace{.secondsApart = 5 * 60 + 1, .hours = 12})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// At his best: the key placement's five watches the moment each window opens, 8 hours after the last, all day.
BENCHMARK_CAPTURE(AdWatcher, AtHisBest, Pace{.secondsApart = 8 * 3600, .hours = 24})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// At his best: each calendar day claimed the moment it opens, for two weeks.
BENCHMARK_CAPTURE(CalendarPlayer, AtHisBest, Pace{.secondsApart = 24 * 3600, .hours = 14 * 24})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// At his best: every stage of the car rental's round the moment the round opens, a day after the last, for two days.
BENCHMARK_CAPTURE(Renter, AtHisBest, Pace{.secondsApart = 24 * 3600, .hours = 48})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// At his best: the tutorial's lessons a minute each, until it pays no more.
BENCHMARK_CAPTURE(Learner, AtHisBest, Pace{.secondsApart = 60, .hours = 0.25})->Iterations(1)->Unit(benchmark::kSecond);
// At his best: the pass and every tier bought, and all their rewards claimed, the moment the season opens; nothing
// more comes of it that day.
BENCHMARK_CAPTURE(SeasonPassHolder, AtHisBest, Pace{.secondsApart = 12 * 3600, .hours = 12})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// At his best: the falcon's target reached as fast as drifting makes its points, some six minutes in, and the mystery
// box opened as its window opens an hour after his first sign-in, both in his first hour; he drifts on all day.
BENCHMARK_CAPTURE(EventPlayer, AtHisBest, Pace{.secondsApart = 10, .hours = 12})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// At his best: every step of the career path taken and claimed in one sitting.
BENCHMARK_CAPTURE(CareerPathPlayer, AtHisBest, Pace{.secondsApart = 12 * 3600, .hours = 12})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace NORV::Testing
