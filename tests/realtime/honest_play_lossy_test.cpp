// Honest players on a bad network: each through its own relay that drops a tenth of the datagrams and delays the
// rest by up to 150 ms, with one link cut for 3 seconds while its car drives on. What the game server saw them do
// is paid at the back-end, once.
#include <chrono>
#include <thread>

#include "gameplay/career/data/career_functions.h"
#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/role_functions.h"
#include "gameplay/missions/data/challenge_data.h"
#include "local_services/backend/player.h"
#include "online/challenges/challenge_win_claims.h"
#include "online/data/wanted_functions.h"
#include "realtime/online_fixture.h"
#include "support/lossy_relay.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;
using SteadyClock = std::chrono::steady_clock;

/// Drives its object at a steady velocity in real time, whatever the test waits for meanwhile, as a car goes on
/// while its game waits for an answer.
class Cruise : public Component {
public:
    /// Metres a second, across the ground.
    Vector3 velocity;

protected:
    void OnFrame() override {
        const auto now = SteadyClock::now();
        const double seconds = std::chrono::duration<double>(now - m_Last).count();
        m_Last = now;
        Object().SetPosition(Object().Position() + velocity * static_cast<float>(seconds));
    }

private:
    SteadyClock::time_point m_Last = SteadyClock::now();
};

/// The seconds for which the tests cut one player's link while its car drives on.
constexpr double BlackoutSeconds = 3;
/// The hit points that a drifter's game claims for ramming a police car, by the title data.
constexpr int PoliceCarGain = 15;

class HonestPlayLossyTest : public OnlineTest {
protected:
    /// A player who holds the starter car, a Sahara Turath of 195 km/h, 65 m/s with its nitro, and whose every
    /// datagram to and from the game servers goes through its own relay.
    OnlinePlayer& Through(Testing::LossyRelay& relay, std::string nickName, std::string career) {
        port = relay.Port();
        OnlinePlayer& player = NewPlayer(std::move(nickName), std::move(career));
        player.account.Arrange([](LocalServices::Player& account) { account.Grant("car-turath", 1); });
        player.ConnectToLobby();
        gameId.IsEmpty() ? Host(player) : player.Join(gameId);
        player.Stream();
        return player;
    }

    static Ref<Cruise> CarOf(OnlinePlayer& player, Vector3 at) {
        return player.SpawnCar(at)->Object().AddComponent<Cruise>();
    }

    /// The drifter's car and the patrol 5 m behind it at 30 m/s, until the server has seen both through their links as
    /// they could have come from the map's starts; then one star, from ramming the patrol twice, and the officer takes
    /// up the chase. The two cars, the drifter's first.
    std::pair<Ref<Cruise>, Ref<Cruise>> StartChase(OnlinePlayer& drifter, OnlinePlayer& officer) {
        const Ref<Cruise> car = CarOf(drifter, {0, 0, -300});
        const Ref<Cruise> patrol = CarOf(officer, {0, 0, -305});
        car->velocity = patrol->velocity = {0, 0, 30};
        RunFor(4);
        for (int claim = 0; claim < 2; ++claim) {
            drifter.Wanted().SendDrifterHitPoints(PoliceCarGain);
            drifter.Settle();
            RunFor(2);
        }
        while (officer.game.Next<RequestForChaseWantedPlayer>().hitPointData.stars < 1) {
        }
        officer.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
        EXPECT_TRUE(officer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
        return {car, patrol};
    }

    /// Runs frames in real time until the condition holds, as `Await` does, for at most that many seconds.
    static bool RunFor(double seconds, const std::function<bool()>& condition = [] { return false; }) {
        const auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
        while (SteadyClock::now() < end) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            Testing::RunFrames();
        }
        return condition();
    }

    /// Whether the back-end pays the player's claim of a street race's win.
    static bool ClaimStreetRace(OnlinePlayer& player) {
        return player.account
                   .Wrapped<Velkor::GrantChallengeRewardsResult>(
                       Velkor::Constant::FunctionGrantChallengeRewards,
                       Velkor::GrantChallengeRewardsRequest{.challengeType = "StreetRace"})
                   .errorCode == Velkor::NorvFunctionErrorCode::Success;
    }

    /// Both games approve a street race of the two, and the games hold the cars through the seconds before the start
    /// and its countdown.
    static void StartStreetRace(OnlinePlayer& winner, OnlinePlayer& loser) {
        for (OnlinePlayer* player : {&winner, &loser})
            player->Game().ChallengeModeApproval({winner.Id(), loser.Id()}, 0, {}, 120);
        const double startTime = winner.game.Next<ChallengeStartNotificationRpc>().challengeData.startTime;
        ASSERT_TRUE(RunFor(30, [&] { return winner->Time() > startTime + 11.5; }));
    }

