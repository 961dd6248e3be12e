#include "realtime/online_fixture.h"

#include "gameplay/career/data/jail_functions.h"
#include "gameplay/missions/data/challenge_data.h"
#include "local_services/backend/player.h"
#include "online/data/wanted_functions.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;
using GameServicesTest = OnlineTest;

/// The currency of the busted reward in the title data.
constexpr const char* BustedRewardId = "238e01f4-93ac-4250-9f95-9012047fad7b";

class WantedTest : public OnlineTest {
protected:
    /// In claims of 20 points, the most that a source earns, one a claim's interval apart.
    void Earn(int points) {
        for (; points > 0; points -= 20) {
            drifter.Wanted().SendDrifterHitPoints(std::min(points, 20));
            drifter.Settle();
            Skip(0.8);
        }
    }

    /// Two stars, and the officer on the drifter's tail.
    void StartChase() {
        Earn(50);
        auto alert = officer.game.Next<RequestForChaseWantedPlayer>();
        // An alert goes out with each new star.
        while (alert.hitPointData.stars < 2) alert = officer.game.Next<RequestForChaseWantedPlayer>();
        EXPECT_THAT(alert, FieldsAre(drifter.ActorId(), HitPointData{50, 2}, 3, 0, 0));
        officer.Wanted().SendPoliceAcceptToChasePlayer(alert.wantedPlayerActorId);
        EXPECT_TRUE(officer.game.Next<PoliceAcceptedToChasePlayerResponse>().isAccepted);
    }

    void Hit(OnlinePlayer& by, int times) {
        for (int count = 0; count < times; ++count) by.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1);
        by.Settle();
    }

    OnlinePlayer& drifter = InGame();
    OnlinePlayer& officer = InGame("Officer", "Police");
};

TEST_F(WantedTest, AChaseEndsInAnArrest) {
    OnlinePlayer& passer = InGame();
    StartChase();
    for (const HitPointData level : {HitPointData{20, 1}, HitPointData{40, 1}, HitPointData{50, 2}})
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
    officer.Wanted().SendPoliceHitPointRequest(drifter.ActorId(), 1000);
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

TEST_F(WantedTest, AClaimEarnsAtMostTheLargestGainAndNoSoonerThanTheLastOneAllows) {
    // The new stars reach the drifter before the totals, from which its game could not tell that they changed.
    drifter.Wanted().SendDrifterHitPoints(255);
    EXPECT_EQ(drifter.game.Next<DrifterHitPointResponse>().hitPointData, (HitPointData{20, 1}));
    EXPECT_TRUE((drifter.game.HeardBefore<OnDrifterWantedLevelChanged, DrifterHitPointResponse>()));
    EXPECT_EQ(drifter.game.Next<OnDrifterWantedLevelChanged>().hitPointData, (HitPointData{20, 1}));

    Skip(0.7);
    drifter.Wanted().SendDrifterHitPoints(20);
    EXPECT_EQ(drifter.game.Next<DrifterHitPointResponse>().hitPointData, (HitPointData{20, 1}));
    Skip(0.1);
    drifter.Wanted().SendDrifterHitPoints(5);
    EXPECT_EQ(drifter.game.Next<DrifterHitPointResponse>().hitPointData, (HitPointData{25, 1}));
    // Only a change of stars is told to everybody.
    officer.Settle();
    EXPECT_EQ(officer.game.Count<OnDrifterWantedLevelChanged>(), 1);
}

TEST_F(WantedTest, AChaseAlsoEndsWithoutAnArrest) {
    StartChase();
    Hit(officer, 5);
    Skip(15);
    // Nobody made the arrest: the stars are cleared first, and nothing about them follows the end.
    EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Freeze);
    EXPECT_TRUE((officer.game.HeardBefore<OnDrifterWantedLevelChanged, OnWantedCompleted>()));
    OnDrifterWantedLevelChanged last;
    while (officer.game.Count<OnDrifterWantedLevelChanged>() > 0)
        last = officer.game.Next<OnDrifterWantedLevelChanged>();
    EXPECT_EQ(last.hitPointData, (HitPointData{0, 0}));

    StartChase();
    drifter->LeaveGame();
    EXPECT_EQ(officer.game.Next<OnWantedCompleted>().reason, ChaseEnd::Disconnected);
}

