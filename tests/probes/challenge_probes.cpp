// One-on-one challenges. The lines stand in for the players list and the invitation popup, which raise the same
// events.
#include <fmt/ranges.h>

#include <optional>

#include "backend/data/backend_player.h"
#include "car/car_properties.h"
#include "car/data/car_layers.h"
#include "core/data/player_actor_data.h"
#include "driver/driver.h"
#include "driver/interface_inspector.h"
#include "economy/data/economy_events.h"
#include "gameplay/missions/data/challenge_events.h"
#include "gameplay/missions/data/challenge_mode_data.h"
#include "online/challenges/challenge_kinds.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/challenges/challenge_props.h"
#include "online/challenges/challenge_win_claims.h"
#include "online/challenges/game_server_challenge_mode_network.h"
#include "online/challenges/relay_challenge_mode_network.h"
#include "online/data/online_player_data.h"
#include "online/room_service/game_play_network_player.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/relay_room_service.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/enum_names.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "probes/probes.h"
#include "realtime/client/network_client_controller.h"
#include "ui/data/ui_events.h"
#include "ui/screens/hud/challenge/challenge_world_props.h"
#include "world/props/world_label.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// What the challenges have shown this player so far.
struct Seen : Owner {
    std::optional<IncomingChallengeArgs> incoming;
    int invitations = 0;
    std::optional<ChallengeStartedViewArgs> others;
    int starts = 0;
    bool isCountingDown = false;
    /// Begun, of all the challenges so far: the countdown is over within seconds, and a game may look only later.
    int countdowns = 0;
    /// The screens brought up since the last challenge began, in order, such as its result screens, which close by
    /// themselves within seconds.
    std::vector<std::string> viewsShown;
    /// Of the own car in km/h as the last countdown ended, before the brakes let go.
    std::optional<float> speedAtStart;
    std::optional<GameplayChallengeCompleteArgs> result;
    /// Items that the rewards of won challenges brought.
    int rewards = 0;
    /// Whether a screen still said that the server had to confirm the win as its rewards were paid, for the last one.
    std::optional<bool> waitingWhenPaid;
    Ref<ChallengeMode> last;
};

Seen& Shown() {
    static Seen seen;
    return seen;
}

void Listen() {
    Seen& seen = Shown();
    seen = {};
    Asset<IncomingChallengeEvent>()->AddListener(&seen, [&seen](const IncomingChallengeArgs& args) {
        seen.incoming = args;
        ++seen.invitations;
    });
    Asset<OtherPlayerChallengeStartEvent>()->AddListener(
        &seen, [&seen](const ChallengeStartedViewArgs& args) { seen.others = args; });
    Asset<GamePlayChallengeStartEvent>()->AddListener(&seen, [&seen](Ref<ChallengeMode> challenge) {
        ++seen.starts;
        seen.viewsShown.clear();
        seen.last = challenge;
        seen.result.reset();
        seen.isCountingDown = false;
        // From the countdown's start to the race's, while the brakes are held.
        challenge->onCountDownStart.Add(&seen, [&seen] {
            seen.isCountingDown = true;
            ++seen.countdowns;
        });
        seen.speedAtStart.reset();
        challenge->onChallengeStart.Add(&seen, [&seen] {
            seen.isCountingDown = false;
            if (const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar; car && car->carController)
                seen.speedAtStart = car->carController->Speed();
        });
    });
    Asset<GamePlayChallengeCompleteEvent>()->AddListener(&seen, [&seen](const GameplayChallengeCompleteArgs& args) {
        seen.result = args;
        seen.isCountingDown = false;
    });
    // The server's winner, where the game had shown the other.
    Asset<ChallengeResultCorrectedEvent>()->AddListener(
        &seen, [&seen](const GameplayChallengeCompleteArgs& args) { seen.result = args; });
    Asset<UIViewShownEvent>()->AddListener(&seen, [&seen](TypeId view) { seen.viewsShown.emplace_back(view.Name()); });

    Asset<ExecuteGameInventoryOperationEvent>()->AddListener(&seen, [&seen](const GameInventoryOperation& operation) {
        if (operation.location != "ChallengeWinClaims" || !operation.addOrUpdate) return;
        seen.rewards += static_cast<int>(operation.addOrUpdate->inventoryItems.size());
        // The rewards come just before the result screens hear that they are paid, and show them in its place.
        seen.waitingWhenPaid = !Interface::Find({.text = "RewardPending"}).empty();
    });
}

