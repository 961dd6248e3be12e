#include <gmock/gmock.h>

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "backend/data/security_utils.h"
#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "core/data/player_config.h"
#include "economy/data/economy_events.h"
#include "online/challenges/challenge_kinds.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/challenges/challenge_win_claims.h"
#include "platform/base/json.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/frames.h"
#include "support/plain_played_car.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

using namespace testing;

/// Hears what the manager asks of the network, on a clock that the test sets.
class FakeChallengeNetwork : public Component, public IChallengeModeNetwork {
public:
    struct Completion {
        std::string myId, winnerId, winCause;
    };

    Ref<ChallengeModeGameManager> GetChallengeModeGameManager() const override { return manager; }
    void SetChallengeModeGameManager(Ref<ChallengeModeGameManager> owner) override { manager = owner; }
    void Init(Ref<ChallengeModeGameManager> owner) override { manager = owner; }
    void Dispose() override {}
    void Challenge(const ChallengePlayerArgs& args) override {}
    void Accept() override {}
    void CompleteChallenge(ChallengeMode& challenge, const std::string& myId, const std::string& winnerId,
                           const std::string& winCause) override {
        completions.push_back({myId, winnerId, winCause});
    }
    void OnPlayerReachedTarget(ChallengeMode& challenge, const std::string& playerId) override {
        reached.push_back(playerId);
    }
    std::optional<OnlineUserModel> GetOnlineUserModel(const std::string& playerId) const override {
        return std::nullopt;
    }
    double GetNetworkTime() const override { return now; }
    IChallengeModeNetworkPlayer* GetNetworkPlayer(const std::string& playerId) const override { return player; }

    Ref<ChallengeModeGameManager> manager;
    IChallengeModeNetworkPlayer* player = nullptr;
    double now = 1000;
    std::vector<Completion> completions;
    std::vector<std::string> reached;
};

/// The own car of a challenge, on ground that is always there.
class FakeNetworkPlayer : public IChallengeModeNetworkPlayer {
public:
    Ref<Component> Behaviour() override { return behaviour; }
    Ref<CarProperties> GetCarProperties() override { return car; }
    void SetCharacterInCar() override {}
    void MoveCarToTarget(const SceneObject& spawnPoint) override { car->Object().SetPosition(spawnPoint.Position()); }
    bool IsGroundLoaded() const override { return true; }
    void SetCurrentChallengeMode(Ref<ChallengeMode>) override {}

    Ref<Component> behaviour;
    Ref<CarProperties> car;
};

class ChallengeFlowTest : public Test {
protected:
    ChallengeFlowTest() {
        network = root->AddComponent<FakeChallengeNetwork>();
        manager = root->AddComponent<ChallengeModeGameManager>();
        manager->SetChallengeModeNetwork(network);
        claims = root->AddComponent<ChallengeWinClaims>();
        Asset<BackendPlayerScriptableData>()->Value().loginResult.PlayerId = "A";
    }
    ~ChallengeFlowTest() override {
        root->DestroyNow();
        Asset<ChallengeCountersData>()->Value().clear();
        Asset<ChallengeRewardsData>()->Value().clear();
    }

    /// A slot of that kind taken by A (the challenger) and B.
    template <class Kind>
    Ref<Kind> Slot() {
        const Ref<Kind> slot = root->CreateChild("Slot")->AddComponent<Kind>();
        slot->challengeModeNetworkData = ChallengeModeNetworkData{.participantId = {"A", "B"}, .startTime = 1007};
        slot->SetOccupiedWithoutStateChange(true);
        return slot;
    }

    /// A slot of that kind, started as `me`, named `own`, against the other of A and B, named `opponent`.
    template <class Kind>
    Ref<Kind> StartedAs(const std::string& me, const std::string& own, const std::string& opponent) {
        const Ref<Kind> slot = Slot<Kind>();
        slot->myId = me;
        slot->challengeParticipantsData =
            ChallengeParticipantsData{.ownUserModel = {.userId = me, .playerName = own},
                                      .opponentUserModel = {.userId = me == "A" ? "B" : "A", .playerName = opponent}};
        slot->StartChallenge();
        return slot;
    }

    Ref<SceneObject> root = SceneObject::Create("Challenges");
    Ref<FakeChallengeNetwork> network;
    Ref<ChallengeModeGameManager> manager;
    Ref<ChallengeWinClaims> claims;
};