    /// Drives the car at `metresPerSecond` to `to` in real time, with its link cut for the blackout from `cutAfter`
    /// seconds into the drive when a relay is given, and stops it there.
    static void DriveTo(const Ref<Cruise>& car, Vector3 to, float metresPerSecond, Testing::LossyRelay* cut = nullptr,
                        double cutAfter = 0) {
        const Vector3 from = car->Object().Position();
        const double seconds = Distance(from, to) / metresPerSecond;
        car->velocity = (to - from) / static_cast<float>(seconds);
        const auto start = SteadyClock::now();
        const auto elapsed = [&] { return std::chrono::duration<double>(SteadyClock::now() - start).count(); };
        if (cut) {
            RunFor(cutAfter);
            cut->SetCut(true);
            RunFor(BlackoutSeconds);
            cut->SetCut(false);
        }
        RunFor(seconds - elapsed());
        car->velocity = {};
        car->Object().SetPosition(to);
        // The last position goes out with the next network tick.
        RunFor(0.2);
    }

    static void ChooseCareer(OnlinePlayer& player, Velkor::CareerType career) {
        player.account.Wrapped(Velkor::Constant::FunctionCareerPathSelection,
                               Velkor::CareerPathSelectionRequest{.selectedCareer = career});
    }

    static int Statistic(OnlinePlayer& player, const char* name) {
        int value = 0;
        player.account.Arrange([&](LocalServices::Player& account) { value = account.Statistic(name); });
        return value;
    }
};

TEST_F(HonestPlayLossyTest, AStopItsEscortAndTheJailPayTheOfficerOnce) {
    static constexpr uint8_t StopDrifter = 1, AskForId = 2, ShowId = 3, Arrest = 5, Escort = 6;
    // Where the highway's escorts end.
    static constexpr Vector3 JailPoint{177.5f, 0, 87.5f};
    Testing::LossyRelay officersRelay(port), driftersRelay(port);
    OnlinePlayer& officer = Through(officersRelay, "Officer", "Police");
    OnlinePlayer& drifter = Through(driftersRelay, "Nick", "Drifter");
    ChooseCareer(officer, Velkor::CareerType::Police);
    ChooseCareer(drifter, Velkor::CareerType::Drifter);
    const int policeXp = Statistic(officer, "PoliceXp");

    // Whether the server started it, as its starter hears.
    const auto start = [&](OnlinePlayer& by, OnlinePlayer& other, uint8_t type) {
        while (by.game.Count<OnTimerStartedResponseRpc>() > 0) by.game.Next<OnTimerStartedResponseRpc>();
        by.Timers().StartServerTimer(60, type, {by.ActorId(), other.ActorId()});
        by.Settle();
        if (by.game.Count<OnTimerStartedResponseRpc>() == 0) return std::optional<uint16_t>();
        return std::optional(by.game.Next<OnTimerStartedResponseRpc>().timerId);
    };
    const auto stop = [&](uint16_t timerId) {
        officer.Timers().StopServerTimer(timerId);
        officer.Settle();
    };

    // The officer comes up behind the drifter at 40 m/s, his link lost on the way, and stops it.
    CarOf(drifter, {0, 0, 0});
    const Ref<Cruise> patrol = CarOf(officer, {0, 0, -240});
    RunFor(0.5);
    DriveTo(patrol, {0, 0, -6}, 40, &officersRelay, 1);
    const std::optional<uint16_t> stopped = start(officer, drifter, StopDrifter);
    ASSERT_TRUE(stopped);
    stop(*stopped);
    ASSERT_TRUE(start(officer, drifter, AskForId));
    ASSERT_TRUE(start(drifter, officer, ShowId));
    const std::optional<uint16_t> arrest = start(officer, drifter, Arrest);
    ASSERT_TRUE(arrest);
    stop(*arrest);
    const std::optional<uint16_t> escort = start(officer, drifter, Escort);
    ASSERT_TRUE(escort);

    // He drives his prisoner to the jail, his link lost again on the way, and locks it in.
    DriveTo(patrol, JailPoint, 40, &officersRelay, 1);
    officer.Prison().OccupyPrisonCell(0, 1, drifter.ActorId());
    EXPECT_EQ(officer.game.Next<OccupyPrisonCellResponse>().occupiedCellId, 1);
    stop(*escort);

    // The back-end holds what the server saw: the freeze and the seating, and one jailing owed.
    std::vector<std::string> witnessed;
    Velkor::JailingsOwed owed;
    officer.account.Arrange([&](LocalServices::Player& account) {
        for (const Velkor::WitnessedCareerActivity& seen :
             account
                 .Read<Velkor::WitnessedCareerActivities>(LocalServices::DataKind::Server,
                                                          Velkor::Constant::ServerDataWitnessedCareerActivities)
                 .activities)
            witnessed.push_back(seen.activityType);
        owed = account.Read<Velkor::JailingsOwed>(LocalServices::DataKind::Server,
                                                  Velkor::Constant::ServerDataJailingsOwed);
    });
    EXPECT_THAT(witnessed, ElementsAre("GainFreezeVehicle", "GainEscortIntoCar"));
    ASSERT_THAT(owed.jailings, ElementsAre(Field(&Velkor::OwedJailing::drifterId, drifter.account.Id())));
    EXPECT_EQ(officer.ArrestAtBackEnd(drifter).errorCode, Velkor::NorvFunctionErrorCode::Success);
    EXPECT_NE(officer.ArrestAtBackEnd(drifter).errorCode, Velkor::NorvFunctionErrorCode::Success);
    EXPECT_EQ(Statistic(officer, "PoliceXp"), policeXp + 50);
    EXPECT_GT(officersRelay.Dropped(), 0);
    EXPECT_GT(driftersRelay.Dropped(), 0);
}

