/*
 * Brings the local player's car back to a chosen spot, works the doors, and holds the car during a
 * pause. A recall shows a preview car near the character, coloured by whether the spot is free,
 * and on confirmation a routine moves the real car there over several frames. For doors it decides
 * whether the player may pass, raises orders on the shared door events and passes the local
 * player's comings and goings on to the network; remote ones arrive in OnRpcDoorTrigger.
 * m_CachedLocalPlayerDoor is the door the local player stands in, and m_RpcDoorIds lists those
 * occupied by remote players.
 */
#include "gameplay/driving/common_gameplay_manager.h"

#include "backend/data/remote_settings.h"
#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/data/remote_character.h"
#include "car/car_properties.h"
#include "car/car_utility.h"
#include "car/data/car_layers.h"
#include "car/garage/data/car_configuration.h"
#include "gameplay/career/data/career_data.h"
#include "platform/character/character_locomotion.h"
#include "platform/localization/localization.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV::Velkor {
namespace {

constexpr float CarLoaderLift = 0.5f;
constexpr float GroundSearchLength = 100;
// Compared with squared lengths, so it stands for a speed or an input of 0.1.
constexpr float MovingThreshold = 0.01f;

std::string Describe(Vector3 position) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", position.x, position.y, position.z);
}

}  // namespace

void CommonGameplayManager::OnManagerCreate() {
    LoadTuning(vehicleGroundMaterial, Asset<GroundMaterials>()->entries);
    Asset<VehicleSettings>()->useMobileControls = true;
    Asset(Events::GameplayPauseView)->AddListener(this, &CommonGameplayManager::OnGameplayPauseView);
    Asset<RecallPlayerCarEvent>()->AddListener(this, &CommonGameplayManager::OnRecallPlayerCar);
    m_Doors->OnDoorInteraction.AddListener(this, &CommonGameplayManager::OnLocalDoorTrigger);
    if (m_Career->GetActiveCareerType() == CareerType::Drifter) {
        m_Doors->OpenDrifterCellDoor.AddListener(this, &CommonGameplayManager::OnDrifterOpenCellDoor);
    }
}

void CommonGameplayManager::OnManagerDestroy() {
    Asset<GroundMaterials>()->entries.clear();
}

void CommonGameplayManager::OnGameplayPauseView(bool isPaused) {
    m_GamePaused = isPaused;
    const Ref<VehicleController> vehicle = Asset<VehicleScene>()->PlayerVehicle();
    // Closing the pause screen on foot must not hand the keys to the empty car.
    const auto character = m_Actor->Value().gameplayCharacter;
    if (vehicle) vehicle->canControl = !isPaused && (!character || character->IsAbilityActive<VehicleDrive>());
}

void CommonGameplayManager::OnFrame() {
    if (!m_GamePaused) return;
    if (const Ref<VehicleController> vehicle = Asset<VehicleScene>()->PlayerVehicle()) vehicle->applied.brake = 1;
}

void CommonGameplayManager::OnRecallPlayerCar(const RecallPlayerCarArgs& request) {
    if (request.isCancelRecall) {
        RemoveCarLoader();
        request.responseAction(true, "");
    } else if (!request.isPlaceCar) {
        SetRecallCar(request);
    } else if (m_CanPlaceCar && m_CurrentCarLoader) {
        m_CanPlaceCar = false;
        StartRoutine(WaitAndRelocatePlayer(m_CurrentCarLoader->WorldPose(), request.responseAction));
    } else {
        request.responseAction(false, Localized("Can't place car at that point."));
    }
}

void CommonGameplayManager::SetRecallCar(const RecallPlayerCarArgs& request) {
    SceneObject& character = m_Actor->Value().gameplayCharacter->Object();
    const CarProperties& car = *m_Actor->Value().gameplayCar;
    const int range = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.carRecallRange;
    // Too close means nearer than the range: with 50, a car 49 away is refused and one at 50 is
    // not. A refusal leaves the preview of an earlier request as it is.
    if (Distance(character.Position(), car.Object().Position()) < range) {
        request.responseAction(false, LocalizedDynamic("Recall Failed Message", range));
        return Log::Error("Player is within recall range {0}. Recall not performed.", range);
    }

    RemoveCarLoader();
    const Vector3 position =
        character.Position() + character.Forward() * recallForwardOffset + Axis::Up * CarLoaderLift;
    m_CurrentCarLoader = Instantiate(carLoaders.at(car.carConfiguration->carSegment->id),
                                     {position, character.Rotation() * Euler(0, 90, 0), &character});
    MaterialPtr& material = m_CurrentCarLoader->GetComponentInChildren<MeshRenderer>()->materials.at(0);
    // A copy of its own, put into the renderer and kept here, so that colouring this preview
    // leaves other users of the material alone.
    m_CarLoaderMaterial = material = material->Copy();
    // Needed here because OnPhysicsStep checks just while the character moves; a player who stands
    // still could not place the car otherwise.
    CheckCarLoader();
    request.responseAction(true, "");
}