TEST_F(WantedTest, TheBackEndKeepsWhatAChaseLeaves) {
    const auto isPaid = [](OnlinePlayer& player) {
        return player.account
                   .Plain<Velkor::ClaimBustedRewardsResult>(Velkor::Constant::FunctionClaimDrifterBustedReward,
                                                            Velkor::ClaimBustedRewardsRequest{})
                   .errorCode == Velkor::NorvFunctionErrorCode::Success;
    };
    const auto hasPenalty = [](OnlinePlayer& player) {
        bool found = false;
        player.account.Arrange([&](LocalServices::Player& account) {
            found = account.Data(LocalServices::DataKind::ReadOnly, Velkor::Constant::DrifterPenaltyKey).has_value();
        });
        return found;
    };
    OnlinePlayer& bystander = InGame("Bystander", "Police");
    EXPECT_FALSE(isPaid(officer));

    // Each officer of a chase that ends in an arrest is paid once; one who was not in it, never.
    StartChase();
    Hit(officer, 5);
    officer.game.Next<RequestArrestFrozenWantedPlayer>();
    officer.Wanted().ArrestFrozenWantedPlayerRequest(drifter.ActorId());
    officer.game.Next<OnWantedCompleted>();
    const int before = officer.account.Amount(BustedRewardId);
    EXPECT_TRUE(isPaid(officer));
    EXPECT_EQ(officer.account.Amount(BustedRewardId), before + 750);
    EXPECT_FALSE(isPaid(officer));
    EXPECT_FALSE(isPaid(bystander));
    EXPECT_FALSE(hasPenalty(drifter));

    // A drifter who leaves while wanted finds the penalty waiting.
    Earn(20);
    drifter->LeaveGame();
    officer.game.Next<OnWantedCompleted>();
    EXPECT_TRUE(hasPenalty(drifter));
}