TEST_F(HonestPlayLossyTest, TheRamsOfAChaseThroughABlackoutEndInOneBustedReward) {
    // The currency of the busted reward in the title data.
    static constexpr const char* BustedRewardId = "238e01f4-93ac-4250-9f95-9012047fad7b";
    Testing::LossyRelay officersRelay(port), driftersRelay(port);
    OnlinePlayer& drifter = Through(driftersRelay, "Nick", "Drifter");
    OnlinePlayer& officer = Through(officersRelay, "Officer", "Police");
    // Side by side down the highway at 30 m/s, the officer on the drifter's tail.
    const Ref<Cruise> car = CarOf(drifter, {0, 0, -300});
    const Ref<Cruise> patrol = CarOf(officer, {0, 0, -305});
    car->velocity = patrol->velocity = {0, 0, 30};
    // Until the server has seen both cars through the links, as they could have come from the map's starts.
    RunFor(4);

    // The drifter earns two stars by ramming the patrol beside it, a police car's points at a time as often as its
    // game claims them, and the officer takes up the chase.
    for (int claim = 0; claim < 4; ++claim) {
        drifter.Wanted().SendDrifterHitPoints(PoliceCarGain);
        drifter.Settle();
        RunFor(2);
    }
    auto alert = officer.game.Next<RequestForChaseWantedPlayer>();
    while (alert.hitPointData.stars < 2) alert = officer.game.Next<RequestForChaseWantedPlayer>();
    officer.Wanted().SendPoliceAcceptToChasePlayer(drifter.ActorId());
    ASSERT_TRUE(officer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);

    // Five rams, as often as a car can ram another, with the officer's link lost for a while between two of them.
    const auto ram = [&] {
        RunFor(0.7);
        officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
        officer.Settle();
    };
    ram();
    ram();
    // The third ram is made while the link is lost: his game's report of it comes once the link is back.
    officersRelay.SetCut(true);
    RunFor(1);
    officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
    RunFor(BlackoutSeconds - 1);
    officersRelay.SetCut(false);
    officer.Settle();
    ram();
    ram();
    drifter.game.Next<FreezeWantedPlayerRequest>();
    officer.game.Next<RequestArrestFrozenWantedPlayer>();
    car->velocity = patrol->velocity = {};
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    const OnWantedCompleted completed = officer.game.Next<OnWantedCompleted>();
    EXPECT_EQ(completed.arrestingPoliceId, officer.ActorId());
    EXPECT_THAT(completed.realPoliceHits, ElementsAre(5)) << "every ram counted";

    const auto claim = [&] {
        return officer.account
                   .Plain<Velkor::ClaimBustedRewardsResult>(Velkor::Constant::FunctionClaimDrifterBustedReward,
                                                            Velkor::ClaimBustedRewardsRequest{})
                   .errorCode == Velkor::NorvFunctionErrorCode::Success;
    };
    const int before = officer.account.Amount(BustedRewardId);
    EXPECT_TRUE(claim());
    EXPECT_EQ(officer.account.Amount(BustedRewardId), before + 750);
    EXPECT_FALSE(claim());
    EXPECT_GT(officersRelay.Dropped(), 0);
}