void CommonGameplayManager::OnPhysicsStep() {
    const auto character = m_Actor->Value().gameplayCharacter;
    if (!m_CurrentCarLoader || !character) return;
    if (std::max(SquaredLength(character->inputVector), SquaredLength(character->Velocity())) > MovingThreshold) {
        CheckCarLoader();
    }
}

void CommonGameplayManager::CheckCarLoader() {
    m_CanPlaceCar = CanPlaceCar(m_CurrentCarLoader->Position(), m_CurrentCarLoader->Rotation());
    m_CarLoaderMaterial->SetColor("_Color", m_CanPlaceCar ? positiveRecallColor : negativeRecallColor);
}

void CommonGameplayManager::RemoveCarLoader() {
    if (m_CurrentCarLoader) m_CurrentCarLoader->Destroy();
    m_CurrentCarLoader = {};
    m_CarLoaderMaterial = nullptr;
    m_CanPlaceCar = false;
}

bool CommonGameplayManager::CanPlaceCar(Vector3 position, Quaternion rotation) const {
    // `position` is the underside of the box, so the centre lies half the height above it: 0.75 up
    // for a car 1.5 high. A single overlap within recallLayerMask makes the place unfit.
    const Vector3 half = m_Actor->Value().gameplayCar->Settings().cameraProperties.carDimensions / 2.0f;
    return Physics::OverlapBox(position + Axis::Up * half.y, half, rotation, {recallLayerMask}).empty();
}

// The arguments are taken by value because the routine outlives the call that starts it. The body
// stays kinematic until the new pose has gone through two physics steps, so forces can't move the
// car meanwhile.
Routine CommonGameplayManager::WaitAndRelocatePlayer(Pose place, Action<bool, std::string> answer) {
    const Ref<CarProperties> car = m_Actor->Value().gameplayCar;
    const Ref<RigidBody> body = car->Body();
    car->carController->canControl = false;
    body->SetKinematic(true);
    // The ray runs down from the preview, which was set above the character's position, to find
    // the height for the car. With no ground within 100 units the preview's own height stays.
    if (const auto ground = Physics::Raycast(place.position, Axis::Down, GroundSearchLength, {groundMask})) {
        Quaternion pitch;
        place.position = ground->point + Axis::Up * CarUtility::GetCarYPosition(*car, pitch);
    }
    co_await Frames(2);

    RemoveCarLoader();
    if (body) {
        Log::Info("Placing before car at {0}", Describe(body->Position()));
        body->SetPose(place.position, place.rotation);
        for (const auto& passenger : car->GetComponentsInChildren<IRemoteCharacter>(Search::IncludeInactive)) {
            passenger->SyncPlayerPositionOnRecall(place.position);
        }
        Log::Info("Placing after car at {0}", Describe(body->Position()));
    }
    co_await PhysicsStep(2);
    co_await NextFrame();
    if (body) body->SetKinematic(false);
    answer(true, "");
}

bool CommonGameplayManager::MayOpen(DoorType type) const {
    const CareerType career = m_Career->GetActiveCareerType();
    // PoliceOnly shuts out drifters alone, whereas the two career doors need exactly their own
    // career. DrifterOnly opens to nobody through its trigger; OnDrifterOpenCellDoor gives its
    // order without asking here.
    switch (type) {
        case DoorType::PoliceAndDrifter:
            return true;
        case DoorType::DrifterOnly:
            return false;
        case DoorType::PoliceOnly:
            if (career != CareerType::Drifter) return true;
            Log::Error("Player is drifter but trying to open police only door.");
            return false;
        case DoorType::PoliceCareer:
        case DoorType::DrifterCareer:
            if (career == (type == DoorType::PoliceCareer ? CareerType::Police : CareerType::Drifter)) return true;
            Log::Error("This door does not open for the career {}.", career);
            return false;
    }
    return false;
}

