/*
 * Turns the change to the Gameplay state into a running room session: held messages are released,
 * a spawn point is chosen, the local networked player is made and a routine waits for its car.
 * From there the room's challenge property decides the path: a plain room ends its loading screen,
 * while a challenge room reports the car and starts a timeout. The car and character methods
 * translate calls about other players into interface and minimap events. Going home runs through
 * the ReturnToGarage event, whose listener here leaves the room.
 */
#include "online/room_service/multiplayer_game_manager.h"

#include "car/car_properties.h"
#include "car/decals/data/car_decal_data.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/challenge_events.h"
#include "online/car/network_player_car.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/data/game_server_gameplay_events.h"
#include "online/data/network_player_ui_events.h"
#include "online/room_service/game_play_network_player.h"
#include "online/room_service/network_car_visibility_controller.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/relay_room_service.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/scene/time.h"
#include "ui/data/ui_events.h"
#include "world/data/car_spawn_target_data.h"
#include "world/data/minimap_items.h"

namespace NORV::Velkor {
namespace {

/// The networked player is made here, and places its car itself.
constexpr Vector3 NetworkPlayerStart{-1, 0, 0};
constexpr double SceneReadyDelay = 1;

}  // namespace

void MultiplayerGameManager::AddListeners() {
    Asset<GameStateScriptableEvent>()->AddListener(this, &MultiplayerGameManager::OnGameStateChanged);
    Asset(Events::ReturnToGarage)->AddListener(this, &MultiplayerGameManager::OnReturnToGarageEvent);
    Asset<CheckForChallengeRoomCompletionEvent>()->AddListener(
        this, &MultiplayerGameManager::CheckForChallengeRoomCompletion);
}

// The decal links lie in a shared asset rather than in this manager, so they are cleared along
// with the listeners; otherwise links uploaded for this game could still be found there in the
// next one.
void MultiplayerGameManager::RemoveListeners() {
    Asset<GameStateScriptableEvent>()->RemoveListeners(this);
    Asset(Events::ReturnToGarage)->RemoveListeners(this);
    Asset<CheckForChallengeRoomCompletionEvent>()->RemoveListeners(this);
    CarDecalData& decals = *Asset<CarDecalData>();
    decals.uploadedTextureLink.clear();
    decals.uploadedWindowTextureLink.clear();
}

void MultiplayerGameManager::OnGameStateChanged(GameState state) {
    if (state != GameState::Gameplay) return;
    NetworkPlayerCar::UploadSelectedCarDecals();
    // What the room sent during the load is handled from here on, in its order.
    Asset<RelayNetworkService>()->Client().SetMessageQueueRunning(true);
    // Has to come before GenerateNetworkPlayer, because the owner's copy builds its car at the
    // spawn point.
    TakeOwnSpawnPoint();
    GenerateNetworkPlayer();
    Asset(Events::ShowMultiplayerView)->Raise();
}

// Adds the actor number to a start derived from the room's name and wraps at the number of points.
// With 4 points and a start that leaves remainder 3, actor 1 gets point 0, actor 2 point 1, and
// actor 5 comes round to point 0 again. Police careers draw from their own list.
void MultiplayerGameManager::TakeOwnSpawnPoint() const {
    GamePlayCarSpawnTargetData& spawn = *Asset<GamePlayCarSpawnTargetData>();
    const bool isPolice = Asset<CareerData>()->GetActiveCareerType() == CareerType::Police;
    const std::vector<Ref<SceneObject>>& points = isPolice ? spawn.policeCarTransforms : spawn.carSpawnTransforms;
    const RoomServiceClient& client = Asset<RelayNetworkService>()->Client();
    const CurrentRoom* room = client.Room();
    // Leaves the earlier spawn target in place when there is nothing to choose from, no room or no
    // positive actor number. The empty check also keeps the modulo below from dividing by zero.
    if (points.empty() || !room || client.LocalActor() <= 0) return;
    // The same start on every client of the room, and a different one in each room.
    const size_t start = std::hash<std::string>()(room->name);
    spawn.playerSpawnTarget = points[(start + static_cast<size_t>(client.LocalActor())) % points.size()];
}

void MultiplayerGameManager::GenerateNetworkPlayer() {
    const Ref<SceneObject> object =
        Asset<RelayNetworkService>()->Views().Instantiate("GamePlayNetworkPlayer", NetworkPlayerStart, Quaternion());
    if (!object) return Log::Error("The networked player could not be made: not in a room");
    const Ref<GamePlayNetworkPlayer> player = object->GetComponent<GamePlayNetworkPlayer>();
    StartRoutine(WaitForSpawnPlayerCar(player), "WaitForSpawnPlayerCar");
}

// Only the presence of the key counts here; its value is parsed later, in StartChallenge. Without
// a room the answer is false.
bool MultiplayerGameManager::IsChallengeRoom() const {
    const CurrentRoom* room = Asset<RelayNetworkService>()->Client().Room();
    return room && room->customProperties.contains(RelayNetworkService::ChallengeModeTypeKey);
}

Routine MultiplayerGameManager::WaitForSpawnPlayerCar(Ref<GamePlayNetworkPlayer> player) {
    m_CurrentNetworkPlayer = player;
    // The car is built some time after the player object, so this polls for it. A player destroyed
    // in the meantime ends the wait too, which would otherwise never finish.
    co_await Until([player] { return !player || player->GeneratedCar(); });
    if (!player) co_return;
    // A challenge room leaves here without raising SceneLoadingComplete: the spawn is reported to
    // the master client first, then the timeout starts.
    if (IsChallengeRoom()) {
        player->IncreaseSpawnCounter();
        AwaitChallenge();
        co_return;
    }
    co_await RealSeconds(SceneReadyDelay);
    Asset(Events::SceneLoadingComplete)->Raise();
}

void MultiplayerGameManager::AwaitChallenge() {
    Log::Info("Starting To Wait For Explicit Disconnect.");
    // Stopping the running wait first makes a second call restart the time instead of adding a
    // second timeout. Called again after 20 seconds, the player has until second 50.
    StopRoutine("WaitBeforeExplicitDisconnect");
    StartRoutine(WaitBeforeExplicitDisconnect(), "WaitBeforeExplicitDisconnect");
}

Routine MultiplayerGameManager::WaitBeforeExplicitDisconnect() {
    const auto hasBegun = [] {
        const Ref<ChallengeModeGameManager> challenges = GetManager<ChallengeModeGameManager>();
        return challenges && challenges->CurrentRunningChallenge();
    };
    // The room's start message is not the challenge's start: a master that finds no free slot of the kind starts
    // nothing, and only the challenge itself, once it has begun, sends the players home when it ends.
    double elapsed = 0;
    while (elapsed < ChallengeWaitSeconds) {
        if (hasBegun()) co_return;
        co_await NextFrame();
        elapsed += Time::Delta();
    }
    // The loop adds the frame time after its check, so a challenge that began during the last
    // frame is caught only here.
    if (hasBegun()) co_return;
    Log::Info("30 Seconds have passed since the player joined the game so disconnecting the player.");
    Asset<ShowDisconnectedFromGameMessageEvent>()->Raise({.message = Localized("Challenge Could Not Start")});
    // Also reaches OnReturnToGarageEvent in this class, which leaves the room.
    Asset(Events::ReturnToGarage)->Raise();
}

void MultiplayerGameManager::OnReturnToGarageEvent() {
    Asset<RelayNetworkService>()->LeaveRoom();
}

void MultiplayerGameManager::CheckForChallengeRoomCompletion() {
    if (IsChallengeRoom()) {
        Asset(Events::ReturnToGarage)->Raise();
    } else {
        Log::Info("Current room is not a challenge room.");
    }
}

void MultiplayerGameManager::AddNetworkCar(const Ref<CarProperties>& car, const std::string& playerId,
                                           const Ref<VehicleNetworkCarSync>& sync) {
    // Lets only other players' cars through, so the local car gets no marker. RemoveNetworkCar
    // uses the same test, which keeps the two in step.
    if (!car || car->Settings().carControl != CarControl::Other) return;
    std::shared_ptr<NetworkCarVisibilityData> visibility;
    // Without a controller the visibility data stays null and the marker is still added.
    if (networkCarVisibilityController) visibility = networkCarVisibilityController->AddNetworkCar(car, sync);
    Asset<UpdateNetworkPlayerUiItemEvent>()->Raise(
        {.playerId = playerId, .carUiItemData = CarUiItemData{.carProperties = car, .visibilityData = visibility}});
}

void MultiplayerGameManager::RemoveNetworkCar(const Ref<CarProperties>& car, const std::string& playerId) {
    if (!car || car->Settings().carControl != CarControl::Other) return;
    if (networkCarVisibilityController) networkCarVisibilityController->RemoveNetworkCar(car);
    Asset<MiniMapEventCollection>()->removeMiniMapItem.Raise({.itemId = playerId, .forceFullyRemove = true});
    // The same event that adds a marker takes it away when addItem is false, matched by the player
    // id.
    Asset<UpdateNetworkPlayerUiItemEvent>()->Raise({.playerId = playerId, .addItem = false});
}

void MultiplayerGameManager::UpdateCarUiBasedOnVisibility(const std::string& playerId, const Ref<CarProperties>& car) {
    Asset<UpdateNetworkPlayerUiItemEvent>()->Raise(
        {.playerId = playerId, .carUiItemData = CarUiItemData{.carProperties = car}});
}

void MultiplayerGameManager::UpdateCharacterUiBasedOnVisibility(const Ref<SceneObject>& character,
                                                                const std::string& playerId) {
    Asset<UpdateNetworkPlayerUiItemEvent>()->Raise(
        {.playerId = playerId, .characterUiItemData = CharacterUiItemData{.characterTransform = character}});
}

void MultiplayerGameManager::SetMinimapItemData(const std::string& playerId, std::shared_ptr<MiniMapItem> item) {
    Asset<MiniMapEventCollection>()->addMiniMapItem.Raise(std::move(item));
}

void MultiplayerGameManager::StartChallenge() {
    Log::Info("Raising Scene Loading Complete Event");
    RelayNetworkService& relay = *Asset<RelayNetworkService>();
    // One client alone may go on, or each member would issue its own challenge.
    if (!relay.IsMasterPlayer()) return;
    std::string opponent;
    if (const auto* rooms = relay.GetRelayService<RelayRoomService>()) {
        for (const OnlineUserModel& member : rooms->RoomMembers()) {
            // Nicknames serve as user ids here, so the first member with another id becomes the
            // opponent: in a list of A, B and C, master A picks B. If nobody else is there, the
            // name stays empty and no challenge is sent below.
            if (member.userId != relay.Client().NickName()) {
                opponent = member.userId;
                break;
            }
        }
    }
    const CurrentRoom* room = relay.Client().Room();
    if (!room) return;
    const auto kind = room->customProperties.find(RelayNetworkService::ChallengeModeTypeKey);
    if (kind == room->customProperties.end()) return;
    // The property holds the kind as text; a text that matches no kind is logged and ends the
    // start.
    const std::optional<ChallengeModeType> type = ParseEnum<ChallengeModeType>(kind->second);
    if (!type) return Log::Error("The challenge {0} is not known; none starts", kind->second);
    Log::Info("Challenge {0} against {1}", kind->second, opponent);
    // Both came for this challenge, so the other side accepts it without being asked.
    if (const Ref<ChallengeModeGameManager> challenges = GetManager<ChallengeModeGameManager>();
        challenges && !opponent.empty())
        challenges->Challenge({.playerId = opponent, .challengeModeType = *type, .autoStartChallenge = true});
}

void MultiplayerGameManager::OnFrame() {
#ifndef NDEBUG
    // A developer's shortcut: another networked player.
    if (Input::IsDown(Key::LeftControl) && Input::WasPressed(Key::L)) GenerateNetworkPlayer();
#endif
}

}  // namespace NORV::Velkor