TEST(ChallengeKinds, ProgressRunsFromTheStartingDistanceToTheReachAndNoFurther) {
    struct Row {
        float distance, start, reach, progress;
    };
    const Row rows[] = {
        {310, 310, 10, 0},
        {160, 310, 10, 0.5f},
        {10, 310, 10, 1},
        {2, 310, 10, 1},
        // Driving away is no progress, and a start within reach has none to make.
        {400, 310, 10, 0},
        {10, 10, 10, 0},
        // The opponent is measured against the own start, so a closer start may pass the own progress.
        {5, 200, 10, 1},
    };
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(ChallengeProgress(row.distance, row.start, row.reach), row.progress)
            << row.distance << " from " << row.start;
    }
}

// Each entry takes its player's value by id: two guests without a name, or two players who chose the same one, show
// the same name and still their own values.
TEST_F(ChallengeFlowTest, StandingsPutTheBestFirstAndKeepEachPlayersOwnValueWhateverTheNames) {
    for (const auto& [own, opponent] : {std::pair{"Amal", "Badr"}, {"Amal", "Amal"}, {"", ""}}) {
        SCOPED_TRACE(std::string(own) + " against " + opponent);
        const Ref<StreetRaceChallenge> race = StartedAs<StreetRaceChallenge>("A", own, opponent);
        race->ownDistanceCovered = 0.25f;
        race->opponentDistanceCovered = 0.75f;
        race->UpdateData();
        ASSERT_EQ(race->challengeStats.size(), 2u);
        EXPECT_EQ(race->challengeStats[0].playerId, "B");
        EXPECT_EQ(race->challengeStats[0].playerName, opponent);
        EXPECT_FLOAT_EQ(race->challengeStats[0].distanceCovered, 0.75f);
        EXPECT_EQ(race->challengeStats[1].playerId, "A");
        EXPECT_FLOAT_EQ(race->challengeStats[1].distanceCovered, 0.25f);

        const Ref<DriftPointChallenge> drift = StartedAs<DriftPointChallenge>("B", own, opponent);
        drift->myDriftPoints = 900;
        drift->opponentDriftPoints = 400;
        drift->UpdateData();
        EXPECT_EQ(drift->challengeStats[0].playerId, "B");
        EXPECT_EQ(drift->challengeStats[0].driftPoints, 900);
        EXPECT_EQ(drift->challengeStats[1].driftPoints, 400);
        race->CleanChallenge();
        drift->CleanChallenge();
    }
}

TEST_F(ChallengeFlowTest, WhenBothReachTheTargetBothNameTheChallenger) {
    const Ref<StreetRaceChallenge> race = Slot<StreetRaceChallenge>();
    race->PrepareChallenge("A");
    race->OnPlayReachedTarget();
    race->OnOtherPlayerReachedTarget("B");
    EXPECT_THAT(network->reached, ElementsAre("A"));
    ASSERT_THAT(network->completions, SizeIs(1));
    EXPECT_EQ(network->completions[0].winnerId, "A");

    // One who has not got there takes the other's word.
    const Ref<StreetRaceChallenge> second = Slot<StreetRaceChallenge>();
    second->PrepareChallenge("A");
    second->OnOtherPlayerReachedTarget("B");
    EXPECT_EQ(network->completions.back().winnerId, "B");
    second->OnOpponentLeftRoom();
    EXPECT_EQ(network->completions.back().winCause, Constant::WinCauseOpponentDisconnect);
}

TEST_F(ChallengeFlowTest, TheClockDecidesOnlyOnTheChallengersSideAndATieIsTheChallengers) {
    const Ref<DriftPointChallenge> drift = Slot<DriftPointChallenge>();
    drift->PrepareChallenge("B");
    drift->OnChallengeTimeOver();
    EXPECT_THAT(network->completions, IsEmpty());

    drift->PrepareChallenge("A");
    const struct {
        int own, opponent;
        const char* winner;
    } rows[] = {{40, 40, "A"}, {39, 40, "B"}, {41, 40, "A"}};
    for (const auto& row : rows) {
        drift->myDriftPoints = row.own;
        drift->opponentDriftPoints = row.opponent;
        drift->OnChallengeTimeOver();
        EXPECT_EQ(network->completions.back().winnerId, row.winner) << row.own << " to " << row.opponent;
    }
}