/// The players here but the local one: of the game server's game, or else of the room.
std::vector<OnlineUserModel> Others() {
    const std::string& own = Asset<BackendPlayerScriptableData>()->BackendId();
    std::vector<OnlineUserModel> others;
    for (const auto& [id, model] : Asset<GamePlayNetworkPlayerData>()->Value()) {
        if (id != own) others.push_back(model);
    }
    if (const auto* rooms = Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>();
        rooms && others.empty()) {
        for (const OnlineUserModel& member : rooms->RoomMembers()) {
            if (member.userId != own) others.push_back(member);
        }
    }
    return others;
}

/// The other player of that display name, or the first.
std::string Other(const std::string& name = {}) {
    for (const OnlineUserModel& other : Others()) {
        if (name.empty() || other.playerName == name) return other.userId;
    }
    throw ScenarioFailure("there is no such other player here");
}

Ref<ChallengeMode> Running() {
    const Ref<ChallengeModeGameManager> manager = GetManager<ChallengeModeGameManager>();
    return manager ? manager->CurrentRunningChallenge() : Ref<ChallengeMode>();
}

/// The running one, or else the last one that ran.
Ref<ChallengeMode> Current() {
    const Ref<ChallengeMode> running = Running();
    return running ? running : Shown().last;
}

Driver::Value OwnStats(bool isOwn) {
    const Ref<ChallengeMode> challenge = Current();
    if (!challenge || challenge->myId.empty()) return nullptr;
    const std::string id = isOwn ? challenge->myId : challenge->GetOpponentId(challenge->myId).value_or("");
    for (const CurrentChallengeStats& entry : challenge->challengeStats) {
        if (!id.empty() && entry.playerId == id)
            return entry.showProgress ? Driver::Value(entry.distanceCovered) : Driver::Value(entry.driftPoints);
    }
    return nullptr;
}

}  // namespace

