#include "realtime/online_fixture.h"

#include <thread>

#include "support/lossy_relay.h"

#include "economy/data/inventory.h"
#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/missions/data/challenge_data.h"
#include "gameplay/missions/data/mission_functions.h"
#include "local_services/backend/play_bounds.h"
#include "local_services/backend/play_sessions.h"
#include "local_services/backend/player.h"
#include "local_services/realtime/wanted_chase.h"
#include "online/data/user_custom_properties.h"
#include "online/data/view_call_ids.h"
#include "online/data/wanted_functions.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;
using GameServicesTest = OnlineTest;

/// The career activities that the back-end keeps of what the game server saw the player do, with the witness who alone
/// may book a charge.
std::vector<std::string> Witnessed(OnlinePlayer& player) {
    std::vector<std::string> activities;
    player.account.Arrange([&](LocalServices::Player& account) {
        const auto witnessed = account.Read<Velkor::WitnessedCareerActivities>(
            LocalServices::DataKind::Server, Velkor::Constant::ServerDataWitnessedCareerActivities);
        for (const Velkor::WitnessedCareerActivity& seen : witnessed.activities)
            activities.push_back(seen.activityType + (seen.witnessId.empty() ? "" : " for " + seen.witnessId));
    });
    return activities;
}

void ChooseCareer(OnlinePlayer& player, Velkor::CareerType career) {
    player.account.Wrapped(Velkor::Constant::FunctionCareerPathSelection,
                           Velkor::CareerPathSelectionRequest{.selectedCareer = career});
}

/// As a drifter's game has it jailed for leaving a game while it was wanted: the back-end holds its sentence.
void Sentence(OnlinePlayer& drifter) {
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    drifter.account.Arrange([](LocalServices::Player& account) {
        account.Write(LocalServices::DataKind::ReadOnly, Velkor::Constant::DrifterPenaltyKey,
                      Velkor::WantedDisconnectedState{1, 0});
    });
    const auto arrest = drifter.account.Wrapped<Velkor::ArrestDrifterResult>(
        Velkor::Constant::FunctionArrestDrifter,
        Velkor::ArrestDrifterRequest{.drifterBackendId = drifter.account.Id(),
                                     .policeBackendId = Velkor::Constant::PenaltyPoliceBackendId,
                                     .wantedArrestRequest = {.skipXpProcessing = true, .removePenalty = true}});
    ASSERT_EQ(arrest.errorCode, Velkor::NorvFunctionErrorCode::Success) << arrest.errorMessage;
}

/// The drifter's own game, as it jails him for the arrest that ended his chase: the back-end holds his sentence from
/// now.
void BeginTheSentence(OnlinePlayer& drifter) {
    const auto arrest = drifter.account.Wrapped<Velkor::ArrestDrifterResult>(
        Velkor::Constant::FunctionArrestDrifter,
        Velkor::ArrestDrifterRequest{.drifterBackendId = drifter.account.Id(),
                                     .wantedArrestRequest = {.skipXpProcessing = true}});
    ASSERT_EQ(arrest.errorCode, Velkor::NorvFunctionErrorCode::Success) << arrest.errorMessage;
}

/// The title data's sentence: 4 minutes.
constexpr double SentenceSeconds = 4 * 60;

/// The drifter buys a try of the jail's lock and wins it at once, each tap in the middle of its arc: his sentence ends.
void PickTheLock(OnlinePlayer& drifter, const LocalServices::TitleContent& title) {
    const auto wheel =
        FromJsonTree<Velkor::MiniGamesRoot>(title.Data(Velkor::Constant::TitleMiniGameConfig)).miniGames.front().config;
    const auto paid = drifter.account.Wrapped<Velkor::MiniGameTryResult>(
        Velkor::Constant::FunctionSubtractCurrency,
        Velkor::SubtractCurrentRequest{
            .itemId = Velkor::Constant::CoinItemId, .amount = 100, .placement = "PlayMiniGame"});
    ASSERT_TRUE(paid.miniGameTry) << paid.errorMessage;
    Velkor::MiniGameRound round(wheel, *paid.miniGameTry);
    while (round.IsRunning()) {
        round.Advance(1.0 / 60);
        const float off = Velkor::MiniGameRound::AngularDistance(round.PointerAngle(), round.Target().centre);
        if (std::abs(off) * 4 <= round.Target().halfSize) round.OnTap();
    }
    Clock::Advance(TimeSpan::FromSeconds(round.TapSeconds().back()));
    const auto escaped = drifter.account.Plain<Velkor::DrifterMiniGameCompletedResult>(
        Velkor::Constant::FunctionDrifterMiniGameCompleted,
        Velkor::DrifterMiniGameCompletedRequest{.tapSeconds = round.TapSeconds()});
    EXPECT_EQ(escaped.errorCode, Velkor::NorvFunctionErrorCode::Success) << escaped.errorMessage;
}

/// Metres a second at which the tests' cars drive: a little short of the top speed of the car that each account holds.
constexpr float DrivingMetresPerSecond = 60;

/// Moves each car to its place as its game would drive it there, in a straight line at a fast car's pace, with a
/// command each second of the servers' clock: the game server counts a car only where it could have driven. A car
/// that moves a few metres goes there at once.
void DriveTo(const std::vector<std::pair<Ref<Puppet>, Vector3>>& moves, const std::function<void()>& settle) {
    std::vector<Vector3> starts;
    float longest = 0;
    for (const auto& [car, to] : moves) {
        starts.push_back(car->Object().Position());
        longest = std::max(longest, Distance(starts.back(), to));
    }
    const bool isFar = longest > 10;
    const int steps = std::max(1, CeilToInt(longest / DrivingMetresPerSecond));
    for (int step = 1; step <= steps; ++step) {
        if (isFar) Clock::Advance(TimeSpan::FromSeconds(1));
        for (size_t index = 0; index < moves.size(); ++index)
            moves[index].first->Object().SetPosition(Lerp(starts[index], moves[index].second, float(step) / steps));
        // A command goes out each network tick: one of them, and then everything sent before, reaches the server.
        Testing::RunFrames(6);
        settle();
    }
}

/// Reports the car at that place for one tick, as a lying game would, and back where it was after `meanwhile`. The
/// server sees it where it stands first: a car unheard of while the servers' clock moved on could have driven there.
void Leap(const Ref<Puppet>& car, OnlinePlayer& owner, Vector3 to, const std::function<void()>& meanwhile) {
    Testing::RunFrames(6);
    owner.Settle();
    const Vector3 from = car->Object().Position();
    car->Object().SetPosition(to);
    Testing::RunFrames(6);
    owner.Settle();
    meanwhile();
    car->Object().SetPosition(from);
    Testing::RunFrames(6);
    owner.Settle();
}

/// A drifter's and an officer's cars where the server sees them, spawned on the first call and driven after.
/// Where a game makes its player's car and character before it sets them down.
constexpr Vector3 MadeAt{-1, 0, 0};

struct ChaseCars {
    Ref<Puppet> car;
    Ref<Puppet> patrol;

    void Place(OnlinePlayer& drifter, OnlinePlayer& officer, Vector3 drifterAt, Vector3 patrolAt) {
        const auto settle = [&] {
            drifter.Settle();
            officer.Settle();
        };
        if (car) return DriveTo({{car, drifterAt}, {patrol, patrolAt}}, settle);
        // Where their games make them as they come into play, and driven from there.
        drifter.Stream();
        officer.Stream();
        car = drifter.SpawnCar(MadeAt);
        patrol = officer.SpawnCar(MadeAt);
        Testing::RunFrames(6);
        settle();
        DriveTo({{car, drifterAt}, {patrol, patrolAt}}, settle);
    }
};

/// A player's car where his game makes it as he comes into play, and driven from there to `at`.
void DriveIn(OnlinePlayer& player, Vector3 at) {
    player.Stream();
    const Ref<Puppet> car = player.SpawnCar(MadeAt);
    DriveTo({{car, at}}, [&] { player.Settle(); });
}

/// The currency of the busted reward in the title data.
constexpr const char* BustedRewardId = "238e01f4-93ac-4250-9f95-9012047fad7b";

/// Hit points of the title data's sources, which a drifter's game claims.
constexpr int PoliceCarGain = 15, DrifterCarGain = 5, SpeedCameraGain = 20, BarrierGain = 2, FoodTruckGain = 8;
/// Seconds after which the title data lets a car pay again for the same source.
constexpr double CarCoolDownSeconds = 2;

/// One star, as the drifter's car rams the patrol beside it twice, a cool-down apart.
void RamThePatrolForAStar(OnlinePlayer& drifter) {
    for (int claim = 0; claim < 2; ++claim) {
        drifter.Wanted().SendDrifterHitPoints(PoliceCarGain);
        drifter.Settle();
        Clock::Advance(TimeSpan::FromSeconds(CarCoolDownSeconds));
    }
}

/// The officer rams the drifter `times` times, as often as one car can ram another, each ram worth `points`.
void RamTimes(OnlinePlayer& by, OnlinePlayer& drifter, int times, int points = 1) {
    for (int count = 0; count < times; ++count) {
        Clock::Advance(TimeSpan::FromSeconds(LocalServices::WantedChase::ShortestHitSeconds));
        by.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), points);
        by.Settle();
    }
}

/// A one-star drifter, as above, whom the officer takes up from its alert and rams once.
void TakeUpAndRamOnce(OnlinePlayer& officer, OnlinePlayer& drifter) {
    RamThePatrolForAStar(drifter);
    officer.Wanted().SendPoliceAcceptToChasePlayer(
        officer.game.Next<RequestForChaseWantedPlayer>().wantedPlayerActorId);
    ASSERT_TRUE(officer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
    Clock::Advance(TimeSpan::FromSeconds(LocalServices::WantedChase::ShortestHitSeconds));
    officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
    officer.Settle();
}

/// Whether the officer's claim of a busted reward is paid: one claim, which takes one reward that waits for him.
bool IsPaid(OnlinePlayer& officer) {
    return officer.account
               .Plain<Velkor::ClaimBustedRewardsResult>(Velkor::Constant::FunctionClaimDrifterBustedReward,
                                                        Velkor::ClaimBustedRewardsRequest{})
               .errorCode == Velkor::NorvFunctionErrorCode::Success;
}

/// Whether the back-end holds a penalty that the drifter owes for leaving a chase.
bool HasPenalty(OnlinePlayer& drifter) {
    bool found = false;
    drifter.account.Arrange([&](LocalServices::Player& account) {
        found = account.Data(LocalServices::DataKind::ReadOnly, Velkor::Constant::DrifterPenaltyKey).has_value();
    });
    return found;
}

class WantedTest : public OnlineTest {
protected:
    /// As the drifter's car rams the patrol beside it, once a cool-down: a police car's points a claim.
    void Earn(int points) {
        for (; points > 0; points -= PoliceCarGain) {
            drifter.Wanted().SendDrifterHitPoints(PoliceCarGain);
            drifter.Settle();
            Skip(CarCoolDownSeconds);
        }
    }

    /// Both cars where the server sees them, side by side unless the patrol is put elsewhere.
    void Drive(Vector3 drifterAt, Vector3 patrolAt) {
        cars.Place(drifter, officer, drifterAt, patrolAt);
        car = cars.car;
        patrol = cars.patrol;
    }

    /// Two stars, and the officer on the drifter's tail.
    void StartChase() {
        if (!car) Drive({0, 0, 0}, {0, 0, -5});
        Earn(50);
        TakeChase();
    }

    /// The officer takes the alert of the drifter's two stars.
    void TakeChase() {
        auto alert = officer.game.Next<RequestForChaseWantedPlayer>();
        // An alert goes out with each new star.
        while (alert.hitPointData.stars < 2) alert = officer.game.Next<RequestForChaseWantedPlayer>();
        EXPECT_THAT(alert, FieldsAre(drifter.ActorId(), HitPointData{60, 2}, 3, 0, 0));
        officer.Wanted().SendPoliceAcceptToChasePlayer(alert.wantedPlayerActorId);
        EXPECT_TRUE(officer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
    }

    /// As often as one car can ram another.
    void Hit(OnlinePlayer& by, int times, int points = 1) { RamTimes(by, drifter, times, points); }

    /// Whether the drifter's game, claiming two stars' worth of rams of the patrol beside him, was given any stars.
    bool EarnsStars() {
        Earn(50);
        HitPointData level;
        while (drifter.game.Count<DrifterHitPointResponse>() > 0)
            level = drifter.game.Next<DrifterHitPointResponse>().hitPointData;
        return level.stars > 0;
    }

    /// Two stars, the chase taken by an officer beside the drifter, its five rams and its end, in seconds: the arrest,
    /// or the freeze's window run out, or let go by the officer.
    void Bust(OnlinePlayer& by, uint8_t end, bool letsGo = false) {
        Earn(50);
        by.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
        ASSERT_TRUE(by.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
        // The ends of the chases that he heard of before his own.
        while (by.game.Count<OnWantedCompleted>() > 0) by.game.Next<OnWantedCompleted>();
        Hit(by, 5);
        by.game.Next<RequestArrestFrozenWantedPlayer>();
        if (end == ChaseEnd::Arrested) {
            by.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
        } else if (letsGo) {
            by.Wanted().ReleaseFrozenWantedPlayerRequest(drifter.ActorId());
        } else {
            Skip(15);
        }
        EXPECT_EQ(by.game.Next<OnWantedCompleted>().reason, end);
    }

    OnlinePlayer& drifter = InGame();
    OnlinePlayer& officer = InGame("Officer", "Police");
    Ref<Puppet> car;
    Ref<Puppet> patrol;
    ChaseCars cars;
};

TEST_F(WantedTest, AChaseEndsInAnArrest) {
    OnlinePlayer& passer = InGame();
    StartChase();
    for (const HitPointData level :
         {HitPointData{15, 0}, HitPointData{30, 1}, HitPointData{45, 1}, HitPointData{60, 2}})
        EXPECT_EQ(drifter.game.Next<DrifterHitPointResponse>().hitPointData, level);
    EXPECT_EQ(passer.game.Next<OnDrifterWantedLevelChanged>().hitPointData.stars, 1);
    EXPECT_EQ(passer.game.Next<OnDrifterWantedLevelChanged>().hitPointData.stars, 2);
    passer.Wanted().SendAllWantedPlayerDataRequest();
    EXPECT_THAT(passer.game.Next<AllWantedPlayerDataResponse>().allWantedPlayerActorIds,
                ElementsAre(drifter.ActorId()));

    // Only the police chase, a report is one hit, and nobody is arrested before the freeze.
    passer.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
    EXPECT_FALSE(passer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
    Hit(passer, 9);
    Hit(officer, 1, 1000);
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    Hit(officer, 3);
    for (int hits = 0; hits <= 4; ++hits) {
        EXPECT_THAT(drifter.game.Next<WantedChaseStatusUpdate>(), FieldsAre(drifter.ActorId(), 5, hits, 3, 0, 1));
    }
    EXPECT_EQ(officer.game.Count<RequestArrestFrozenWantedPlayer>(), 0);

    Hit(officer, 1);
    drifter.game.Next<FreezeWantedPlayerRequest>();
    EXPECT_EQ(officer.game.Next<RequestArrestFrozenWantedPlayer>().arrestWindowSeconds, 15);
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    const uint8_t officerId = officer.ActorId();
    for (OnlinePlayer* player : {&drifter, &officer, &passer}) {
        EXPECT_THAT(player->game.Next<OnWantedCompleted>(), FieldsAre(drifter.ActorId(), 3, ElementsAre(officerId), _,
                                                                      ElementsAre(5), _, officerId, officerId, 2));
    }
    EXPECT_EQ(passer.game.Count<RequestForChaseWantedPlayer>(), 0);
}

// A drifter's game claims hit points by their amount alone, and a colluding game claims them from nothing: a claim
// pays only for a source of that amount that the server saw, from the positions that it trusts.
TEST_F(WantedTest, AStarClaimPaysOnlyForACarThatTheServerSawBesideTheDriftersOwnCar) {
    const auto claim = [&](int points, double wait = CarCoolDownSeconds) {
        drifter.Wanted().SendDrifterHitPoints(points);
        const int total = drifter.game.Next<DrifterHitPointResponse>().hitPointData.totalHitPoints;
        Skip(wait);
        return total;
    };
    // The patrol 300 m off, and another drifter's car 300 m the other way.
    Drive({0, 0, 0}, {0, 0, 300});
    OnlinePlayer& rival = InGame("Rival");
    rival.Stream();
    const Ref<Puppet> rivalCar = rival.SpawnCar(MadeAt);
    Testing::RunFrames(6);
    rival.Settle();
    DriveTo({{rivalCar, {0, 0, -300}}}, [&] { rival.Settle(); });

    // No claim of any amount pays from nothing, however often; nor a ram of the patrol beside which the drifter's game
    // put its car for a tick.
    for (const int points : {255, SpeedCameraGain, PoliceCarGain, FoodTruckGain, DrifterCarGain, BarrierGain, 1})
        EXPECT_EQ(claim(points), 0) << points;
    Drive({0, 0, 0}, {0, 0, 300});
    Leap(car, drifter, {0, 0, 295}, [&] { EXPECT_EQ(claim(PoliceCarGain, 0), 0); });
    Skip(CarCoolDownSeconds);
    officer.Settle();
    EXPECT_EQ(officer.game.Count<OnDrifterWantedLevelChanged>(), 0);
    EXPECT_EQ(officer.game.Count<RequestForChaseWantedPlayer>(), 0);

    // Beside the patrol, a police car's claim pays and a drifter's car's does not; the same car pays again only after
    // its cool-down.
    Drive({0, 0, 0}, {0, 0, -5});
    EXPECT_EQ(claim(DrifterCarGain), 0);
    EXPECT_EQ(claim(PoliceCarGain, 1), 15);
    EXPECT_EQ(claim(PoliceCarGain, 1), 15);
    // The new star reaches the drifter before the totals, from which its game could not tell that it changed.
    EXPECT_EQ(claim(PoliceCarGain), 30);
    EXPECT_TRUE((drifter.game.HeardBefore<OnDrifterWantedLevelChanged, DrifterHitPointResponse>()));
    EXPECT_EQ(drifter.game.Next<OnDrifterWantedLevelChanged>().hitPointData, (HitPointData{30, 1}));
    EXPECT_EQ(claim(FoodTruckGain), 30);

    // Beside the other drifter's car, its claim pays too; no claim pays sooner after another than a game makes them.
    DriveTo({{rivalCar, {3, 0, 0}}}, [&] { rival.Settle(); });
    EXPECT_EQ(claim(DrifterCarGain, 0.7), 35);
    EXPECT_EQ(claim(PoliceCarGain, 0.1), 35);
    EXPECT_EQ(claim(PoliceCarGain), 50);
    // Only a change of stars is told to everybody.
    officer.Settle();
    EXPECT_EQ(officer.game.Count<OnDrifterWantedLevelChanged>(), 2);
}

// The map's barriers and food trucks are simulated by each game alone: the server pays for one only beside the spot
// where the map sets it down, each once in its cool-down, and none to a drifter of more stars than it allows.
TEST_F(WantedTest, AStarClaimPaysForABarrierOrAFoodTruckOnlyBesideWhereTheMapSetsItDown) {
    const auto claim = [&](int points) {
        drifter.Wanted().SendDrifterHitPoints(points);
        const int total = drifter.game.Next<DrifterHitPointResponse>().hitPointData.totalHitPoints;
        Skip(1);
        return total;
    };
    // The highway's drift square: a food truck at its south side and barriers across its north, 260 m away.
    const Vector3 foodTruck(143, 0, -694), barrier(279, 0, -435);
    Drive(foodTruck + Vector3(0, 0, 40), {0, 0, 300});
    EXPECT_EQ(claim(FoodTruckGain), 0) << "40 m off";
    Drive(foodTruck + Vector3(4, 0, 0), {0, 0, 300});
    EXPECT_EQ(claim(BarrierGain), 0);
    int total = 0;
    for (int count = 0; count < 3; ++count) EXPECT_EQ(claim(FoodTruckGain), total += FoodTruckGain);
    Drive(barrier + Vector3(0, 0, 3), {0, 0, 300});
    EXPECT_EQ(claim(FoodTruckGain), total);
    EXPECT_EQ(claim(BarrierGain), total += BarrierGain);

    // Two stars are more than a barrier pays for.
    Drive(foodTruck + Vector3(4, 0, 0), {0, 0, 300});
    while (total < 50) EXPECT_EQ(claim(FoodTruckGain), total += FoodTruckGain);
    Drive(barrier + Vector3(0, 0, 3), {0, 0, 300});
    EXPECT_EQ(claim(BarrierGain), total);
}

// A speed camera pays a drifter for the blow of his own car that the server saw break it, once.
TEST_F(WantedTest, AStarClaimPaysForASpeedCameraOnlyOnceTheDriftersOwnBlowBrokeIt) {
    const auto claim = [](OnlinePlayer& by, int points) {
        by.Wanted().SendDrifterHitPoints(points);
        const int total = by.game.Next<DrifterHitPointResponse>().hitPointData.totalHitPoints;
        Skip(1);
        return total;
    };
    drifter.Settle();
    const Vector3 camera = drifter.Cameras().SpeedCameraBufferElements().value().at(1).position;
    Drive(camera + Vector3(0, 0, 2), {0, 0, 300});
    EXPECT_EQ(claim(drifter, SpeedCameraGain), 0) << "beside the whole camera";
    drifter.Cameras().DamageCamera(1, 255);
    EXPECT_EQ(claim(drifter, SpeedCameraGain), 20);
    EXPECT_EQ(claim(drifter, SpeedCameraGain), 20) << "the same break again";

    // Another drifter's account beside it claims the break for itself.
    OnlinePlayer& accomplice = InGame("Accomplice");
    accomplice.Stream();
    const Ref<Puppet> accompliceCar = accomplice.SpawnCar(MadeAt);
    Testing::RunFrames(6);
    DriveTo({{accompliceCar, camera + Vector3(0, 0, 4)}}, [&] { accomplice.Settle(); });
    EXPECT_EQ(claim(accomplice, SpeedCameraGain), 0);
}

TEST_F(WantedTest, AChaseAlsoEndsWithoutAnArrest) {
    StartChase();
    Hit(officer, 5);
    drifter.Settle();
    for (OnlinePlayer* player : {&drifter, &officer}) {
        while (player->game.Count<WantedChaseStatusUpdate>() > 0) player->game.Next<WantedChaseStatusUpdate>();
    }
    Skip(15);
    // Nobody made the arrest: the stars are cleared first, and nothing about them follows the end.
    EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Freeze);
    EXPECT_TRUE((officer.game.HeardBefore<OnDrifterWantedLevelChanged, OnWantedCompleted>()));
    OnDrifterWantedLevelChanged last;
    while (officer.game.Count<OnDrifterWantedLevelChanged>() > 0)
        last = officer.game.Next<OnDrifterWantedLevelChanged>();
    EXPECT_EQ(last.hitPointData, (HitPointData{0, 0}));
    // Nor does a count of the chase's hits, which a game that reads it after the end takes for a chase that goes on.
    drifter.Settle();
    EXPECT_EQ(drifter.game.Count<WantedChaseStatusUpdate>(), 0);
    EXPECT_EQ(officer.game.Count<WantedChaseStatusUpdate>(), 0);

    StartChase();
    drifter->LeaveGame();
    EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Disconnected);
}

TEST_F(WantedTest, TheBackEndKeepsWhatAChaseLeaves) {
    OnlinePlayer& bystander = InGame("Bystander", "Police");
    EXPECT_FALSE(IsPaid(officer));

    // Each officer of a chase that ends in an arrest is paid once; one who was not in it, never.
    StartChase();
    Hit(officer, 5);
    officer.game.Next<RequestArrestFrozenWantedPlayer>();
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    officer.game.Next<OnWantedCompleted>();
    const int before = officer.account.Amount(BustedRewardId);
    EXPECT_TRUE(IsPaid(officer));
    EXPECT_EQ(officer.account.Amount(BustedRewardId), before + 750);
    EXPECT_FALSE(IsPaid(officer));
    EXPECT_FALSE(IsPaid(bystander));
    EXPECT_FALSE(HasPenalty(drifter));

    // Once he has served that arrest, a drifter who leaves while wanted finds the penalty waiting.
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    BeginTheSentence(drifter);
    Skip(SentenceSeconds);
    Earn(20);
    drifter->LeaveGame();
    officer.game.Next<OnWantedCompleted>();
    EXPECT_TRUE(HasPenalty(drifter));
}

/// A game that an officer made, which an honest drifter joins.
/// The game's owner sends the player off it, by a ban of that many hours or by a kick, and hears it done.
void SendOff(OnlinePlayer& owner, const OnlinePlayer& player, bool isBan, int banHours) {
    if (isBan) {
        owner.Game().BanPlayer(player.Id(), banHours);
        EXPECT_EQ(owner.game.Next<BanPlayerInGameResponseRpc>().responseCode, "SUCCESS");
    } else {
        owner.Game().KickPlayer(player.Id());
        EXPECT_EQ(owner.game.Next<KickPlayerFromGameResponseRpc>().responseCode, "SUCCESS");
    }
}

class OfficersGameTest : public OnlineTest {
protected:
    OnlinePlayer& officer = InGame("Officer", "Police");
    OnlinePlayer& drifter = InGame();
    ChaseCars cars;
};

TEST_F(OfficersGameTest, AnOfficerWhoRemovesTheDrifterHeRammedFromHisGameEarnsNothingAndTheDrifterOwesNoPenalty) {
    cars.Place(drifter, officer, {0, 0, 0}, {0, 0, -5});
    // A one-star drifter whom the officer takes up and rams once, and then kicks or bans from his game.
    for (const bool isBan : {false, true}) {
        SCOPED_TRACE(isBan ? "banned" : "kicked");
        Skip(1);
        ASSERT_NO_FATAL_FAILURE(TakeUpAndRamOnce(officer, drifter));
        SendOff(officer, drifter, isBan, 1);
        // His game hears the chase end as the drifter's going, as it would of a drifter who left (750 coins to him
        // and a penalty for the drifter, before).
        EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Disconnected);
        EXPECT_FALSE(IsPaid(officer));
        EXPECT_FALSE(HasPenalty(drifter));
        if (isBan) break;
        Await([&] { return drifter.IsIn(ClientState::DisConnected); });
        drifter.ConnectToLobby();
        drifter.Join(gameId);
        cars = {};
        cars.Place(drifter, officer, {0, 0, 0}, {0, 0, -5});
    }
}

/// How many busted rewards the officer had waiting: claims them all.
int ClaimAll(OnlinePlayer& officer) {
    int claimed = 0;
    while (IsPaid(officer)) ++claimed;
    return claimed;
}

/// The busted rewards' coins that the officer holds, once he has claimed those that wait for him.
int BustedCoins(OnlinePlayer& officer) {
    ClaimAll(officer);
    return officer.account.Amount(BustedRewardId);
}

// The officer who owns the game sends off another officer who has rammed the drifter most of the way to the freeze,
// and freezes and arrests the drifter with one ram of his own. What the other's rams earned stands: he is paid for the
// chase's end as its other chasers are (nothing, his rams taken by the owner, before). One who leaves the chase by
// himself gives it up, as before.
TEST_F(OfficersGameTest, AChaserWhomTheGamesOwnerSendsOffKeepsWhatHisRamsEarnedOfTheChasesEnd) {
    OnlinePlayer& rammer = InGame("Rammer", "Police");
    OnlinePlayer& quitter = InGame("Quitter", "Police");
    cars.Place(drifter, officer, {0, 0, 0}, {0, 0, -5});
    DriveIn(rammer, {3, 0, 5});
    DriveIn(quitter, {-3, 0, 5});
    RamThePatrolForAStar(drifter);
    for (OnlinePlayer* chaser : {&officer, &rammer, &quitter}) {
        chaser->Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
        ASSERT_TRUE(chaser->game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
    }
    const auto ram = [&](OnlinePlayer& by, int times) { RamTimes(by, drifter, times); };
    ram(rammer, 2);
    ram(quitter, 1);
    const int rammersCoins = BustedCoins(rammer), quittersCoins = BustedCoins(quitter);
    quitter->LeaveGame();
    SendOff(officer, rammer, false, 0);
    Await([&] { return rammer.IsIn(ClientState::DisConnected) && quitter.IsIn(ClientState::DisConnected); });
    const int officersCoins = BustedCoins(officer);
    ram(officer, 1);
    officer.game.Next<RequestArrestFrozenWantedPlayer>();
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    Await([&] { return BustedCoins(officer) == officersCoins + 750; });
    // Gone by then, he hears no end to claim his reward by: it is his at once.
    EXPECT_EQ(BustedCoins(rammer), rammersCoins + 750);
    EXPECT_EQ(BustedCoins(quitter), quittersCoins);
}

/// Somebody sends off a drifter whom the rams of the chase have nearly frozen.
struct SendOffRoad {
    enum class Way { Kick, Ban, Close, RunOut };
    const char* name;
    Way way;
    /// The game's owner is an officer who chases the drifter too, and rams him so often; otherwise he is an accomplice
    /// of the drifter who stays in the lobby.
    std::optional<int> ownersRams;
    /// The honest officer's rams.
    int honestRams;
    /// Whether the honest officer's rams are paid as the drifter's leaving would pay them.
    bool paysOfficer;
};

class SendOffTest : public OnlineTest, public testing::WithParamInterface<SendOffRoad> {};

// The owner kicks or bans the drifter, or closes the game, one ram before the freeze. The officer's rams are paid as
// the drifter's leaving would pay them, so that a ring's accomplice who owns the game takes no chase from its officer;
// but the drifter chose no leaving, and owes nothing for it (he owed the penalty for leaving, was held from stars and
// chases for a sentence's length, and was told nothing of why, before). An officer who owns the game is paid nothing
// for his own removal of the drifter, or his game's closing on him, while the honest officer who rammed him too is
// paid.
TEST_P(SendOffTest, ARammedDrifterWhomSomebodyElseSendsOffPaysTheOfficerAndOwesNothing) {
    using Way = SendOffRoad::Way;
    const SendOffRoad& road = GetParam();
    const bool isChasingOwner = road.ownersRams.has_value();
    OnlinePlayer& owner = InLobby("Owner", isChasingOwner ? "Police" : "Drifter");
    const CreateGameRpc settings{.expiresAfterSeconds = road.way == Way::RunOut ? 60u : 0u};
    if (isChasingOwner) {
        Host(owner, settings);
    } else {
        gameId = owner.Create(settings).gameId;
    }
    OnlinePlayer& officer = InGame("Officer", "Police");
    OnlinePlayer& drifter = InGame("Drifter");
    ChaseCars cars;
    cars.Place(drifter, officer, {0, 0, 0}, {0, 0, -5});
    std::vector<OnlinePlayer*> chasers{&officer};
    if (isChasingOwner) {
        DriveIn(owner, {3, 0, 5});
        chasers.push_back(&owner);
    }

    // One star, and four rams would freeze him: a ram short of it, he is sent off.
    RamThePatrolForAStar(drifter);
    for (OnlinePlayer* chaser : chasers) {
        chaser->Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
        ASSERT_TRUE(chaser->game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
    }
    const auto ram = [&](OnlinePlayer& by, int times) { RamTimes(by, drifter, times); };
    ram(officer, road.honestRams);
    if (isChasingOwner) ram(owner, *road.ownersRams);
    const int coins = BustedCoins(officer);
    const int ownersCoins = BustedCoins(owner);
    switch (road.way) {
        case Way::Kick:
        case Way::Ban:
            if (isChasingOwner) {
                SendOff(owner, drifter, road.way == Way::Ban, 1);
            } else if (road.way == Way::Ban) {
                owner.Lobby().BanPlayer(drifter.Id(), gameId.View(), 3600);
                EXPECT_EQ(owner.lobby.Next<BanPlayerInGameResponseRpc>().responseCode, "SUCCESS");
            } else {
                owner.Lobby().KickPlayer(drifter.Id(), gameId.View());
                EXPECT_EQ(owner.lobby.Next<KickPlayerFromGameResponseRpc>().responseCode, "SUCCESS");
            }
            EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Disconnected);
            break;
        case Way::Close:
            owner.Lobby().DeleteGame(owner.Id(), gameId.View(), 0);
            EXPECT_TRUE(owner.lobby.Next<DeleteGameRpcResponse>().success);
            break;
        case Way::RunOut:
            Skip(60);
            break;
    }
    Await([&] { return drifter.IsIn(ClientState::DisConnected); });
    // Closed in, the officer hears no end to claim his reward by: it is his at once.
    EXPECT_EQ(BustedCoins(officer), coins + (road.paysOfficer ? 750 : 0));
    EXPECT_FALSE(HasPenalty(drifter));
    EXPECT_EQ(BustedCoins(owner), ownersCoins) << "the one who sent him off";
    if (road.way != Way::Kick || isChasingOwner) return;

    // Back in the game at once, the drifter earns his star and is chased again, rammed once and kicked (he earned no
    // stars for a sentence's length, before). That kick pays the ring's officer nothing; one a sentence's length after
    // the first pays him as the first did: no oftener than when each kick jailed the drifter.
    for (const bool isASentenceOn : {false, true}) {
        SCOPED_TRACE(isASentenceOn ? "a sentence's length on" : "at once");
        if (isASentenceOn) Skip(SentenceSeconds);
        drifter.ConnectToLobby();
        drifter.Join(gameId);
        cars = {};
        cars.Place(drifter, officer, {0, 0, 0}, {0, 0, -5});
        while (officer.game.Count<RequestForChaseWantedPlayer>() > 0) officer.game.Next<RequestForChaseWantedPlayer>();
        const int before = BustedCoins(officer);
        ASSERT_NO_FATAL_FAILURE(TakeUpAndRamOnce(officer, drifter));
        owner.Lobby().KickPlayer(drifter.Id(), gameId.View());
        EXPECT_EQ(owner.lobby.Next<KickPlayerFromGameResponseRpc>().responseCode, "SUCCESS");
        EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Disconnected);
        EXPECT_EQ(BustedCoins(officer), before + (isASentenceOn ? 750 : 0));
        EXPECT_FALSE(HasPenalty(drifter));
        Await([&] { return drifter.IsIn(ClientState::DisConnected); });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SendOffTest,
    testing::Values(SendOffRoad{"AccompliceKicks", SendOffRoad::Way::Kick, std::nullopt, 3, true},
                    SendOffRoad{"AccompliceBans", SendOffRoad::Way::Ban, std::nullopt, 3, true},
                    SendOffRoad{"AccompliceCloses", SendOffRoad::Way::Close, std::nullopt, 3, true},
                    SendOffRoad{"ChasingOwnerKicks", SendOffRoad::Way::Kick, 1, 2, true},
                    // The owner's own rams and his game's end, as he set it: nobody else rammed the drifter.
                    SendOffRoad{"ChasingOwnersGameRunsOut", SendOffRoad::Way::RunOut, 3, 0, false}),
    [](const testing::TestParamInfo<SendOffRoad>& info) { return info.param.name; });

// A game that its owner lets run out tells its players that it is closing 30 s ahead, and the game's popup of that
// sends each of them home: a drifter who goes then is closed in, his officer paid as for his leaving and nothing owed
// (he owed the penalty for leaving, before). The honest control: one who leaves before the notice owes it.
TEST_F(GameServicesTest, ADrifterWhoGoesOnceTheGameSaidItIsClosingOwesNothingForLeaving) {
    OnlinePlayer& owner = InLobby("Owner");
    const DateTime start = Clock::UtcNow();
    gameId = owner.Create({.expiresAfterSeconds = 120}).gameId;
    OnlinePlayer& officer = InGame("Officer", "Police");
    for (const bool isToldClosing : {false, true}) {
        SCOPED_TRACE(isToldClosing ? "told closing" : "before the notice");
        OnlinePlayer& drifter = InGame("Drifter" + std::to_string(isToldClosing));
        ChaseCars cars;
        cars.Place(drifter, officer, {0, 0, 0}, {0, 0, -5});
        while (officer.game.Count<RequestForChaseWantedPlayer>() > 0) officer.game.Next<RequestForChaseWantedPlayer>();
        ASSERT_NO_FATAL_FAILURE(TakeUpAndRamOnce(officer, drifter));
        if (isToldClosing) {
            Skip(95 - (Clock::UtcNow() - start).TotalSeconds());
            Testing::RunFrames(6);
            drifter.Settle();
            ASSERT_GT(drifter.game.Count<ServerShutdownNotificationRpc>(), 0);
        }
        const int coins = BustedCoins(officer);
        drifter->LeaveGame();
        EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Disconnected);
        EXPECT_EQ(BustedCoins(officer), coins + 750);
        EXPECT_EQ(HasPenalty(drifter), !isToldClosing);
    }
}

// A drifter who owns the game closes it on his own chase: he lets it run out in the middle of the chase, or leaves once
// it has told its players that it is closing. The closing is his own doing, and so his leaving: he owes its penalty,
// and the officer who rammed him is paid as for it (he owed nothing, as one whom somebody else sent off, before).
TEST_F(GameServicesTest, ADrifterWhoseOwnGameClosesOnHisChaseLeavesItAndOwesItsPenalty) {
    for (const bool leavesWhenTold : {false, true}) {
        SCOPED_TRACE(leavesWhenTold ? "leaves once told" : "runs out");
        OnlinePlayer& drifter = InLobby(leavesWhenTold ? "Leaver" : "Owner");
        Host(drifter, {.expiresAfterSeconds = 120});
        OnlinePlayer& officer = InGame(leavesWhenTold ? "Officer2" : "Officer", "Police");
        ChaseCars cars;
        cars.Place(drifter, officer, {0, 0, 0}, {0, 0, -5});
        ASSERT_NO_FATAL_FAILURE(TakeUpAndRamOnce(officer, drifter));
        const int coins = BustedCoins(officer);
        if (leavesWhenTold) {
            Skip(100);
            Testing::RunFrames(6);
            drifter.Settle();
            ASSERT_GT(drifter.game.Count<ServerShutdownNotificationRpc>(), 0);
            drifter->LeaveGame();
            EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Disconnected);
        } else {
            Skip(121);
            Await([&] { return drifter.IsIn(ClientState::DisConnected); });
        }
        Await([&] { return BustedCoins(officer) == coins + 750; });
        EXPECT_TRUE(HasPenalty(drifter));
        if (leavesWhenTold) break;
        Skip(10 * 60);
    }
}