TEST_F(ChallengeFlowTest, AFrameThatOutlastsTheLeadToTheStartStillPlacesTheCarBeforeItIsHandedBack) {
    CarConfiguration configuration;
    FakeNetworkPlayer player;
    player.behaviour = network;
    player.car = Testing::AddPlainPlayedCar(configuration, CareerType::Drifter, CarControl::Mine);
    network->player = &player;
    const Ref<StreetRaceChallenge> race = Slot<StreetRaceChallenge>();
    const Ref<SceneObject> spawn = root->CreateChild("Spawn");
    spawn->SetPosition({40, 0, 0});
    race->spawnPoints = {spawn};
    bool wasPlacedAtCountdown = false;
    race->onCountDownStart.Add(network, [&] {
        wasPlacedAtCountdown = !player.car->Body()->IsKinematic() && player.car->Object().Position().x > 30;
    });

    race->PrepareChallenge("A");
    // The frame that prepared the slot's scene lasted past the start time.
    network->now = 1008;
    EXPECT_TRUE(Testing::RunUntil([&] { return wasPlacedAtCountdown; }, 5));
    network->now = 1013;
    Testing::RunSeconds(1);
    EXPECT_TRUE(player.car->carController->canControl) << "the race is driven";
    race->CleanChallenge();
    player.car->Object().DestroyNow();
}

TEST_F(ChallengeFlowTest, AnIgnoredChallengerIsDroppedForFiveMinutesOfNetworkTime) {
    manager->OnIgnoreChallengeRequestEvent("B");
    EXPECT_DOUBLE_EQ(Asset<ChallengeModeData>()->ignoreRequests.at("B"), 1300);
}

TEST_F(ChallengeFlowTest, PlaysAreCountedOnlyForAKnownTypeOrIntoAFreshMap) {
    std::vector<std::string> written;
    Asset<BackendUpdatePlayerDataEvent>()->AddListener(root.Get(), [&](const BackendUpdatePlayerData& update) {
        written.push_back(update.updateValue.at(Constant::ChallengeCounters));
    });
    manager->UpdateUserChallengeData(ChallengeModeType::DriftPoint);
    EXPECT_THAT(written, ElementsAre(R"({"StreetRace":0,"ClimbingChallenge":0,"DriftPoint":1,"RandomPoint":0})"));
    EXPECT_THAT(Asset<ChallengeCountersData>()->Value(), IsEmpty()) << "kept only once written";

    Asset<ChallengeCountersData>()->Value() = {{ChallengeModeType::StreetRace, 2}};
    manager->UpdateUserChallengeData(ChallengeModeType::DriftPoint);
    EXPECT_THAT(written, SizeIs(1));
    manager->UpdateUserChallengeData(ChallengeModeType::StreetRace);
    EXPECT_THAT(written.back(), R"({"StreetRace":3})");
}

