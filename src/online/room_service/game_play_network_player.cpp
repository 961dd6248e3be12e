/*
 * Builds one networked player of a room on this client, a character and a car, whether he is the
 * local player or another. The owner sends his car description and character id through the view,
 * and the receiving clients, his own included, load both models from them. The loads may finish in
 * either order, so each of them tries the linking that seats the local character and hands the car
 * to the sync components. Car, decal and counter calls are checked against the view's owner, and a
 * challenge start against the master client. OnDestroy takes the player out of the shared lists
 * and releases both models.
 */
#include "online/room_service/game_play_network_player.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/character/car_character_drive_source.h"
#include "camera_character/character/character_visual_controller.h"
#include "camera_character/data/character_configuration.h"
#include "camera_character/data/character_events.h"
#include "car/car_properties.h"
#include "car/car_utility.h"
#include "car/decals/data/car_decal_data.h"
#include "car/decals/decal_upgrade.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "online/car/network_player_car.h"
#include "online/car/uploaded_file.h"
#include "online/challenges/challenge_car_placement.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/challenges/challenge_mode_network_data_sync.h"
#include "online/challenges/relay_challenge_mode_network.h"
#include "online/character/npc_character_controller.h"
#include "online/data/online_player_data.h"
#include "online/room_service/multiplayer_game_manager.h"
#include "online/room_service/network_car_sync_base.h"
#include "online/room_service/network_character_sync.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/vehicle_network_car_sync.h"
#include "platform/animation/animator.h"
#include "platform/base/text.h"
#include "platform/character/stock_abilities.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "world/data/car_spawn_target_data.h"
#include "world/data/minimap_items.h"

