/*
 * Builds one player's car from the custom properties its owner sends, and keeps this object and
 * that car in step until both go. The owner's call stores the properties, works out the police and
 * agent flags and starts loading the template; the built car is then handed to the observers, and
 * only after that are the view's stream directions set. Decal addresses travel separately and may
 * arrive before the car exists or while the object is hidden, so they are cached until they can be
 * applied. Most methods therefore test m_CarProperties first, which stays null until the build has
 * succeeded.
 */
#include "online/car/game_server_network_car.h"

#include "car/audio/car_audio_controller.h"
#include "car/audio/police_siren.h"
#include "car/car_properties.h"
#include "car/decals/data/car_decal_data.h"
#include "car/decals/decal_upgrade.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/police_car_controller.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "online/car/game_server_network_car_sync.h"
#include "online/car/network_lod_controller.h"
#include "online/car/network_player_car.h"
#include "online/car/uploaded_file.h"
#include "online/challenges/challenge_car_placement.h"
#include "online/challenges/game_server_challenge_mode_network_data_sync.h"
#include "online/data/user_custom_properties.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/text.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/rooms/norv_rpc_mapping.h"
#include "world/data/car_spawn_target_data.h"
#include "world/pools/pool_system_manager.h"

namespace NORV::Velkor {
namespace {

using namespace RealtimeMultiplayer;

}  // namespace

// Without a view the answer is false, so the car is then treated as another player's.
bool GameServerNetworkCar::IsMine() const {
    const auto view = GetNorvNetworkView();
    return view && view->IsMine();
}

void GameServerNetworkCar::OnCreate() {
    // A copy sends nothing; it waits for the owner's call.
    if (!IsMine()) return;
    const auto view = GetNorvNetworkView();
    view->RPC("GenerateGameServerPlayerCarRpc", RpcTarget::AllBuffered,
              Asset<UserCustomPropertyData>()->GetUserCustomPropertiesData(PlayerStatus::Online));
    const Ref<CarConfiguration> selected =
        Asset<CarContainer>()->GetCarByIndex(Asset(CarPreferences::SelectedCarIndex)->Value());
    const Asset<CarDecalData> decals;
    const bool isBodyAwaited = decals->IsBodyTextureShared(selected.Get());
    const bool isWindowAwaited = decals->IsAnyWindowDecalApplied();
    // The links may still be blank at this point, so a task waits for them and the car itself does
    // not wait for its decals.
    if (isBodyAwaited || isWindowAwaited) StartTask(this, BroadcastDecals(isBodyAwaited, isWindowAwaited));
}

void GameServerNetworkCar::GenerateGameServerPlayerCarRpc(std::string json, RpcSenderInfo sender) {
    // The first accepted call wins. The properties are never reset, so a repeated call cannot
    // start a second load and a second car.
    if (m_UserCustomProperties) return;
    if (!IsFromOwner(sender.senderActorId, "GenerateGameServerPlayerCarRpc")) return;
    auto properties = std::make_shared<UserCustomProperties>(UserCustomProperties::GetCustomProperties(json));
    m_UserCustomProperties = properties;

    // The properties are already stored here, so an unknown car id leaves them readable but gives
    // no car, and later calls are still ignored.
    const Ref<CarConfiguration> configuration = Asset<CarContainer>()->GetCar(properties->carId);
    if (!configuration) {
        Log::Error("Actor {0} drives car \"{1}\", which this game does not have", OwnerId(), properties->carId);
        return;
    }
    // Both flags are set before the load starts, because GenerateCar and OnEnable read them to
    // decide on the siren.
    m_IsPoliceCar = PoliceCarController::IsNeeded(*configuration, properties->careerType);
    if (const auto view = GetNorvNetworkView(); view && view->ActorId() != 0) {
        if (const NetworkPlayer* owner = NetworkClientController::Instance()->FindPlayer(view->ActorId())) {
            if (const auto agent = owner->customProperties.find("isAgent"); agent != owner->customProperties.end()) {
                // The value is text and its case does not matter: "True" and "true" both count. A
                // player without the entry leaves the flag false.
                m_IsAgentCar = ToLower(agent->second) == "true";
            }
        }
    }
    StartTask(this, LoadAndGenerateCar(configuration->gameCarAssetReferenceRef));
}

Routine GameServerNetworkCar::LoadAndGenerateCar(AssetReference carTemplate) {
    // The handle is a member so that the template stays held for as long as the car lives;
    // OnDestroy releases it.
    m_CarAddressableHandle = Catalogue::LoadAsync<ObjectTemplate>(this, carTemplate);
    TemplatePtr loaded;
    try {
        loaded = co_await m_CarAddressableHandle;
    } catch (const std::exception& error) {
        // A failed load ends here with m_CarProperties still null, and the frame, range and
        // challenge methods then skip the car.
        Log::Warning("The car of actor {0} could not be loaded: {1}", OwnerId(), error.what());
        co_return;
    }
    if (loaded) GenerateCar(*loaded);
}

void GameServerNetworkCar::GenerateCar(const ObjectTemplate& carTemplate) {
    const bool isMine = IsMine();
    Pose pose;
    // Only the player's own car starts at the local spawn target; a copy is built with the default
    // pose.
    if (isMine) pose = Asset<GamePlayCarSpawnTargetData>()->playerSpawnTarget->WorldPose();
    const NetworkPlayerCar::Built built =
        NetworkPlayerCar::Build(carTemplate, Object(), pose, isMine ? CarControl::Mine : CarControl::Other,
                                m_UserCustomProperties, Ref<INetworkViewDetails>(this, GetLifetime()));
    // Without a car nothing is published, and the observers are never initialized.
    if (!built.car) return;
    m_GeneratedCar = built.controller;
    m_CarProperties = built.properties;
    if (isMine) Asset<VehicleScene>()->SetPlayerVehicle(m_GeneratedCar);

    // The distance controllers get the parts of copies only. The player's own car goes into the
    // shared player and career data instead, where other code finds it.
    if (!isMine) {
        if (networkLodController) {
            networkLodController->lodControllers =
                m_CarProperties->Object().GetComponentsInChildren<ILodController>(Search::IncludeInactive);
            networkLodController->car = m_CarProperties->ObjectRef();
        }
        if (networkCarAudioLodController) {
            networkCarAudioLodController->carAudioController = m_CarProperties->Part<CarAudioController>();
        }
    } else {
        Asset<PlayerActorData>()->Value().gameplayCar = m_CarProperties;
        Asset<CareerData>()->cacheCarProperties(m_CarProperties);
    }
    // Has to follow the assignment of m_CarProperties, since the observers are given this
    // component and may ask it for the car.
    AssignToCarNetworkObserver();
    if (m_IsPoliceCar) PoliceCarController::AddTo(*m_CarProperties);
    // An OnEnable that ran before the flags were known started no siren, so it is started here.
    if (IsActiveAndEnabled() && m_IsPoliceCar && m_IsAgentCar) m_AgentSiren = StartRoutine(StartAgentSiren());
}

void GameServerNetworkCar::AssignToCarNetworkObserver() {
    m_NetworkCarObservers = Object().GetComponents<CarNetworkObserver>();
    // Set before the loop, so that an observer can already call GetCarObserver for a sibling from
    // its own Initialize.
    m_HasAssignedObservers = true;
    for (const Ref<CarNetworkObserver>& observer : m_NetworkCarObservers) {
        Log::Guarded("a car observer", [&] { observer->Initialize(*this); });
    }
    // Until the car state stream says its wheels are ready, nothing is streamed either way.
    if (const Ref<GameServerNetworkCarSync> sync = GetCarObserver<GameServerNetworkCarSync>()) {
        sync->InitializeCarData({this, &GameServerNetworkCar::OnCarDataInitialized});
    } else {
        // With no state stream beside it there is nothing to wait for, so the view is opened at
        // once.
        OnCarDataInitialized();
    }
}

void GameServerNetworkCar::OnCarDataInitialized() {
    const auto view = GetNorvNetworkView();
    if (!view || !m_CarProperties) return;
    // Exactly one direction is opened: the owner writes and each copy reads.
    view->canWriteToStream = view->IsMine();
    view->canReadFromStream = !view->IsMine();
    // The view may have gone out of range while the car was loading, so the new car takes over
    // whether this object is shown.
    if (!view->IsMine()) m_CarProperties->Object().SetActive(Object().IsActive());
}

void GameServerNetworkCar::OnFrame() {
    if (!m_CarProperties) return;
    const SceneObject& car = m_CarProperties->Object();
    if (m_UserCustomProperties && m_UserCustomProperties->careerType == CareerType::Police) {
        // Measured before SetPose below, while this object still holds the last frame's position;
        // afterwards the distance would be zero. A step of 1.5 cm gives 0.000225 and counts as
        // parked, one of 3 cm gives 0.0009 and does not. The limit is per frame, so at 60 frames a
        // second a car creeping at 1 m/s still counts as parked.
        m_IsPoliceCarStableOrParked = SquaredLength(car.Position() - Object().Position()) < ParkedMovementSqrThreshold;
    }
    Object().SetPose(car.Position(), car.Rotation());
}

void GameServerNetworkCar::OnEnable() {
    if (m_IsPoliceCar && m_IsAgentCar) m_AgentSiren = StartRoutine(StartAgentSiren());
}

void GameServerNetworkCar::OnDisable() {
    if (!m_CarProperties) return;
    if (const Ref<PoliceSiren> siren = m_CarProperties->GetPoliceSiren()) {
        siren->StopPoliceFlasher();
        siren->StopPoliceSiren();
    }
}

Routine GameServerNetworkCar::StartAgentSiren() {
    // OnEnable can start this after the flags are set but before the car has loaded, so it waits
    // for the car as well as for its siren.
    co_await Until([this] { return m_CarProperties && m_CarProperties->GetPoliceSiren(); });
    const Ref<PoliceSiren> siren = m_CarProperties->GetPoliceSiren();
    siren->StartPoliceFlasher();
    siren->StartPoliceSiren();
}

// Range

void GameServerNetworkCar::OnViewEnabledOnNetwork() {
    if (IsMine()) return;
    // A car that returns within the hide delay must not be hidden by the wait that is still
    // running.
    m_Hiding.Stop();
    // Activated before the decal routines start, as OnDecalReceived too starts them only on an
    // active object. The addresses it cached meanwhile are applied now.
    Object().SetActive(true);
    if (!m_BodyDecalUrl.empty()) StartRoutine(ApplyDecal(DecalSurface::Body));
    if (!m_WindowDecalUrl.empty()) StartRoutine(ApplyDecal(DecalSurface::Window));
    if (m_CarProperties) m_CarProperties->Object().SetActive(true);
}

void GameServerNetworkCar::OnViewDisabledOnNetwork() {
    if (IsMine() || !Object().IsActive()) return;
    const auto view = GetNorvNetworkView();
    m_Hiding.Stop();
    // The cell is read when the view leaves: from cell 0 the car stays for HideDelayInOwnCell,
    // from any other cell the delay is 0.
    m_Hiding = StartRoutine(DeActiveObjectAfterDisabledOnNetwork(view->currentCell == 0 ? HideDelayInOwnCell : 0));
}

Routine GameServerNetworkCar::DeActiveObjectAfterDisabledOnNetwork(double delay) {
    co_await Seconds(delay);
    const auto view = GetNorvNetworkView();
    // The view may have come back during the wait, so its state is asked again before anything is
    // hidden.
    if (view->IsViewEnabledOnNetwork()) co_return;
    // A car not yet open for reading is left alone here; OnCarDataInitialized later matches it to
    // this object, which is hidden by then.
    if (view->canReadFromStream && m_CarProperties) m_CarProperties->Object().SetActive(false);
    Object().SetActive(false);
}

// Decals

Routine GameServerNetworkCar::BroadcastDecals(bool isBodyAwaited, bool isWindowAwaited) {
    const Asset<CarDecalData> decals;
    if (isBodyAwaited) {
        // There is no time limit. When both decals are awaited, the window's turn comes only after
        // the body's link has arrived.
        co_await Until([decals] { return !IsBlank(decals->uploadedTextureLink); });
        Log::Info("Broadcasting Car Body Decal URL");
        if (IsMine())
            GetNorvNetworkView()->RPC("CarBodyDecalURLUploaded", RpcTarget::OthersBuffered,
                                      decals->uploadedTextureLink);
    }
    if (isWindowAwaited) {
        co_await Until([decals] { return !IsBlank(decals->uploadedWindowTextureLink); });
        Log::Info("Broadcasting Window Decal URL");
        if (IsMine())
            GetNorvNetworkView()->RPC("WindowDecalURLUploaded", RpcTarget::OthersBuffered,
                                      decals->uploadedWindowTextureLink);
    }
}

void GameServerNetworkCar::CarBodyDecalURLUploaded(std::string url, RpcSenderInfo sender) {
    Log::Info("Received Car Body Decal URL from {0} : {1} ", sender.senderActorId, url);
    OnDecalReceived(DecalSurface::Body, std::move(url), sender.senderActorId);
}

void GameServerNetworkCar::WindowDecalURLUploaded(std::string url, RpcSenderInfo sender) {
    Log::Info("Received Window Decal URL from {0} : {1} ", sender.senderActorId, url);
    OnDecalReceived(DecalSurface::Window, std::move(url), sender.senderActorId);
}

void GameServerNetworkCar::OnDecalReceived(DecalSurface surface, std::string url, uint8_t senderActorId) {
    // An address is stored only if it came from the owner and passed IsUploadedFile, so whatever
    // ApplyDecal finds in the cache has been through both checks.
    if (!IsFromOwner(senderActorId, "A decal address")) return;
    if (IsMine()) return;
    if (!IsUploadedFile(url))
        return Log::Warning("A decal address of actor {0} is not of the upload service", OwnerId());
    (surface == DecalSurface::Body ? m_BodyDecalUrl : m_WindowDecalUrl) = std::move(url);
    if (!Object().IsActive()) {
        Log::Info("Car is not active, caching decal URL for later assignment.");
        return;
    }
    StartRoutine(ApplyDecal(surface));
}

Routine GameServerNetworkCar::ApplyDecal(DecalSurface surface) {
    Log::Info("Waiting for Car Properties");
    co_await Until([this] { return static_cast<bool>(m_CarProperties); });
    Log::Info("Car Properties Assigned");
    // Read after the wait, so if a newer address replaced the first one meanwhile, the newer one
    // is applied.
    std::string& cached = surface == DecalSurface::Body ? m_BodyDecalUrl : m_WindowDecalUrl;
    const auto* looks = m_CarProperties->Object().GetComponent<VisualUpgradeController>().Get();
    if (DecalUpgrade* decals = looks ? looks->GetVisualComponent<DecalUpgrade>() : nullptr) {
        surface == DecalSurface::Body ? decals->SetUrl(cached) : decals->SetWindowUrl(cached);
    }
    // Cleared even if the car has no decal component, so the next return into range does not apply
    // the same address again.
    cached.clear();
}

// Challenges

bool GameServerNetworkCar::IsGroundLoaded() const {
    // False until the car has been spawned, so a caller can keep asking while it loads.
    return m_CarProperties && ChallengeCarPlacement::IsGroundLoaded(*m_CarProperties, groundMask);
}

void GameServerNetworkCar::MoveCarToTarget(const SceneObject& spawnPoint) {
    if (m_CarProperties) ChallengeCarPlacement::MoveCarToTarget(*m_CarProperties, spawnPoint, groundMask);
}

void GameServerNetworkCar::SetCharacterInCar() {
    if (IsMine() && m_CarProperties) ChallengeCarPlacement::SetCharacterInCar(*m_CarProperties);
}

void GameServerNetworkCar::SetCurrentChallengeMode(Ref<ChallengeMode> challenge) {
    if (const Ref<GameServerChallengeModeNetworkDataSync> sync = GetComponent<GameServerChallengeModeNetworkDataSync>())
        sync->currentRunningChallenge = challenge;
}

// Going

void GameServerNetworkCar::OnDestroy() {
    // The car goes before the template it was built from is released.
    FreeCar();
    m_CarAddressableHandle.Release();
}

void GameServerNetworkCar::FreeCar() {
    if (!m_CarProperties) return;
    SceneObject& car = m_CarProperties->Object();
    // Riders and pooled objects are taken off first, because destroying the car would destroy
    // whatever still hangs below it. Inactive children are included, so a hidden car gives its
    // pooled objects back too.
    NetworkPlayerCar::ReleaseRiders(car);
    for (const Ref<PooledObjectTracker>& pooled :
         car.GetComponentsInChildren<PooledObjectTracker>(Search::IncludeInactive)) {
        pooled->ReturnToPool();
    }
    car.Destroy();
}

}  // namespace NORV::Velkor