TEST_F(ChallengeFlowTest, OnlyTheWinnerAsksForTheRewardsOfItsTypeUnderTheLeaderboardName) {
    std::vector<CloudFunctionRequest> calls;
    Asset<BackendExecuteFunctionScriptableEvent>()->AddListener(
        root.Get(), [&](const CloudFunctionRequest& request) { calls.push_back(request); });
    Asset<ChallengeRewardsData>()->Value()["ClimbingChallenge"] = {.xp = 50};
    Asset<ChallengeModeData>()->SetChallengeModesMap({});
    manager->OnStartChallenge(0);
    EXPECT_FALSE(manager->CurrentRunningChallenge()) << "a slot that this world lacks";
    const auto finish = [&](const std::string& winner) {
        const Ref<ClimbingChallenge> climb = Slot<ClimbingChallenge>();
        Asset<ChallengeModeData>()->SetChallengeModesMap({{0, climb}});
        manager->OnStartChallenge(0);
        // The opponent left before the start routine could fill the record.
        ASSERT_FALSE(climb->challengeParticipantsData);
        manager->OnCompleteChallenge(0, winner, Constant::WinCauseOpponentDisconnect);
        EXPECT_TRUE(climb->challengeParticipantsData);
        EXPECT_FALSE(manager->CurrentRunningChallenge());
    };
    finish("B");
    EXPECT_THAT(calls, IsEmpty());
    finish("A");
    ASSERT_THAT(calls, SizeIs(1));
    EXPECT_EQ(calls[0].FunctionName, Constant::FunctionGrantChallengeRewards);
    const auto request = FromJson<GrantChallengeRewardsRequest>(SecurityUtils::DecryptData(
        calls[0].parameter.at("argData").get<std::string>(), calls[0].parameter.at("argKey").get<std::string>()));
    EXPECT_EQ(request.challengeType, "ClimbingChallenge");
    EXPECT_EQ(request.statisticName, "ClimbingRace");
    EXPECT_EQ(request.xp, 50);
    // The server's answer holds the new experience, which shows at once, as the coins do.
    std::vector<int> shownXp;
    Asset(Events::UpdatePlayerXp)->AddListener(root.Get(), [&](int xp) { shownXp.push_back(xp); });
    Asset<PlayerConfigScriptableData>()->Value().currentXp = 100;
    const ExecuteFunctionResult outcome{
        .FunctionName = calls[0].FunctionName,
        .FunctionResult = {{"errorCode", 0}, {"InventoryItems", Json::array()}, {"currentXp", 150}}};
    calls[0].responseAction(&outcome, nullptr);
    EXPECT_EQ(Asset<PlayerConfigScriptableData>()->Value().currentXp, 150);
    EXPECT_THAT(shownXp, ElementsAre(150));
    // A notice that comes when nothing runs any more is ignored.
    manager->OnCompleteChallenge(0, "A", "");
    EXPECT_THAT(calls, SizeIs(1));
    Asset<ChallengeModeData>()->SetChallengeModesMap({});
}

/// Hears the claims of challenge wins and the toasts, and answers the last claim.
class ClaimsHeard : public Owner {
public:
    ClaimsHeard() {
        Asset<BackendExecuteFunctionScriptableEvent>()->AddListener(
            this, [this](const CloudFunctionRequest& request) { calls.push_back(request); });
        Asset<ShowToastMessageEvent>()->AddListener(
            this, [this](const ToastRequest& toast) { toasts.push_back(toast.messageKey); });
    }
    void Answer(bool isPaid, const std::string& refusal = "") {
        const int refused = static_cast<int>(NorvFunctionErrorCode::NotValidArgumentParameter);
        const ExecuteFunctionResult outcome{.FunctionName = calls.back().FunctionName,
                                            .FunctionResult = {{"errorCode", isPaid ? 0 : refused},
                                                               {"errorMessage", refusal},
                                                               {"InventoryItems", Json::array()},
                                                               {"currentXp", 40}}};
        calls.back().responseAction(&outcome, nullptr);
    }

    std::vector<CloudFunctionRequest> calls;
    std::vector<std::string> toasts;
};

TEST_F(ChallengeFlowTest, AWinThatTheServerHasNotVouchedForYetIsAskedForAgainUntilItIsPaid) {
    ClaimsHeard heard;
    Asset<ChallengeRewardsData>()->Value()["StreetRace"] = {.xp = 40};
    const Ref<StreetRaceChallenge> race = Slot<StreetRaceChallenge>();
    Asset<ChallengeModeData>()->SetChallengeModesMap({{0, race}});
    manager->OnStartChallenge(0);
    manager->OnCompleteChallenge(0, "A", "");
    // The game server's link was dark as the car came: it has not seen the win yet, and is asked again, each time
    // twice as long after.
    ASSERT_THAT(heard.calls, SizeIs(1));
    heard.Answer(false);
    Testing::RunSeconds(0.9);
    EXPECT_THAT(heard.calls, SizeIs(1));
    Testing::RunSeconds(0.2);
    ASSERT_THAT(heard.calls, SizeIs(2));
    heard.Answer(false);
    Testing::RunSeconds(2.1);
    ASSERT_THAT(heard.calls, SizeIs(3));
    // A result screen waits for the payment, and shows it.
    Owner screen;
    std::vector<ChallengeModeType> shown;
    Asset<ChallengeRewardsPaidEvent>()->AddListener(&screen, [&](ChallengeModeType type) { shown.push_back(type); });
    heard.Answer(true);
    EXPECT_THAT(shown, ElementsAre(ChallengeModeType::StreetRace));
    EXPECT_THAT(heard.toasts, IsEmpty());
    Testing::RunSeconds(130);
    EXPECT_THAT(heard.calls, SizeIs(3));
    EXPECT_EQ(Asset<PlayerConfigScriptableData>()->Value().currentXp, 40);
    EXPECT_EQ(claims->Unpaid(ChallengeModeType::StreetRace), 0);
    Asset<ChallengeModeData>()->SetChallengeModesMap({});
}