bool CommonGameplayManager::IsLocalPlayer(const Collider& collider) const {
    const ActorData& actors = m_Actor->Value();
    const Ref<SceneObject> object = &collider.Object();
    return (actors.gameplayCar && object->IsChildOf(&actors.gameplayCar->Object())) ||
           (actors.gameplayCharacter && object->IsChildOf(&actors.gameplayCharacter->Object()));
}

void CommonGameplayManager::OnLocalDoorTrigger(const OnTriggerDoorArg& trigger) {
    // Other players' cars and characters pass through the trigger here too; their own games tell of them.
    if (!trigger.itemCollider || !IsLocalPlayer(*trigger.itemCollider)) return;
    if (!MayOpen(trigger.targetedDoor.doorType)) return;
    const int id = trigger.targetedDoor.doorId;
    if (trigger.isTriggerExit) {
        // Leaving counts if the door is the one last entered. No close is ordered here, since the
        // door's own autoClose sees to it; while remote players are still listed for it, it is
        // ordered open again with its colliders untouched.
        if (m_CachedLocalPlayerDoor != id) return;
        if (std::ranges::count(m_RpcDoorIds, id) > 0) m_Doors->OpenOrCloseDoor.Raise({id, true});
        syncDoorInNetwork(id, true);
        m_CachedLocalPlayerDoor.reset();
        return;
    }
    const auto* drifter = m_Career->GetPlayerProgression<DrifterCareerProgression>();
    if (drifter && drifter->isInJail) return;
    m_Doors->OpenOrCloseDoor.Raise({id, true, true, true});
    // One car can bring several colliders into the trigger. Each raises the open order here, but
    // just the first is sent over the network.
    if (std::exchange(m_CachedLocalPlayerDoor, id) != id) syncDoorInNetwork(id, false);
}

bool CommonGameplayManager::IsEscortedBy(int actorId) const {
    const auto* drifter = m_Career->GetPlayerProgression<DrifterCareerProgression>();
    const auto character = m_Actor->Value().gameplayCharacter;
    return drifter && drifter->currentlyUnderInvestigationActorId == actorId && character &&
           character->IsAbilityActive<DrifterArrested>();
}

void CommonGameplayManager::OnRpcDoorTrigger(int doorId, bool isExit, int senderActorId) {
    // Holds an id once for each remote entry. When two players enter door 5 the list is 5, 5; the
    // first to leave makes it 5 and nothing closes, the second empties it and the close is
    // ordered.
    isExit ? RemoveRpcDoorId(doorId) : m_RpcDoorIds.push_back(doorId);
    if (m_CachedLocalPlayerDoor == doorId) return;
    // The door stays open while anyone else still stands in it, and then closes after its own delay.
    if (isExit && std::ranges::count(m_RpcDoorIds, doorId) > 0) return;
    // Moves the parts without opening the blocking colliders, so another player's entry does not
    // clear the way for this one.
    if (!IsEscortedBy(senderActorId)) return m_Doors->OpenOrCloseDoor.Raise({doorId, !isExit, false, false, isExit});

    // An arrested drifter passes the police's own doors with his escort.
    const auto open = [this, isExit](DoorIdentity door) {
        const bool isPoliceOnly = door.doorType == DoorType::PoliceOnly;
        m_Doors->OpenOrCloseDoor.Raise({door.doorId, !isExit, isPoliceOnly && !isExit, isPoliceOnly, isExit});
    };
    // The report carries no door type, so the door itself is asked for it; if no door has the id,
    // nothing is ordered.
    m_Doors->OnGetDoorByDoorId.Raise({doorId, {this, open}});
}

void CommonGameplayManager::RemoveRpcDoorId(int doorId) {
    const auto found = std::ranges::find(m_RpcDoorIds, doorId);
    if (found != m_RpcDoorIds.end()) m_RpcDoorIds.erase(found);
}

void CommonGameplayManager::OnDrifterOpenCellDoor(const OpenDrifterCellDoorArg& cell) {
    syncDoorInNetwork(cell.doorId, cell.isDoorClosed);
    // The colliders follow the parts, and with afterDelay left false a close happens at once.
    m_Doors->OpenOrCloseDoor.Raise({cell.doorId, !cell.isDoorClosed, !cell.isDoorClosed, true});
}

}  // namespace NORV::Velkor
