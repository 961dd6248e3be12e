/*
 * Turns the change to the gameplay state into a spawned and seated player, and relays the activity
 * feed between local events and the game server's broadcaster. The state change picks a spawn
 * point and starts streaming; a police player with police points first waits in a routine for
 * ground, while others go straight on to making the network objects. Both ways end in
 * LinkCarWithPlayer, and m_Linking holds the routine under way so that leaving can stop it. The
 * chosen point is shared through GamePlayCarSpawnTargetData and is stored before the objects are
 * made. Leaving disconnects first and loads the garage once the link is down.
 */
#include "online/game_server/game_server_gameplay_manager.h"

#include "backend/data/backend_player.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/character/car_character_drive_source.h"
#include "camera_character/data/character_events.h"
#include "car/car_properties.h"
#include "car/data/car_layers.h"
#include "car/decals/data/car_decal_data.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "core/scenes/game_scene_manager.h"
#include "gameplay/activity/data/game_play_activity.h"
#include "gameplay/career/data/career_data.h"
#include "online/car/game_server_broadcaster.h"
#include "online/car/network_player_car.h"
#include "online/data/game_server_gameplay_events.h"
#include "online/data/game_server_rooms.h"
#include "online/data/network_client_controller_data.h"
#include "platform/base/random.h"
#include "platform/character/stock_abilities.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "realtime/client/network_client_controller.h"
#include "world/data/car_spawn_target_data.h"