void AddChallengeProbes(Driver& driver) {
    Listen();
    driver.AddProbe("challenge.invitations", [] { return Shown().invitations; });
    driver.AddProbe("challenge.incoming", [] {
        return Shown().incoming ? Driver::Value(EnumName(Shown().incoming->challengeModeType)) : nullptr;
    });
    driver.AddProbe("challenge.starts", [] { return Shown().starts; });
    driver.AddProbe("challenge.running", [] { return static_cast<bool>(Running()); });
    driver.AddProbe("challenge.kind", [] {
        const Ref<ChallengeMode> challenge = Current();
        return challenge ? Driver::Value(EnumName(challenge->GetChallengeModeType())) : nullptr;
    });
    driver.AddProbe("challenge.slot", [] {
        const Ref<ChallengeMode> challenge = Current();
        return challenge ? Driver::Value(challenge->slotId) : nullptr;
    });
    driver.AddProbe("challenge.counting_down", [] { return Shown().isCountingDown; });
    driver.AddProbe("challenge.countdowns", [] { return Shown().countdowns; });
    driver.AddProbe("challenge.speed_at_start",
                    [] { return Shown().speedAtStart ? Driver::Value(*Shown().speedAtStart) : nullptr; });
    driver.AddProbe("challenge.views_shown", [] { return fmt::format("{}", fmt::join(Shown().viewsShown, " ")); });
    driver.AddProbe("challenge.remaining", [] {
        const Ref<ChallengeMode> challenge = Running();
        return challenge ? Driver::Value(challenge->remainingTimeInChallenge) : nullptr;
    });
    driver.AddProbe("challenge.result", [] {
        const auto& result = Shown().result;
        return result ? Driver::Value(result->isWinner ? "won" : "lost") : nullptr;
    });
    driver.AddProbe("challenge.time", [] {
        const Ref<ChallengeMode> challenge = Current();
        return challenge && challenge->challengeParticipantsData
                   ? Driver::Value(challenge->challengeParticipantsData->challengeCompleteTime)
                   : nullptr;
    });
    driver.AddProbe("challenge.own", [] { return OwnStats(true); });
    driver.AddProbe("challenge.opponent", [] { return OwnStats(false); });
    driver.AddProbe("challenge.names", [] {
        const Ref<ChallengeMode> challenge = Current();
        if (!challenge || !challenge->challengeParticipantsData) return Driver::Value(nullptr);
        return Driver::Value(challenge->challengeParticipantsData->ownUserModel.playerName + "|" +
                             challenge->challengeParticipantsData->opponentUserModel.playerName);
    });
    driver.AddProbe("challenge.leader", [] {
        const Ref<ChallengeMode> challenge = Current();
        return challenge && !challenge->challengeStats.empty()
                   ? Driver::Value(challenge->challengeStats.front().playerName)
                   : nullptr;
    });
    driver.AddProbe("challenge.target_distance", [] {
        const Ref<TargetChallengeMode> race = Current().As<TargetChallengeMode>();
        const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
        if (!race || !race->endTarget || !car) return Driver::Value(nullptr);
        return Driver::Value(Distance(car->Object().Position(), race->endTarget->Position()));
    });
    // Whether the race's end target carries a marker that shows.
    driver.AddProbe("challenge.marker", [] {
        const Ref<TargetChallengeMode> race = Current().As<TargetChallengeMode>();
        if (!race || !race->endTarget) return false;
        for (const Ref<SceneObject>& child : race->endTarget->Children()) {
            if (child->IsActive() && child->Find("Ring")) return true;
        }
        return false;
    });
    driver.AddProbe("challenge.others", [] {
        const auto& others = Shown().others;
        return others ? Driver::Value(others->opponentNameOne + " " + others->opponentNameTwo) : nullptr;
    });
    driver.AddProbe("challenge.occupied", [] { return Asset<ChallengeModeData>()->Value().size(); });
    driver.AddProbe("challenge.slots", [] { return Asset<ChallengeModeData>()->ChallengeModesMap().size(); });
    // Players here whom nobody can challenge now.
    driver.AddProbe("challenge.busy", [] {
        int busy = 0;
        for (const OnlineUserModel& other : Others()) {
            if (!Asset<ChallengeModeData>()->CanChallengeOtherPlayer(other.userId)) ++busy;
        }
        return busy;
    });
    driver.AddProbe("challenge.rewards", [] { return Shown().rewards; });
    // The street-race wins that this game still claims of the back-end.
    driver.AddProbe("challenge.claimed", [] {
        const Ref<ChallengeWinClaims> claims = GetManager<ChallengeWinClaims>();
        return claims ? claims->Unpaid(ChallengeModeType::StreetRace) : 0;
    });
    driver.AddProbe("challenge.waiting_when_paid",
                    [] { return Shown().waitingWhenPaid ? Driver::Value(*Shown().waitingWhenPaid) : nullptr; });
    // The slots' own scenes that stand now.
    driver.AddProbe("challenge.courses", [] {
        int courses = 0;
        for (const Ref<Scene>& scene : Scenes::All()) courses += scene->Name().starts_with("ChallengeCourse") ? 1 : 0;
        return courses;
    });
    driver.AddProbe("challenge.confetti", [] {
        for (const Ref<Scene>& scene : Scenes::All()) {
            if (!scene->Name().starts_with("ChallengeCourse")) continue;
            for (const Ref<SceneObject>& root : scene->Roots()) {
                if (const Ref<ChallengeConfettiProp> confetti = root->GetComponentInChildren<ChallengeConfettiProp>())
                    return confetti->HasPlayed();
            }
        }
        return false;
    });
    // What the course's start gate and screen show: "own name / opponent's name / the word under the banner / clock".
    driver.AddProbe("challenge.gate", [] {
        for (const Ref<Scene>& scene : Scenes::All()) {
            if (!scene->Name().starts_with("ChallengeCourse")) continue;
            for (const Ref<SceneObject>& root : scene->Roots()) {
                const Ref<ChallengeGateProp> gate = root->GetComponentInChildren<ChallengeGateProp>();
                const Ref<ChallengeTimerScreenProp> screen = root->GetComponentInChildren<ChallengeTimerScreenProp>();
                if (!gate || !screen || gate->playerNames.size() < 2) continue;
                const auto text = [](const Ref<WorldLabel>& label) { return label ? label->GetText() : std::string(); };
                return Driver::Value(fmt::format("{} / {} / {} / {}", text(gate->playerNames[0]),
                                                 text(gate->playerNames[1]), text(gate->startFinishText),
                                                 text(screen->timerText)));
            }
        }
        return Driver::Value(nullptr);
    });
    driver.AddProbe("challenge.played", [] {
        int played = 0;
        for (const auto& [type, count] : Asset<ChallengeCountersData>()->Value()) played += count;
        return played;
    });

    // "NAME": the player's display name on the back-end, as the profile page sets it; others see it from the next game.
    driver.AddCommand("challenge name", [&driver](const Words& words) {
        auto done = std::make_shared<bool>(false);
        BackendClient::Instance().Send(
            UpdateDisplayNameRequest{words.Rest(0)}, {&Shown(), [done](const auto&) { *done = true; }},
            {&Shown(), [](const BackendError& error) { throw ScenarioFailure(error.Message); }});
        driver.WaitUntil([done] { return *done; }, "the new name");
    });
    // "TYPE [NAME]": challenges the other player of that name, or the first.
    driver.AddCommand("challenge send", [&driver](const Words& words) {
        const std::optional<ChallengeModeType> type = ParseEnum<ChallengeModeType>(words.Text(0));
        if (!type) throw ScenarioFailure("not a challenge type: " + words.Text(0));
        const std::string target = Other(words.Count() > 1 ? words.Rest(1) : "");
        Asset<ChallengePlayerEvent>()->Raise({.playerId = target, .challengeModeType = *type});
        driver.Step();
    });
    // "[METRES]": drives the own car that far short of the running race's target (5 m without), straight along the
    // ground at a fast car's pace, as the game server would believe of a drive there.
    driver.AddCommand("challenge reach", [&driver](const Words& words) {
        const Ref<TargetChallengeMode> race = Running().As<TargetChallengeMode>();
        const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
        if (!race || !race->endTarget || !car) throw ScenarioFailure("no race runs");
        constexpr float MetresPerFrame = 1;
        const Vector3 target = race->endTarget->Position();
        const Vector3 start = car->Object().Position();
        Vector3 from = start - target;
        from.y = 0;
        const Vector3 place = target + Normalized(from) * (words.Count() > 0 ? float(words.Number(0)) : 5.f);
        const Quaternion heading = LookRotation(-Normalized(from));
        const auto groundAt = [](Vector3 point) {
            return Physics::Raycast(point + Axis::Up * 30.f, Axis::Down, 100, {Layers::Mask({CarLayers::Ground})});
        };
        const float length = Distance(Vector2(start.x, start.z), Vector2(place.x, place.z));
        for (float done = MetresPerFrame; done < length; done += MetresPerFrame) {
            if (const auto ground = groundAt(Lerp(start, place, done / length))) {
                car->Body()->SetPose(ground->point, heading);
                car->Body()->SetVelocity({});
            }
            driver.Step();
        }
        const auto ground = groundAt(place);
        if (!ground) throw ScenarioFailure("there is no ground by the target");
        car->Body()->SetPose(ground->point, heading);
        car->Body()->SetVelocity({});
        driver.Step(2);
    });
    // From a player outside it: tells each player of the first occupied slot that the other reached the target and
    // won, as a cheat would. Both must go on playing.
    driver.AddCommand("challenge forge", [&driver](const Words&) {
        const auto& slots = Asset<ChallengeModeData>()->Value();
        if (slots.empty()) throw ScenarioFailure("no slot is occupied");
        const auto& [slotId, record] = *slots.begin();
        const Ref<ChallengeModeGameManager> manager = GetManager<ChallengeModeGameManager>();
        IChallengeModeNetwork* network = manager ? manager->ChallengeModeNetwork() : nullptr;
        for (size_t index = 0; index < record.participantId.size(); ++index) {
            const std::string& to = record.participantId[index];
            const std::string& other = record.participantId[1 - index];
            const auto slot = static_cast<uint8_t>(slotId);
            if (auto* server = dynamic_cast<GameServerChallengeModeNetwork*>(network)) {
                const uint8_t actor = RealtimeMultiplayer::NetworkClientController::Instance()
                                          ->GetNetworkDataHelper()
                                          .GetActorIdFromBackendId(to);
                server->GetNorvNetworkView()->RPC("OnPlayerReachedTargetRpc", actor, other);
                server->GetNorvNetworkView()->RPC("OnCompleteChallengeRpc", actor, slot, other, std::string());
            } else if (dynamic_cast<RelayChallengeModeNetwork*>(network)) {
                const Ref<GamePlayNetworkPlayer>* own =
                    Asset<NetworkPlayersData>()->Value().Find(Asset<BackendPlayerScriptableData>()->BackendId());
                const int actor = Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>()->ActorOf(to);
                if (!own || !*own) throw ScenarioFailure("no own networked player");
                const Ref<RoomNetworkView> view = (*own)->GetComponent<RoomNetworkView>();
                view->RPC("OnPlayerReachedTargetRpc", actor, {other});
                view->RPC("OnCompleteChallengeRpc", actor, {slot, other, std::string()});
                view->RPC("StartChallenge", actor, {slot});
            } else {
                throw ScenarioFailure("no challenge network here");
            }
        }
        driver.Step();
    });
    driver.AddCommand("challenge accept", [&driver](const Words&) {
        if (!Shown().incoming) throw ScenarioFailure("no challenge has come");
        Asset<AcceptChallengeEvent>()->Raise();
        driver.Step();
    });
    driver.AddCommand("challenge ignore", [&driver](const Words&) {
        if (!Shown().incoming) throw ScenarioFailure("no challenge has come");
        Asset<IgnoreChallengeRequestEvent>()->Raise(Shown().incoming->onlineUserModel.userId);
        driver.Step();
    });
}

}  // namespace NORV::Testing