// The game server may vouch for the win only after the first tries, as once it drops a racer whose link went dark at
// the finish; the world may have been left by then. A minute of asks at most 2 s apart hears its word moments after
// it comes; then the claim backs off to its longest wait.
TEST_F(ChallengeFlowTest, AWinVouchedForAfterTheFirstTriesIsStillClaimedOutsideTheWorldAndToldByAToast) {
    ClaimsHeard heard;
    claims->Claim(ChallengeModeType::DriftPoint);
    manager->DestroyNow();
    const int steady = ChallengeWinClaims::SteadyRetries;
    for (int refusal = 0; refusal < steady; ++refusal) {
        ASSERT_THAT(heard.calls, SizeIs(refusal + 1));
        heard.Answer(false);
        Testing::RunSeconds(ChallengeWinClaims::SteadyRetrySeconds + 0.1);
    }
    ASSERT_THAT(heard.calls, SizeIs(steady + 1));
    heard.Answer(false);
    const double longest = ChallengeWinClaims::RewardRetrySeconds * (1 << ChallengeWinClaims::RewardRetries);
    Testing::RunSeconds(longest - 1);
    ASSERT_THAT(heard.calls, SizeIs(steady + 1)) << "backed off";
    Testing::RunSeconds(1.1);
    ASSERT_THAT(heard.calls, SizeIs(steady + 2));
    heard.Answer(true);
    EXPECT_THAT(heard.toasts, ElementsAre("Reward Granted Successfully! :)"));
    Testing::RunSeconds(300);
    EXPECT_THAT(heard.calls, SizeIs(steady + 2)) << "paid, and asked no more";
}

// At sign-in the back-end's read-only data says which wins it owes from an earlier game. One of them is also the win
// that this game is still asking for: it is one win, claimed once at a time.
TEST_F(ChallengeFlowTest, TheWinsTheBackEndOwesAtSignInAreClaimedOnceTheGameHasStartedOneAtATime) {
    ClaimsHeard heard;
    const bool wasInitialized = VelkorManager::IsGameInitialized();
    VelkorManager::SetGameInitialized(false);
    claims->DestroyNow();
    claims = root->AddComponent<ChallengeWinClaims>();
    claims->Claim(ChallengeModeType::StreetRace);
    ASSERT_THAT(heard.calls, SizeIs(1));
    heard.Answer(false);
    Asset<BackendLoginScriptableEvent>()->Raise(
        {.ReadOnlyData = {{Constant::ReadOnlyChallengeWinsOwed, {R"({"wins":{"StreetRace":2,"Unknown":1}})"}}}});
    EXPECT_THAT(heard.calls, SizeIs(1)) << "not before the game has started";
    Asset(Events::GameInitialized)->Raise();
    ASSERT_THAT(heard.calls, SizeIs(2)) << "the retry's wait is cut short";
    const auto typeOf = [](const CloudFunctionRequest& call) {
        return FromJson<GrantChallengeRewardsRequest>(
                   SecurityUtils::DecryptData(call.parameter.at("argData").get<std::string>(),
                                              call.parameter.at("argKey").get<std::string>()))
            .challengeType;
    };
    EXPECT_EQ(typeOf(heard.calls[1]), "StreetRace");
    // A second sign-in while that claim is under way sends no second one beside it.
    Asset<BackendLoginScriptableEvent>()->Raise(
        {.ReadOnlyData = {{Constant::ReadOnlyChallengeWinsOwed, {R"({"wins":{"StreetRace":2}})"}}}});
    EXPECT_THAT(heard.calls, SizeIs(2));
    heard.Answer(true);
    ASSERT_THAT(heard.calls, SizeIs(3));
    heard.Answer(true);
    Testing::RunSeconds(300);
    EXPECT_THAT(heard.calls, SizeIs(3));
    EXPECT_THAT(heard.toasts, SizeIs(2));
    EXPECT_EQ(claims->Unpaid(ChallengeModeType::StreetRace), 0);
    VelkorManager::SetGameInitialized(wasInitialized);
}