// A freeze that the server saw stands, whatever road the frozen drifter takes out of the game: an accomplice who owns
// the game and kicks him, bans him or closes the game pays the officer as his leaving does. Only the drifter who leaves
// by himself owes his penalty (each sent-off drifter owed it too, before).
TEST_F(GameServicesTest, AFrozenDrifterWhomTheGamesOwnerSendsOffPaysTheOfficerWhoFrozeHimAndOwesOnlyForHisOwnLeaving) {
    OnlinePlayer& owner = InLobby("Owner");
    gameId = owner.Create().gameId;
    OnlinePlayer& officer = InGame("Officer", "Police");
    officer.Stream();
    officer.SpawnCar(MadeAt);
    const std::pair<const char*, std::function<void(OnlinePlayer&)>> roads[] = {
        {"leaves", [](OnlinePlayer& drifter) { drifter->LeaveGame(); }},
        {"kicked",
         [&](OnlinePlayer& drifter) {
             owner.Lobby().KickPlayer(drifter.Id(), gameId.View());
             EXPECT_EQ(owner.lobby.Next<KickPlayerFromGameResponseRpc>().responseCode, "SUCCESS");
         }},
        {"banned",
         [&](OnlinePlayer& drifter) {
             owner.Lobby().BanPlayer(drifter.Id(), gameId.View(), 3600);
             EXPECT_EQ(owner.lobby.Next<BanPlayerInGameResponseRpc>().responseCode, "SUCCESS");
         }},
        {"closed",
         [&](OnlinePlayer&) {
             owner.Lobby().DeleteGame(owner.Id(), gameId.View(), 0);
             EXPECT_TRUE(owner.lobby.Next<DeleteGameRpcResponse>().success);
         }},
    };
    for (const auto& [road, take] : roads) {
        SCOPED_TRACE(road);
        // A fresh drifter beside the parked patrol, rammed for a star and frozen by four hits.
        OnlinePlayer& drifter = InGame("Drifter");
        drifter.Stream();
        drifter.SpawnCar(MadeAt);
        Testing::RunFrames(6);
        drifter.Settle();
        RamThePatrolForAStar(drifter);
        officer.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
        ASSERT_TRUE(officer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
        for (int hit = 0; hit < 4; ++hit) {
            Skip(LocalServices::WantedChase::ShortestHitSeconds);
            officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
            officer.Settle();
        }
        officer.game.Next<RequestArrestFrozenWantedPlayer>();
        const int coins = BustedCoins(officer);
        take(drifter);
        // Closed in with him, the officer hears no end to claim his reward by: it is his at once. The penalty is
        // written with the pay.
        Await([&] { return BustedCoins(officer) == coins + 750; });
        EXPECT_EQ(HasPenalty(drifter), road == std::string_view("leaves"));
    }
}

TEST_F(WantedTest, ADrifterWhoLeavesPaysOnlyTheOfficersWhoRammedIt) {
    // A chase that the officer has rammed is his when the drifter runs from it out of the game.
    StartChase();
    Hit(officer, 1);
    drifter->LeaveGame();
    EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Disconnected);
    EXPECT_TRUE(IsPaid(officer));

    // A second account rams the parked patrol for a star and leaves as soon as the officer takes the chase up.
    OnlinePlayer& accomplice = InGame();
    accomplice.Stream();
    accomplice.SpawnCar(MadeAt);
    Testing::RunFrames(6);
    RamThePatrolForAStar(accomplice);
    officer.Wanted().SendPoliceAcceptToChasePlayer(accomplice.ActorId());
    EXPECT_TRUE(officer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
    accomplice->LeaveGame();
    EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Disconnected);
    EXPECT_FALSE(IsPaid(officer));
}