/// Whether the patrol drives on beside the drifter through the officer's blackout, or stops as his link goes dark.
class RamInTheDarkTest : public HonestPlayLossyTest, public WithParamInterface<bool> {};

// The officer's game reports a ram while his link is dark. As the link comes back, the first datagrams of his car's
// stream are lost and his game's resend of the report gets through first: the server still has his car where it was
// as the link went dark, 90 m behind the drifter's. The report counts once the server sees the two cars together
// again, and only if they are.
TEST_P(RamInTheDarkTest, AReportThatComesBackBeforeThePatrolsStreamIsJudgedByWhereTheServerSeesItNext) {
    const bool staysOnTail = GetParam();
    const Testing::LossyLink clean{.lossShare = 0, .maxDelayMilliseconds = 0};
    Testing::LossyRelay officersRelay(port, clean), driftersRelay(port, clean);
    OnlinePlayer& drifter = Through(driftersRelay, "Nick", "Drifter");
    OnlinePlayer& officer = Through(officersRelay, "Officer", "Police");
    // One star takes four rams.
    const Ref<Cruise> patrol = StartChase(drifter, officer).second;
    if (HasFailure()) return;
    for (int ram = 0; ram < 3; ++ram) {
        RunFor(0.7);
        officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
        officer.Settle();
    }

    officersRelay.SetCut(true);
    if (!staysOnTail) patrol->velocity = {};
    RunFor(1);
    officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
    RunFor(BlackoutSeconds - 1);
    officersRelay.LoseStreamFor(1);
    officersRelay.SetCut(false);
    RunFor(3);
    EXPECT_EQ(drifter.game.Count<FreezeWantedPlayerRequest>(), staysOnTail ? 1 : 0);
    uint8_t hits = 0;
    while (drifter.game.Count<WantedChaseStatusUpdate>() > 0)
        hits = drifter.game.Next<WantedChaseStatusUpdate>().currentTotalPoliceHits;
    EXPECT_EQ(hits, staysOnTail ? 4 : 3);
}

INSTANTIATE_TEST_SUITE_P(Patrols, RamInTheDarkTest, Bool(), [](const TestParamInfo<bool>& info) {
    return info.param ? "OnTheDriftersTail" : "LeftBehind";
});

/// The seed of both links' draws, one chase each.
class ArrestThroughAJitteryLinkTest : public HonestPlayLossyTest, public WithParamInterface<uint64_t> {};