namespace NORV::Velkor {
namespace {

/// Metres the character is lifted out of the way for a frame before it takes the wheel, so that nothing collides.
constexpr float CharacterLift = 50;

}  // namespace

bool GamePlayNetworkPlayer::IsMine() const {
    // Without a view the player counts as somebody else's, so the methods that send for the local
    // player do nothing.
    return m_View && m_View->IsMine();
}

int GamePlayNetworkPlayer::OwnerId() const {
    return m_View ? m_View->OwnerActorNr() : 0;
}

int GamePlayNetworkPlayer::ViewID() const {
    return m_View ? m_View->ViewID() : 0;
}

std::string GamePlayNetworkPlayer::OwnerName() const {
    return m_OwnerName;
}

void GamePlayNetworkPlayer::OnCreate() {
    m_View = GetComponent<RoomNetworkView>();
    m_MultiplayerGameManager = GetManager<MultiplayerGameManager>();
    m_VehicleNetworkCarSync = GetComponent<VehicleNetworkCarSync>();
    if (!m_View) return Log::Error("The networked player has no room view");
    // The name is copied once and is then the key under which the player is listed, his car is
    // registered and his minimap item is set. Removal in OnDestroy needs the very same key, so it
    // must not be read afresh from the view there.
    m_OwnerName = m_View->OwnerNickName();
    // The handlers are in place before the owner sends his own description further down, because
    // that call comes back to this object too.
    m_View->AddRpc(this, "GeneratePlayerCarRpc", &GamePlayNetworkPlayer::GeneratePlayerCarRpc);
    m_View->AddRpc(this, "DecalURLUploaded", &GamePlayNetworkPlayer::DecalURLUploaded);
    m_View->AddRpc(this, "IncreaseSpawnCounterRPC", &GamePlayNetworkPlayer::IncreaseSpawnCounterRPC);
    m_View->AddRpc(this, "StartChallenge", &GamePlayNetworkPlayer::StartChallenge);
    // The open world's challenges speak through the players' views; the scene's challenge network answers them.
    for (const std::string& method : RelayChallengeModeNetwork::MessageNames()) {
        // The manager is looked up when a message comes, not now, so the handler does not depend
        // on whether it exists yet. A message that finds no manager, or one with another kind of
        // network, is dropped.
        m_View->AddRpc(this, method, [method](const RoomRpcArgs& args, const RoomMessageInfo& info) {
            const Ref<ChallengeModeGameManager> manager = GetManager<ChallengeModeGameManager>();
            if (auto* network =
                    manager ? dynamic_cast<RelayChallengeModeNetwork*>(manager->ChallengeModeNetwork()) : nullptr)
                network->OnMessage(method, args, info);
        });
    }
    if (IsMine()) {
        const Ref<CharacterConfiguration> character = Asset<SelectedCharacterData>()->Value().characterConfiguration;
        // The owner does not build his player directly: he goes through the same call as the other
        // clients, so there is one path for building. Without a selected character the default id
        // is sent.
        m_View->RPC("GeneratePlayerCarRpc", RoomRpcTarget::AllBuffered,
                    {Asset<UserCustomPropertyData>()->GetUserCustomPropertiesData(PlayerStatus::Online),
                     character ? character->characterId : std::string(DefaultCharacterId)});
    }
    Asset<NetworkPlayersData>()->AddNetworkPlayer(m_OwnerName, this);
    BroadcastUploadedDecalUrls();
}

void GamePlayNetworkPlayer::OnDestroy() {
    // The order matters here: the character sync lets go before its character is destroyed, and
    // the car leaves the game manager and gives up its riders while its properties can still be
    // reached.
    if (const auto character = GetComponent<NetworkCharacterSync>()) character->FreeFromHangoutBeforeGetsDestroyed();
    if (m_GeneratedCharacter) m_GeneratedCharacter->Destroy();
    if (m_CarProperties) {
        if (m_MultiplayerGameManager) m_MultiplayerGameManager->RemoveNetworkCar(m_CarProperties, m_OwnerName);
        NetworkPlayerCar::ReleaseRiders(m_CarProperties->Object());
    }
    if (m_GeneratedCar) m_GeneratedCar->Destroy();
    // The handles are released only after the objects made from their templates have been
    // destroyed. Either may be invalid if its load was never started.
    if (m_CarAddressableHandle.IsValid()) m_CarAddressableHandle.Release();
    if (m_CharacterAddressableHandle.IsValid()) m_CharacterAddressableHandle.Release();
    Asset<NetworkPlayersData>()->RemoveNetworkPlayer(m_OwnerName);
}

bool GamePlayNetworkPlayer::IsFromOwner(const RoomMessageInfo& info, std::string_view call) const {
    // The sender's actor number comes with the message, not from its arguments, so naming another
    // player in the arguments does not help a sender past this test.
    if (info.senderActor == OwnerId()) return true;
    Log::Warning("{0} from actor {1} refused: the view belongs to actor {2}", call, info.senderActor, OwnerId());
    return false;
}

// Building the player

void GamePlayNetworkPlayer::GeneratePlayerCarRpc(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    // A second description for the same player is ignored, otherwise a repeated call would load
    // another character and car over the first ones.
    if (!IsFromOwner(info, "GeneratePlayerCarRpc") || m_HasCarRpc) return;
    const std::optional<std::string> json = RoomArg<std::string>(args, 0);
    const std::string characterId = RoomArg<std::string>(args, 1).value_or(DefaultCharacterId);
    UserCustomProperties properties;
    try {
        if (!json) throw std::runtime_error("no properties were sent");
        properties = UserCustomProperties::GetCustomProperties(*json);
    } catch (const std::exception& error) {
        // Another player's description may be anything: without it there is nothing to build.
        return Log::Error("The car of {0} cannot be read: {1}", m_OwnerName, error.what());
    }
    // Set only once the description has been read: an unreadable one leaves the flag clear, and a
    // later readable one is still accepted.
    m_HasCarRpc = true;
    GenerateNetworkCharacter(IsMine(), characterId);
    StartTask(this, GeneratePlayerCar(std::move(properties)));
}

void GamePlayNetworkPlayer::GenerateNetworkCharacter(bool isMine, const std::string& characterId) {
    const Asset<CharacterContainer> characters;
    // The id comes from the network and may name a character that this client lacks; the default
    // configuration then stands in, so the player is still visible.
    Ref<CharacterConfiguration> configuration = characters->FindCharacterByCharacterId(characterId, CareerType::None);
    if (!configuration) configuration = characters->GetDefaultCharacterConfiguration();
    // Another player's character is a puppet that the character sync moves.
    const AssetReference shell = isMine ? characters->gameplayCharacterAssetRef : characters->npcCharacterAssetRef;
    m_CharacterAddressableHandle = Catalogue::LoadAsync<ObjectTemplate>(this, shell);
    m_CharacterAddressableHandle.OnCompleted(
        {this, [this, configuration, isMine](const TemplateHandle& load) {
             // The load ends some time later, when the player may already have left; a character
             // made then would have no owner to destroy it.
             if (!load.Succeeded() || !ObjectRef()) return;
             m_GeneratedCharacter = load.Result()->Instantiate({Vector3(0), Quaternion()});
             if (const auto visuals = m_GeneratedCharacter->GetComponent<CharacterVisualController>()) {
                 if (isMine) {
                     visuals->LoadCharacterConfiguration(configuration, LodLevel::Main,
                                                         {this, [visuals] { visuals->ToggleCameraFade(true); }});
                 } else {
                     visuals->LoadCharacterConfiguration(configuration, LodLevel::Level1);
                 }
             }
             m_NetworkCharacterSync = GetComponent<NetworkCharacterSync>();
             if (m_NetworkCharacterSync) m_NetworkCharacterSync->SetTargetCharacter(m_GeneratedCharacter);
             if (!isMine) {
                 if (const auto puppet = m_GeneratedCharacter->GetComponent<NpcCharacterController>()) {
                     puppet->SetTargetNetworkObject(Ref<INetworkViewDetails>(this, GetLifetime()),
                                                    m_NetworkCharacterSync);
                 }
             }
             if (const auto animatorSync = GetComponent<NetworkCharacterAnimatorSync>()) {
                 animatorSync->SetAnimator(m_GeneratedCharacter->GetComponentInChildren<Animator>());
             }
             // Does nothing yet if the car is still loading; GenerateCar then starts the linking
             // again once the car stands.
             StartRoutine(LinkCarWithPlayer());
         }});
}

Routine GamePlayNetworkPlayer::GeneratePlayerCar(UserCustomProperties properties) {
    m_UserCustomProperties = std::make_shared<const UserCustomProperties>(properties);
    const Ref<CarConfiguration> configuration = Asset<CarContainer>()->GetCar(properties.carId);
    if (!configuration) {
        // The character has been started separately and stays, so an unknown car id costs this
        // player only his car.
        Log::Error("{0} drives car \"{1}\", which this game does not have", m_OwnerName, properties.carId);
        co_return;
    }
    m_CarAddressableHandle = Catalogue::LoadAsync<ObjectTemplate>(this, configuration->gameCarAssetReferenceRef);
    TemplatePtr loaded;
    try {
        loaded = co_await m_CarAddressableHandle;
    } catch (const std::exception& error) {
        Log::Warning("The car of {0} could not be loaded: {1}", m_OwnerName, error.what());
        co_return;
    }
    // The object is tested again because the player may have gone while the car was loading.
    if (loaded && ObjectRef()) GenerateCar(*loaded, IsMine() ? CarControl::Mine : CarControl::Other);
}

void GamePlayNetworkPlayer::GenerateCar(const ObjectTemplate& carTemplate, CarControl control) {
    const bool isMine = control == CarControl::Mine;
    // Another player's car starts at the origin, and so does the local one when no spawn target is
    // set. The sync components get the car later, in AssignCarToNetworkViews.
    Pose pose{Vector3(0), Quaternion()};
    if (isMine) {
        if (const Ref<SceneObject> target = Asset<GamePlayCarSpawnTargetData>()->playerSpawnTarget) {
            pose = target->WorldPose();
        }
    }
    const NetworkPlayerCar::Built built = NetworkPlayerCar::Build(
        carTemplate, Object(), pose, control, m_UserCustomProperties, Ref<INetworkViewDetails>(this, GetLifetime()));
    // With the properties cleared, the methods that need a car test for it and do nothing.
    if (!built.car) {
        m_CarProperties = nullptr;
        return;
    }
    m_CarProperties = built.properties;
    m_GeneratedCar = built.car;
    if (isMine) {
        // On the ground under the spawn point, at the car's resting height and pitch.
        if (const auto ground = Physics::Raycast(pose.position, Axis::Down, GroundRayLength, {})) {
            Quaternion pitch = pose.rotation;
            const float height = CarUtility::GetCarYPosition(*m_CarProperties, pitch);
            // With the ground at height 2 and a resting height of 0.5, the car is set at 2.5. If
            // the ray meets no ground, the car keeps the pose of the spawn point.
            built.car->SetPose(ground->point + Axis::Up * height, pitch);
        }
        Asset<VehicleScene>()->SetPlayerVehicle(built.controller);
    }
    StartTask(m_CarProperties.Get(), WaitAndSetCarData());
    // The counterpart of the call after the character load: whichever of the two finishes last for
    // the local player gets past the test in LinkCarWithPlayer.
    StartRoutine(LinkCarWithPlayer());
}

Routine GamePlayNetworkPlayer::WaitAndSetCarData() {
    // The local car waits for its character as well, another player's car does not. The test of
    // the object ends the wait when the player leaves before both are there.
    co_await Until([this] { return !ObjectRef() || (m_CarProperties && (!IsMine() || m_GeneratedCharacter)); });
    co_await NextFrame();
    // Tested again after each wait, since the wait may have ended because the object went, and a
    // further frame may have taken the car.
    if (!ObjectRef() || !m_CarProperties) co_return;
    if (IsMine()) {
        // The local car goes to the career data only. It is not added to the network cars and gets
        // no minimap item of the other-player type.
        Asset<CareerData>()->cacheCarProperties(m_CarProperties);
        co_return;
    }
    co_await NextFrame();
    if (!ObjectRef() || !m_CarProperties) co_return;
    if (m_MultiplayerGameManager) {
        // The name given here must match the one that OnDestroy passes to RemoveNetworkCar.
        m_MultiplayerGameManager->AddNetworkCar(m_CarProperties, m_OwnerName, m_VehicleNetworkCarSync);
        auto item = std::make_shared<MiniMapTransformItem>();
        item->itemType = MiniMapItemType::OtherPlayer;
        item->canClamp = true;
        item->canRotate = true;
        item->itemId = m_OwnerName;
        item->InitializeData(m_CarProperties->ObjectRef());
        m_MultiplayerGameManager->SetMinimapItemData(m_OwnerName, item);
    }
}

Routine GamePlayNetworkPlayer::LinkCarWithPlayer() {
    // Two callers start this routine, and the flag lets only one of them through. For the local
    // player both models must stand; another player's car is linked even if his character has not
    // come yet.
    if (!m_GeneratedCar || (IsMine() && !m_GeneratedCharacter) || m_IsLinking) co_return;
    m_IsLinking = true;
    if (IsMine()) {
        const Ref<CharacterLocomotionController> character =
            m_GeneratedCharacter->GetComponent<CharacterLocomotionController>();
        if (!character) throw std::runtime_error("the networked character has no locomotion controller");
        character->SetEnabled(false);
        // The character is switched off before it is moved: from height 1 it goes to 51, clear of
        // the car, and it stays off until the next frame.
        character->Object().SetPosition(character->Object().Position() + Axis::Up * CharacterLift);
        ActorData& actors = Asset<PlayerActorData>()->Value();
        // The actor data is filled before the frame's wait, so that code running in that frame
        // already finds both the character and the car.
        actors.gameplayCharacter = character.Get();
        actors.gameplayCar = m_CarProperties;
        co_await NextFrame();
        // The car may have been destroyed during the frame, and the drive source below is taken
        // from it.
        if (!m_CarProperties) co_return;
        character->SetEnabled(true);
        const Ref<VehicleDrive> drive = character->GetAbility<VehicleDrive>();
        // Set ahead of the drive source, so that it already applies when the character is given
        // the car.
        drive->teleportEnterExit = true;
        drive->SetDriveSource(m_CarProperties->GetComponent<IVehicleSource>(), true);
        character->GetAbility<Fall>()->SetEnabled(true);
        // Raised last, so that listeners find the actor data filled and the character already tied
        // to his car.
        Asset(Events::CharacterSpawnComplete)->Raise(character->ObjectRef());
    }
    // Another player's car comes straight here, as there is no local character to seat.
    co_await AssignCarToNetworkViews();
}

Routine GamePlayNetworkPlayer::AssignCarToNetworkViews() {
    // Three frames pass before the car is handed over, and it may be destroyed in that time, hence
    // the test after the loop.
    for (int frame = 0; frame < 3; ++frame) co_await NextFrame();
    if (!m_GeneratedCar) co_return;
    // One object can carry several car syncs, and each of them is given the same car.
    for (const Ref<NetworkCarSyncBase>& sync : Object().GetComponents<NetworkCarSyncBase>()) {
        sync->AssignCar(*m_GeneratedCar);
    }
}

// Decals

void GamePlayNetworkPlayer::BroadcastUploadedDecalUrls() {
    if (!IsMine()) return;
    const Asset<CarDecalData> decals;
    const Ref<CarConfiguration> selected =
        Asset<CarContainer>()->GetCarByIndex(Asset(CarPreferences::SelectedCarIndex)->Value());
    // Each part is waited for only if it applies: the body when the selected car's texture is
    // shared, the window when some window decal is on. With neither, no routine is started, which
    // would otherwise wait for a link that may never come.
    const bool waitBody = decals->IsBodyTextureShared(selected.Get());
    const bool waitWindow = decals->IsAnyWindowDecalApplied();
    if (waitBody || waitWindow) StartTask(this, WaitForUploadedDecalUrlsAndBroadcast(waitBody, waitWindow));
}

Routine GamePlayNetworkPlayer::WaitForUploadedDecalUrlsAndBroadcast(bool waitBody, bool waitWindow) {
    const Asset<CarDecalData> decals;
    if (waitBody) {
        // There is no time limit: the routine stays here while the link is blank. As the body
        // comes first, a window link that is ready sooner still waits for the body's.
        co_await Until([decals] { return !IsBlank(decals->uploadedTextureLink); });
        Log::Info("Broadcasting Car Body Decal URL");
        // Asked again because the wait may have been long and the view may no longer be this
        // client's.
        if (IsMine()) {
            m_View->RPC("DecalURLUploaded", RoomRpcTarget::OthersBuffered,
                        {m_OwnerName, decals->uploadedTextureLink, false});
        }
    }
    if (waitWindow) {
        co_await Until([decals] { return !IsBlank(decals->uploadedWindowTextureLink); });
        Log::Info("Broadcasting Window Decal URL");
        if (IsMine()) {
            // The last argument tells the receiver which part the address is for: true for the
            // window, false for the body. The order of the three must match the reading in
            // DecalURLUploaded.
            m_View->RPC("DecalURLUploaded", RoomRpcTarget::OthersBuffered,
                        {m_OwnerName, decals->uploadedWindowTextureLink, true});
        }
    }
}

void GamePlayNetworkPlayer::DecalURLUploaded(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    // Missing or mistyped arguments become an empty name, an empty address and a body decal; the
    // checks below then turn the call away.
    const std::string playerId = RoomArg<std::string>(args, 0).value_or("");
    const std::string url = RoomArg<std::string>(args, 1).value_or("");
    const bool isWindowDecal = RoomArg<bool>(args, 2).value_or(false);
    Log::Info("Received Decal URL from {0} (Window: {1}) : {2}", playerId, isWindowDecal, url);
    // Only the car's owner names its decals, and only as files of our upload service.
    if (!IsFromOwner(info, "DecalURLUploaded")) return;
    if (playerId != m_OwnerName) return Log::Warning("A decal address names {0}, not its sender", playerId);
    if (!IsUploadedFile(url)) return Log::Warning("A decal address of {0} is not of the upload service", playerId);
    // A player who is no longer listed gets no routine, which would otherwise wait for his car.
    if (!Asset<NetworkPlayersData>()->Value().contains(playerId)) return;
    // The address is captured by value, because the routine outlives this call and its arguments.
    StartTask(this, RoutineFrom([this, url, isWindowDecal]() -> Routine {
                  Log::Info("Waiting for Car Properties");
                  // The address can arrive before the car has been loaded, so it is held here
                  // until there is a car to lay it on.
                  co_await Until([this] { return static_cast<bool>(m_CarProperties); });
                  Log::Info("Car Properties Assigned");
                  // The painting itself is fetched and laid on the car by its decal upgrade.
                  const auto* looks = m_CarProperties->Object().GetComponent<VisualUpgradeController>().Get();
                  DecalUpgrade* decals = looks ? looks->GetVisualComponent<DecalUpgrade>() : nullptr;
                  if (!decals) co_return Log::Warning("The car of {0} takes no decals", m_OwnerName);
                  isWindowDecal ? decals->SetWindowUrl(url) : decals->SetUrl(url);
              }));
}

// Challenges

void GamePlayNetworkPlayer::IncreaseSpawnCounter() {
    if (!IsMine()) return;
    // Only the master client is told, as it alone keeps the count that decides the start.
    m_View->RPC("IncreaseSpawnCounterRPC", RoomRpcTarget::MasterClient, {});
}

void GamePlayNetworkPlayer::IncreaseSpawnCounterRPC(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    // Two separate tests: the sender must own this view, and this client must be the master at the
    // moment the call arrives.
    if (!IsFromOwner(info, "IncreaseSpawnCounterRPC") || !Asset<RelayNetworkService>()->IsMasterPlayer()) return;
    if (!m_MultiplayerGameManager) return;
    // The second car starts the challenge; a car spawned again later starts nothing.
    const int spawned = m_MultiplayerGameManager->IncreaseSpawnedCarCounter();
    if (spawned == 2) {
        Log::Info("Spawned Car Count is 2");
        // Sent by the master through the view of the player whose car made the count 2, so its
        // sender is often not that view's owner.
        m_View->RPC("StartChallenge", RoomRpcTarget::AllBuffered, {});
    } else {
        Log::Info("Spawned Car Count is {0}", spawned);
    }
}

void GamePlayNetworkPlayer::StartChallenge(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    // A start with a slot is the open world's, which the challenge network takes.
    if (!args.empty()) return;
    // IsFromOwner would be the wrong test here, since the master sends this through another
    // player's view. Without a room there is no master to compare with, and the start is refused.
    const CurrentRoom* room = Asset<RelayNetworkService>()->Client().Room();
    // Only the room's master client starts a challenge.
    if (!room || info.senderActor != room->masterClientId) {
        return Log::Warning("StartChallenge from actor {0} refused: not the master client", info.senderActor);
    }
    Log::Info("Received Start Challenge RPC");
    m_IsChallengeStartedRPCReceived = true;
    if (m_MultiplayerGameManager) {
        m_MultiplayerGameManager->StartChallenge();
        m_MultiplayerGameManager->AwaitChallenge();
    }
}

bool GamePlayNetworkPlayer::IsGroundLoaded() const {
    // Answers no while the car is still loading, so a caller that polls this also waits for the
    // car.
    return m_CarProperties && ChallengeCarPlacement::IsGroundLoaded(*m_CarProperties, groundMask);
}

void GamePlayNetworkPlayer::SetCharacterInCar() {
    // Does nothing for another player's car, whose character is moved by its sync.
    if (IsMine() && m_CarProperties) ChallengeCarPlacement::SetCharacterInCar(*m_CarProperties);
}

void GamePlayNetworkPlayer::SetCurrentChallengeMode(Ref<ChallengeMode> challenge) {
    // A player object without this sync component ignores the challenge.
    if (const Ref<ChallengeModeNetworkDataSync> sync = GetComponent<ChallengeModeNetworkDataSync>())
        sync->currentRunningChallenge = challenge;
}

void GamePlayNetworkPlayer::MoveCarToTarget(const SceneObject& spawnPoint) {
    // The owner is not tested here, unlike in SetCharacterInCar: the car of any player can be
    // moved on this client.
    if (m_CarProperties) ChallengeCarPlacement::MoveCarToTarget(*m_CarProperties, spawnPoint, groundMask);
}

}  // namespace NORV::Velkor