TEST_F(WantedTest, AHiddenDrifterLosesItsStarsAndEscapes) {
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

TEST_F(GameServicesTest, WithNoPoliceAboutTheStarsFadeAndTheChaseEnds) {
    OnlinePlayer& drifter = InGame();
    drifter.Wanted().SendDrifterHitPoints(20);
    EXPECT_EQ(drifter.game.Next<DrifterHitPointResponse>().hitPointData.stars, 1);
    Skip(20);
    EXPECT_TRUE(drifter.game.Next<UpdateDecayStateRequest>().isDecaying);
    Skip(30);
    EXPECT_EQ(drifter.game.Next<OnWantedCompleted>().reason, ChaseEnd::Escaped);
}

TEST_F(GameServicesTest, TimersRunOutOrAreStoppedByAnObserver) {
    OnlinePlayer& first = InGame();
    OnlinePlayer& second = InGame();
    OnlinePlayer& stranger = InGame();
    const auto start = [&](uint16_t seconds) {
        first.Timers().StartServerTimer(seconds, 4, {first.ActorId(), second.ActorId()});
        const uint16_t timerId = first.game.Next<OnTimerStartedResponseRpc>().timerId;
        EXPECT_THAT(second.game.Next<OnTimerStartedResponseRpc>(),
                    FieldsAre(timerId, 4, seconds, ElementsAre(first.ActorId(), second.ActorId())));
        return timerId;
    };
    const auto expectStop = [&](uint16_t timerId, uint8_t by, uint8_t reason) {
        for (OnlinePlayer* observer : {&first, &second}) {
            EXPECT_THAT(observer->game.Next<OnTimerStoppedResponseRpc>(), FieldsAre(timerId, 4, by, reason, _));
        }
    };

    const DateTime before = Clock::UtcNow();
    const uint16_t ranOut = start(5);
    stranger.Timers().StopServerTimer(ranOut);
    stranger.Settle();
    Skip(4.5);
    expectStop(ranOut, 0, 2);
    EXPECT_GE((Clock::UtcNow() - before).TotalSeconds(), 5);
    expectStop(start(0), 0, 2);

    const uint16_t stopped = start(600);
    second.Timers().StopServerTimer(stopped);
    expectStop(stopped, second.ActorId(), 1);
    EXPECT_EQ(stranger.game.Count<OnTimerStartedResponseRpc>(), 0);

    // Another game uses the first id again.
    second->LeaveGame();
    Await([&] { return second.IsIn(ClientState::ConnectedToMasterServer); });
    second.Enter(second.Create());
    second.Timers().StartTimerTest(5, 1, {second.ActorId()});
    EXPECT_EQ(second.game.Next<OnTimerStartedResponseRpc>().timerId, ranOut);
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

    EXPECT_EQ(occupy(officer, 2, prisoner), 2);
    EXPECT_EQ(occupy(other, 2, other), 255);
    EXPECT_EQ(occupy(other, 99, other), 255);
    EXPECT_EQ(occupy(other, 3, officer), 255);
    EXPECT_EQ(occupy(other, 3, other), 3);
    EXPECT_EQ(free(other, 2), 255);
    EXPECT_THAT(taken(), ElementsAre(2, 3));
    EXPECT_EQ(free(prisoner, 2), 2);
    EXPECT_THAT(taken(), ElementsAre(3));
    EXPECT_EQ(prisoner.game.Count<OccupyPrisonCellResponse>(), 0);
    other->DisConnect();
    Await([&] { return taken().IsEmpty(); });
}

TEST_F(GameServicesTest, AnOfficerMayRecordAnArrestOnlyForADrifterHeLockedInWhileEscortingIt) {
    OnlinePlayer& officer = InGame("Officer", "Police");
    OnlinePlayer& drifter = InGame();
    const auto owed = [&] {
        Velkor::JailingsOwed jailings;
        officer.account.Arrange([&](LocalServices::Player& account) {
            jailings = account.Read<Velkor::JailingsOwed>(LocalServices::DataKind::Server,
                                                          Velkor::Constant::ServerDataJailingsOwed);
        });
        return jailings.drifterIds;
    };
    const auto occupy = [&](uint8_t cell) {
        officer.Prison().OccupyPrisonCell(0, cell, drifter.ActorId());
        return officer.game.Next<OccupyPrisonCellResponse>().occupiedCellId;
    };

    EXPECT_EQ(occupy(1), 1);
    EXPECT_THAT(owed(), IsEmpty()) << "no escort was running";

    officer.Timers().StartServerTimer(60, 6, {officer.ActorId(), drifter.ActorId()});
    officer.game.Next<OnTimerStartedResponseRpc>();
    EXPECT_EQ(occupy(2), 2);
    EXPECT_THAT(owed(), ElementsAre(drifter.account.Id()));
}

TEST_F(GameServicesTest, ACameraBreaksOnlyByADrifterBesideItAndIsMendedOnlyByAnOfficerBesideIt) {
    OnlinePlayer& drifter = InGame();
    OnlinePlayer& officer = InGame("Officer", "Police");
    drifter.Settle();
    const Vector3 camera = drifter.Cameras().SpeedCameraBufferElements().value().at(1).position;
    drifter.Stream();
    officer.Stream();
    const Ref<Puppet> car = drifter.Spawn(camera + Vector3(0, 0, 60));
    const Ref<Puppet> patrol = officer.Spawn(camera + Vector3(0, 0, 40));
    const auto settle = [&] {
        for (OnlinePlayer* player : {&drifter, &officer}) player->Settle();
    };
    const auto heard = [&](std::string_view text) {
        settle();
        return log.Count(text);
    };

    // A blow from afar, one from an officer and one to a camera that the map lacks change nothing, and only their
    // senders hear so, that their games may report the next blow.
    drifter.Cameras().DamageCamera(1, 100);
    officer.Cameras().DamageCamera(1, 100);
    drifter.Cameras().DamageCamera(200, 1);
    EXPECT_EQ(heard("Camera 1 health updated to 100"), 2);

    car->Object().SetPosition(camera + Vector3(0, 0, 2));
    settle();
    drifter.Cameras().DamageCamera(1, 60);
    EXPECT_EQ(heard("Camera 1 health updated to 40"), 2);
    drifter.Cameras().DamageCamera(1, 60);
    EXPECT_EQ(heard("Camera 1 health updated to 0"), 2);
    drifter.Cameras().DamageCamera(1, 60);
    EXPECT_EQ(heard("Camera 1 health updated to 0"), 3);

    OnlinePlayer& latecomer = InGame();
    latecomer.Settle();
    const auto& cameras = latecomer.Cameras().SpeedCameraBufferElements().value();
    EXPECT_EQ(cameras.at(0).health, 100);
    EXPECT_EQ(cameras.at(1).health, 0);

    // Only an officer beside the broken camera mends it.
    drifter.Cameras().RepairCamera(1);
    officer.Cameras().RepairCamera(1);
    EXPECT_EQ(heard("Camera 1 health updated to 0"), 5);
    patrol->Object().SetPosition(camera + Vector3(4, 0, 4));
    settle();
    officer.Cameras().RepairCamera(1);
    AwaitLog("Camera 1 health updated to 100", 5);
}

TEST_F(GameServicesTest, AChallengeHoldsItsSlotUntilItEnds) {
    OnlinePlayer& watcher = InGame();
    OnlinePlayer& first = InGame();
    OnlinePlayer& second = InGame();
    OnlinePlayer& third = InGame();
    const auto slots = [&] { return watcher.game.Next<UpdateAllocatedSlotsRpc>().allocatedSlots; };

    // Nobody starts one for others.
    third.Game().ChallengeModeApproval({first.Id(), second.Id()}, 1, {9}, 60);
    third.Settle();
    second.Game().ChallengeModeApproval({first.Id(), second.Id()}, 1, {4, 5}, 60);
    const auto start = watcher.game.Next<ChallengeStartNotificationRpc>();
    EXPECT_THAT(start,
                FieldsAre(4, ElementsAre(4),
                          FieldsAre(1, ElementsAre(first.Id(), second.Id()), DoubleNear(watcher->Time(), 5), 60, _)));
    EXPECT_EQ(first.game.Next<ChallengeStartNotificationRpc>().challengeData.networkSeed,
              start.challengeData.networkSeed);
    EXPECT_THAT(slots(), ElementsAre(4));

    third.Game().CompleteChallenge(4, {});
    third.Game().ChallengeModeApproval({third.Id(), watcher.Id()}, 1, {4, 5}, 60);
    EXPECT_THAT(slots(), ElementsAre(4, 5));
    first.Game().CompleteChallenge(4, {first.Id()});
    EXPECT_THAT(slots(), ElementsAre(5));
    // The clients count down for seven seconds before the time starts; the slot is kept a while beyond it.
    Skip(60);
    third.Settle();
    Skip(37);
    EXPECT_THAT(slots(), ElementsAre());

    first->GetNetworkCalls<ChallengeModeCalls>()->ChallengePlayer(second.Id(), 1, true);
    EXPECT_THAT(slots(), ElementsAre(_));
    second->DisConnect();
    EXPECT_THAT(slots(), ElementsAre());
}

TEST_F(GameServicesTest, AChallengeWinIsPaidOnlyWhenTheServerCanVouchForItAndOnlyOnce) {
    using Velkor::GrantChallengeRewardsResult;
    OnlinePlayer& first = InGame();
    OnlinePlayer& second = InGame();
    OnlinePlayer& third = InGame();
    const auto start = [&] {
        second.Game().ChallengeModeApproval({first.Id(), second.Id()}, 0, {4}, 60);
        first.game.Next<ChallengeStartNotificationRpc>();
    };
    const auto claim = [](OnlinePlayer& player) {
        return player.account
                   .Wrapped<GrantChallengeRewardsResult>(
                       Velkor::Constant::FunctionGrantChallengeRewards,
                       Velkor::GrantChallengeRewardsRequest{.challengeType = "StreetRace"})
                   .errorCode == Velkor::NorvFunctionErrorCode::Success;
    };

    // A winner's own word before the time is over pays nothing, nor does an outsider's; the loser's, coming late, does.
    start();
    third.Game().CompleteChallenge(4, {first.Id()});
    first.Game().CompleteChallenge(4, {first.Id()});
    first.Settle();
    third.Settle();
    EXPECT_FALSE(claim(first));
    second.Game().CompleteChallenge(4, {first.Id()});
    second.Game().CompleteChallenge(4, {first.Id()});
    second.Settle();
    EXPECT_TRUE(claim(first));
    EXPECT_FALSE(claim(first)) << "paid twice";

    // Once the time is over, the challenger's decision stands.
    start();
    Skip(67);
    first.Game().CompleteChallenge(4, {first.Id()});
    first.Settle();
    EXPECT_TRUE(claim(first));

    // The one who stays wins.
    start();
    first->DisConnect();
    Await([&] { return claim(second); });
    EXPECT_FALSE(claim(second));
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