// An officer who lets the frozen drifter go arrests it no more, and once no chaser who could arrest it is left, it
// drives on at once rather than at the window's end; only a chaser's own "let go" counts, and only for himself.
TEST_F(WantedTest, AFrozenDrifterGoesFreeAsSoonAsEveryChaserLetsItGoOrLeaves) {
    OnlinePlayer& second = InGame("Second", "Police");
    OnlinePlayer& bystander = InGame("Bystander", "Police");
    DriveIn(second, {0, 0, 5});
    const auto freeze = [&] {
        StartChase();
        second.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
        ASSERT_TRUE(second.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
        Hit(officer, 5);
        drifter.game.Next<FreezeWantedPlayerRequest>();
        second.game.Next<RequestArrestFrozenWantedPlayer>();
    };
    // The server's tick after a second more, and whatever it sent the drifter.
    std::vector<OnlinePlayer*> present{&bystander, &officer, &second, &drifter};
    const auto isStillFrozen = [&] {
        Skip(1);
        for (OnlinePlayer* player : present) player->Settle();
        drifter.Settle();
        return drifter.game.Count<OnWantedCompleted>() == 0;
    };
    freeze();

    // A bystander, the drifter itself, and a chaser naming another player let nobody go.
    bystander.Wanted().ReleaseFrozenWantedPlayerRequest(drifter.ActorId());
    drifter.Wanted().ReleaseFrozenWantedPlayerRequest(drifter.ActorId());
    officer.Wanted().ReleaseFrozenWantedPlayerRequest(bystander.ActorId());
    EXPECT_TRUE(isStillFrozen());
    // One chaser lets it go: the other may still arrest it, and he himself no longer may.
    officer.Wanted().ReleaseFrozenWantedPlayerRequest(drifter.ActorId());
    EXPECT_TRUE(isStillFrozen());
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    EXPECT_TRUE(isStillFrozen());
    // The other lets it go too, 4 seconds into the 15 of the window: the chase ends without an arrest at once, and
    // each keeps his share of the freeze.
    second.Wanted().ReleaseFrozenWantedPlayerRequest(drifter.ActorId());
    EXPECT_FALSE(isStillFrozen());
    EXPECT_THAT(drifter.game.Next<OnWantedCompleted>(),
                FieldsAre(drifter.ActorId(), ChaseEnd::Freeze, ElementsAre(officer.ActorId(), second.ActorId()), _,
                          ElementsAre(5, 0), _, officer.ActorId(), 0, 2));
    EXPECT_EQ(ClaimAll(officer), 1);
    EXPECT_EQ(ClaimAll(second), 1);

    // One chaser lets the next frozen drifter go, and the other leaves the game: nobody is left to arrest it.
    freeze();
    officer.Wanted().ReleaseFrozenWantedPlayerRequest(drifter.ActorId());
    EXPECT_TRUE(isStillFrozen());
    second->LeaveGame();
    std::erase(present, &second);
    // His leaving reaches the server on its own link, a tick or two later; the window would still have 10 s to run.
    bool isFrozen = true;
    for (int tick = 0; tick < 3 && isFrozen; ++tick) isFrozen = isStillFrozen();
    EXPECT_FALSE(isFrozen);
    EXPECT_EQ(drifter.game.Next<OnWantedCompleted>().reason, ChaseEnd::Freeze);
}

// Once he lets the frozen drifter go while another chaser still holds it, an officer chases it no more: he is alerted
// to another wanted drifter and may take that chase up at once, and still keeps his share of the first chase's end.
TEST_F(WantedTest, AnOfficerWhoLetsTheFrozenDrifterGoTakesUpAnotherChaseAndKeepsHisShare) {
    OnlinePlayer& second = InGame("Second", "Police");
    DriveIn(second, {0, 0, 5});
    StartChase();
    second.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
    ASSERT_TRUE(second.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
    Hit(officer, 5);
    drifter.game.Next<FreezeWantedPlayerRequest>();
    officer.Wanted().ReleaseFrozenWantedPlayerRequest(drifter.ActorId());
    officer.Settle();

    // Another drifter rams a patrol for a star while the second officer still holds the first: the one who let go is
    // alerted and seated (neither, before, until the first chase ended).
    OnlinePlayer& other = InGame();
    other.Stream();
    other.SpawnCar(MadeAt);
    Testing::RunFrames(6);
    RamThePatrolForAStar(other);
    EXPECT_EQ(officer.game.Next<RequestForChaseWantedPlayer>().wantedPlayerActorId, other.ActorId());
    officer.Wanted().SendPoliceAcceptToChasePlayer(other.ActorId());
    EXPECT_TRUE(officer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
    EXPECT_EQ(drifter.game.Count<OnWantedCompleted>(), 0u);

    // The window runs out on the first chase: both chasers share its freeze.
    Skip(15);
    EXPECT_THAT(officer.game.Next<OnWantedCompleted>(),
                FieldsAre(drifter.ActorId(), ChaseEnd::Freeze, ElementsAre(officer.ActorId(), second.ActorId()), _,
                          ElementsAre(5, 0), _, officer.ActorId(), 0, 2));
    EXPECT_EQ(ClaimAll(officer), 1);
    EXPECT_EQ(ClaimAll(second), 1);
}

TEST_F(WantedTest, TheSameOfficerIsPaidForTheSameDrifterNoMoreOftenThanAnHonestChaseAndItsSentenceAllow) {
    // An arrest of a drifter who serves none of his sentences pays, and the next chase waits for its end: within it he
    // earns no stars.
    Drive({0, 0, 0}, {0, 0, -5});
    Bust(officer, ChaseEnd::Arrested);
    EXPECT_FALSE(EarnsStars());
    EXPECT_EQ(ClaimAll(officer), 1);

    // Once the drifter would be out of jail, a chase pays him again, and then not the same drifter's next one.
    Skip(SentenceSeconds);
    Bust(officer, ChaseEnd::Freeze);
    Bust(officer, ChaseEnd::Freeze);
    EXPECT_EQ(ClaimAll(officer), 1);

    // Nor another officer beside the drifter: its chases pay once a sentence's length, whoever runs them.
    OnlinePlayer& second = InGame("Second", "Police");
    DriveIn(second, {0, 0, 5});
    Bust(second, ChaseEnd::Freeze);
    EXPECT_EQ(ClaimAll(second), 0);
    EXPECT_EQ(ClaimAll(officer), 0);
}

// Six officer accounts take turns at one drifter, each freezing it and letting it go or waiting out the window, the
// last making the arrest: all six were paid in two minutes before; now the first freeze is, and the arrest, which
// sentences the drifter, and the same again once that sentence is past: what honest play of one drifter pays in that
// time, a freeze let go and the arrest that may follow at once.
TEST_F(WantedTest, ARingOfOfficersTakingTurnsAtOneDrifterIsPaidOneFreezeAndOneArrestASentencesLength) {
    std::vector<OnlinePlayer*> ring{&officer};
    Drive({0, 0, 0}, {0, 0, -5});
    for (const float x : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f}) {
        OnlinePlayer& another = InGame("Officer" + std::to_string(ring.size()), "Police");
        DriveIn(another, {x, 0, 5});
        ring.push_back(&another);
    }
    const auto round = [&] {
        for (size_t turn = 0; turn < ring.size(); ++turn) {
            SCOPED_TRACE(turn);
            if (turn + 1 == ring.size()) {
                Bust(*ring[turn], ChaseEnd::Arrested);
            } else {
                Bust(*ring[turn], ChaseEnd::Freeze, turn % 2 == 0);
            }
        }
        std::vector<int> paid;
        for (OnlinePlayer* member : ring) paid.push_back(ClaimAll(*member));
        return paid;
    };
    EXPECT_THAT(round(), ElementsAre(1, 0, 0, 0, 0, 1));
    Skip(SentenceSeconds);
    EXPECT_THAT(round(), ElementsAre(1, 0, 0, 0, 0, 1));
}

// The drifter owns the game, and sends off the officer who froze him: the officer keeps the share that letting the
// drifter go keeps him, and the drifter owes nothing, as for a let-go (the officer was paid nothing, before).
TEST_F(WantedTest, AnOfficerWhomTheDriftersGameSendsOffAfterTheFreezeKeepsWhatLettingItGoKeeps) {
    Drive({0, 0, 0}, {0, 0, -5});
    for (const char* road : {"letsgo", "kicked", "banned"}) {
        SCOPED_TRACE(road);
        OnlinePlayer& chaser = InGame(std::string("Officer") + road, "Police");
        DriveIn(chaser, {3, 0, 5});
        Earn(50);
        chaser.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
        ASSERT_TRUE(chaser.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
        Hit(chaser, 5);
        chaser.game.Next<RequestArrestFrozenWantedPlayer>();
        const int coins = BustedCoins(chaser);
        if (road == std::string_view("letsgo")) {
            chaser.Wanted().ReleaseFrozenWantedPlayerRequest(drifter.ActorId());
        } else {
            SendOff(drifter, chaser, road == std::string_view("banned"), 1);
        }
        // Nobody is left to arrest him, and he drives on.
        EXPECT_EQ(drifter.game.Next<OnWantedCompleted>().reason, ChaseEnd::Freeze);
        // One sent off hears no end to claim his reward by: it is his at once.
        EXPECT_EQ(BustedCoins(chaser), coins + 750);
        EXPECT_FALSE(HasPenalty(drifter));
        // The drifter's chases pay once a sentence's length.
        Skip(4 * 60);
    }
}

// A ring's officer freezes the drifter and lets him go at once, and is paid; an honest officer who then chases, freezes
// and arrests the drifter 32 s later, and jails him, is paid for it too (nothing, before), every time.
TEST_F(WantedTest, AnArrestIsPaidAfterAFreezeThatAnotherOfficerLetGo) {
    OnlinePlayer& honest = InGame("Honest", "Police");
    Drive({0, 0, 0}, {0, 0, -5});
    DriveIn(honest, {3, 0, 5});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Bust(officer, ChaseEnd::Freeze, true);
        EXPECT_EQ(ClaimAll(officer), 1);
        Skip(21);
        Bust(honest, ChaseEnd::Arrested);
        EXPECT_EQ(ClaimAll(honest), 1);
        // The jailed drifter earns no stars within his sentence: the ring has no freeze to make.
        EXPECT_FALSE(EarnsStars());
        officer.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
        EXPECT_FALSE(officer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
        Skip(SentenceSeconds);
    }
}

// The ring's officer arrests the ring's drifter every 200 s, and the drifter never serves his sentence: an honest
// officer who chased and arrested him once a sentence's length was paid 0 of 4 arrests, before. Now the drifter earns
// no stars while the back-end holds his arrest unserved, so neither officer has a chase of him to take, and the ring's
// arrest 200 s on is no more; the honest officer who arrests him once that arrest has lapsed is paid each time, 4 of
// 4, as for an honest drifter whom he arrests at that pace, who serves each sentence in jail, or picks its lock.
TEST_F(WantedTest, ADrifterWhoHasNotServedHisArrestEarnsNoStarsUntilTheBackEndHoldsItNoMore) {
    OnlinePlayer& honest = InGame("Honest", "Police");
    Drive({0, 0, 0}, {0, 0, -5});
    DriveIn(honest, {3, 0, 5});
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    drifter.account.Arrange([](LocalServices::Player& account) { account.Grant(Velkor::Constant::CoinItemId, 1000); });
    // Whether the drifter's claims, beside both patrols, earn him stars, or an officer a chase of him to take.
    const auto isChased = [&] {
        for (OnlinePlayer* police : {&honest, &officer}) {
            police->Settle();
            while (police->game.Count<RequestForChaseWantedPlayer>() > 0)
                police->game.Next<RequestForChaseWantedPlayer>();
        }
        bool isChased = EarnsStars();
        for (OnlinePlayer* police : {&honest, &officer}) {
            police->Settle();
            police->Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
            isChased |= police->game.Count<RequestForChaseWantedPlayer>() > 0;
            isChased |= police->game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted;
        }
        return isChased;
    };

    // The honest drifter: arrested, and jailed at once by his game, he is chased by nobody while in jail, and is
    // chased and paid for again once he is out, or as soon as he has picked the lock and freed his cell.
    int before = BustedCoins(honest);
    for (int arrest = 0; arrest < 4; ++arrest) {
        SCOPED_TRACE(arrest);
        Bust(honest, ChaseEnd::Arrested);
        if (arrest == 3) break;
        BeginTheSentence(drifter);
        const bool picksTheLock = arrest == 2;
        Skip(picksTheLock ? 60 : SentenceSeconds - 10);
        EXPECT_FALSE(isChased());
        if (picksTheLock) {
            drifter.Prison().OccupyPrisonCell(0, 2, drifter.ActorId());
            ASSERT_EQ(drifter.game.Next<OccupyPrisonCellResponse>().occupiedCellId, 2);
            PickTheLock(drifter, services.Backend().Title());
            drifter.Prison().FreePrisonCell(0, 2);
            ASSERT_EQ(drifter.game.Next<FreePrisonCellResponse>().freedCellId, 2);
        } else {
            Skip(10);
        }
    }
    EXPECT_EQ(BustedCoins(honest) - before, 4 * 750);

    // The ring's drifter, who serves none of his sentences, at the same pace: the ring's arrest 200 s after its last
    // finds no chase to take, and the honest officer's arrest once that one has lapsed pays him as much.
    Skip(SentenceSeconds);
    before = BustedCoins(honest);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        Bust(officer, ChaseEnd::Arrested);
        Skip(200);
        if (isChased()) {
            ADD_FAILURE() << "a drifter whose arrest is unserved is chased";
            Hit(officer, 5);
            officer.game.Next<RequestArrestFrozenWantedPlayer>();
            officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
            officer.game.Next<OnWantedCompleted>();
        }
        Skip(SentenceSeconds - 200);
        Bust(honest, ChaseEnd::Arrested);
        Skip(SentenceSeconds);
    }
    EXPECT_EQ(BustedCoins(honest) - before, 4 * 750);
}

// A ring makes a fresh drifter account for each chase of one officer: two rams for a star, four more to freeze it, and
// let go. Every chase paid (12 in 146 s, about 221,700 coins an hour); now an account's chases pay no more in an hour
// than the busiest honest officer's, and the rest waits until the hour has room, while an honest officer is paid in
// full.
TEST_F(WantedTest, FreshDrifterAccountsForEachChaseEarnTheirOfficerNoMoreThanTheBusiestHonestOfficer) {
    Drive({0, 0, 0}, {0, 0, -5});
    // The title data's busted reward and sentence: 750 coins, and 4 minutes, so 30 paid chases an hour.
    constexpr int Reward = 750, ChasesAnHour = 30;
    const int before = officer.account.Amount(BustedRewardId);
    Velkor::ClaimBustedRewardsResult last;
    for (int chase = 0; chase < ChasesAnHour + 2; ++chase) {
        SCOPED_TRACE(chase);
        OnlinePlayer& fresh = InGame("Fresh" + std::to_string(chase));
        DriveIn(fresh, {2, 0, -3});
        RamThePatrolForAStar(fresh);
        officer.Wanted().SendPoliceAcceptToChasePlayer(fresh.ActorId());
        ASSERT_TRUE(officer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
        while (officer.game.Count<OnWantedCompleted>() > 0) officer.game.Next<OnWantedCompleted>();
        for (int ram = 0; ram < 4; ++ram) {
            Skip(LocalServices::WantedChase::ShortestHitSeconds);
            officer.Wanted().SendPoliceHitPointRequest(fresh.ActorId(), 1);
            officer.Settle();
        }
        officer.game.Next<RequestArrestFrozenWantedPlayer>();
        officer.Wanted().ReleaseFrozenWantedPlayerRequest(fresh.ActorId());
        ASSERT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Freeze);
        last = officer.account.Plain<Velkor::ClaimBustedRewardsResult>(
            Velkor::Constant::FunctionClaimDrifterBustedReward, Velkor::ClaimBustedRewardsRequest{});
        ASSERT_EQ(last.errorCode, Velkor::NorvFunctionErrorCode::Success) << last.errorMessage;
        // Its place is the next fresh account's.
        fresh->LeaveGame();
        Testing::RunFrames(6);
    }
    EXPECT_EQ(officer.account.Amount(BustedRewardId) - before, ChasesAnHour * Reward);
    ASSERT_EQ(last.heldItems.size(), 1);
    EXPECT_EQ(last.heldItems.front().Amount, 2 * Reward);

    // An honest officer's chase of the ring's own first drifter pays him in full.
    OnlinePlayer& honest = InGame("Honest", "Police");
    DriveIn(honest, {0, 0, 5});
    const int honestBefore = honest.account.Amount(BustedRewardId);
    Bust(honest, ChaseEnd::Arrested);
    EXPECT_EQ(ClaimAll(honest), 1);
    EXPECT_EQ(honest.account.Amount(BustedRewardId) - honestBefore, Reward);

    // An hour on, the ring's officer is paid what waited as he signs in again.
    Skip(60 * 60);
    officer.account.SignInAgain();
    EXPECT_EQ(officer.account.Amount(BustedRewardId) - before, (ChasesAnHour + 2) * Reward);
}

// A frozen drifter's game that takes its car out of the officer's reach, driving on or putting it far off just before
// the freeze, is arrested where the server last saw its car: the honest officer beside that spot makes his arrest and
// is paid for it, though a ring's officer froze the drifter and let it go just before (the arrest was refused, the
// drifter went free at the window's end, and the officer was paid nothing, before).
TEST_F(WantedTest, AFrozenDrifterWhoseGameTakesItsCarOffIsArrestedWhereTheServerSawItFrozen) {
    OnlinePlayer& honest = InGame("Honest", "Police");
    Drive({0, 0, 0}, {0, 0, -5});
    DriveIn(honest, {3, 0, 5});
    const auto settle = [&] {
        drifter.Settle();
        honest.Settle();
    };
    for (const bool leaps : {false, true}) {
        SCOPED_TRACE(leaps ? "put far off" : "driven on");
        Bust(officer, ChaseEnd::Freeze, true);
        EXPECT_EQ(ClaimAll(officer), 1);
        Skip(21);

        Earn(50);
        honest.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
        ASSERT_TRUE(honest.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
        while (honest.game.Count<OnWantedCompleted>() > 0) honest.game.Next<OnWantedCompleted>();
        Hit(honest, 4);
        if (leaps) {
            // Its last command before the ram that freezes it has the car 600 m off, where it could not have driven.
            Skip(LocalServices::WantedChase::ShortestHitSeconds);
            car->Object().SetPosition({0, 0, 600});
            Testing::RunFrames(6);
            drifter.Settle();
            honest.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
            honest.Settle();
        } else {
            Hit(honest, 1);
        }
        honest.game.Next<RequestArrestFrozenWantedPlayer>();
        // The drifter's game ignores the freeze, as fast as its car goes, for two seconds before the officer's tap.
        if (leaps) {
            Skip(2);
            Testing::RunFrames(6);
            settle();
        } else {
            DriveTo({{car, {0, 0, 120}}}, settle);
        }
        honest.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
        honest.Settle();
        Skip(1);
        Testing::RunFrames(6);
        honest.Settle();
        EXPECT_EQ(honest.game.Next<OnWantedCompleted>().reason, ChaseEnd::Arrested);
        EXPECT_EQ(ClaimAll(honest), 1);

        // Back beside the patrols once the sentence is past.
        if (leaps) {
            car->Object().SetPosition({0, 0, 0});
            Testing::RunFrames(6);
            drifter.Settle();
        } else {
            DriveTo({{car, {0, 0, 0}}}, settle);
        }
        Skip(4 * 60);
    }
}

TEST_F(WantedTest, AChasersShareGoesOnlyToAnOfficerWhoseCarTheServerSawNearTheDrifter) {
    // A second account takes a seat from 900 m off and never moves, while the officer beside the drifter busts it.
    OnlinePlayer& far = InGame("Far", "Police");
    far.Stream();
    far.SpawnCar({0, 0, 900});
    StartChase();
    far.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
    ASSERT_TRUE(far.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
    Hit(officer, 5);
    officer.game.Next<RequestArrestFrozenWantedPlayer>();
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    EXPECT_THAT(far.game.Next<OnWantedCompleted>(),
                FieldsAre(drifter.ActorId(), ChaseEnd::Arrested, ElementsAre(officer.ActorId(), far.ActorId()), _, _, _,
                          officer.ActorId(), officer.ActorId(), 2));
    EXPECT_EQ(ClaimAll(officer), 1);
    EXPECT_EQ(ClaimAll(far), 0);
}

TEST_F(WantedTest, AHiddenDrifterLosesItsStarsAndEscapes) {
    Drive({-1015, 0, -620}, {-1015, 0, -610});
    StartChase();
    for (const uint8_t stars : {1, 2})
        EXPECT_EQ(drifter.game.Next<OnDrifterWantedLevelChanged>().hitPointData.stars, stars);
    drifter.Wanted().UpdatePlayerHiddenState(drifter.ActorId(), true);
    EXPECT_THAT(drifter.game.Next<UpdateDecayStateRequest>(), FieldsAre(drifter.ActorId(), true, 10, 0, 2, 3));
    Skip(10);
    EXPECT_EQ(drifter.game.Next<OnDrifterWantedLevelChanged>().hitPointData, (HitPointData{20, 1}));
    Skip(10);
    EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Escaped);
}

TEST_F(WantedTest, OneAdvertInAChaseHoldsOffThePolice) {
    StartChase();
    drifter.Wanted().SendWatchAdStatus(true);
    drifter.Settle();
    Hit(officer, 5);
    EXPECT_EQ(officer.game.Count<RequestArrestFrozenWantedPlayer>(), 0);
    drifter.Wanted().SendWatchAdStatus(false);
    drifter.Wanted().SendWatchAdStatus(true);
    drifter.Settle();
    Hit(officer, 5);
    EXPECT_EQ(officer.game.Count<RequestArrestFrozenWantedPlayer>(), 1);
}

TEST_F(WantedTest, AHitAndAnArrestCountOnlyFromACarThatDroveBesideTheDrifterAndNoFasterThanCarsCanRam) {
    const auto hitsCounted = [&] {
        drifter.Settle();
        uint8_t hits = 0;
        while (drifter.game.Count<WantedChaseStatusUpdate>() > 0)
            hits = drifter.game.Next<WantedChaseStatusUpdate>().currentTotalPoliceHits;
        return hits;
    };
    // Another chaser, who stays 300 m off; the drifter rams the patrol for its stars, and the patrol drives off.
    OnlinePlayer& distant = InGame("Distant", "Police");
    distant.Stream();
    const Ref<Puppet> distantPatrol = distant.Spawn({0, 0, -300});
    Drive({0, 0, 0}, {0, 0, -5});
    Earn(50);
    Drive({0, 0, 0}, {0, 0, 300});
    TakeChase();
    distant.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
    ASSERT_TRUE(distant.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);

    // Ten reports in one tick from 300 m away count nothing; nor do the rams of a patrol that leaps beside the drifter
    // for a tick, though they would freeze it.
    for (int count = 0; count < 10; ++count) officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
    EXPECT_EQ(hitsCounted(), 0);
    Leap(cars.patrol, officer, {0, 0, -5}, [&] { Hit(officer, 5); });
    EXPECT_EQ(hitsCounted(), 0);
    EXPECT_EQ(drifter.game.Count<FreezeWantedPlayerRequest>(), 0);

    // Driven there, ten reports in one tick count two hits, as a report held back by a lost datagram comes in the
    // tick of the next one; after them the hits count at the pace of a car's rams.
    Drive({0, 0, 0}, {0, 0, -5});
    for (int count = 0; count < 10; ++count) officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
    EXPECT_EQ(hitsCounted(), 2);
    Hit(officer, 1);
    EXPECT_EQ(hitsCounted(), 3);
    for (int count = 0; count < 10; ++count) officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
    EXPECT_EQ(hitsCounted(), 0) << "no report counted";

    // The patrol drives off: a second on, its reports count no more, and the drifter is not frozen.
    Drive({0, 0, 0}, {0, 0, -LocalServices::WantedChase::ContactReach - 5});
    Skip(LocalServices::ViewRelay::RecentSeconds);
    Drive({0, 0, 0}, {0, 0, -LocalServices::WantedChase::ContactReach - 5});
    Hit(officer, 5);
    EXPECT_EQ(hitsCounted(), 0) << "no report counted";
    EXPECT_EQ(drifter.game.Count<FreezeWantedPlayerRequest>(), 0);

    // Back beside it, the patrol freezes it; the other chaser's leap beside the frozen drifter arrests nobody, and the
    // officer beside it makes the arrest.
    Drive({0, 0, 0}, {0, 0, -5});
    Hit(officer, 3);
    drifter.game.Next<FreezeWantedPlayerRequest>();
    distantPatrol->Object().SetPosition({0, 0, -5});
    Testing::RunFrames(6);
    distant.Settle();
    distant.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    distant.Settle();
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    EXPECT_EQ(officer.game.Next<OnWantedCompleted>().arrestingPoliceId, officer.ActorId());
}

/// Where the server sees the officer and the drifter as the officer's game reports its rams.
enum class Rammer {
    /// The patrol 300 m off.
    FromAfar,
    /// The patrol parked 300 m off, and the officer's character walked from it to beside the drifter's car.
    OnFoot,
    /// The patrol 300 m off, and the drifter's character walked from its car to beside the patrol.
    BesideTheDriftersCharacter,
    /// The two cars side by side.
    CarsMeet,
    /// The patrol beside the drifter's car, and then pushed off by the ram as each report comes.
    PushedOffByTheRam,
};

std::string NameOfRammer(const TestParamInfo<Rammer>& info) {
    constexpr std::array names{"FromAfar", "OnFoot", "BesideTheDriftersCharacter", "CarsMeet", "PushedOffByTheRam"};
    return names[static_cast<size_t>(info.param)];
}

class RamTest : public WantedTest, public WithParamInterface<Rammer> {};

// An officer's game reports a ram from his own car on the drifter's car: only what the server saw of the two cars
// themselves counts, never a character that stands beside the other player.
TEST_P(RamTest, ARamCountsOnlyFromTheOfficersOwnCarThatTheServerSawMeetTheDriftersCar) {
    const Rammer rammer = GetParam();
    const bool isNear = rammer == Rammer::CarsMeet || rammer == Rammer::PushedOffByTheRam;
    // The drifter rams the patrol for its stars, and the patrol drives off unless it rams back.
    Drive({0, 0, 0}, {0, 0, -5});
    Earn(50);
    Drive({0, 0, 0}, {0, 0, isNear ? -5.0f : 300.0f});
    const auto walk = [&](OnlinePlayer& walker, Vector3 from, Vector3 to) {
        const Ref<Puppet> character = walker.Spawn(from);
        Testing::RunFrames(6);
        walker.Settle();
        DriveTo({{character, to}}, [&] {
            drifter.Settle();
            officer.Settle();
        });
    };
    if (rammer == Rammer::OnFoot) walk(officer, {0, 0, 300}, {0, 0, -5});
    if (rammer == Rammer::BesideTheDriftersCharacter) walk(drifter, {0, 0, 0}, {0, 0, 295});
    TakeChase();
    const int required = 5;
    // Each ram of a patrol that it pushes off is reported once the server has it well beyond the reach of a hit.
    const auto park = [&](float z) {
        if (rammer != Rammer::PushedOffByTheRam) return;
        patrol->Object().SetPosition({0, 0, z});
        Testing::RunFrames(6);
        officer.Settle();
    };
    for (int count = 0; count < required; ++count) {
        Skip(0.5);
        park(-5);
        Skip(0.5);
        park(-LocalServices::WantedChase::ContactReach - 1);
        officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
        officer.Settle();
    }
    drifter.Settle();
    uint8_t hits = 0;
    while (drifter.game.Count<WantedChaseStatusUpdate>() > 0)
        hits = drifter.game.Next<WantedChaseStatusUpdate>().currentTotalPoliceHits;
    EXPECT_EQ(drifter.game.Count<FreezeWantedPlayerRequest>(), isNear ? 1 : 0);
    EXPECT_EQ(hits, isNear ? required : 0);
}

INSTANTIATE_TEST_SUITE_P(Rammers, RamTest,
                         Values(Rammer::FromAfar, Rammer::OnFoot, Rammer::BesideTheDriftersCharacter, Rammer::CarsMeet,
                                Rammer::PushedOffByTheRam),
                         NameOfRammer);

/// Metres behind the drifter's car at which the officer's game holds back its car's stream, whether its last command
/// before that lands between two of the server's ticks, and how many rams of its held reports count.
struct DarkRam {
    float metresBehind = 0;
    bool isBetweenTicks = false;
    int hitsCounted = 0;
};

void PrintTo(const DarkRam& dark, std::ostream* out) {
    *out << dark.metresBehind << " m behind, " << (dark.isBetweenTicks ? "between ticks" : "on a tick");
}

class DarkRamTest : public WantedTest, public WithParamInterface<DarkRam> {};

// The officer's game stops its car's stream behind the drifter, reports five rams at a car's pace while the server
// hears nothing of where his car is, and then shows its car beside the drifter's. Those reports count only where his
// car could have been as each came, and together as one contact at the most: an honest patrol that stays beside the
// drifter through the dark has its one ram, one 900 m off has none, and neither freezes the drifter at once. Seen
// beside the drifter again, the officer rams on at a car's pace and freezes it.
TEST_P(DarkRamTest, ReportsFromADarkLinkCountOnlyWhereTheCarCouldHaveBeenAndAsOneContact) {
    const DarkRam dark = GetParam();
    const auto hitsCounted = [&] {
        drifter.Settle();
        int hits = 0;
        while (drifter.game.Count<WantedChaseStatusUpdate>() > 0)
            hits = drifter.game.Next<WantedChaseStatusUpdate>().currentTotalPoliceHits;
        return hits;
    };
    const auto runFor = [&](double seconds) {
        for (; seconds > 0; seconds -= LocalServices::WantedChase::ShortestHitSeconds) {
            Skip(std::min(seconds, LocalServices::WantedChase::ShortestHitSeconds));
            Testing::RunFrames(6);
            drifter.Settle();
        }
    };
    StartChase();
    Drive({0, 0, 0}, {0, 0, -dark.metresBehind});
    hitsCounted();
    // The server ticks twenty times a second on its own clock.
    if (dark.isBetweenTicks) {
        Skip(0.025);
        Testing::RunFrames(6);
        officer.Settle();
    }
    officer->StartServerStreaming(false, {});
    officer.Settle();

    // Over a second on, while the drifter's commands go on, his reports come at a car's pace.
    runFor(0.6);
    for (int ram = 0; ram < 5; ++ram) {
        runFor(LocalServices::WantedChase::ShortestHitSeconds);
        officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
        officer.Settle();
    }
    // Until his car could have driven beside the drifter's, where his game then shows it.
    runFor(dark.metresBehind / DrivingMetresPerSecond);
    patrol->Object().SetPosition({0, 0, -5});
    officer->StartServerStreaming(true, {});
    Testing::RunFrames(6);
    officer.Settle();
    runFor(0.1);
    EXPECT_EQ(hitsCounted(), dark.hitsCounted);
    EXPECT_EQ(drifter.game.Count<FreezeWantedPlayerRequest>(), 0);

    Hit(officer, 5 - dark.hitsCounted);
    EXPECT_EQ(hitsCounted(), 5);
    EXPECT_EQ(drifter.game.Count<FreezeWantedPlayerRequest>(), 1);
}

INSTANTIATE_TEST_SUITE_P(Distances, DarkRamTest,
                         Values(DarkRam{5, false, 1}, DarkRam{5, true, 1}, DarkRam{100, false, 1},
                                DarkRam{100, true, 1}, DarkRam{200, false, 1}, DarkRam{200, true, 1},
                                DarkRam{900, false, 0}, DarkRam{900, true, 0}),
                         [](const TestParamInfo<DarkRam>& info) {
                             return fmt::format("{}MetresBehind{}", info.param.metresBehind,
                                                info.param.isBetweenTicks ? "BetweenTicks" : "OnATick");
                         });

/// Seconds for which the patrol, pushed off the frozen drifter by the ram, has been reported beyond the reach of an
/// arrest as the officer's tap comes, and whether the server makes the arrest.
class ArrestAfterTheRamTest : public WantedTest, public WithParamInterface<std::pair<double, bool>> {};

// Through a lossy, jittery link the latest commands of two players are of different moments: an officer whom the
// server saw beside the frozen drifter within his last second arrests it, wherever his latest command has his car;
// one reported off for longer does not, and the drifter goes free when its window ends.
TEST_P(ArrestAfterTheRamTest, TheServerJudgesTheArrestByThePatrolsLastSecond) {
    const auto [secondsOff, isArrested] = GetParam();
    StartChase();
    Hit(officer, 5);
    drifter.game.Next<FreezeWantedPlayerRequest>();
    officer.game.Next<RequestArrestFrozenWantedPlayer>();
    patrol->Object().SetPosition({0, 0, -LocalServices::WantedChase::ContactReach - 5});
    Testing::RunFrames(6);
    officer.Settle();
    if (secondsOff > 0) {
        Skip(secondsOff);
        Testing::RunFrames(6);
        drifter.Settle();
        officer.Settle();
    }
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    officer.Settle();
    if (!isArrested) Skip(15);
    const OnWantedCompleted end = drifter.game.Next<OnWantedCompleted>();
    EXPECT_EQ(end.reason, isArrested ? ChaseEnd::Arrested : ChaseEnd::Freeze);
    EXPECT_EQ(end.arrestingPoliceId, isArrested ? officer.ActorId() : 0);
}

INSTANTIATE_TEST_SUITE_P(SecondsOff, ArrestAfterTheRamTest,
                         Values(std::pair(0.0, true), std::pair(LocalServices::ViewRelay::RecentSeconds + 0.5, false)));

TEST_F(WantedTest, OfficersAcrossTheMapHoldAChasesSeatsOnlyUntilOfficersOnTheDriftersTailAskForThem) {
    using LocalServices::WantedChase;
    const auto ask = [](OnlinePlayer& by, uint8_t drifterId) {
        by.Wanted().SendPoliceAcceptToChasePlayer(drifterId);
        return by.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted;
    };
    // The drifter keeps ramming the patrol, so that its stars stay while the clock goes on.
    const auto wait = [&](double seconds) {
        Skip(seconds);
        drifter.Wanted().SendDrifterHitPoints(PoliceCarGain);
        drifter.Settle();
    };
    // Three accounts 3 km off take every seat as soon as the drifter is wanted.
    std::vector<OnlinePlayer*> far;
    std::vector<Ref<Puppet>> farPatrols;
    for (const char* name : {"Far1", "Far2", "Far3"}) {
        far.push_back(&InGame(name, "Police"));
        far.back()->Stream();
        farPatrols.push_back(far.back()->Spawn({0, 0, 3000}));
    }
    OnlinePlayer& second = InGame("Second", "Police");
    second.Stream();
    const Ref<Puppet> secondPatrol = second.Spawn(MadeAt);
    Drive({0, 0, 0}, {0, 0, -5});
    Earn(50);
    const uint8_t drifterId = drifter.ActorId();
    for (OnlinePlayer* account : far) EXPECT_TRUE(ask(*account, drifterId));
    const auto alerts = [](OnlinePlayer& player) {
        player.Settle();
        size_t count = 0;
        for (; player.game.Count<RequestForChaseWantedPlayer>() > 0; ++count)
            player.game.Next<RequestForChaseWantedPlayer>();
        return count;
    };
    for (OnlinePlayer* account : {far[0], far[1], far[2], &second}) alerts(*account);

    // The officer beside the drifter is refused while the far seats are within their time to reach the chase.
    EXPECT_FALSE(ask(officer, drifterId));
    wait(WantedChase::StraySeconds - 5);
    EXPECT_FALSE(ask(officer, drifterId));

    // Past it, the officers on the drifter's tail are alerted, and he takes the seat of one of them, who is told that
    // he chases no more; his rams count.
    wait(10);
    EXPECT_GE(alerts(second), 1u);
    EXPECT_TRUE(ask(officer, drifterId));
    const auto refusedAt = [&] {
        std::vector<OnlinePlayer*> told;
        for (OnlinePlayer* account : far) {
            account->Settle();
            while (account->game.Count<PoliceAcceptedToChasePlayerResponse>() > 0) {
                EXPECT_FALSE(account->game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
                told.push_back(account);
            }
        }
        return told;
    };
    const std::vector<OnlinePlayer*> unseated = refusedAt();
    ASSERT_EQ(unseated.size(), 1u);
    Hit(officer, 1);
    while (drifter.game.Count<WantedChaseStatusUpdate>() > 1) drifter.game.Next<WantedChaseStatusUpdate>();
    EXPECT_EQ(drifter.game.Next<WantedChaseStatusUpdate>().currentTotalPoliceHits, 1);

    // One that is far himself is not alerted and takes no straggler's seat, however long they have strayed; an
    // officer beside the drifter takes the next.
    EXPECT_EQ(alerts(*unseated[0]), 0u);
    EXPECT_FALSE(ask(*unseated[0], drifterId));
    DriveTo({{secondPatrol, {0, 0, 5}}}, [&] { second.Settle(); });
    wait(1);
    EXPECT_TRUE(ask(second, drifterId));
    EXPECT_EQ(refusedAt().size(), 1u);

    // Chasers on the tail keep their seats however long they chase: the last straggler's goes, and no more.
    wait(WantedChase::StraySeconds + 1);
    OnlinePlayer& third = InGame("Third", "Police");
    third.Stream();
    const Ref<Puppet> thirdPatrol = third.Spawn(MadeAt);
    DriveTo({{thirdPatrol, {5, 0, 0}}}, [&] { third.Settle(); });
    EXPECT_TRUE(ask(third, drifterId));
    EXPECT_EQ(refusedAt().size(), 1u);
    EXPECT_FALSE(ask(*unseated[0], drifterId));
    wait(WantedChase::StraySeconds + 1);
    OnlinePlayer& fourth = InGame("Fourth", "Police");
    fourth.Stream();
    const Ref<Puppet> fourthPatrol = fourth.Spawn(MadeAt);
    DriveTo({{fourthPatrol, {-5, 0, 0}}}, [&] { fourth.Settle(); });
    EXPECT_FALSE(ask(fourth, drifterId));
}

TEST_F(WantedTest, ADrifterHidesOnlyInOneOfTheMapsHideouts) {
    // Only the test moves the servers' clock: a step that a busy machine holds back gives no car the time to drive
    // into the hideout for real.
    Clock::Hold(Clock::UtcNow());
    // The server looks at its hideouts as its clock runs on: a tick after what was sent, and an answer after the tick.
    const auto tick = [&] {
        Skip(0.2);
        drifter.Settle();
        drifter.Settle();
    };
    // The hideout of the highway's design, and the road 200 metres off.
    const Vector3 hideout(-1015, 0, -620), road = hideout + Vector3(200, 0, 0);
    Drive(road, road + Vector3(0, 0, 10));
    StartChase();

    // On the open road a claim to hide changes nothing, nor does one from inside the hideout where the drifter's game
    // put it for a tick, and no star falls before the calm.
    drifter.Wanted().UpdatePlayerHiddenState(drifter.ActorId(), true);
    Leap(car, drifter, hideout + Vector3(30, 0, -30), [&] {
        drifter.Wanted().UpdatePlayerHiddenState(drifter.ActorId(), true);
        tick();
    });
    Skip(10);
    tick();
    EXPECT_EQ(drifter.game.Count<UpdateDecayStateRequest>(), 0);

    // Inside it the stars fall at once, three times as fast, until the drifter drives out without a word.
    Drive(hideout + Vector3(30, 0, -30), road + Vector3(0, 0, 10));
    drifter.Wanted().UpdatePlayerHiddenState(drifter.ActorId(), true);
    tick();
    EXPECT_THAT(drifter.game.Next<UpdateDecayStateRequest>(), FieldsAre(drifter.ActorId(), true, 10, 0, 2, 3));
    Drive(hideout + Vector3(100, 0, 0), road + Vector3(0, 0, 10));
    tick();
    EXPECT_THAT(drifter.game.Next<UpdateDecayStateRequest>(), FieldsAre(drifter.ActorId(), false, _, _, 2, _));
}

TEST_F(WantedTest, ADrifterHidesWithItsCarAndNotWithACharacterLeftInTheHideout) {
    const Vector3 hideout(-1015, 0, -620), inside = hideout + Vector3(30, 0, -30), road = hideout + Vector3(200, 0, 0);
    Drive(road, road + Vector3(0, 0, 10));
    StartChase();
    // Its game lets its character out inside and drives its car back onto the road, where it claims to hide.
    const Ref<Puppet> character = drifter.Spawn(road);
    Testing::RunFrames(6);
    drifter.Settle();
    DriveTo({{car, inside}, {character, inside}}, [&] { drifter.Settle(); });
    DriveTo({{car, road}}, [&] { drifter.Settle(); });
    drifter.Wanted().UpdatePlayerHiddenState(drifter.ActorId(), true);
    // The server looks at its hideouts as its clock runs on.
    Skip(1);
    drifter.Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    drifter.Settle();
    EXPECT_EQ(drifter.game.Count<UpdateDecayStateRequest>(), 0) << "no star falls before the calm";

    // Its car driven in, it hides.
    DriveTo({{car, inside}}, [&] { drifter.Settle(); });
    drifter.Wanted().UpdatePlayerHiddenState(drifter.ActorId(), true);
    EXPECT_THAT(drifter.game.Next<UpdateDecayStateRequest>(), FieldsAre(drifter.ActorId(), true, 10, 0, 2, 3));
}

TEST_F(WantedTest, WithNoPoliceAboutTheStarsFadeAndTheChaseEnds) {
    Drive({0, 0, 0}, {0, 0, -5});
    Earn(20);
    EXPECT_EQ(drifter.game.Next<OnDrifterWantedLevelChanged>().hitPointData.stars, 1);
    // The patrol drives off, and nobody chases.
    Drive({0, 0, 0}, {0, 0, 300});
    Skip(20);
    EXPECT_TRUE(drifter.game.Next<UpdateDecayStateRequest>().isDecaying);
    Skip(30);
    EXPECT_EQ(drifter.game.Next<OnWantedCompleted>().reason, ChaseEnd::Escaped);
}

/// Moves the servers' clock on by each span in turn, and expects the player to have heard no `Rpc` after any of them.
template <class Rpc>
void HearsNoneAsTimePasses(OnlinePlayer& player, std::initializer_list<double> spans) {
    for (const double seconds : spans) {
        Clock::Advance(TimeSpan::FromSeconds(seconds));
        player.Settle();
        EXPECT_EQ(player.game.Count<Rpc>(), 0) << seconds << " s on";
    }
}

/// Days that the servers' wall clock is set by in the middle of play: a year or an hour ahead, a year back, and not
/// at all.
const auto ClockSettings = Values(365.0, 1.0 / 24, -365.0, 0.0);

class ClockSetMidChaseTest : public WantedTest, public WithParamInterface<double> {};
INSTANTIATE_TEST_SUITE_P(Days, ClockSetMidChaseTest, ClockSettings);

// The wall clock is set while the drifter, his star fresh, drives away from the patrol: his calm, the decay of his
// star after it and the officers' alerts last as long as they would have. A clock set ahead ended his calm at once
// and alerted the officers again; one set back held his star from decaying for a year.
TEST_P(ClockSetMidChaseTest, TheStarsCalmDecayAndAlertsLastTheirOwnTime) {
    Drive({0, 0, 0}, {0, 0, -5});
    Earn(20);
    EXPECT_EQ(drifter.game.Next<OnDrifterWantedLevelChanged>().hitPointData.stars, 1);
    officer.game.Next<RequestForChaseWantedPlayer>();
    // 4 s after his last gain, 5 s more to drive off; his calm takes 20 s from the gain, and an alert comes each 30 s.
    Drive({0, 0, 0}, {0, 0, 300});
    SetTheClock(GetParam());
    Skip(5);
    drifter.Settle();
    officer.Settle();
    EXPECT_EQ(drifter.game.Count<UpdateDecayStateRequest>(), 0);
    EXPECT_EQ(officer.game.Count<RequestForChaseWantedPlayer>(), 0);
    Skip(10);
    EXPECT_TRUE(drifter.game.Next<UpdateDecayStateRequest>().isDecaying);
    Skip(30);
    EXPECT_EQ(drifter.game.Next<OnWantedCompleted>().reason, ChaseEnd::Escaped);
}

// The wall clock is set just after the freeze: the arrest window lasts its 15 s. A clock set ahead ended it at once,
// and the frozen drifter drove on; one set back held him frozen for a year.
TEST_P(ClockSetMidChaseTest, TheArrestWindowLastsItsOwnTime) {
    StartChase();
    Hit(officer, 5);
    officer.game.Next<RequestArrestFrozenWantedPlayer>();
    SetTheClock(GetParam());
    HearsNoneAsTimePasses<OnWantedCompleted>(officer, {1.0, 12.5});
    Skip(2);
    EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Freeze);
}

class ClockSetTest : public OnlineTest, public WithParamInterface<double> {};
INSTANTIATE_TEST_SUITE_P(Days, ClockSetTest, ClockSettings);

// The wall clock is set while a traffic stop's timer runs, as the escort that takes a prisoner to his cell: it runs out
// at its own time. A clock set ahead ran every timer out at once; one set back held them for a year.
TEST_P(ClockSetTest, ATimerRunsOutAtItsOwnTime) {
    OnlinePlayer& drifter = InGame();
    OnlinePlayer& officer = InGame("Officer", "Police");
    // The timer of the licence that a drifter shows the officer beside it, 20 s by the title data.
    static constexpr uint8_t ShowId = 3;
    ChaseCars cars;
    cars.Place(drifter, officer, {0, 0, 0}, {0, 0, -5});
    drifter.Timers().StartServerTimer(20, ShowId, {drifter.ActorId(), officer.ActorId()});
    const uint16_t timerId = drifter.game.Next<OnTimerStartedResponseRpc>().timerId;
    SetTheClock(GetParam());
    HearsNoneAsTimePasses<OnTimerStoppedResponseRpc>(drifter, {1.0, 17.5});
    Skip(2);
    EXPECT_THAT(drifter.game.Next<OnTimerStoppedResponseRpc>(), FieldsAre(timerId, ShowId, 0, 2, _));
}

TEST_F(GameServicesTest, TimersRunOutOrAreStoppedByAnObserver) {
    OnlinePlayer& first = InGame();
    OnlinePlayer& second = InGame("Officer", "Police");
    OnlinePlayer& stranger = InGame();
    // The timer of the licence that a drifter shows the officer beside it: as long as the title data gives it.
    static constexpr uint8_t ShowId = 3;
    static constexpr uint16_t ShowIdSeconds = 20;
    ChaseCars cars;
    cars.Place(first, second, {0, 0, 0}, {0, 0, -5});
    const auto start = [&](uint16_t seconds) {
        first.Timers().StartServerTimer(seconds, ShowId, {first.ActorId(), second.ActorId()});
        const uint16_t timerId = first.game.Next<OnTimerStartedResponseRpc>().timerId;
        EXPECT_THAT(second.game.Next<OnTimerStartedResponseRpc>(),
                    FieldsAre(timerId, ShowId, ShowIdSeconds, ElementsAre(first.ActorId(), second.ActorId())));
        return timerId;
    };
    const auto expectStop = [&](uint16_t timerId, uint8_t by, uint8_t reason) {
        for (OnlinePlayer* observer : {&first, &second}) {
            EXPECT_THAT(observer->game.Next<OnTimerStoppedResponseRpc>(), FieldsAre(timerId, ShowId, by, reason, _));
        }
    };

    const DateTime before = Clock::UtcNow();
    const uint16_t ranOut = start(5);
    stranger.Timers().StopServerTimer(ranOut);
    stranger.Settle();
    Skip(ShowIdSeconds - 0.5);
    expectStop(ranOut, 0, 2);
    EXPECT_GE((Clock::UtcNow() - before).TotalSeconds(), ShowIdSeconds);

    const uint16_t stopped = start(600);
    second.Timers().StopServerTimer(stopped);
    expectStop(stopped, second.ActorId(), 1);
    EXPECT_EQ(stranger.game.Count<OnTimerStartedResponseRpc>(), 0);

    // Another game uses the first id again.
    for (OnlinePlayer* player : {&first, &second}) {
        (*player)->LeaveGame();
        Await([&] { return player->IsIn(ClientState::ConnectedToMasterServer); });
    }
    const CreateOrJoinGameResponseRpc other = second.Create();
    second.Enter(other);
    first.Join(other.gameId);
    ChaseCars again;
    again.Place(first, second, {0, 0, 0}, {0, 0, -5});
    EXPECT_EQ(start(5), ranOut);
}

TEST_F(GameServicesTest, ACellHoldsOnePrisoner) {
    OnlinePlayer& officer = InGame("Officer", "Police");
    OnlinePlayer& prisoner = InGame();
    OnlinePlayer& other = InGame();
    const auto occupy = [](OnlinePlayer& by, uint8_t cell, OnlinePlayer& whom) {
        by.Prison().OccupyPrisonCell(0, cell, whom.ActorId());
        return by.game.Next<OccupyPrisonCellResponse>().occupiedCellId;
    };
    const auto free = [](OnlinePlayer& by, uint8_t cell) {
        by.Prison().FreePrisonCell(0, cell);
        return by.game.Next<FreePrisonCellResponse>().freedCellId;
    };
    const auto taken = [&] {
        officer.Prison().GetPrisonStatus(0);
        return officer.game.Next<PrisonOccupyStatusResponse>().occupiedCells;
    };

    // A drifter takes a cell of its own only to serve the sentence that the back-end holds: one that is free to drive
    // holds none from the officers who bring their prisoners.
    EXPECT_EQ(occupy(prisoner, 2, prisoner), 255);
    EXPECT_EQ(occupy(other, 3, other), 255);
    Sentence(prisoner);
    Sentence(other);

    // An officer locks in only a drifter whom he escorts; the others take their own cells.
    EXPECT_EQ(occupy(officer, 2, prisoner), 255);
    EXPECT_EQ(occupy(prisoner, 2, prisoner), 2);
    EXPECT_EQ(occupy(other, 2, other), 255);
    EXPECT_EQ(occupy(other, 99, other), 255);
    EXPECT_EQ(occupy(other, 3, officer), 255);
    EXPECT_EQ(occupy(other, 3, other), 3);
    EXPECT_EQ(free(other, 2), 255);
    EXPECT_EQ(free(officer, 3), 255) << "a cell that he did not fill";
    EXPECT_THAT(taken(), ElementsAre(2, 3));
    EXPECT_EQ(free(prisoner, 2), 2);
    EXPECT_THAT(taken(), ElementsAre(3));
    EXPECT_EQ(prisoner.game.Count<OccupyPrisonCellResponse>(), 0);
    other->DisConnect();
    Await([&] { return taken().IsEmpty(); });
}

/// A traffic stop as the two games play it on the server's timers.
class TrafficStopTest : public OnlineTest {
protected:
    static constexpr uint8_t StopDrifter = 1, AskForId = 2, ShowId = 3, Arrest = 5, Escort = 6;
    /// Where the highway's escorts end: 200 m from where the officer stops the drifter.
    static constexpr Vector3 JailPoint{177.5f, 0, 87.5f};

    TrafficStopTest() = default;
    /// In a game that a third account made before the officer and the drifter came.
    explicit TrafficStopTest(const char* ownerName) : owner(&MakeGame(ownerName)) {}

    OnlinePlayer& MakeGame(const char* nickName) {
        OnlinePlayer& maker = InLobby(nickName);
        gameId = maker.Create().gameId;
        return maker;
    }

    /// Whether the server started it: its starter hears of it.
    bool Start(OnlinePlayer& by, OnlinePlayer& other, uint8_t type, uint16_t seconds = 60) {
        by.Timers().StartServerTimer(seconds, type, {by.ActorId(), other.ActorId()});
        by.Settle();
        if (by.game.Count<OnTimerStartedResponseRpc>() == 0) return false;
        const OnTimerStartedResponseRpc started = by.game.Next<OnTimerStartedResponseRpc>();
        timerId = started.timerId;
        timerSeconds = started.durationInSeconds;
        other.Settle();
        while (other.game.Count<OnTimerStartedResponseRpc>() > 0) other.game.Next<OnTimerStartedResponseRpc>();
        return true;
    }
    /// Whether the server stopped it.
    bool Stop(OnlinePlayer& by, uint16_t id) {
        by.Timers().StopServerTimer(id);
        by.Settle();
        officer.Settle();
        bool isStopped = false;
        while (officer.game.Count<OnTimerStoppedResponseRpc>() > 0)
            isStopped |= officer.game.Next<OnTimerStoppedResponseRpc>().timerId == id;
        return isStopped;
    }
    uint8_t Occupy(OnlinePlayer& by, uint8_t cell, OnlinePlayer& prisoner) {
        by.Prison().OccupyPrisonCell(0, cell, prisoner.ActorId());
        return by.game.Next<OccupyPrisonCellResponse>().occupiedCellId;
    }
    /// The officer drives to the jail, where his game asks for cells, and back beside the drifter for the next stop.
    void AtJail(const std::function<void()>& meanwhile) {
        const Vector3 from = patrol->Object().Position();
        Place(car->Object().Position(), JailPoint);
        meanwhile();
        Place(car->Object().Position(), from);
    }
    /// The cell that the officer's game gets for his prisoner at the jail.
    uint8_t Jail(uint8_t cell) {
        uint8_t taken = NoPrisonCell;
        AtJail([&] { taken = Occupy(officer, cell, drifter); });
        return taken;
    }
    std::vector<Velkor::OwedJailing> Jailings(OnlinePlayer& by) {
        Velkor::JailingsOwed owed;
        by.account.Arrange([&](LocalServices::Player& account) {
            owed = account.Read<Velkor::JailingsOwed>(LocalServices::DataKind::Server,
                                                      Velkor::Constant::ServerDataJailingsOwed);
        });
        return owed.jailings;
    }
    std::vector<std::string> Owed(OnlinePlayer& by) {
        std::vector<std::string> drifterIds;
        for (const Velkor::OwedJailing& jailing : Jailings(by)) drifterIds.push_back(jailing.drifterId);
        return drifterIds;
    }
    /// As the officer's game plays a stop once the drifter showed him its ID: whether the server started both his
    /// arrest and his escort.
    bool ArrestAndEscort() { return Start(officer, drifter, Arrest) && Start(officer, drifter, Escort); }
    /// The back-end holds one bribe that the drifter paid.
    void PayBribe() {
        drifter.account.Arrange([](LocalServices::Player& account) {
            account.Write(LocalServices::DataKind::Server, Velkor::Constant::ServerDataBribesPaid,
                          Velkor::BribesPaid{.count = 1});
        });
    }
    void ShowLicense(OnlinePlayer& by, OnlinePlayer& to, bool isReal, int riskPoints) {
        by.Timers().ReportLicenseShown(to.ActorId(), isReal, riskPoints);
        by.Settle();
    }
    /// Both cars where the server sees them.
    void Place(Vector3 drifterAt, Vector3 patrolAt) {
        cars.Place(drifter, officer, drifterAt, patrolAt);
        car = cars.car;
        patrol = cars.patrol;
    }
    /// The officer's car just behind the drifter's, where he has stopped it.
    void Beside() { Place({0, 0, 0}, {0, 0, -5}); }
    /// The officer can neither stop the drifter nor hold it for its ID, and the drifter hears of no stop.
    void ExpectNoStopNorHold() {
        EXPECT_FALSE(Start(officer, drifter, StopDrifter));
        EXPECT_FALSE(Start(officer, drifter, AskForId));
        drifter.Settle();
        EXPECT_EQ(drifter.game.Count<OnTimerStartedResponseRpc>(), 0) << "the drifter hears of no stop";
    }

    OnlinePlayer* owner = nullptr;
    OnlinePlayer& officer = InGame("Officer", "Police");
    OnlinePlayer& drifter = InGame();
    OnlinePlayer& other = InGame("Other", "Police");
    uint16_t timerId = 0;
    uint16_t timerSeconds = 0;
    Ref<Puppet> car;
    Ref<Puppet> patrol;
    ChaseCars cars;
};

TEST_F(TrafficStopTest, AnOfficerStopsADrifterAndHoldsItForItsIdOnlyFromBesideIt) {
    // Nowhere that the server has seen, and then a block away.
    ExpectNoStopNorHold();
    Place({0, 0, 0}, {0, 0, -200});
    ExpectNoStopNorHold();

    // Just after the ram, and on foot beside the drifter's car.
    Place({0, 0, 0}, {0, 0, -8});
    EXPECT_TRUE(Start(officer, drifter, StopDrifter));
    Place({0, 0, 0}, {3, 0, 0});
    EXPECT_TRUE(Start(officer, drifter, AskForId));
    // Only an officer stops, and only a drifter.
    EXPECT_FALSE(Start(drifter, officer, AskForId));
    EXPECT_FALSE(Start(officer, other, AskForId));
}

TEST_F(TrafficStopTest, AnOfficerStopsADrifterAndHoldsItForItsIdOnlyWhereHisCarCouldHaveDriven) {
    // A patrol 3 km off that leaps beside the drifter for a tick neither stops it nor holds it for its ID.
    Place({0, 0, 0}, {0, 0, 3000});
    bool isStopped = true, isHeld = true;
    Leap(cars.patrol, officer, {0, 0, -8}, [&] {
        isStopped = Start(officer, drifter, StopDrifter);
        isHeld = Start(officer, drifter, AskForId);
    });
    EXPECT_FALSE(isStopped);
    EXPECT_FALSE(isHeld);
    // Nor does a view that its game makes there, as if the officer got out beside the drifter.
    officer.Spawn({3, 0, 0});
    Testing::RunFrames(6);
    officer.Settle();
    ExpectNoStopNorHold();

    // Driven there, it does both.
    Place({0, 0, 0}, {0, 0, -8});
    EXPECT_TRUE(Start(officer, drifter, StopDrifter));
    EXPECT_TRUE(Start(officer, drifter, AskForId));
}

TEST_F(TrafficStopTest, AnOfficersAskForTheIdReachesOnlyADrifterBesideHim) {
    OnlinePlayer& second = InGame("Second", "Drifter");
    // Each client's table of view calls holds the ask where the game's own does.
    for (OnlinePlayer* player : {&officer, &drifter, &second}) {
        NorvRpcMapping& mapping = (*player)->norvRpcMapping;
        while (mapping.norvRpcTypeMap.size() < Velkor::AskForIdCallId)
            mapping.Add("Unused" + std::to_string(mapping.norvRpcTypeMap.size()), &Puppet::Note);
        mapping.Add("AskForIdRPC", &Puppet::Ask);
    }
    Place({0, 0, 0}, {0, 0, -200});
    second.Stream();
    const Ref<Puppet> secondCar = second.Spawn({3, 0, 0});
    const Ref<Puppet> patrolCopy = drifter.CopyOf(patrol), secondCopy = drifter.CopyOf(secondCar);
    const auto ask = [&](OnlinePlayer& by, const Ref<Puppet>& own, auto target) {
        own->View().RPC("AskForIdRPC", target);
        by.Settle();
        drifter.Settle();
    };

    // An officer 200 m off, whose stop the server refuses; his patrol reported beside the drifter for a tick; a
    // second drifter account beside it; and an ask of everyone who holds the patrol: the drifter's car stays free.
    EXPECT_FALSE(Start(officer, drifter, StopDrifter));
    ask(officer, patrol, drifter.ActorId());
    Leap(patrol, officer, {0, 0, -8}, [&] { ask(officer, patrol, drifter.ActorId()); });
    ask(second, secondCar, drifter.ActorId());
    Place({0, 0, 0}, {0, 0, -8});
    ask(officer, patrol, RpcTarget::Others);
    EXPECT_THAT(patrolCopy->heard, IsEmpty());
    EXPECT_THAT(secondCopy->heard, IsEmpty());

    // Beside it, as after his stop, he asks it.
    ask(officer, patrol, drifter.ActorId());
    EXPECT_THAT(patrolCopy->heard, ElementsAre(fmt::format("asked by {}", officer.ActorId())));
}

TEST_F(TrafficStopTest, AnOfficerWhoComesBackIsWhereTheServerLastSawHimOrOnTheMapsStarts) {
    const auto comeBack = [&](Vector3 at) {
        officer->DisConnect();
        Await([&] { return officer.IsIn(ClientState::DisConnected); });
        Skip(5);
        officer.ConnectToLobby();
        officer.Join(gameId);
        officer.Stream();
        cars.patrol = officer.SpawnCar(at);
        Testing::RunFrames(6);
        officer.Settle();
    };
    // Refused 4.2 km off, he leaves, and comes back five seconds later with his first view beside the drifter.
    Place({0, 0, 400}, {0, 0, 4600});
    ExpectNoStopNorHold();
    comeBack({0, 0, 395});
    ExpectNoStopNorHold();

    // Where his game puts his car as he comes back, on the police's start, he counts, and drives on from there.
    comeBack({5.5f, 0, 20});
    Place({0, 0, 400}, {0, 0, 395});
    EXPECT_TRUE(Start(officer, drifter, StopDrifter));
    EXPECT_TRUE(Start(officer, drifter, AskForId));
    // So he does where he left.
    comeBack({0, 0, 390});
    EXPECT_TRUE(Start(officer, drifter, AskForId));
}

TEST_F(TrafficStopTest, AFreshAccountFirstSeenBesideTheDrifterCountsOnlyOnceItCouldHaveDrivenThere) {
    // The drifter drives 600 m from where its game made it; a second officer's account, never seen before, makes its
    // car and character right beside it.
    Place({0, 0, 600}, {0, 0, -5});
    OnlinePlayer& fresh = InGame("Fresh", "Police");
    fresh.Stream();
    const Ref<Puppet> freshCar = fresh.SpawnCar({0, 0, 595});
    fresh.Spawn({3, 0, 600});
    Testing::RunFrames(6);
    fresh.Settle();
    EXPECT_FALSE(Start(fresh, drifter, StopDrifter));
    EXPECT_FALSE(Start(fresh, drifter, AskForId));
    drifter.Settle();
    EXPECT_EQ(drifter.game.Count<OnTimerStartedResponseRpc>(), 0) << "the drifter hears of no stop";

    // Once it could have driven there from the nearest place where its game puts it, it counts.
    Skip(30);
    freshCar->Object().SetPosition({0, 0, 594});
    Testing::RunFrames(6);
    fresh.Settle();
    EXPECT_TRUE(Start(fresh, drifter, StopDrifter));
}

TEST_F(TrafficStopTest, ACarCountsAtOnceOnTheSpawnWhereItsGameSetsItDown) {
    // The officer waits by the drifters' first spawn. The drifter's game makes its character where it makes its
    // network objects, 900 m off, and then sets its car down on the spawn: the car counts there at once.
    officer.Stream();
    drifter.Stream();
    cars.patrol = officer.SpawnCar({5.5f, 0, -920});
    officer.Settle();
    drifter.Spawn({-1, 0, 0});
    drifter.Settle();
    cars.car = drifter.SpawnCar({5.5f, 0, -900});
    Testing::RunFrames(6);
    drifter.Settle();
    EXPECT_TRUE(Start(officer, drifter, StopDrifter));
}

TEST_F(TrafficStopTest, AnOfficerWhoseLinkIsLostOnHisWayStillStopsTheDrifterHeReaches) {
    // Through a tenth of his datagrams lost, and then none of them for three seconds, he drives 400 m at 56 m/s.
    Testing::LossyRelay relay(port);
    const uint16_t direct = std::exchange(port, relay.Port());
    OnlinePlayer& lossy = InGame("Lossy", "Police");
    port = direct;
    lossy.Stream();
    drifter.Stream();
    drifter.SpawnCar();
    const Vector3 from(0, 0, -400), to(0, 0, -8);
    const Ref<Puppet> patrolCar = lossy.SpawnCar(from);
    lossy.Settle();
    for (int second = 1; second <= 7; ++second) {
        const bool isCut = second >= 3 && second <= 5;
        // What is on its way lands before the clock runs on, as it would within the relay's delay.
        if (second == 3) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        relay.SetCut(isCut);
        Skip(1);
        patrolCar->Object().SetPosition(Lerp(from, to, second / 7.0f));
        Testing::RunFrames(6);
        if (!isCut) lossy.Settle();
        drifter.Settle();
    }
    // Through the loss, the server's answer may come a while after others.
    lossy.Timers().StartServerTimer(60, StopDrifter, {lossy.ActorId(), drifter.ActorId()});
    Await([&] { return lossy.game.Count<OnTimerStartedResponseRpc>() > 0; });
}

TEST_F(TrafficStopTest, OnlyTheOfficersOwnCarOrCharacterPutsHimBesideAnybody) {
    // Two drifters 1.2 km apart, and an officer whose game drives two views of his character from between them, one
    // to each, along its own road at a car's pace.
    OnlinePlayer& far = InGame("Far");
    for (OnlinePlayer* player : {&drifter, &far, &officer}) player->Stream();
    drifter.Spawn({0, 0, -600});
    far.Spawn({0, 0, 600});
    const Ref<Puppet> first = officer.Spawn(), second = officer.Spawn();
    DriveTo({{first, {0, 0, -595}}, {second, {0, 0, 595}}}, [&] {
        for (OnlinePlayer* player : {&drifter, &far, &officer}) player->Settle();
    });
    // Only the latest that his game made is his own, and only it puts him beside a drifter.
    EXPECT_FALSE(Start(officer, drifter, StopDrifter));
    EXPECT_TRUE(Start(officer, far, StopDrifter));
}

TEST_F(TrafficStopTest, ADrifterWhomItsOfficerRemovesFromHisGameInTheMiddleOfTheStopOwesNothingForLeavingIt) {
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    Beside();
    // The officer, whose game it is, kicks the drifter who showed him its ID, or bans the other drifter he stopped.
    for (const bool isBan : {false, true}) {
        SCOPED_TRACE(isBan ? "banned" : "kicked");
        OnlinePlayer& stopped = isBan ? InGame("Second") : drifter;
        if (isBan) {
            ChooseCareer(stopped, Velkor::CareerType::Drifter);
            stopped.Stream();
            const Ref<Puppet> car = stopped.SpawnCar(MadeAt);
            Testing::RunFrames(6);
            DriveTo({{car, {3, 0, -5}}}, [&] { stopped.Settle(); });
        }
        ASSERT_TRUE(Start(stopped, officer, ShowId));
        SendOff(officer, stopped, isBan, 60);
        Await([&] { return stopped.IsIn(ClientState::DisConnected); });
        officer.Settle();
        // As a drifter who quits the stop would be (its officer's to charge 20 experience, before).
        EXPECT_THAT(Witnessed(stopped), IsEmpty());
    }
}

/// How the drifter goes in the middle of his arrest or his escort, in a game that an accomplice of his owns.
struct StopRoad {
    const char* road;
    bool isEscorted;
};

class StopInAnAccomplicesGameTest : public TrafficStopTest, public testing::WithParamInterface<StopRoad> {
protected:
    StopInAnAccomplicesGameTest() : TrafficStopTest("Owner") {}

    void Go(std::string_view road) {
        if (road == "leaves") {
            drifter->LeaveGame();
        } else if (road == "kicked") {
            owner->Lobby().KickPlayer(drifter.Id(), gameId.View());
            EXPECT_EQ(owner->lobby.Next<KickPlayerFromGameResponseRpc>().responseCode, "SUCCESS");
        } else if (road == "banned") {
            owner->Lobby().BanPlayer(drifter.Id(), gameId.View(), 3600);
            EXPECT_EQ(owner->lobby.Next<BanPlayerInGameResponseRpc>().responseCode, "SUCCESS");
        } else {
            owner->Lobby().DeleteGame(owner->Id(), gameId.View(), 0);
            EXPECT_TRUE(owner->lobby.Next<DeleteGameRpcResponse>().success);
        }
    }
};

TEST_P(StopInAnAccomplicesGameTest, ADrifterWhoGoesByAnyRoadAfterHisArrestIsChargedAsOneWhoLeft) {
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    Beside();
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    if (GetParam().isEscorted) {
        ASSERT_TRUE(ArrestAndEscort());
    } else {
        ASSERT_TRUE(Start(officer, drifter, Arrest));
    }
    Go(GetParam().road);
    Await([&] { return !Witnessed(drifter).empty(); });
    // As the drifter who leaves by himself: his officer's to charge, once, and nobody else's.
    EXPECT_THAT(Witnessed(drifter), ElementsAre("LosePlayerLeftTheGame for " + officer.account.Id()));
    EXPECT_THAT(Witnessed(officer), Not(Contains(HasSubstr("LosePlayerLeftTheGame"))));
}

INSTANTIATE_TEST_SUITE_P(Roads, StopInAnAccomplicesGameTest,
                         testing::Values(StopRoad{"leaves", false}, StopRoad{"kicked", false},
                                         StopRoad{"banned", false}, StopRoad{"closed", false}, StopRoad{"leaves", true},
                                         StopRoad{"kicked", true}, StopRoad{"banned", true}, StopRoad{"closed", true}),
                         [](const testing::TestParamInfo<StopRoad>& info) {
                             return std::string(info.param.road) + (info.param.isEscorted ? "InEscort" : "InArrest");
                         });

TEST_F(TrafficStopTest, ADrifterBeginsAStopOnlyBesideItsOfficerAndChargesNobodyElseForLeaving) {
    static constexpr uint8_t Verdict = 4, Cooldown = 7;
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    ChooseCareer(other, Velkor::CareerType::Police);
    // The drifter's word alone begins no stop with an officer who is not beside it, and no timer of the stop but its
    // own is the drifter's to start, however long it asks for, nor one of a type that the stop has not.
    const auto refused = [&](OnlinePlayer& named) {
        for (const uint8_t type : {StopDrifter, AskForId, ShowId, Verdict, Arrest, Escort, uint8_t(0), uint8_t(8),
                                   uint8_t(200), uint8_t(255)})
            EXPECT_FALSE(Start(drifter, named, type, 65535)) << int(type);
    };
    // With no car that the server has seen, and then with the other officer's a block away.
    refused(other);
    refused(officer);
    Beside();
    other.Stream();
    other.Spawn({0, 0, -200});
    other.Settle();
    refused(other);
    EXPECT_FALSE(Start(drifter, officer, Verdict, 65535)) << "the verdict is the officer's";
    EXPECT_FALSE(Start(drifter, drifter, ShowId, 65535)) << "the drifter is no officer";
    EXPECT_FALSE(Start(officer, other, StopDrifter, 65535)) << "nor is the other officer a drifter";
    // The cooldown after a jail is the drifter's only for the officer who jailed it, and this one jailed nobody.
    EXPECT_FALSE(Start(drifter, other, Cooldown, 65535));

    // The other officer quits: the drifter charges him nothing.
    other.account.Arrange([](LocalServices::Player& account) { account.SetStatistic("PoliceXp", 150); });
    other->DisConnect();
    Await([&] { return !drifter.Registry().IsPlayerInRoom(other.ActorId()); });
    drifter.Settle();
    EXPECT_THAT(Witnessed(other), IsEmpty()) << "the other officer left no stop of the drifter's";
    std::string entity;
    other.account.Arrange([&](LocalServices::Player& account) { entity = account.EntityId(); });
    const auto charge = drifter.account.Wrapped<Velkor::ExecuteCareerActivityXpResult>(
        Velkor::Constant::FunctionExecuteCareerActivityXp,
        Velkor::ExecuteCareerActivityXpRequest{.titleId = entity,
                                               .backendId = other.account.Id(),
                                               .careerType = Velkor::CareerType::Police,
                                               .activityType = "LosePlayerLeftTheGame"});
    EXPECT_NE(charge.errorCode, Velkor::NorvFunctionErrorCode::Success);
    other.account.Arrange([](LocalServices::Player& account) { EXPECT_EQ(account.Statistic("PoliceXp"), 150); });

    // Beside him, each timer lasts what the title data gives its type.
    ASSERT_TRUE(Start(drifter, officer, ShowId, 65535));
    EXPECT_EQ(timerSeconds, 20);
    ASSERT_TRUE(Start(officer, drifter, Verdict, 65535));
    EXPECT_EQ(timerSeconds, 20);
    ASSERT_TRUE(Start(officer, drifter, Arrest, 1));
    EXPECT_EQ(timerSeconds, 30);
    ASSERT_TRUE(Start(officer, drifter, Escort, 65535));
    // The jail point is 200 m from the officer, at 0.15 s a metre, and some for the delay of what the server sees.
    EXPECT_NEAR(timerSeconds, 200 * 0.15, 3);
    ASSERT_EQ(Jail(1), 1);
    ASSERT_TRUE(Start(drifter, officer, Cooldown, 65535));
    EXPECT_EQ(timerSeconds, 120);
}

TEST_F(TrafficStopTest, OneEscortOwesOneJailingToItsOfficerAndItLapsesWithItsStop) {
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    const auto arrest = [&] { return officer.ArrestAtBackEnd(drifter).errorCode; };
    // As the officer's game plays it, he seats the drifter in his car as his arrest's timer ends.
    const auto escort = [&] {
        ASSERT_TRUE(Start(drifter, officer, ShowId));
        ASSERT_TRUE(Start(officer, drifter, Arrest));
        EXPECT_TRUE(Stop(officer, timerId));
        ASSERT_TRUE(Start(officer, drifter, Escort));
    };
    Beside();

    // The officer moves his prisoner from cell to cell in one escort: one jailing.
    escort();
    AtJail([&] {
        for (const uint8_t cell : {1, 2, 3, 4}) EXPECT_EQ(Occupy(officer, cell, drifter), cell);
        EXPECT_EQ(Occupy(other, 5, drifter), NoPrisonCell) << "another officer escorts nobody";
    });
    EXPECT_THAT(Owed(officer), ElementsAre(drifter.account.Id()));
    EXPECT_TRUE(Stop(officer, timerId));
    EXPECT_EQ(arrest(), Velkor::NorvFunctionErrorCode::Success);
    EXPECT_NE(arrest(), Velkor::NorvFunctionErrorCode::Success);

    // A jailing that his game did not book as the stop ended sentences nobody days later.
    Skip(5 * 60);
    escort();
    ASSERT_EQ(Jail(6), 6);
    EXPECT_TRUE(Stop(officer, timerId));
    EXPECT_THAT(Owed(officer), ElementsAre(drifter.account.Id()));
    Skip(2 * 24 * 60 * 60);
    EXPECT_NE(arrest(), Velkor::NorvFunctionErrorCode::Success);
}

TEST_F(TrafficStopTest, ADrifterWhoStaysInHisCellAfterHisSentenceKeepsItFromNoOfficersPrisoner) {
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    // One of a ring, sentenced once, whose game locks him in and never frees the cell as his sentence ends.
    OnlinePlayer& ring = InGame("Ring");
    Sentence(ring);
    ASSERT_EQ(Occupy(ring, 1, ring), 1);
    const auto taken = [&] {
        officer.Prison().GetPrisonStatus(0);
        return officer.game.Next<PrisonOccupyStatusResponse>().occupiedCells;
    };
    EXPECT_THAT(taken(), ElementsAre(1)) << "his while he serves";

    Skip(10 * 60);
    EXPECT_TRUE(taken().IsEmpty());
    Beside();
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ASSERT_TRUE(ArrestAndEscort());
    EXPECT_EQ(Jail(1), 1);
    EXPECT_THAT(Owed(officer), ElementsAre(drifter.account.Id()));
}

TEST_F(TrafficStopTest, APrisonerWhoseGameNeverTakesHisSentenceHoldsTheCellOnlyUntilHisStopEnds) {
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    const auto taken = [&] {
        officer.Prison().GetPrisonStatus(0);
        return officer.game.Next<PrisonOccupyStatusResponse>().occupiedCells;
    };
    const auto jailOnce = [&](uint8_t cell) {
        Beside();
        ASSERT_TRUE(Start(drifter, officer, ShowId));
        ASSERT_TRUE(ArrestAndEscort());
        ASSERT_EQ(Jail(cell), cell);
        EXPECT_TRUE(Stop(officer, timerId));
    };

    // An honest prisoner's game takes his sentence: his cell stays his while he serves.
    jailOnce(1);
    ASSERT_EQ(officer.ArrestAtBackEnd(drifter).errorCode, Velkor::NorvFunctionErrorCode::Success);
    Skip(60);
    EXPECT_THAT(taken(), ElementsAre(1));
    drifter.Prison().FreePrisonCell(0, 1);
    ASSERT_EQ(drifter.game.Next<FreePrisonCellResponse>().freedCellId, 1);

    // A ring's prisoner, whose game never takes the sentence that the jailing owes nor frees his cell, held it for as
    // long as he stayed in the game.
    Skip(10 * 60);
    jailOnce(2);
    Skip(60);
    EXPECT_TRUE(taken().IsEmpty());
}

TEST_F(TrafficStopTest, AnOfficerLocksHisPrisonerInOnlyOnceTheServerSawHisCarReachTheJail) {
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    Beside();
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ASSERT_TRUE(ArrestAndEscort());

    // From where he arrested the drifter, 200 m off; with his patrol reported at the jail for a tick; and from a view
    // that his game makes there, as if he got out at its door: no cell, and no jailing owed.
    EXPECT_EQ(Occupy(officer, 1, drifter), NoPrisonCell);
    uint8_t leapt = 0;
    Leap(cars.patrol, officer, JailPoint, [&] { leapt = Occupy(officer, 1, drifter); });
    EXPECT_EQ(leapt, NoPrisonCell);
    officer.Spawn(JailPoint);
    Testing::RunFrames(6);
    officer.Settle();
    EXPECT_EQ(Occupy(officer, 1, drifter), NoPrisonCell);
    EXPECT_THAT(Owed(officer), IsEmpty());

    // Driven there, he locks it in.
    EXPECT_EQ(Jail(1), 1);
    EXPECT_THAT(Owed(officer), ElementsAre(drifter.account.Id()));
}

TEST_F(TrafficStopTest, AnOfficerArrestsADrifterAndSetsOffOnItsEscortOnlyWhereHisCarCouldHaveDriven) {
    // The drifter shows its ID to the officer beside it, who then drives 400 metres off.
    Beside();
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    const Vector3 away(0, 0, 400);
    Place({0, 0, 0}, away);

    // His patrol, reported beside the drifter for a tick, neither arrests it nor, once arrested, takes it away.
    bool isArrested = true;
    Leap(cars.patrol, officer, {0, 0, -5}, [&] { isArrested = Start(officer, drifter, Arrest); });
    EXPECT_FALSE(isArrested);
    Beside();
    ASSERT_TRUE(Start(officer, drifter, Arrest));
    Place({0, 0, 0}, away);
    bool isEscorted = true;
    Leap(cars.patrol, officer, {0, 0, -5}, [&] { isEscorted = Start(officer, drifter, Escort); });
    EXPECT_FALSE(isEscorted);
    drifter.Settle();
    EXPECT_EQ(drifter.game.Count<OnTimerStartedResponseRpc>(), 0) << "the drifter hears of neither";

    // Driven back, he does.
    Beside();
    EXPECT_TRUE(Start(officer, drifter, Escort));
}

TEST_F(TrafficStopTest, AnOfficerTakesHisPrisonerAwayInHisCarAndLocksItInOnlyOnceTheCarHasReachedTheJail) {
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    // His game parks his car at the jail, 200 m off, lets his character out there and drives it to the drifter at a
    // car's pace.
    Place({0, 0, 0}, JailPoint);
    const Ref<Puppet> character = officer.Spawn(JailPoint);
    Testing::RunFrames(6);
    officer.Settle();
    DriveTo({{character, {0, 0, -5}}}, [&] { officer.Settle(); });
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ASSERT_TRUE(Start(officer, drifter, Arrest));
    // No escort sets off without the car, nor does a cell go to the car that waited at the jail.
    EXPECT_FALSE(Start(officer, drifter, Escort));
    EXPECT_EQ(Occupy(officer, 1, drifter), NoPrisonCell);
    EXPECT_THAT(Owed(officer), IsEmpty());

    // Brought to the drifter, the car takes it away on an escort as long as the drive, and locks it in at the jail.
    Place({0, 0, 0}, {0, 0, -8});
    ASSERT_TRUE(Start(officer, drifter, Escort));
    EXPECT_GT(timerSeconds, 20);
    EXPECT_EQ(Jail(1), 1);
    EXPECT_THAT(Owed(officer), ElementsAre(drifter.account.Id()));
}

TEST_F(TrafficStopTest, AnArrestIsPricedByTheLicenceThatTheDrifterShowedNotByTheOfficer) {
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    officer.account.Arrange([](LocalServices::Player& account) { account.Grant(Velkor::Constant::CoinItemId, 1000); });
    // As the officer's game plays it: the arrest's timer ends as he seats the drifter, and his escort follows.
    const auto seat = [&] {
        ASSERT_TRUE(Start(officer, drifter, Arrest));
        EXPECT_TRUE(Stop(officer, timerId));
        ASSERT_TRUE(Start(officer, drifter, Escort));
    };
    const auto jail = [&](uint8_t cell) {
        seat();
        ASSERT_EQ(Jail(cell), cell);
        EXPECT_TRUE(Stop(officer, timerId));
    };
    const auto arrest = [&](bool hasToPay) {
        const int coins = officer.account.Amount(Velkor::Constant::CoinItemId);
        const auto result = officer.ArrestAtBackEnd(drifter, hasToPay);
        EXPECT_EQ(result.errorCode, Velkor::NorvFunctionErrorCode::Success) << result.errorMessage;
        return coins - officer.account.Amount(Velkor::Constant::CoinItemId);
    };

    // Drifting since it came into the game could have made a risky drifter of it.
    Beside();
    Skip(20);
    // The officer speaks for the drifter, and then the drifter for a stop that it is not in: neither counts.
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ShowLicense(officer, drifter, true, 5000);
    ShowLicense(drifter, other, true, 5000);
    // Its game tells of a fake licence; a later word, and one after the arrest, change nothing.
    ShowLicense(drifter, officer, false, 1200);
    ShowLicense(drifter, officer, true, 1200);
    jail(1);
    ASSERT_THAT(Jailings(officer), ElementsAre(FieldsAre(drifter.account.Id(), false, 1200, _)));
    EXPECT_EQ(arrest(false), 500) << "a fake licence: the officer pays, whatever his game asks";

    // The real licence of a risky drifter is arrested for nothing, though his game would pay.
    Skip(5 * 60);
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ShowLicense(drifter, officer, true, 1200);
    jail(2);
    EXPECT_EQ(arrest(true), 0);

    // Drift points beyond what the drifter could have made since it came make nobody risky.
    Skip(5 * 60);
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ShowLicense(drifter, officer, true, 1'000'000'000);
    seat();
    ShowLicense(drifter, officer, false, 0);
    ASSERT_EQ(Jail(3), 3);
    const std::vector<Velkor::OwedJailing> jailed = Jailings(officer);
    ASSERT_EQ(jailed.size(), 1);
    EXPECT_TRUE(jailed[0].isRealIdShown);
    EXPECT_LT(jailed[0].riskPoints, 1'000'000'000);
    EXPECT_GE(jailed[0].riskPoints, 1000) << "what honest drifting could have made in the time";

    // A drifter that told of no licence is arrested at the price.
    EXPECT_TRUE(Stop(officer, timerId));
    arrest(false);
    Skip(5 * 60);
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    jail(4);
    EXPECT_EQ(arrest(false), 500);
}

TEST_F(TrafficStopTest, TheOfficerDecidesByTheLicenceThatTheArrestIsPricedByWhateverTheDrifterShowsHim) {
    static constexpr uint8_t Verdict = 4;
    // Only the officer is told, and just ahead of his verdict's timer.
    const auto told = [&] {
        drifter.Settle();
        other.Settle();
        EXPECT_EQ(drifter.game.Count<LicenseRecordRpc>() + other.game.Count<LicenseRecordRpc>(), 0);
        EXPECT_EQ(officer.game.Count<LicenseRecordRpc>(), 1);
        return officer.game.Count<LicenseRecordRpc>() > 0 ? officer.game.Next<LicenseRecordRpc>() : LicenseRecordRpc{};
    };
    Beside();
    Skip(20);

    // A drifter's game that tells the server of a fake licence, whatever its message to the officer shows.
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ShowLicense(drifter, officer, false, 1200);
    ASSERT_TRUE(Start(officer, drifter, Verdict));
    EXPECT_THAT(told(), FieldsAre(drifter.ActorId(), false, 1200));
    // While he decides, neither a later word nor a stop begun again changes what the arrest is priced by.
    ShowLicense(drifter, officer, true, 1200);
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ShowLicense(drifter, officer, true, 1200);
    ASSERT_TRUE(ArrestAndEscort());
    ASSERT_EQ(Jail(1), 1);
    EXPECT_THAT(Jailings(officer), ElementsAre(FieldsAre(drifter.account.Id(), false, 1200, _)));
    EXPECT_TRUE(Stop(officer, timerId));

    // A stop in which the drifter's game told of no licence reads as a fake of no risk, as the back-end prices it.
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ASSERT_TRUE(Start(officer, drifter, Verdict));
    EXPECT_THAT(told(), FieldsAre(drifter.ActorId(), false, 0));
}

TEST_F(TrafficStopTest, AnOfficerArrestsEscortsAndJailsOnlyADrifterWhoShowedHimItsId) {
    // With no stop that the server saw, there is no arrest, no escort and no cell for the drifter, so nothing to
    // record.
    EXPECT_FALSE(Start(officer, drifter, Escort));
    EXPECT_FALSE(Start(officer, drifter, Arrest));
    EXPECT_EQ(Occupy(officer, 1, drifter), NoPrisonCell);
    EXPECT_THAT(Owed(officer), IsEmpty());
    // Both officers beside the drifter.
    other.Stream();
    other.Spawn({4, 0, 0});
    Beside();
    other.Settle();

    // The drifter shows its ID to one officer: another cannot arrest it, and he cannot escort it before the arrest.
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    EXPECT_FALSE(Start(other, drifter, Arrest));
    EXPECT_FALSE(Start(officer, drifter, Escort));
    ASSERT_TRUE(Start(officer, drifter, Arrest));
    // Nor can the drifter wipe out the arrest by showing its ID again.
    ASSERT_TRUE(Start(drifter, other, ShowId));
    ASSERT_TRUE(Start(officer, drifter, Escort));
    EXPECT_EQ(Occupy(other, 2, drifter), NoPrisonCell);
    EXPECT_EQ(Jail(2), 2);
    EXPECT_THAT(Owed(officer), ElementsAre(drifter.account.Id()));

    // The escort's end ends the stop: the next jailing takes a new one.
    EXPECT_TRUE(Stop(officer, timerId));
    EXPECT_EQ(Jail(3), NoPrisonCell);
    EXPECT_FALSE(Start(officer, drifter, Escort));
    EXPECT_THAT(Owed(officer), ElementsAre(drifter.account.Id()));

    // An arrest whose time runs out lets the drifter go.
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ASSERT_TRUE(Start(officer, drifter, Arrest, 5));
    EXPECT_EQ(timerSeconds, 30) << "as long as the title data gives it, whatever the officer's game asks";
    Skip(30);
    officer.Settle();
    EXPECT_FALSE(Start(officer, drifter, Escort));
}

TEST_F(TrafficStopTest, ADrifterEndsNoVerdictOfItsOfficerToBeginAStopWithAnother) {
    constexpr uint8_t Verdict = 4;
    // A second officer's account stands beside the drifter, ready to take over its stop.
    other.Stream();
    other.Spawn({4, 0, 0});
    Beside();
    other.Settle();
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ASSERT_TRUE(Start(officer, drifter, Verdict, 65535));
    const uint16_t verdict = timerId;
    EXPECT_FALSE(Stop(drifter, verdict)) << "the verdict is the officer's to end";
    ASSERT_TRUE(Start(drifter, other, ShowId));
    EXPECT_TRUE(Start(officer, drifter, Arrest)) << "the stop is still his";
}

TEST_F(TrafficStopTest, ADrifterSeatedInItsOfficersCarRidesWithHimUntilHisEscortStarts) {
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    // The drifter's second account, an officer, stands beside it.
    other.Stream();
    other.Spawn(MadeAt);
    // The officer arrests it, its ID put away by then, and seats it in his car; his game starts the escort once it
    // hears of the seat.
    const auto seat = [&] {
        Beside();
        ASSERT_TRUE(Start(drifter, officer, ShowId));
        drifter.Timers().StopServerTimer(timerId);
        ASSERT_TRUE(Start(officer, drifter, Arrest));
        ASSERT_TRUE(Stop(officer, timerId));
    };

    // Meanwhile it begins a stop with the accomplice: the stop stays the officer's, and his escort starts.
    seat();
    Start(drifter, other, ShowId);
    EXPECT_FALSE(Start(other, drifter, Arrest));
    EXPECT_TRUE(Start(officer, drifter, Escort));
    ASSERT_TRUE(Stop(officer, timerId));

    // Its game says that it drove off meanwhile: it rides in his car all the same.
    seat();
    DriveTo({{cars.car, {0, 0, 200}}}, [&] { drifter.Settle(); });
    EXPECT_TRUE(Start(officer, drifter, Escort));
    ASSERT_TRUE(Stop(officer, timerId));

    // An officer who drove off before he seated it took it nowhere, and escorts it only from beside it.
    Beside();
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ASSERT_TRUE(Start(officer, drifter, Arrest));
    Place({0, 0, 0}, {0, 0, 400});
    ASSERT_TRUE(Stop(officer, timerId));
    EXPECT_FALSE(Start(officer, drifter, Escort));
    Beside();
    ASSERT_TRUE(Start(officer, drifter, Escort));
    ASSERT_TRUE(Stop(officer, timerId));

    // It leaves meanwhile: it left in the middle of the stop, and the officer may charge it.
    seat();
    drifter->DisConnect();
    Await([&] { return !Witnessed(drifter).empty(); });
    EXPECT_THAT(Witnessed(drifter), ElementsAre("LosePlayerLeftTheGame for " + officer.account.Id()));
}

TEST_F(TrafficStopTest, OnlyTheOfficerWhoJailedADrifterHoldsOffItsNextStop) {
    constexpr uint8_t Cooldown = 7;
    // A drifter that nobody jailed would keep every officer of the game from stopping it.
    EXPECT_FALSE(Start(drifter, officer, Cooldown));
    Beside();
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ASSERT_TRUE(ArrestAndEscort());
    ASSERT_EQ(Jail(2), 2);
    EXPECT_TRUE(Stop(officer, timerId));
    // Out of the jail, it holds off the officer who put it there, once, and no other.
    EXPECT_FALSE(Start(drifter, other, Cooldown));
    EXPECT_TRUE(Start(drifter, officer, Cooldown));
    EXPECT_FALSE(Start(drifter, officer, Cooldown));
}

TEST_F(TrafficStopTest, ADrifterEndsNoArrestAndLeavesTheEscortOnlyByABribeThatTheBackEndTook) {
    Beside();
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ASSERT_TRUE(Start(officer, drifter, Arrest));
    EXPECT_FALSE(Stop(drifter, timerId)) << "only the officer ends his arrest";
    ASSERT_TRUE(Start(officer, drifter, Escort));
    const uint16_t escort = timerId;

    EXPECT_FALSE(Stop(drifter, escort)) << "the drifter paid nothing";
    EXPECT_FALSE(Stop(other, escort)) << "a stranger to the escort";
    PayBribe();
    EXPECT_TRUE(Stop(drifter, escort));

    // The bribe is spent.
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ASSERT_TRUE(ArrestAndEscort());
    EXPECT_FALSE(Stop(drifter, timerId));
    EXPECT_EQ(Jail(4), 4);
}

TEST_F(TrafficStopTest, TheServerKeepsTheFreezeTheCheckedIdAndTheBribedEscapeOfTheStopsThatItRan) {
    static constexpr uint8_t Verdict = 4;
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(other, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    // Drifting since it came into the game could have made a risky drifter of it.
    Skip(20);
    // Both officers beside the drifter, where a stop may be made.
    other.Stream();
    other.Spawn({4, 0, 0});
    Place({0, 0, 0}, {0, 0, -5});
    other.Settle();

    // A freeze follows the officer's own stop timer for that drifter, once; nobody else's timer for the ID is one.
    ASSERT_TRUE(Start(other, drifter, AskForId));
    ASSERT_TRUE(Start(officer, drifter, StopDrifter));
    ASSERT_TRUE(Stop(officer, timerId));
    ASSERT_TRUE(Start(other, drifter, AskForId));
    ASSERT_TRUE(Start(officer, drifter, AskForId));
    ASSERT_TRUE(Start(officer, drifter, AskForId));
    EXPECT_THAT(Witnessed(officer), ElementsAre("GainFreezeVehicle"));
    EXPECT_THAT(Witnessed(other), IsEmpty());

    // The officer's verdict timer in the stop that the drifter began with him: his check, and the licence it showed.
    // Nobody else gives that verdict.
    EXPECT_FALSE(Start(other, drifter, Verdict));
    ASSERT_TRUE(Start(drifter, officer, ShowId));
    ShowLicense(drifter, officer, true, 1000);
    EXPECT_FALSE(Start(other, drifter, Verdict));
    ASSERT_TRUE(Start(officer, drifter, Verdict));
    ASSERT_TRUE(Start(officer, drifter, Verdict));
    EXPECT_THAT(Witnessed(officer), ElementsAre("GainFreezeVehicle", "GainAskIdOnRiskDrifter"));
    EXPECT_THAT(Witnessed(drifter), ElementsAre("GainUseFakeId"));

    // Out of the police car only by a bribe.
    ASSERT_TRUE(ArrestAndEscort());
    EXPECT_FALSE(Stop(drifter, timerId));
    PayBribe();
    EXPECT_TRUE(Stop(drifter, timerId));
    EXPECT_THAT(Witnessed(drifter), ElementsAre("GainUseFakeId", "GainEscapeFromPoliceCar"));
    EXPECT_THAT(Witnessed(other), IsEmpty());
}

TEST_F(TrafficStopTest, AnOfficersStopsOfTheSameDrifterPayNoFasterThanHisGameHoldsItOffAfterEach) {
    static constexpr uint8_t Verdict = 4;
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    Beside();
    // A whole stop, each timer ended as soon as it starts: stop, hold, ID, verdict, arrest with the seat, escort.
    const auto stop = [&] {
        for (const auto& [by, to, type] : {std::tuple{&officer, &drifter, StopDrifter},
                                           {&officer, &drifter, AskForId},
                                           {&drifter, &officer, ShowId},
                                           {&officer, &drifter, Verdict},
                                           {&officer, &drifter, Arrest},
                                           {&officer, &drifter, Escort}}) {
            ASSERT_TRUE(Start(*by, *to, type)) << int(type);
            ASSERT_TRUE(Stop(*by, timerId)) << int(type);
            if (type == ShowId) ShowLicense(drifter, officer, true, 1000);
        }
    };
    // The officer's experience once he has booked all that the back-end holds for him.
    const auto bookAll = [&] {
        int xp = 0;
        for (const char* activity : {"GainFreezeVehicle", "GainAskIdOnRiskDrifter", "GainEscortIntoCar"}) {
            for (;;) {
                const auto booked = officer.account.Wrapped<Velkor::ExecuteCareerActivityXpResult>(
                    Velkor::Constant::FunctionExecuteCareerActivityXp,
                    Velkor::ExecuteCareerActivityXpRequest{.careerType = Velkor::CareerType::Police,
                                                           .activityType = activity});
                if (booked.errorCode != Velkor::NorvFunctionErrorCode::Success) break;
                xp = booked.updatedData.value().updatedXp;
            }
        }
        return xp;
    };
    // Ten stops of a risky drifter in a few seconds pay as one; the next after the cooldown that his game keeps pays
    // again.
    Skip(20);
    for (int count = 0; count < 10; ++count) {
        stop();
        Skip(1);
    }
    EXPECT_EQ(bookAll(), 40);
    EXPECT_THAT(Witnessed(drifter), ElementsAre("GainUseFakeId"));
    Skip(120);
    stop();
    EXPECT_EQ(bookAll(), 80);
    EXPECT_THAT(Witnessed(drifter), ElementsAre("GainUseFakeId", "GainUseFakeId"));
}

TEST_F(TrafficStopTest, AnOfficersCheckOfAnIdPaysOnlyForTheLicenceOfARiskyDrifter) {
    static constexpr uint8_t Verdict = 4;
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    officer.account.Arrange([](LocalServices::Player& account) { account.SetStatistic("PoliceXp", 100); });
    const auto check = [&](int riskPoints) {
        ASSERT_TRUE(Start(drifter, officer, ShowId));
        ShowLicense(drifter, officer, true, riskPoints);
        ASSERT_TRUE(Start(officer, drifter, Verdict));
        ASSERT_TRUE(Stop(officer, timerId));
    };
    const auto book = [&](const char* activity) {
        return officer.account.Wrapped<Velkor::ExecuteCareerActivityXpResult>(
            Velkor::Constant::FunctionExecuteCareerActivityXp,
            Velkor::ExecuteCareerActivityXpRequest{.careerType = Velkor::CareerType::Police, .activityType = activity});
    };
    Beside();
    Skip(20);
    // Just short of the title data's 1000 points: his game books the loss, and the gain is not his to book.
    check(999);
    EXPECT_NE(book("GainAskIdOnRiskDrifter").errorCode, Velkor::NorvFunctionErrorCode::Success);
    EXPECT_EQ(book("LoseAskIdOnNonRiskDrifter").updatedData.value().updatedXp, 90);
    // His next stop of it, a risky drifter now, pays.
    Skip(120);
    check(1000);
    EXPECT_EQ(book("GainAskIdOnRiskDrifter").updatedData.value().updatedXp, 105);
}

TEST_F(TrafficStopTest, AnOfficerIsPaidForJailingTheSameDrifterNoFasterThanHisGameHoldsItOffAfterEach) {
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    officer.account.Arrange([](LocalServices::Player& account) { account.Grant(Velkor::Constant::CoinItemId, 10000); });
    drifter.account.Arrange([](LocalServices::Player& account) { account.Grant(Velkor::Constant::CoinItemId, 10000); });
    // A whole stop by the jail, each timer ended at once: the drifter locked in, the arrest booked, the lock picked.
    uint8_t cell = 1;
    const auto jailAndEscape = [&] {
        ASSERT_TRUE(Start(drifter, officer, ShowId));
        ASSERT_TRUE(Start(officer, drifter, Arrest));
        ASSERT_TRUE(Stop(officer, timerId));
        ASSERT_TRUE(Start(officer, drifter, Escort));
        cell = cell % 4 + 1;
        ASSERT_EQ(Jail(cell), cell);
        ASSERT_TRUE(Stop(officer, timerId));
        ASSERT_EQ(officer.ArrestAtBackEnd(drifter).errorCode, Velkor::NorvFunctionErrorCode::Success);
        PickTheLock(drifter, services.Backend().Title());
    };
    const auto xp = [&] {
        int total = 0;
        officer.account.Arrange([&](LocalServices::Player& account) { total = account.Statistic("PoliceXp"); });
        return total;
    };

    Beside();
    const DateTime start = Clock::UtcNow();
    for (int count = 0; count < 5; ++count) jailAndEscape();
    const double seconds = (Clock::UtcNow() - start).TotalSeconds();
    ASSERT_LT(seconds, 120);
    EXPECT_EQ(xp(), 50) << "five jailings in " << seconds << " s of the server's clock pay as one";
    Skip(120);
    jailAndEscape();
    EXPECT_EQ(xp(), 100);
}

/// A new officer, a drifter and an officer of the rank from which the garage offers the unmarked car, in one game,
/// each test client's table of view calls holding the car's description where the game's own does, for its puppet to
/// note.
class CarDescriptionTest : public OnlineTest {
protected:
    CarDescriptionTest()
        : officer(InGame("Officer", "Police")), drifter(InGame()), agent(NewPlayer("Agent", "Police")) {
        agent.account.Arrange([](LocalServices::Player& account) {
            Velkor::PlayerTagData tag = account.TagData();
            tag.policeRank = 5;
            account.SetTagData(tag);
        });
        agent.ConnectToLobby();
        agent.Join(gameId);
        NorvRpcMapping description;
        description.Add("GenerateGameServerPlayerCarRpc", &Puppet::Note);
        for (OnlinePlayer* player : {&officer, &drifter, &agent}) {
            (*player)->norvRpcMapping.norvRpcTypeMap.at(Velkor::CarDescriptionCallId) =
                description.norvRpcTypeMap.front();
            player->Stream();
        }
    }

    OnlinePlayer& officer;
    OnlinePlayer& drifter;
    OnlinePlayer& agent;
};

TEST_F(CarDescriptionTest, TheOthersSeeACarWithItsDriversOwnCareerAndRankAndUndercoverOnlyFromTheRankThatAllowsIt) {
    // What the drifter's game is told of the car of each officer, whose game says that it is an undercover drifter's
    // of the highest rank.
    const auto seen = [&](OnlinePlayer& by) {
        const Ref<Puppet> car = by.SpawnCar();
        by.Settle();
        car->View().RPC("GenerateGameServerPlayerCarRpc", RpcTarget::OthersBuffered,
                        ToJson(Velkor::UserCustomProperties{.carId = "car-nasma",
                                                            .careerType = Velkor::CareerType::Drifter,
                                                            .careerRank = 10,
                                                            .secretPoliceEnabled = true}));
        by.Settle();
        const Ref<Puppet> copy = drifter.CopyOf(car);
        Await([&] { return !copy->heard.empty(); });
        return FromJson<Velkor::UserCustomProperties>(copy->heard.back());
    };
    // The officer of the first rank is shown as the officer he is, in the open (undercover as a drifter, before).
    const Velkor::UserCustomProperties officers = seen(officer);
    EXPECT_EQ(officers.careerType, Velkor::CareerType::Police);
    EXPECT_LT(officers.careerRank, 5);
    EXPECT_FALSE(officers.secretPoliceEnabled);
    EXPECT_EQ(officers.carId, "car-nasma");
    // One of the rank that the garage lets go undercover keeps his unmarked car.
    const Velkor::UserCustomProperties agents = seen(agent);
    EXPECT_EQ(agents.careerType, Velkor::CareerType::Police);
    EXPECT_EQ(agents.careerRank, 5);
    EXPECT_TRUE(agents.secretPoliceEnabled);
}

TEST_F(CarDescriptionTest, AnUndercoverFlagSpeltOtherwiseHidesNoNewOfficerAndTheOthersReadWhatTheServerChecked) {
    // Each description that the player's car sends, as the drifter's game reads what it was told.
    const auto seen = [&](OnlinePlayer& by, const std::vector<std::string>& sent) {
        const Ref<Puppet> car = by.SpawnCar();
        by.Settle();
        for (const std::string& text : sent)
            car->View().RPC("GenerateGameServerPlayerCarRpc", RpcTarget::OthersBuffered, text);
        by.Settle();
        const Ref<Puppet> copy = drifter.CopyOf(car);
        Await([&] { return copy->heard.size() == sent.size(); });
        std::vector<Velkor::UserCustomProperties> read;
        for (const std::string& text : copy->heard) {
            read.push_back(Velkor::UserCustomProperties::GetCustomProperties(text));
            // What the server read is what it sent on, never the bytes that came.
            EXPECT_EQ(text, ToJson(read.back()));
        }
        return read;
    };
    const std::string car = R"({"carId":"car-nasma","careerType":2,"careerRank":10,)";
    // A new officer's game writes the flag as the game never does, which a lenient reader took as undercover.
    const std::vector<std::string> spellings{
        car + R"("SecretPoliceEnabled":true})", car + R"("secretpoliceenabled":true})",
        car + R"("secretPoliceEnabled":1})", car + R"("secretPoliceEnabled":"true"})",
        car + R"("secretPoliceEnabled":false,"SecretPoliceEnabled":true})"};
    for (const Velkor::UserCustomProperties& read : seen(officer, spellings)) {
        EXPECT_FALSE(read.secretPoliceEnabled);
        EXPECT_EQ(read.careerType, Velkor::CareerType::Police);
        EXPECT_EQ(read.carId, "car-nasma");
    }
    // The officer of the rank that allows it, with the flag as his game writes it, keeps his unmarked car.
    const auto agents = seen(agent, {car + R"("secretPoliceEnabled":true})"});
    EXPECT_TRUE(agents.at(0).secretPoliceEnabled);
    EXPECT_EQ(agents.at(0).careerRank, 5);
}

TEST_F(GameServicesTest, TheBackEndPaysTheEscortAndChargesALeaverOnlyFromTheStopThatTheServerRan) {
    OnlinePlayer& officer = InGame("Officer", "Police");
    OnlinePlayer& drifter = InGame();
    OnlinePlayer& stranger = InGame("Stranger", "Police");
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(stranger, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    const auto book = [&](OnlinePlayer& by, const char* activity, OnlinePlayer& subject, Velkor::CareerType career) {
        std::string entity;
        subject.account.Arrange([&](LocalServices::Player& account) { entity = account.EntityId(); });
        return by.account.Wrapped<Velkor::ExecuteCareerActivityXpResult>(
            Velkor::Constant::FunctionExecuteCareerActivityXp,
            Velkor::ExecuteCareerActivityXpRequest{
                .titleId = entity, .backendId = subject.account.Id(), .careerType = career, .activityType = activity});
    };
    constexpr auto Success = Velkor::NorvFunctionErrorCode::Success;
    using enum Velkor::CareerType;
    EXPECT_NE(book(officer, "GainEscortIntoCar", officer, Police).errorCode, Success);

    // The drifter shows its ID to the officer beside it, who seats it in his car and drives off with it.
    ChaseCars cars;
    cars.Place(drifter, officer, {0, 0, 0}, {0, 0, -5});
    const FixedList32Bytes pair{officer.ActorId(), drifter.ActorId()};
    drifter.Timers().StartServerTimer(20, 3, {drifter.ActorId(), officer.ActorId()});
    drifter.Settle();
    officer.Timers().StartServerTimer(20, 5, pair);
    officer.Timers().StartServerTimer(60, 6, pair);
    officer.Settle();
    EXPECT_THAT(Witnessed(officer), ElementsAre("GainEscortIntoCar"));
    EXPECT_EQ(book(officer, "GainEscortIntoCar", officer, Police).updatedData.value().updatedXp, 15);
    EXPECT_NE(book(officer, "GainEscortIntoCar", officer, Police).errorCode, Success);

    // The drifter leaves in the middle of it: only the officer may charge it, once; the stranger was not there.
    drifter.account.Arrange([](LocalServices::Player& account) { account.SetStatistic("DrifterXp", 150); });
    EXPECT_NE(book(stranger, "LosePlayerLeftTheGame", drifter, Drifter).errorCode, Success);
    drifter->DisConnect();
    Await([&] { return !Witnessed(drifter).empty(); });
    EXPECT_THAT(Witnessed(drifter), ElementsAre("LosePlayerLeftTheGame for " + officer.account.Id()));
    EXPECT_NE(book(stranger, "LosePlayerLeftTheGame", drifter, Drifter).errorCode, Success);
    EXPECT_EQ(book(officer, "LosePlayerLeftTheGame", drifter, Drifter).updatedData.value().updatedXp, 130);
    EXPECT_NE(book(officer, "LosePlayerLeftTheGame", drifter, Drifter).errorCode, Success);
    EXPECT_THAT(Witnessed(stranger), IsEmpty());
}

TEST_F(GameServicesTest, ACameraBreaksOnlyByADrifterBesideItAndIsMendedOnlyByAnOfficerBesideIt) {
    OnlinePlayer& drifter = InGame();
    OnlinePlayer& officer = InGame("Officer", "Police");
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    ChooseCareer(officer, Velkor::CareerType::Police);
    // What the back-end keeps for the experience of each: only the blow that broke the camera, and the repair.
    const auto witnessed = [](OnlinePlayer& player) { return Witnessed(player); };
    drifter.Settle();
    const Vector3 camera = drifter.Cameras().SpeedCameraBufferElements().value().at(1).position;
    drifter.Stream();
    officer.Stream();
    const Ref<Puppet> car = drifter.SpawnCar(camera + Vector3(0, 0, 1000));
    const Ref<Puppet> patrol = officer.Spawn(camera + Vector3(0, 0, 40));
    const auto settle = [&] {
        for (OnlinePlayer* player : {&drifter, &officer}) player->Settle();
    };
    const auto heard = [&](std::string_view text) {
        settle();
        return log.Count(text);
    };
    Testing::RunFrames(6);
    settle();

    // A blow from a kilometre off, one from beside the camera where the drifter's game put its car for a tick from
    // there, one from an officer and one to a camera that the map lacks change nothing, and only their senders hear
    // so, that their games may report the next blow.
    drifter.Cameras().DamageCamera(1, 100);
    Leap(car, drifter, camera + Vector3(0, 0, 2), [&] { drifter.Cameras().DamageCamera(1, 100); });
    officer.Cameras().DamageCamera(1, 100);
    drifter.Cameras().DamageCamera(200, 1);
    EXPECT_EQ(heard("Camera 1 health updated to 100"), 3);
    // Nor does one from its character, which its game let out beside the car and drove up to the camera.
    const Ref<Puppet> character = drifter.Spawn(camera + Vector3(0, 0, 1000));
    Testing::RunFrames(6);
    settle();
    DriveTo({{character, camera + Vector3(0, 0, 2)}}, settle);
    drifter.Cameras().DamageCamera(1, 100);
    EXPECT_EQ(heard("Camera 1 health updated to 100"), 4);

    DriveTo({{car, camera + Vector3(0, 0, 2)}}, settle);
    drifter.Cameras().DamageCamera(1, 60);
    EXPECT_EQ(heard("Camera 1 health updated to 40"), 2);
    drifter.Cameras().DamageCamera(1, 60);
    EXPECT_EQ(heard("Camera 1 health updated to 0"), 2);
    drifter.Cameras().DamageCamera(1, 60);
    EXPECT_EQ(heard("Camera 1 health updated to 0"), 3);
    EXPECT_THAT(witnessed(drifter), ElementsAre("GainBreakCamera"));
    EXPECT_THAT(witnessed(officer), IsEmpty());

    OnlinePlayer& latecomer = InGame();
    latecomer.Settle();
    const auto& cameras = latecomer.Cameras().SpeedCameraBufferElements().value();
    EXPECT_EQ(cameras.at(0).health, 100);
    EXPECT_EQ(cameras.at(1).health, 0);

    // Only an officer beside the broken camera mends it.
    drifter.Cameras().RepairCamera(1);
    officer.Cameras().RepairCamera(1);
    EXPECT_EQ(heard("Camera 1 health updated to 0"), 5);
    EXPECT_THAT(witnessed(officer), IsEmpty());
    DriveTo({{patrol, camera + Vector3(4, 0, 4)}}, settle);
    officer.Cameras().RepairCamera(1);
    AwaitLog("Camera 1 health updated to 100", 6);
    officer.Cameras().RepairCamera(1);
    settle();
    EXPECT_THAT(witnessed(officer), ElementsAre("GainFixCamera"));
    EXPECT_THAT(witnessed(drifter), ElementsAre("GainBreakCamera"));
}

// Each blow that breaks a camera and each repair of it is kept on the back-end, in a transaction of its own, and pays
// at most once in its career's cooldown. A pair who break and mend one camera as fast as their games can send are kept
// once, and once more as their pace allows, while an honest break after that is kept as it comes.
TEST_F(GameServicesTest, APairWhoBreakAndMendACameraOverAndOverAreKeptOnTheBackEndAtTheirPace) {
    OnlinePlayer& drifter = InGame();
    OnlinePlayer& officer = InGame("Officer", "Police");
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    ChooseCareer(officer, Velkor::CareerType::Police);
    drifter.Settle();
    const Vector3 camera = drifter.Cameras().SpeedCameraBufferElements().value().at(1).position;
    drifter.Stream();
    officer.Stream();
    const Ref<Puppet> car = drifter.SpawnCar(camera + Vector3(0, 0, 40));
    const Ref<Puppet> patrol = officer.Spawn(camera + Vector3(0, 0, 40));
    const auto settle = [&] {
        for (OnlinePlayer* player : {&drifter, &officer}) player->Settle();
    };
    Testing::RunFrames(6);
    settle();
    DriveTo({{car, camera + Vector3(0, 0, 2)}, {patrol, camera + Vector3(4, 0, 4)}}, settle);

    for (int round = 0; round < 20; ++round) {
        drifter.Cameras().DamageCamera(1, 100);
        drifter.Settle();
        officer.Cameras().RepairCamera(1);
        officer.Settle();
    }
    EXPECT_EQ(log.Count("Camera 1 health updated to 0"), 2 * 20);
    EXPECT_THAT(Witnessed(drifter), ElementsAre("GainBreakCamera"));
    EXPECT_THAT(Witnessed(officer), ElementsAre("GainFixCamera"));
    Skip(10);
    Await([&] { return Witnessed(drifter).size() == 2 && Witnessed(officer).size() == 2; });
    Skip(10);
    drifter.Cameras().DamageCamera(1, 100);
    Await([&] { return Witnessed(drifter).size() == 3; });
    EXPECT_THAT(Witnessed(officer), SizeIs(2));
}

class ChallengeTest : public OnlineTest {
protected:
    /// Each agrees to the same challenge, as the challenger's game does when it sends it and the other's when it
    /// accepts; each offers the slots that its own table holds of the kind.
    static void Agree(OnlinePlayer& challenger, OnlinePlayer& challenged, uint8_t type,
                      std::vector<uint8_t> slots = {}) {
        for (OnlinePlayer* player : {&challenger, &challenged})
            player->Game().ChallengeModeApproval({challenger.Id(), challenged.Id()}, type, slots, 120);
    }

    /// Takes a reward that the server owes, if it does.
    static bool Claim(OnlinePlayer& player, std::string type = "StreetRace") {
        return player.account
                   .Wrapped<Velkor::GrantChallengeRewardsResult>(
                       Velkor::Constant::FunctionGrantChallengeRewards,
                       Velkor::GrantChallengeRewardsRequest{.challengeType = std::move(type)})
                   .errorCode == Velkor::NorvFunctionErrorCode::Success;
    }

    /// A player in the game whose datagrams go through that relay.
    OnlinePlayer& InGameThrough(const Testing::LossyRelay& relay) {
        const uint16_t direct = std::exchange(port, relay.Port());
        OnlinePlayer& player = InGame();
        port = direct;
        return player;
    }

    /// Both stream, and each has a car set down on a start of the highway's first street race, 300 m long; the racer's
    /// car, at (1.9, -420), is the one returned.
    static Ref<Puppet> OnTheStarts(OnlinePlayer& racer, OnlinePlayer& rival) {
        racer.Stream();
        rival.Stream();
        rival.Spawn(Vector3(5.5f, 0, -420));
        return racer.Spawn(Vector3(1.9f, 0, -420));
    }

    /// The values that close a car's block while it runs a challenge in that slot.
    static std::string DriftTail(uint8_t slotId, int32_t points) {
        DataStreamWriter writer(8);
        writer.Write<uint8_t>(1);
        writer.Write<uint8_t>(slotId);
        writer.Write<int32_t>(points);
        return writer.Bytes();
    }
};

TEST_F(ChallengeTest, AChallengeStartsOnlyOnceBothAgreeAndHoldsItsSlotUntilItEnds) {
    OnlinePlayer& watcher = InGame();
    OnlinePlayer& first = InGame();
    OnlinePlayer& second = InGame();
    OnlinePlayer& third = InGame();
    const auto slots = [&] { return watcher.game.Next<UpdateAllocatedSlotsRpc>().allocatedSlots; };

    // Nobody starts one for others, nor alone, however short it asks to be; nor does the other's agreement to the
    // pair the other way round, or to another kind, count.
    third.Game().ChallengeModeApproval({first.Id(), second.Id()}, 1, {4}, 60);
    first.Game().ChallengeModeApproval({first.Id(), second.Id()}, 1, {4}, 1);
    first->GetNetworkCalls<ChallengeModeCalls>()->ChallengePlayer(second.Id(), 1, true);
    second.Game().ChallengeModeApproval({second.Id(), first.Id()}, 1, {4}, 60);
    second.Game().ChallengeModeApproval({first.Id(), second.Id()}, 3, {}, 60);
    for (OnlinePlayer* player : {&first, &second, &third}) player->Settle();
    EXPECT_EQ(watcher.game.Count<ChallengeStartNotificationRpc>(), 0);

    // Accepted, it takes a free slot of its kind among those offered, for as long as the slot says.
    second.Game().ChallengeModeApproval({first.Id(), second.Id()}, 1, {0, 4, 9}, 60);
    const auto start = watcher.game.Next<ChallengeStartNotificationRpc>();
    EXPECT_THAT(start, FieldsAre(4, ElementsAre(4),
                                 FieldsAre(1, ElementsAre(first.Id(), second.Id()), DoubleNear(watcher->Time(), 5), 150,
                                           Ne(0))));
    EXPECT_EQ(first.game.Next<ChallengeStartNotificationRpc>().challengeData.networkSeed,
              start.challengeData.networkSeed);
    EXPECT_THAT(slots(), ElementsAre(4));

    // One player is in one challenge at a time, and the map has one climb.
    Agree(third, second, 1);
    Agree(third, watcher, 1);
    third.Settle();
    EXPECT_EQ(watcher.game.Count<ChallengeStartNotificationRpc>(), 0);
    Agree(third, watcher, 0, {0, 1});
    EXPECT_THAT(slots(), ElementsAre(4, 0));

    // An outsider's end changes nothing; a participant's frees the slot.
    third.Game().CompleteChallenge(4, {});
    third.Settle();
    first.Game().CompleteChallenge(4, {first.Id()});
    EXPECT_THAT(slots(), ElementsAre(0));
    // The clients count down for seven seconds before the slot's time starts; the slot is kept a while beyond it.
    Skip(150);
    third.Settle();
    Skip(8);
    EXPECT_THAT(slots(), ElementsAre());

    Agree(first, second, 1);
    EXPECT_THAT(slots(), ElementsAre(4));
    second->DisConnect();
    EXPECT_THAT(slots(), ElementsAre());
}

TEST_F(ChallengeTest, AnInvitationReachesAnotherPlayerOnlyAsAQuestionForHimToAnswer) {
    OnlinePlayer& stranger = InGame();
    OnlinePlayer& player = InGame();
    for (OnlinePlayer* each : {&stranger, &player}) {
        NorvRpcMapping& mapping = (*each)->norvRpcMapping;
        while (mapping.norvRpcTypeMap.size() < Velkor::ChallengePlayerCallId)
            mapping.Add("Unused" + std::to_string(mapping.norvRpcTypeMap.size()), &Puppet::Note);
        mapping.Add("ChallengePlayerRpc", &Puppet::Challenged);
    }
    stranger.Stream();
    player.Stream();
    const Ref<Puppet> car = stranger.SpawnCar({0, 0, 0});
    const Ref<Puppet> copy = player.CopyOf(car);
    const auto invite = [&](bool atOnce) {
        car->View().RPC("ChallengePlayerRpc", player.ActorId(), int32_t{1}, atOnce);
        stranger.Settle();
        player.Settle();
    };
    // One that would have his game accept it unasked, as a room made for a challenge does, would set his car on the
    // start and spend one of his day's races: it reaches nobody.
    invite(true);
    EXPECT_THAT(copy->heard, IsEmpty());
    invite(false);
    EXPECT_THAT(copy->heard, ElementsAre(fmt::format("challenged to 1 by {}", stranger.ActorId())));
}

TEST_F(ChallengeTest, AChallengeIsWonByWhatTheServerSawAndPaidOnce) {
    OnlinePlayer& first = InGame();
    OnlinePlayer& second = InGame();
    OnlinePlayer& third = InGame();
    first.Stream();
    second.Stream();
    // The first street race of the highway, and its target.
    const Vector3 spawn(1.9f, 0, -420), target(3.7f, 0, -120);
    const Ref<Puppet> firstCar = first.Spawn(spawn);
    const Ref<Puppet> secondCar = second.Spawn(spawn + Vector3(3.6f, 0, 0));
    const auto settle = [&] {
        for (OnlinePlayer* player : {&first, &second, &third}) player->Settle();
    };
    const auto place = [&](const Ref<Puppet>& car, Vector3 at) {
        car->Object().SetPosition(at);
        settle();
    };
    // In a straight line at 60 m/s, near the top speed of the accounts' cars, with a command each tenth of a second.
    const auto drive = [&](const Ref<Puppet>& car, Vector3 to) {
        const Vector3 from = car->Object().Position();
        const int steps = CeilToInt(Distance(from, to) / 6);
        for (int step = 1; step <= steps; ++step) {
            Skip(0.1);
            place(car, Lerp(from, to, float(step) / steps));
        }
    };
    const auto begin = [&](uint8_t type) {
        Agree(first, second, type);
        first.game.Next<ChallengeStartNotificationRpc>();
    };
    const auto tick = [&] {
        Skip(0.1);
        settle();
        Skip(0.1);
        settle();
    };

    // A second-long challenge that the other never accepted, and the sender's word that it won, three times.
    for (int round = 0; round < 3; ++round) {
        first.Game().ChallengeModeApproval({first.Id(), second.Id()}, 0, {0}, 1);
        Skip(9);
        first.Game().CompleteChallenge(0, {first.Id()});
        tick();
    }
    EXPECT_FALSE(Claim(first));

    // A car at the target before the countdown is over has not won; the first that the server sees come there once
    // it is over has, whatever the games say, and is paid once.
    begin(0);
    place(secondCar, target);
    tick();
    EXPECT_FALSE(Claim(second));
    place(secondCar, spawn + Vector3(3.6f, 0, 0));
    Skip(11);
    drive(secondCar, target);
    Await([&] { return Claim(second); });
    first.Game().CompleteChallenge(0, {first.Id()});
    second.Game().CompleteChallenge(0, {second.Id()});
    third.Game().CompleteChallenge(0, {third.Id()});
    tick();
    for (OnlinePlayer* player : {&first, &second, &third}) EXPECT_FALSE(Claim(*player)) << player->Id();

    // When the time is over, the nearer car wins, though the challenger says it did.
    place(secondCar, spawn + Vector3(3.6f, 0, 0));
    begin(0);
    Skip(11);
    drive(secondCar, target + Vector3(60, 0, 0));
    drive(firstCar, target + Vector3(0, 0, -200));
    Skip(116);
    first.Game().CompleteChallenge(0, {first.Id()});
    Await([&] { return Claim(second); });
    EXPECT_FALSE(Claim(first));

    // A game that ends the race early, before the server has seen the winner's car come, is still judged by it.
    place(firstCar, spawn);
    place(secondCar, spawn + Vector3(3.6f, 0, 0));
    begin(0);
    Skip(11);
    second.Game().CompleteChallenge(0, {second.Id()});
    drive(firstCar, target + Vector3(4, 0, 0));
    Await([&] { return Claim(first); });
    EXPECT_FALSE(Claim(second));

    // A drift-points contest goes to the points that the cars stream, each no more than drifting could have made
    // since the countdown: a million streamed three seconds in are not so many, though the stream ends there.
    begin(2);
    firstCar->tail = DriftTail(2, 1'000'000);
    secondCar->tail = DriftTail(2, 600);
    Skip(14);
    tick();
    firstCar->tail.clear();
    settle();
    Skip(120);
    first.Game().CompleteChallenge(2, {first.Id()});
    Await([&] { return Claim(second, "DriftPoint"); });
    EXPECT_FALSE(Claim(first, "DriftPoint"));

    // A loser who ends a drift-points contest early takes nothing from the winner, who is paid once its time is over.
    begin(2);
    firstCar->tail = DriftTail(2, 100);
    secondCar->tail = DriftTail(2, 600);
    Skip(14);
    tick();
    first.Game().CompleteChallenge(2, {first.Id()});
    tick();
    EXPECT_FALSE(Claim(second, "DriftPoint"));
    Skip(120);
    Await([&] { return Claim(second, "DriftPoint"); });
    EXPECT_FALSE(Claim(first, "DriftPoint"));

    // Nor when it then leaves: the one who stays wins.
    begin(0);
    Skip(11);
    second.Game().CompleteChallenge(0, {second.Id()});
    tick();
    Skip(3);
    second->DisConnect();
    Await([&] { return Claim(first); });

    // The one who stays wins, once.
    OnlinePlayer& fourth = InGame();
    Agree(first, fourth, 0);
    first.game.Next<ChallengeStartNotificationRpc>();
    Skip(14);
    first->DisConnect();
    Await([&] { return Claim(fourth); });
    EXPECT_FALSE(Claim(fourth));
}

TEST_F(ChallengeTest, AChallengeLeftBeforeItCouldHaveBeenRacedPaysNobody) {
    OnlinePlayer& farmer = InGame();
    const auto awaitFreed = [&] {
        Await([&] {
            while (farmer.game.Count<UpdateAllocatedSlotsRpc>() > 0) {
                if (farmer.game.Next<UpdateAllocatedSlotsRpc>().allocatedSlots.IsEmpty()) return true;
            }
            return false;
        });
    };
    // Second accounts that leave right after the start, and once the countdown is over, sooner than the fastest car
    // reaches the target 300 m on.
    for (const double seconds : {0.0, 0.0, 0.0, 0.0, 12.0}) {
        OnlinePlayer& mule = InGame();
        Agree(farmer, mule, 0);
        farmer.game.Next<ChallengeStartNotificationRpc>();
        Skip(seconds);
        mule->DisConnect();
        awaitFreed();
    }
    EXPECT_FALSE(Claim(farmer));

    // One who stays once the race could have been run wins.
    OnlinePlayer& loser = InGame();
    Agree(farmer, loser, 0);
    farmer.game.Next<ChallengeStartNotificationRpc>();
    Skip(14);
    loser->DisConnect();
    Await([&] { return Claim(farmer); });
}

TEST_F(ChallengeTest, ARacerWhomTheGamesOwnerRemovesWinsNobodyTheRace) {
    OnlinePlayer& owner = InGame();
    OnlinePlayer& friendOfHis = InGame();
    // Once the race could have been run, the owner kicks his own rival, and then bans his friend's: each leaving would
    // have won the one who stayed the race (1 of 1 paid each, before).
    for (const bool isBan : {false, true}) {
        SCOPED_TRACE(isBan ? "banned" : "kicked");
        OnlinePlayer& racer = isBan ? friendOfHis : owner;
        OnlinePlayer& rival = InGame();
        Agree(racer, rival, 0);
        rival.game.Next<ChallengeStartNotificationRpc>();
        Skip(14);
        SendOff(owner, rival, isBan, 60);
        Await([&] { return rival.IsIn(ClientState::DisConnected); });
        racer.Settle();
        EXPECT_FALSE(Claim(racer));
    }
}

TEST_F(ChallengeTest, AGameThatItsOwnerClosesInTheMiddleOfARaceWinsNobodyAndPaysTheChaseWithoutChargingTheDrifter) {
    OnlinePlayer& owner = InLobby();
    gameId = owner.Create().gameId;
    OnlinePlayer& drifter = InGame("Drifter");
    OnlinePlayer& officer = InGame("Officer", "Police");
    OnlinePlayer& racer = InGame();
    OnlinePlayer& rival = InGame();
    // A race that could have been run by now, and a one-star drifter whom the officer has rammed once.
    Agree(racer, rival, 0);
    rival.game.Next<ChallengeStartNotificationRpc>();
    Skip(14);
    ChaseCars cars;
    cars.Place(drifter, officer, {0, 0, 0}, {0, 0, -5});
    ASSERT_NO_FATAL_FAILURE(TakeUpAndRamOnce(officer, drifter));

    // The owner closes his game from the lobby: everybody in it is sent off at once, and no racer left the race (one
    // racer won, before). But the officer's ram counted: he is paid as for the drifter's leaving, at once since his
    // game hears no end to claim it by, while the drifter, who chose no leaving, owes nothing.
    const int coins = BustedCoins(officer);
    owner.Lobby().DeleteGame(owner.Id(), gameId.View(), 0);
    EXPECT_TRUE(owner.lobby.Next<DeleteGameRpcResponse>().success);
    for (OnlinePlayer* player : {&racer, &rival, &officer, &drifter})
        Await([&] { return player->IsIn(ClientState::DisConnected); });
    EXPECT_FALSE(Claim(racer));
    EXPECT_FALSE(Claim(rival));
    EXPECT_EQ(BustedCoins(officer), coins + 750);
    EXPECT_FALSE(HasPenalty(drifter));
}

TEST_F(ChallengeTest, EachPlaysAKindNoMoreOftenADayThanTheGameLetsIt) {
    std::vector<OnlinePlayer*> players;
    for (int player = 0; player < 4; ++player) players.push_back(&InGame());
    OnlinePlayer &farmer = *players[0], &mule = *players[1], &other = *players[2], &fresh = *players[3];
    // As the title data's settings have it, and the challenge screens show.
    constexpr int DailyPlayLimit = 10;
    const auto starts = [&](OnlinePlayer& challenger, OnlinePlayer& challenged, uint8_t type) {
        for (OnlinePlayer* player : players) {
            player->Settle();
            while (player->game.Count<ChallengeStartNotificationRpc>() > 0)
                player->game.Next<ChallengeStartNotificationRpc>();
            while (player->game.Count<UpdateAllocatedSlotsRpc>() > 0) player->game.Next<UpdateAllocatedSlotsRpc>();
        }
        Agree(challenger, challenged, type);
        challenged.Settle();
        challenger.Settle();
        if (challenger.game.Count<ChallengeStartNotificationRpc>() == 0) return false;
        const uint8_t slot = challenger.game.Next<ChallengeStartNotificationRpc>().slotId;
        challenger.Game().CompleteChallenge(slot, {challenger.Id()});
        Await([&] {
            while (challenger.game.Count<UpdateAllocatedSlotsRpc>() > 0) {
                if (challenger.game.Next<UpdateAllocatedSlotsRpc>().allocatedSlots.IsEmpty()) return true;
            }
            return false;
        });
        return true;
    };
    for (int played = 0; played < DailyPlayLimit; ++played) ASSERT_TRUE(starts(farmer, mule, 0)) << played;
    EXPECT_FALSE(starts(farmer, mule, 0));
    EXPECT_FALSE(starts(other, farmer, 0));
    EXPECT_FALSE(starts(mule, other, 0));
    // Another kind, and players who have played none, still play; and everybody plays again the next day.
    EXPECT_TRUE(starts(farmer, mule, 2));
    EXPECT_TRUE(starts(other, fresh, 0));
    Skip(24 * 3600);
    EXPECT_TRUE(starts(farmer, mule, 0));

    // The day's plays counted while the services' clock ran a day ahead are today's once it is set right, not a
    // day to come that leaves today free; the day after still starts afresh.
    SetTheClock(1);
    for (int played = 0; played < DailyPlayLimit; ++played) ASSERT_TRUE(starts(other, fresh, 2)) << played;
    SetTheClock(-1);
    EXPECT_FALSE(starts(other, fresh, 2));
    EXPECT_FALSE(starts(fresh, other, 2));
    EXPECT_TRUE(starts(farmer, mule, 2)) << "a pair that played none on the clock ahead";
    Skip(24 * 3600);
    EXPECT_TRUE(starts(other, fresh, 2));
}

TEST_F(ChallengeTest, ACarCountsOnlyWhereItCouldHaveDrivenFromItsStart) {
    OnlinePlayer& first = InGame();
    OnlinePlayer& second = InGame();
    first.Stream();
    second.Stream();
    // The first street race of the highway: its two starts, and its target 300 m on.
    const Vector3 firstStart(1.9f, 0, -420), secondStart(5.5f, 0, -420), target(3.7f, 0, -120);
    const Ref<Puppet> firstCar = first.Spawn(firstStart + Vector3(0, 0, 150));
    const Ref<Puppet> secondCar = second.Spawn(secondStart);
    const auto place = [&](const Ref<Puppet>& car, Vector3 at) {
        car->Object().SetPosition(at);
        for (OnlinePlayer* player : {&first, &second}) player->Settle();
    };
    Agree(first, second, 0);
    first.game.Next<ChallengeStartNotificationRpc>();
    // The games put the cars on their starts during the countdown, wherever they were.
    place(firstCar, firstStart);
    Skip(11);

    // As the countdown ends, one car is at the target at once, and stays there.
    place(secondCar, target);
    // The other drives there at 60 m/s, a step each tenth of a second.
    for (Vector3 at = firstStart; at.z < target.z; at.z += 6) {
        Skip(0.1);
        place(firstCar, at);
        EXPECT_FALSE(Claim(second)) << at.z;
    }
    place(firstCar, target);
    Await([&] { return Claim(first); });
    EXPECT_FALSE(Claim(second));
}

TEST_F(ChallengeTest, ACarReachesNoFartherThanItsOwnTopSpeedAsTheBackEndHoldsIt) {
    // Only the test moves the servers' clock, however long a step takes.
    Clock::Hold(Clock::UtcNow());
    InGame();
    // The first street race of the highway, 300 m long, against a car driven at 60 m/s. The accounts' own car does
    // 66.7 m/s with its nitro; the fastest car with the best engine 116.7 m/s.
    const Vector3 start(1.9f, 0, -420), otherStart(5.5f, 0, -420), target(3.7f, 0, -120);
    struct Race {
        std::vector<std::string> held;
        float metresPerSecond = 0;
        bool isWon = false;
    };
    for (const Race& race :
         {Race{{}, 1.24f * 116.7f, false}, Race{{}, 110, false}, Race{{"car-shihab", "engine-sedan-10"}, 110, true}}) {
        OnlinePlayer& racer = NewPlayer();
        racer.account.Arrange([&](LocalServices::Player& account) {
            for (const std::string& item : race.held) account.Grant(item);
        });
        racer.ConnectToLobby();
        racer.Join(gameId);
        OnlinePlayer& other = InGame();
        racer.Stream();
        other.Stream();
        const Ref<Puppet> car = racer.Spawn(start), otherCar = other.Spawn(otherStart);
        Agree(racer, other, 0);
        racer.game.Next<ChallengeStartNotificationRpc>();
        Skip(11);
        // A step each second.
        for (float metres = 0; metres < 300;) {
            metres += 60;
            Skip(1);
            car->Object().SetPosition(Lerp(start, target, std::min(1.0f, metres * race.metresPerSecond / 60 / 300)));
            otherCar->Object().SetPosition(Lerp(otherStart, target, std::min(1.0f, metres / 300)));
            racer.Settle();
            other.Settle();
        }
        // The server decides as its clock ticks on.
        Skip(0.1);
        racer.Settle();
        OnlinePlayer& winner = race.isWon ? racer : other;
        Await([&] { return Claim(winner); });
        EXPECT_FALSE(Claim(race.isWon ? other : racer)) << race.metresPerSecond;
        // Which frees the slot for the next race.
        racer.Game().CompleteChallenge(0, {winner.Id()});
        racer.Settle();
    }
}

TEST_F(ChallengeTest, ARacerWhoHidesHisCarIsOutOfTheRaceWhenItsTimeRunsOutWhetherHisLinkAnswersOrNot) {
    // The first street race of the highway, 300 m long, whose time runs out 120 s after the countdown's 7 s.
    const Vector3 start(1.9f, 0, -420), rivalStart(5.5f, 0, -420);
    struct Race {
        const char* what;
        bool hidesHisCar = false, cutsHisLink = false;
    };
    // Dark but seen on his trail, and ahead, the rival keeps his place.
    for (const Race& race : {Race{"hidden, heard", true, false}, Race{"hidden, then dark", true, true},
                             Race{"seen ahead, then dark", false, true}}) {
        // The rival's datagrams go through a relay of their own, which loses and delays nothing until it is cut.
        Testing::LossyRelay relay(port, {.lossShare = 0, .maxDelayMilliseconds = 0});
        OnlinePlayer& other = InGame();
        const uint16_t direct = std::exchange(port, relay.Port());
        OnlinePlayer& rival = InGame();
        port = direct;
        other.Stream();
        rival.Stream();
        const Ref<Puppet> car = other.Spawn(start), rivalCar = rival.Spawn(rivalStart);
        bool isHeard = true;
        const auto settle = [&] {
            other.Settle();
            if (isHeard) rival.Settle();
        };
        // The rival challenges, so that a tie would be his.
        Agree(rival, other, 0);
        other.game.Next<ChallengeStartNotificationRpc>();
        Skip(11);
        // At 60 m/s and 30 m/s, a step each tenth of a second, the one ahead to 100 m short of the target.
        const float metres = race.hidesHisCar ? 6 : 3, rivalMetres = race.hidesHisCar ? 3 : 6;
        for (int step = 1; step <= 34; ++step) {
            Skip(0.1);
            car->Object().SetPosition(start + Vector3(0, 0, metres * step));
            rivalCar->Object().SetPosition(rivalStart + Vector3(0, 0, rivalMetres * step));
            settle();
        }
        // His game shows no car from here on; and then, through a cut link, nothing at all.
        if (race.hidesHisCar) rivalCar->Object().DestroyNow();
        settle();
        relay.SetCut(race.cutsHisLink);
        isHeard = !race.cutsHisLink;
        Skip(109);
        settle();
        OnlinePlayer& winner = race.hidesHisCar ? other : rival;
        EXPECT_FALSE(Claim(winner)) << race.what;
        // The car ahead is paid as the time runs out, once, and the other nothing.
        Skip(4);
        settle();
        Await([&] { return Claim(winner); });
        EXPECT_FALSE(Claim(winner)) << race.what;
        EXPECT_FALSE(Claim(race.hidesHisCar ? rival : other)) << race.what;
        // Which frees the slot for the next race.
        relay.SetCut(false);
        other.Game().CompleteChallenge(0, {winner.Id()});
        other.Settle();
    }
}

TEST_F(ChallengeTest, ACarIsCreditedNoSoonerThanItsOwnTopSpeedCouldBringItFromItsStart) {
    Clock::Hold(Clock::UtcNow());
    InGame();
    const double starterSpeed = LocalServices::PlayBounds::TopMetresPerSecond(200, 0);
    const double bestSpeed = LocalServices::PlayBounds::TopMetresPerSecond(300, 50);
    // The first street race of the highway, 300 m long. The challenger, to whom a tie would go, reports his car as
    // far on as lag lets it go unquestioned, 19 m ahead of a flat-out run; or, holding no car at all, at 110 m/s.
    struct Race {
        const char* what;
        std::vector<std::string> held;
        bool holdsNothing = false;
        /// Metres from the start, by seconds since the countdown's end.
        std::function<double(double)> challenger, challenged;
        bool isChallengerPaid = false;
    };
    const auto flatOut = [](double speed, double share = 0.999) {
        return [=](double seconds) { return share * speed * seconds; };
    };
    const auto ahead = [](double speed) { return [=](double seconds) { return 19 + speed * seconds; }; };
    const std::vector<Race> races{
        {"no car at 110 m/s", {}, true, flatOut(110, 1), flatOut(60, 1)},
        {"starter ahead against flat out", {}, false, ahead(starterSpeed), flatOut(starterSpeed)},
        {"best car ahead against 95 %",
         {"car-shihab", "engine-sedan-10"},
         false,
         ahead(bestSpeed),
         flatOut(bestSpeed, 0.95)},
        {"honest flat out against 95 %", {}, false, flatOut(starterSpeed), flatOut(starterSpeed, 0.95), true},
    };
    const Vector3 start(1.9f, 0, -420), otherStart(5.5f, 0, -420), target(3.7f, 0, -120);
    for (const Race& race : races) {
        std::array<OnlinePlayer*, 2> racers{&NewPlayer(), &NewPlayer()};
        for (OnlinePlayer* racer : racers) {
            racer->account.Arrange([&](LocalServices::Player& account) {
                if (race.holdsNothing && racer == racers[0]) {
                    for (const InventoryItem& stack : account.Items()) account.RemoveItem(stack);
                }
                for (const std::string& item : race.held) account.Grant(item);
            });
            racer->ConnectToLobby();
            racer->Join(gameId);
            racer->Stream();
        }
        const std::array<Ref<Puppet>, 2> cars{racers[0]->Spawn(start), racers[1]->Spawn(otherStart)};
        Agree(*racers[0], *racers[1], 0);
        racers[0]->game.Next<ChallengeStartNotificationRpc>();
        Skip(11);
        for (int step = 1; step <= 60; ++step) {
            Skip(0.1);
            for (const int index : {0, 1}) {
                const double metres = (index == 0 ? race.challenger : race.challenged)(step / 10.0);
                cars[index]->Object().SetPosition(
                    Lerp(index == 0 ? start : otherStart, target, float(std::min(1.0, metres / 300))));
                racers[index]->Settle();
            }
        }
        OnlinePlayer& winner = *racers[race.isChallengerPaid ? 0 : 1];
        Await([&] { return Claim(winner); });
        EXPECT_FALSE(Claim(*racers[race.isChallengerPaid ? 1 : 0])) << race.what;
        racers[0]->Game().CompleteChallenge(0, {winner.Id()});
        for (OnlinePlayer* racer : racers) (*racer)->DisConnect();
    }
}

TEST_F(ChallengeTest, BothGamesHearTheOneResultThatTheServerSawWhateverEachSawOfTheRace) {
    OnlinePlayer& loser = InGame();
    Testing::LossyRelay relay(port, {.lossShare = 0, .maxDelayMilliseconds = 0});
    OnlinePlayer& winner = InGameThrough(relay);
    const Ref<Puppet> car = OnTheStarts(winner, loser);
    const Vector3 start = car->Object().Position(), target(3.7f, 0, -120);
    const auto winnerOf = [](const CompleteChallengeRpc& result) {
        return result.winnersIds.IsEmpty() ? std::string() : result.winnersIds[0].ToString();
    };
    // The loser challenges, so that his game decides the race at its end, and could say that he won.
    Agree(loser, winner, 0);
    winner.game.Next<ChallengeStartNotificationRpc>();
    Skip(11);
    for (int step = 1; step <= 40; ++step) {
        Skip(0.1);
        car->Object().SetPosition(start + Vector3(0, 0, 6 * step));
        winner.Settle();
        loser.Settle();
    }
    // A second short of the target, the winner's link goes dark: his arrival, and his own end of the race, reach the
    // server only once it is back. Nothing has been decided meanwhile.
    relay.SetCut(true);
    Skip(1);
    car->Object().SetPosition(target);
    Testing::RunFrames(6);
    winner->GetNetworkCalls<InGameCalls>()->CompleteChallenge(0, {winner.Id()});
    Testing::RunFrames(6);
    Skip(8);
    loser.Settle();
    EXPECT_EQ(loser.game.Count<CompleteChallengeRpc>(), 0);
    relay.SetCut(false);
    // Both hear the one winner that the server saw, the loser though his game heard nothing of the arrival.
    EXPECT_EQ(winnerOf(loser.game.Next<CompleteChallengeRpc>()), winner.Id());
    EXPECT_EQ(winnerOf(winner.game.Next<CompleteChallengeRpc>()), winner.Id());
    EXPECT_TRUE(Claim(winner));
    EXPECT_FALSE(Claim(loser));
    // The loser's game, ending the race on its own word at its time, hears it again; so does the winner's, back on a
    // new connection after its link timed out.
    loser.Game().CompleteChallenge(0, {loser.Id()});
    EXPECT_EQ(winnerOf(loser.game.Next<CompleteChallengeRpc>()), winner.Id());
    winner->DisConnect();
    Await([&] { return winner.IsIn(ClientState::DisConnected); });
    winner.ConnectToLobby();
    winner.Join(gameId);
    EXPECT_EQ(winnerOf(winner.game.Next<CompleteChallengeRpc>()), winner.Id());
    // An outsider hears nothing of it, and nobody more than once is paid.
    OnlinePlayer& outsider = InGame();
    outsider.Game().CompleteChallenge(0, {outsider.Id()});
    outsider.Settle();
    EXPECT_EQ(outsider.game.Count<CompleteChallengeRpc>(), 0);
    EXPECT_FALSE(Claim(winner));
    EXPECT_FALSE(Claim(loser));
}

// A racer's link goes dark on his way to the target, and his game gives it up and comes back to the master server on a
// new connection of his account, as it does after 10 s of silence. The server, which would hold the silent link for its
// whole allowance, lets it go as the new one is taken and settles the race at once as his leaving: the rival who stayed
// wins and is paid once, whether the racer reached the target unseen or was ahead short of it, and his word back in
// the game changes nothing. A win that the server saw before the dark stands.
TEST_F(ChallengeTest, ARacerWhoComesBackFromADarkLinkOnANewConnectionHasHisRaceSettledAtOnce) {
    const auto winnerOf = [](const CompleteChallengeRpc& result) {
        return result.winnersIds.IsEmpty() ? std::string() : result.winnersIds[0].ToString();
    };
    struct Race {
        const char* what;
        /// Steps of 6 m, a tenth of a second each, that the server sees of the 300 m.
        int seenSteps = 0;
        bool reachesTheTargetInTheDark = false;
        bool isHisWin = false;
    };
    for (const Race& race : {Race{"seen at the target", 50, false, true}, Race{"at the target unseen", 40, true, false},
                             Race{"ahead, short of the target", 40, false, false}}) {
        OnlinePlayer& rival = InGame();
        Testing::LossyRelay relay(port, {.lossShare = 0, .maxDelayMilliseconds = 0});
        OnlinePlayer& racer = InGameThrough(relay);
        const Ref<Puppet> car = OnTheStarts(racer, rival);
        const Vector3 start = car->Object().Position(), target(3.7f, 0, -120);
        Agree(racer, rival, 0);
        racer.game.Next<ChallengeStartNotificationRpc>();
        Skip(11);
        for (int step = 1; step <= race.seenSteps; ++step) {
            Skip(0.1);
            car->Object().SetPosition(Lerp(start, target, step / 50.0f));
            racer.Settle();
            rival.Settle();
        }
        // Dark: his arrival, his game's end of the race and its closing of the link reach nobody.
        relay.SetCut(true);
        Skip(1);
        if (race.reachesTheTargetInTheDark) car->Object().SetPosition(target);
        Testing::RunFrames(6);
        racer.Game().CompleteChallenge(0, {racer.Id()});
        racer->DisConnect();
        Await([&] { return racer.IsIn(ClientState::DisConnected); });
        rival.Settle();
        EXPECT_EQ(rival.game.Count<CompleteChallengeRpc>(), race.isHisWin ? 1 : 0) << race.what;
        if (!race.isHisWin) EXPECT_FALSE(Claim(rival)) << race.what;

        // The link is back, and his game on the master server: the race is settled by then.
        relay.SetCut(false);
        racer.ConnectToLobby();
        rival.Settle();
        ASSERT_EQ(rival.game.Count<CompleteChallengeRpc>(), 1) << race.what;
        const OnlinePlayer& winner = race.isHisWin ? racer : rival;
        EXPECT_EQ(winnerOf(rival.game.Next<CompleteChallengeRpc>()), winner.Id()) << race.what;
        EXPECT_TRUE(Claim(race.isHisWin ? racer : rival)) << race.what;
        racer.Join(gameId);
        racer.Game().CompleteChallenge(0, {racer.Id()});
        racer.Settle();
        rival.Settle();
        EXPECT_FALSE(Claim(racer)) << race.what;
        EXPECT_FALSE(Claim(rival)) << race.what;
        racer->DisConnect();
        Await([&] { return racer.IsIn(ClientState::DisConnected); });
    }
}

TEST_F(ChallengeTest, ABurstOfLossTakesNoWinFromTheCarThatDroveOn) {
    OnlinePlayer& loser = InGame();
    Testing::LossyRelay relay(port);
    OnlinePlayer& winner = InGameThrough(relay);
    const Ref<Puppet> car = OnTheStarts(winner, loser);
    const Vector3 start = car->Object().Position(), target(3.7f, 0, -120);
    Agree(winner, loser, 0);
    winner.game.Next<ChallengeStartNotificationRpc>();
    Skip(11);

    // At 60 m/s, a step each tenth of a second; from 60 m on, nothing of the winner's gets through for three seconds.
    for (int step = 1; start.z + 6 * step < target.z; ++step) {
        const bool isCut = step > 10 && step <= 40;
        // What is on its way lands before the clock runs on, as it would within the relay's delay.
        if (step == 11) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        relay.SetCut(isCut);
        Skip(0.1);
        car->Object().SetPosition(start + Vector3(0, 0, 6 * step));
        Testing::RunFrames(6);
        if (!isCut) winner.Settle();
        loser.Settle();
    }
    car->Object().SetPosition(target);
    winner.Settle();
    Await([&] { return Claim(winner); });
    EXPECT_FALSE(Claim(loser));
}

class ClockSetMidRaceTest : public ChallengeTest, public WithParamInterface<double> {};
INSTANTIATE_TEST_SUITE_P(Days, ClockSetMidRaceTest, ClockSettings);

// The wall clock is set in the middle of a race, 100 m into its 300, in a game of 30 days: the race runs to its time
// and the game plays on. A clock set a year ahead closed the game at once, and an hour ahead ended the race there for
// the car ahead; one set back held the race open for a year.
TEST_P(ClockSetMidRaceTest, TheRaceRunsItsOwnTimeAndTheGameItsOwnLifetime) {
    OnlinePlayer& racer = InGame();
    OnlinePlayer& rival = InGame();
    const Ref<Puppet> car = OnTheStarts(racer, rival);
    const Vector3 start = car->Object().Position();
    const auto settle = [&] {
        racer.Settle();
        rival.Settle();
    };
    Agree(rival, racer, 0);
    racer.game.Next<ChallengeStartNotificationRpc>();
    // The countdown ends 11 s after the notice, and the time 120 s after its first 7.
    Skip(11);
    for (int step = 1; step <= 20; ++step) {
        Skip(0.1);
        car->Object().SetPosition(start + Vector3(0, 0, 5 * step));
        settle();
    }
    SetTheClock(GetParam());
    for (const double seconds : {1.0, 100.0}) {
        Skip(seconds);
        settle();
        EXPECT_EQ(racer.game.Count<CompleteChallengeRpc>(), 0);
        EXPECT_EQ(racer.game.Count<ServerShutdownNotificationRpc>(), 0);
    }
    Skip(15);
    EXPECT_THAT(racer.game.Next<CompleteChallengeRpc>().winnersIds, ElementsAre(racer.Id()));
    EXPECT_TRUE(racer.IsIn(ClientState::ConnectedToGameServer));
}

// An hour and a half in a game, where his game called the back-end only as it came and went, is all play: the game
// server saw him there from his join to his leaving. Of the round's coins, an hour's worth is paid and the rest held.
TEST_F(GameServicesTest, AStayInAGameIsPlayedTimeThoughTheBackEndHeardNothingOfIt) {
    OnlinePlayer& drifter = InGame("Drifter");
    Skip(90 * 60);
    drifter->LeaveGame();
    const auto played = [&] {
        TimeSpan time;
        services.Backend().Arrange([&](const LocalServices::Realm& realm) {
            time = LocalServices::PlaySessions::Played(realm, drifter.Id(), DateTime());
        });
        return time;
    };
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         played() < TimeSpan::FromMinutes(90) && std::chrono::steady_clock::now() < deadline;)
        Testing::RunFrames();
    Velkor::ClaimMissionRequest request{.userDataKey = "XpRewaredMissions",
                                        .missionStat = {.missionName = "XpRewardMission", .isComplete = true}};
    request.missionStat.customProperty = TextMap{{"uniqueId", "online round"}};
    request.missionStat.actions = {{.value = 2147483648.0f, .actionName = "DriftExpRewardMissionAction"}};
    const Json answer =
        drifter.account.Plain<Json>(Velkor::Constant::FunctionClaimMission, drifter.account.Wrap(ToJson(request)));
    const auto coins = [&](const char* member) {
        int sum = 0;
        for (const Json& item : answer.value(member, Json::array()))
            sum += item.value("Id", "") == Velkor::Constant::CoinItemId ? item.value("Amount", 0) : 0;
        return sum;
    };
    // 90 minutes at 75 points a second, two coins for three points, and the seconds that the test itself took.
    EXPECT_EQ(coins("missionRewards"), 180'000);
    EXPECT_GE(coins("heldItems"), 90'000);
    EXPECT_LT(coins("heldItems"), 90'000 + 60 * 50);
}

// The services' clock jumps a year while a drifter is in a game, ahead or back, and he leaves: what he played of his
// stay is unknown, and no stretch of the wrong clock becomes play. A day later, idle all of it, nothing was played,
// where the stay counted as played every second from the jump on, and a round claimed then was paid 180,000 coins.
TEST_F(GameServicesTest, AStayAcrossAClockThatJumpedMakesNoIdleDayPlayed) {
    const DateTime rightNow = Clock::UtcNow();
    for (const double jump : {-365.0, 365.0}) {
        Clock::Hold(jump < 0 ? rightNow.AddDays(-jump) : rightNow);
        OnlinePlayer& drifter = InGame(jump < 0 ? "Back" : "Ahead");
        const auto played = [&](DateTime since) {
            TimeSpan time;
            services.Backend().Arrange([&](const LocalServices::Realm& realm) {
                time = LocalServices::PlaySessions::Played(realm, drifter.Id(), since);
            });
            return time;
        };
        Skip(10 * 60);
        Clock::Hold(Clock::UtcNow().AddDays(jump));
        const DateTime left = Clock::UtcNow();
        drifter->LeaveGame();
        // His leaving is heard as the game server's next frames send it.
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
             std::chrono::steady_clock::now() < deadline;)
            Testing::RunFrames();
        // Back on the right clock, a day after he truly left.
        const DateTime trulyLeft = jump < 0 ? left : left.AddDays(-jump);
        Clock::Hold(trulyLeft.AddDays(1));
        EXPECT_LT(played(trulyLeft.AddMinutes(1)), TimeSpan::FromMinutes(1)) << jump;
    }
    // Without a jump, the stay is played, from the join to the leaving, and the day after it is not.
    Clock::Hold(rightNow.AddDays(3));
    OnlinePlayer& honest = InGame("Honest");
    const DateTime joined = Clock::UtcNow();
    Skip(10 * 60);
    honest->LeaveGame();
    TimeSpan time;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         time < TimeSpan::FromMinutes(10) && std::chrono::steady_clock::now() < deadline;) {
        Testing::RunFrames();
        services.Backend().Arrange([&](const LocalServices::Realm& realm) {
            time = LocalServices::PlaySessions::Played(realm, honest.Id(), joined);
        });
    }
    EXPECT_GE(time, TimeSpan::FromMinutes(10));
    Clock::Advance(TimeSpan::FromDays(1));
    services.Backend().Arrange([&](const LocalServices::Realm& realm) {
        EXPECT_LT(LocalServices::PlaySessions::Played(realm, honest.Id(), joined), TimeSpan::FromMinutes(11));
    });
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