namespace NORV::Velkor {

namespace Rt = RealtimeMultiplayer;

namespace {

/// The network objects are made here and place themselves.
constexpr Vector3 NetworkObjectsStart{-1, 0, 0};
/// Metres above the first police spawn point from which the ground is looked for.
constexpr float GroundProbeHeight = 5;
/// Metres the character is lifted out of the way for a frame before it takes the wheel, so that nothing collides.
constexpr float CharacterLift = 50;
/// Seconds between the character taking the wheel and the loading screen going.
constexpr double SceneReadyDelay = 1;

// Null when there is no realtime client. The frame, leaving and spawn-point code allow for that;
// entering play presupposes one.
Ref<Rt::NetworkClientController> Client() {
    return Rt::NetworkClientController::Instance();
}

}  // namespace

// The broadcaster is found by the name of its object under the client's, so renaming that object
// cuts the feed. Without it play goes on: SendGamePlayActivity returns early and no receiver is
// hooked up.
void GameServerGamePlayManager::OnManagerCreate() {
    if (const Ref<Rt::NetworkClientController> client = Client()) {
        if (const Ref<SceneObject> view = client->Object().Find("GameServerView")) {
            m_GameServerBroadcaster = view->GetComponent<GameServerBroadcaster>();
        }
    }
    if (!m_GameServerBroadcaster) Log::Error("[GameServerGamePlayManager] The game server's view has no broadcaster.");
}

void GameServerGamePlayManager::AddListeners() {
    Asset<GameStateScriptableEvent>()->AddListener(this, &GameServerGamePlayManager::OnGameStateChanged);
    Asset(Events::ReturnToGarage)->AddListener(this, &GameServerGamePlayManager::OnReturnToGarageEvent);
    Asset<GamePlayActivityEventCollection>()->OnSendActivityRpc.AddListener(
        this, &GameServerGamePlayManager::SendGamePlayActivity);
    // The receiving hook is a single slot that is assigned, not a list that is added to, so
    // RemoveListeners empties it instead of removing this listener from it.
    if (m_GameServerBroadcaster)
        m_GameServerBroadcaster->OnReceiveGamePlayRpcActivity = {this,
                                                                 &GameServerGamePlayManager::OnReceiveGamePlayActivity};
}

void GameServerGamePlayManager::RemoveListeners() {
    Asset<GameStateScriptableEvent>()->RemoveListeners(this);
    Asset(Events::ReturnToGarage)->RemoveListeners(this);
    Asset<GamePlayActivityEventCollection>()->OnSendActivityRpc.RemoveListeners(this);
    if (m_GameServerBroadcaster) m_GameServerBroadcaster->OnReceiveGamePlayRpcActivity = {};
    // The links sit in a shared asset and not in this manager, so they would stay behind for
    // whatever reads the asset next unless they were emptied here.
    CarDecalData& decals = *Asset<CarDecalData>();
    decals.uploadedTextureLink.clear();
    decals.uploadedWindowTextureLink.clear();
}

// The activity feed

void GameServerGamePlayManager::SendGamePlayActivity(const std::shared_ptr<const GamePlayActivityBase>& activity) {
    // An activity raised while there is no broadcaster, or before its sending hook is filled, is
    // dropped without a word; nothing is queued for later.
    if (!activity || !m_GameServerBroadcaster || !m_GameServerBroadcaster->OnSendRpcGamePlayActivity) return;
    m_GameServerBroadcaster->OnSendRpcGamePlayActivity(WriteGamePlayActivity(*activity));
}

// Judges what the network delivers before local listeners hear of it. Text that cannot be parsed,
// a null activity and one told on behalf of somebody else all stop here: if actor 3 sends an
// activity whose acting actor is 5, it is logged and dropped.
void GameServerGamePlayManager::OnReceiveGamePlayActivity(const std::string& json, uint8_t senderActorId) {
    Log::Info("Received Json In GamePlay Manager ::- {0}", json);
    std::shared_ptr<const GamePlayActivityBase> activity;
    try {
        activity = ReadGamePlayActivity(json);
    } catch (const JsonError& error) {
        return Log::Warning("[GameServerGamePlayManager] An activity that cannot be read is dropped: {0}",
                            error.what());
    }
    if (!activity) return;
    // A game tells only of what its own player did.
    if (ActingActorOf(*activity) != senderActorId) {
        return Log::Warning("[GameServerGamePlayManager] An activity of {0} sent by {1} is dropped.",
                            ActingActorOf(*activity), senderActorId);
    }
    Asset<GamePlayActivityEventCollection>()->OnReceiveActivityRpc.Raise(activity);
}

// Entering play

void GameServerGamePlayManager::OnGameStateChanged(GameState state) {
    // Other states pass by, so all that follows runs on a change to gameplay and at no other time.
    if (state != GameState::Gameplay) return;
    NetworkPlayerCar::UploadSelectedCarDecals();
    Asset(Events::ShowMultiplayerView)->Raise();

    const Ref<Rt::NetworkClientController> client = Client();
    GamePlayCarSpawnTargetData& spawn = *Asset<GamePlayCarSpawnTargetData>();
    // The second test matters twice: it makes front() valid here and in the routine, and it sends
    // a police player on a map without police points to the ordinary car points below.
    if (Asset<CareerData>()->GetActiveCareerType() == CareerType::Police && !spawn.policeCarTransforms.empty()) {
        // Streaming has to start around the first police point before the routine runs, because
        // the routine waits for ground at that very point; without the stream its wait might not
        // end.
        client->StartServerStreaming(true, spawn.policeCarTransforms.front()->Position());
        m_Linking = StartRoutine(WaitForNetworkUpdateBeforeGeneratingObjects());
        return;
    }
    // Two cars on one point would be thrown apart as they appear.
    if (const Ref<SceneObject> point = SpawnPointOf(spawn.carSpawnTransforms)) spawn.playerSpawnTarget = point;
    GenerateNetworkObjects();
    // With no car points the target from before stands, if there is one. If there is none either,
    // the server streams around the world's origin.
    client->StartServerStreaming(true, spawn.playerSpawnTarget ? spawn.playerSpawnTarget->Position() : Vector3(0));
}

// Waits one second and then tests once a frame. The loop has no time limit; what ends it early is
// m_Linking.Stop() when the player leaves.
Routine GameServerGamePlayManager::WaitForNetworkUpdateBeforeGeneratingObjects() {
    co_await Seconds(1);
    GamePlayCarSpawnTargetData& spawn = *Asset<GamePlayCarSpawnTargetData>();
    // The police spawn is held back until the streamed world has ground under the first police point.
    const QueryFilter ground{.layers = Layers::Mask({CarLayers::Ground})};
    // The ray starts 5 m above the point, so for a point at height 12 it runs down from 17 without
    // limit. The extra height lets it hit ground that lies level with the point or a little above
    // it, and the mask keeps other layers from passing for ground.
    while (!Physics::Raycast(spawn.policeCarTransforms.front()->Position() + Axis::Up * GroundProbeHeight, Axis::Down,
                             Infinity, ground)) {
        Log::Info("Hit waiting for ground to be detected at police spawn point");
        co_await NextFrame();
    }
    spawn.playerSpawnTarget = GetRandomPoliceTargetPoint();
    // This has to stay the last step: it puts the handle of LinkCarWithPlayer into m_Linking in
    // place of this routine's, so a wait added after it could no longer be stopped by leaving.
    GenerateNetworkObjects();
}

// The pick is random only when SpawnPointOf has no actor id or room to go by; otherwise it follows
// from both and comes out the same when asked again.
Ref<SceneObject> GameServerGamePlayManager::GetRandomPoliceTargetPoint() const {
    return SpawnPointOf(Asset<GamePlayCarSpawnTargetData>()->policeCarTransforms);
}

Ref<SceneObject> GameServerGamePlayManager::SpawnPointOf(const std::vector<Ref<SceneObject>>& points) const {
    if (points.empty()) return {};
    const Ref<Rt::NetworkClientController> client = Client();
    const uint8_t actor =
        client
            ? client->GetNetworkDataHelper().GetActorIdFromBackendId(Asset<BackendPlayerScriptableData>()->BackendId())
            : 0;
    const std::shared_ptr<JoinedGameServerRoom>& room =
        Asset<PlayerConfigScriptableData>()->Value().joinedGameServerRoom;
    // Id 0 is what a missing client yields, and it counts as no id. Without an id or a room there
    // is nothing to deal the points by, so this pick may fall on a point that another player has.
    if (actor == 0 || !room) return points[Random::Range(0, static_cast<int>(points.size()))];
    // The same start on every client of the game, and a different one in each game.
    const size_t start = std::hash<std::string>()(room->gameId);
    // With a start of 10 and four points, actors 1, 2 and 3 get indices 3, 0 and 1. Actor 5 gets 3
    // again, as there are more players than points by then.
    return points[(start + actor) % points.size()];
}

// The results of both calls can be left aside, because LinkCarWithPlayer waits until
// PlayerActorData names the character and the car.
void GameServerGamePlayManager::GenerateNetworkObjects() {
    const Ref<Rt::NetworkClientController> client = Client();
    client->InstantiateNetworkLocal("GameServerNetworkCharacter", NetworkObjectsStart, Quaternion());
    client->InstantiateNetworkLocal("GameServerNetworkCar", NetworkObjectsStart, Quaternion());
    m_Linking = StartRoutine(LinkCarWithPlayer());
}

Routine GameServerGamePlayManager::LinkCarWithPlayer() {
    ActorData& actors = Asset<PlayerActorData>()->Value();
    // The actor data is captured by reference, so the test sees the two fields once they are
    // filled in; a copy would stay empty and the wait would not end.
    co_await Until([&actors] { return actors.gameplayCharacter && actors.gameplayCar; });

    const Ref<CharacterLocomotionController> character = actors.gameplayCharacter.As<CharacterLocomotionController>();
    if (!character) throw std::runtime_error("the networked character has no locomotion controller");
    // The controller is switched off while its object is moved by hand and stays off for the frame
    // between, so that its own movement does not work against the lift.
    character->SetEnabled(false);
    character->Object().SetPosition(character->Object().Position() + Axis::Up * CharacterLift);
    co_await NextFrame();

    character->SetEnabled(true);
    const Ref<CarProperties> car = actors.gameplayCar;
    const Ref<VehicleDrive> drive = character->GetAbility<VehicleDrive>();
    // Set before the drive source is handed over, so that the flag already holds when the ability
    // takes the car.
    drive->teleportEnterExit = true;
    drive->SetDriveSource(car->GetComponent<IVehicleSource>(), true);
    character->GetAbility<Fall>()->SetEnabled(true);
    // Raised once the character has the car as its drive source, so listeners meet a seated
    // character and not one hanging in the air.
    Asset(Events::CharacterSpawnComplete)->Raise(character->ObjectRef());
    if (NetworkClientControllerData& client = *Asset<NetworkClientControllerData>(); client.isAiEnabled)
        client.attachAutomaticDrivers.Invoke(car->ObjectRef(), character->ObjectRef());

    co_await RealSeconds(SceneReadyDelay);
    Asset(Events::SceneLoadingComplete)->Raise();
}

// Every frame

void GameServerGamePlayManager::OnFrame() {
    const Ref<Rt::NetworkClientController> client = Client();
    if (!client) return;
    // Looked for again each frame until there is a main camera, then kept; until that time the
    // server gets no viewpoint from here.
    if (!m_CameraTransform) {
        if (const Ref<Camera> camera = Camera::Main()) m_CameraTransform = camera->ObjectRef();
    }
    if (m_CameraTransform) {
        Rt::NetworkDataHelper& registry = client->GetNetworkDataHelper();
        registry.playerViewCameraPosition = m_CameraTransform->Position();
        // Brings the yaw into the range from 0 up to but not including 360: -90 becomes 270, 45
        // goes to 405 and back to 45, and 0 goes to 360 and back to 0.
        const float heading = std::fmod(ToEuler(m_CameraTransform->Rotation()).y + 360.0f, 360.0f);
        registry.lookAngleY = heading;
    }
}

// Leaving

void GameServerGamePlayManager::OnReturnToGarageEvent() {
    // The flag is not lowered again in this class, so one manager leaves once and a repeated event
    // does nothing.
    if (std::exchange(m_IsLeaving, true)) return;
    // Stopped before the disconnect, or the routine could wake during the way out and still make
    // objects, seat the character or announce the scene as loaded.
    m_Linking.Stop();
    if (const Ref<Rt::NetworkClientController> client = Client()) client->DisConnect();
    StartTask(this, LoadGarageOnceDisconnected());
}

Routine GameServerGamePlayManager::LoadGarageOnceDisconnected() {
    // None counts as disconnected as well: a client that is gone or was never connected would not
    // reach DisConnected, and the player would be stuck in the scene.
    co_await Until([] {
        const Ref<Rt::NetworkClientController> client = Client();
        const Rt::ClientState state = client ? client->GetClientState() : Rt::ClientState::None;
        return state == Rt::ClientState::DisConnected || state == Rt::ClientState::None;
    });
    if (const Ref<GameSceneManager> scenes = GetManager<GameSceneManager>()) scenes->LoadBackToGarage();
}

}  // namespace NORV::Velkor