// Every link drops a fifth of the datagrams and delays the others by up to 200 ms. The officer rams the drifter four
// times down the highway, each ram pushing the cars apart, and the drifter's game stops its frozen car; the last ram
// leaves the patrol beyond the reach at which his game offers the arrest, so he drives up within the window and taps
// as he rolls past the frozen car. The server makes the arrest he tapped.
TEST_P(ArrestThroughAJitteryLinkTest, AnOfficerWhoRamsTheDrifterFourTimesArrestsIt) {
    // The distance within which the officer's game offers the arrest.
    static constexpr float OfferReach = 12;
    const Testing::LossyLink jittery{.lossShare = 0.2f, .maxDelayMilliseconds = 200, .seed = GetParam()};
    Testing::LossyRelay driftersRelay(port, jittery), officersRelay(port, {jittery.lossShare, 0, 200, GetParam() + 50});
    OnlinePlayer& drifter = Through(driftersRelay, "Nick", "Drifter");
    OnlinePlayer& officer = Through(officersRelay, "Officer", "Police");
    // One star takes four rams.
    const std::pair<Ref<Cruise>, Ref<Cruise>> cars = StartChase(drifter, officer);
    const Ref<Cruise> car = cars.first, patrol = cars.second;
    if (HasFailure()) return;

    // Each ram: the patrol closes in, reports the impact, and falls back as the two cars part.
    for (int ram = 0; ram < 4; ++ram) {
        patrol->velocity = {0, 0, 36};
        RunFor(0.4);
        officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
        patrol->velocity = {0, 0, 22};
        RunFor(0.4);
        patrol->velocity = {0, 0, 30};
        RunFor(0.4);
    }
    drifter.game.Next<FreezeWantedPlayerRequest>();
    car->velocity = {};
    officer.game.Next<RequestArrestFrozenWantedPlayer>();
    const Vector3 frozenAt = car->Object().Position();
    // The last ram has put the patrol 14 m off the frozen car, beyond the reach of the offer.
    DriveTo(patrol, frozenAt + Vector3(8, 0, -11.5f), 20);
    ASSERT_GT(Distance(patrol->Object().Position(), frozenAt), OfferReach);
    // He drives up past the frozen car at 12 m/s; his game offers the arrest within reach, and he taps a moment later.
    patrol->velocity = Vector3(-8, 0, 11.5f) * (12 / Length(Vector3(-8, 0, 11.5f)));
    ASSERT_TRUE(RunFor(5, [&] { return Distance(patrol->Object().Position(), frozenAt) <= OfferReach; }));
    RunFor(0.3);
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    const OnWantedCompleted end = officer.game.Next<OnWantedCompleted>();
    EXPECT_EQ(end.reason, ChaseEnd::Arrested);
    EXPECT_EQ(end.arrestingPoliceId, officer.ActorId());
    EXPECT_THAT(end.realPoliceHits, ElementsAre(4)) << "every ram counted";
    EXPECT_GT(officersRelay.Dropped() + driftersRelay.Dropped(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ArrestThroughAJitteryLinkTest, Range<uint64_t>(1, 4));

TEST_F(HonestPlayLossyTest, AStreetRaceWonThroughABlackoutPaysTheWinnerOnce) {
    Testing::LossyRelay winnersRelay(port), losersRelay(port);
    OnlinePlayer& winner = Through(winnersRelay, "Nick", "Drifter");
    OnlinePlayer& loser = Through(losersRelay, "Other", "Drifter");
    // The first street race of the highway, and its target 300 m on.
    const Vector3 spawn(1.9f, 0, -420), target(3.7f, 0, -120);
    const Ref<Cruise> winnersCar = CarOf(winner, spawn);
    CarOf(loser, spawn + Vector3(3.6f, 0, 0));
    RunFor(0.5);
    const auto claim = ClaimStreetRace;

    StartStreetRace(winner, loser);
    if (HasFatalFailure()) return;

    // The winner drives off at 60 m/s, his link lost for a while on the way; the other stays at the start.
    DriveTo(winnersCar, target, 60, &winnersRelay, 1);
    ASSERT_TRUE(RunFor(10, [&] { return claim(winner); }));
    EXPECT_FALSE(claim(winner));
    EXPECT_FALSE(claim(loser));
    EXPECT_GT(winnersRelay.Dropped(), 0);
}

TEST_F(HonestPlayLossyTest, AStreetRaceWonInTheDarkIsPaidOnceToTheGameThatAsksAgain) {
    Testing::LossyRelay winnersRelay(port), losersRelay(port);
    OnlinePlayer& winner = Through(winnersRelay, "Nick", "Drifter");
    OnlinePlayer& loser = Through(losersRelay, "Other", "Drifter");
    const Vector3 spawn(1.9f, 0, -420), target(3.7f, 0, -120);
    const Ref<Cruise> winnersCar = CarOf(winner, spawn);
    CarOf(loser, spawn + Vector3(3.6f, 0, 0));
    RunFor(0.5);
    const auto claim = ClaimStreetRace;
    StartStreetRace(winner, loser);
    if (HasFatalFailure()) return;

    // At 60 m/s to the target, his link dark from a second before he reaches it for eight seconds.
    constexpr double DarkSeconds = 8;
    const double seconds = Distance(spawn, target) / 60;
    winnersCar->velocity = (target - spawn) / static_cast<float>(seconds);
    RunFor(seconds - 1);
    winnersRelay.SetCut(true);
    const auto darkFrom = SteadyClock::now();
    RunFor(1);
    winnersCar->velocity = {};
    winnersCar->Object().SetPosition(target);
    const auto wait = [&](double wanted) {
        RunFor(wanted, [&] {
            if (std::chrono::duration<double>(SteadyClock::now() - darkFrom).count() >= DarkSeconds)
                winnersRelay.SetCut(false);
            return false;
        });
    };
    // His game claims the win 3 s after he came, before the server has seen him come, and asks again as it does,
    // after a second and then twice as long each time: he is paid once the link is back, and once.
    wait(3);
    EXPECT_FALSE(claim(winner));
    int asked = 0;
    bool isPaid = false;
    while (!isPaid && asked < Velkor::ChallengeWinClaims::RewardRetries) {
        wait(Velkor::ChallengeWinClaims::RewardRetrySeconds * (1 << asked++));
        isPaid = claim(winner);
    }
    EXPECT_TRUE(isPaid);
    EXPECT_FALSE(claim(winner));
    EXPECT_FALSE(claim(loser));
    EXPECT_GT(winnersRelay.Dropped(), 0);
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