TEST_F(ChallengeFlowTest, TheServersResultEndsARaceThatStillRunsAndPutsRightOneThatEndedOtherwise) {
    ClaimsHeard heard;
    std::vector<bool> ended, corrected;
    Asset<GamePlayChallengeCompleteEvent>()->AddListener(
        root.Get(), [&](const GameplayChallengeCompleteArgs& args) { ended.push_back(args.isWinner); });
    Asset<ChallengeResultCorrectedEvent>()->AddListener(
        root.Get(), [&](const GameplayChallengeCompleteArgs& args) { corrected.push_back(args.isWinner); });
    const Ref<StreetRaceChallenge> race = Slot<StreetRaceChallenge>();
    Asset<ChallengeModeData>()->SetChallengeModesMap({{0, race}});
    const auto start = [&] {
        race->challengeModeNetworkData->participantId = {"A", "B"};
        manager->OnStartChallenge(0);
    };

    // Still running here, the race ends on the server's word; a result that names an outsider changes nothing.
    start();
    manager->OnServerResult(0, "C");
    EXPECT_TRUE(manager->CurrentRunningChallenge());
    manager->OnServerResult(0, "B");
    EXPECT_FALSE(manager->CurrentRunningChallenge());
    EXPECT_THAT(ended, ElementsAre(false));
    EXPECT_THAT(heard.calls, IsEmpty());

    // Won here, and lost as the server saw it: the claim is given up and the screens show the rival's win, once.
    start();
    manager->OnCompleteChallenge(0, "A", "");
    ASSERT_THAT(heard.calls, SizeIs(1));
    heard.Answer(false);
    manager->OnServerResult(0, "B");
    manager->OnServerResult(0, "B");
    EXPECT_THAT(corrected, ElementsAre(false));
    EXPECT_EQ(claims->Unpaid(ChallengeModeType::StreetRace), 0);
    Testing::RunSeconds(300);
    EXPECT_THAT(heard.calls, SizeIs(1)) << "asked no more";

    // Lost here by the rival's word, and won as the server saw it: claimed, and shown as won.
    start();
    manager->OnCompleteChallenge(0, "B", "");
    manager->OnServerResult(0, "A");
    EXPECT_THAT(corrected, ElementsAre(false, true));
    EXPECT_EQ(claims->Unpaid(ChallengeModeType::StreetRace), 1);
    EXPECT_THAT(heard.calls, SizeIs(2));

    // The same as the server saw it: nothing to put right.
    heard.Answer(true);
    start();
    manager->OnCompleteChallenge(0, "A", "");
    manager->OnServerResult(0, "A");
    EXPECT_THAT(corrected, SizeIs(2));
    EXPECT_THAT(ended, ElementsAre(false, true, false, true));
    Asset<ChallengeModeData>()->SetChallengeModesMap({});
}

TEST_F(ChallengeFlowTest, AClaimThatTheBackEndAnswersWithTheRivalsWinIsGivenUpToldAndShownAsLost) {
    ClaimsHeard heard;
    std::vector<bool> corrected;
    Asset<ChallengeResultCorrectedEvent>()->AddListener(
        root.Get(), [&](const GameplayChallengeCompleteArgs& args) { corrected.push_back(args.isWinner); });
    const Ref<StreetRaceChallenge> race = Slot<StreetRaceChallenge>();
    Asset<ChallengeModeData>()->SetChallengeModesMap({{0, race}});
    manager->OnStartChallenge(0);
    manager->OnCompleteChallenge(0, "A", "");
    // Not yet vouched for, then the server's word, which the game server could not tell this game, its link lost.
    heard.Answer(false, "No challenge win of yours is waiting for its reward");
    EXPECT_THAT(corrected, IsEmpty());
    Testing::RunSeconds(1.1);
    ASSERT_THAT(heard.calls, SizeIs(2));
    heard.Answer(false, Constant::ChallengeWonByRival);
    EXPECT_THAT(corrected, ElementsAre(false));
    EXPECT_THAT(heard.toasts, ElementsAre("Challenge Won By Rival"));
    EXPECT_EQ(claims->Unpaid(ChallengeModeType::StreetRace), 0);
    Testing::RunSeconds(300);
    EXPECT_THAT(heard.calls, SizeIs(2)) << "asked no more";
    Asset<ChallengeModeData>()->SetChallengeModesMap({});
}

}  // namespace
}  // namespace NORV::Velkor
