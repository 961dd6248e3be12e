/*
 * Seats another player's character in a car, hides it when the car's detail no longer shows the
 * cabin, and answers for that player to other code. Seating switches the rigs off, hands the
 * seat's rig to the car's targets, and then places the root so that the hips meet the hip target.
 * Visibility and the reported pose are read from whichever character sync was set last, by
 * SetTargetNetworkCharacter or SetTargetNetworkObject. Until one is set, the puppet keeps its
 * visibility and reports the pose it stands in.
 */
#include "online/character/npc_character_controller.h"

#include "camera_character/character/character_rigs.h"
#include "camera_character/character/driving_rig.h"
#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/presentation/car_lod.h"
#include "online/character/game_server_character_sync.h"
#include "online/character/game_server_network_character.h"
#include "online/data/network_view_details.h"
#include "platform/animation/animator.h"

namespace NORV::Velkor {

namespace {

/// The seat's rig for each pose that has one.
std::optional<CharacterRigType> RigOfPose(HangoutState pose) {
    switch (pose) {
        case HangoutState::Hangout:
            return CharacterRigType::HangoutIdle;
        case HangoutState::OnWindow:
            return CharacterRigType::HangoutOnWindow;
        case HangoutState::OutOfWindow:
            return CharacterRigType::HangoutOutOfWindow;
        default:
            return std::nullopt;
    }
}

bool ShowsCabin(const CarProperties* car) {
    const Ref<CarLodController> lod = car ? car->Part<CarLodController>() : nullptr;
    // No car, or a car without a detail controller, counts as showing its cabin, so a puppet is
    // hidden only when the car is known to be at a coarser level.
    return !lod || lod->CurrentLod() == CarLodLevel::Main || lod->CurrentLod() == CarLodLevel::Level1;
}

}  // namespace

Pose RootPoseForHips(const RootToHipData& hips, const Pose& seatHips) {
    // Solves root * hips = seat for the root, rotation first because the offset has to be turned
    // by the root's own rotation. With unrotated hips at (0, 1, 0.2) and a seat at (2, 0.5, 3)
    // turned half round the vertical axis, the offset becomes (0, 1, -0.2) and the root goes to
    // (2, -0.5, 3.2).
    const Quaternion rotation = seatHips.rotation * Inverse(hips.localRotation);
    return {seatHips.position - rotation * hips.localPosition, rotation};
}

void NpcCharacterController::OnCreate() {
    characterTransform = ObjectRef();
}

void NpcCharacterController::DisableAllRigController() {
    if (driverRigController) driverRigController->EnableRig(false);
    for (const auto& [pose, rig] : hangoutRigControllers) {
        if (rig) rig->EnableRig(false);
    }
    if (characterIKController) characterIKController->EnableRig(false);
}

void NpcCharacterController::SetDriverRig(CarProperties& car) {
    // The old rigs go off before the car is checked, so a car without rig data leaves the puppet
    // where it was with its rigs off.
    DisableAllRigController();
    if (!car.carConfiguration || !car.characterCarRigTransforms) return;
    const auto& seats = car.carConfiguration->characterCarRigData.seatRigsData;
    // The first entry of the seat list is taken as the driver's.
    const CharacterRigData* rig = seats.empty() ? nullptr : seats.front().Find(CharacterRigType::Driving);
    if (!rig) return Log::Warning("[NpcCharacterController] {0} has no driver's seat", car.Object().Name());
    CharacterCarRigTransforms& targets = *car.characterCarRigTransforms;
    if (driverRigController) {
        driverRigController->carProperties = &car;
        driverRigController->SetRig(*rig, targets);
    }
    // The targets belong to the car, so they take this seat's rig before the hip target is read
    // from them.
    targets.SetRigTransforms(*rig);
    if (const Ref<SceneObject> hips = targets.GetCharacterRigTransform(HumanBone::Hips)) {
        SetCharacterPositionAndRotation(CharacterRigType::Driving, *hips);
    }
    if (characterIKController) {
        characterIKController->SetCarRigTransforms(targets);
        // The IK stays on for the rest of the body but leaves the hands alone; the hangout poses
        // below give them full weight.
        characterIKController->SetWeight(HumanBone::LeftHand, 0);
        characterIKController->SetWeight(HumanBone::RightHand, 0);
        characterIKController->EnableRig(true);
    }
}

void NpcCharacterController::SetCharacterHangoutRigData(HangoutState pose, const CharacterSeatData& seat,
                                                        CharacterCarRigTransforms& rigTransforms) {
    // A pose with no entry here returns before anything is switched off, so the rigs of the
    // previous pose stay as they were.
    if (!hangoutRigControllers.contains(pose)) return;
    DisableAllRigController();
    // A pose without a rig of its own, such as Enter, does not move the root, but the hand IK
    // below is still set up for the car.
    if (const auto rigType = RigOfPose(pose)) {
        if (const CharacterRigData* rig = seat.Find(*rigType)) {
            rigTransforms.SetRigTransforms(*rig);
            if (const Ref<SceneObject> hips = rigTransforms.GetCharacterRigTransform(HumanBone::Hips)) {
                SetCharacterPositionAndRotation(*rigType, *hips);
            }
        }
    }
    if (characterIKController) {
        characterIKController->SetCarRigTransforms(rigTransforms);
        characterIKController->SetWeight(HumanBone::LeftHand, 1);
        characterIKController->SetWeight(HumanBone::RightHand, 1);
        characterIKController->EnableRig(true);
    }
}

void NpcCharacterController::SetCharacterPositionAndRotation(CharacterRigType rigType, const SceneObject& seatHips) {
    const auto hips = rigsRootToHipData.find(rigType);
    const Pose root =
        RootPoseForHips(hips == rigsRootToHipData.end() ? RootToHipData{} : hips->second, seatHips.WorldPose());
    Object().SetPose(root.position, root.rotation);
}

void NpcCharacterController::SetTargetNetworkCharacter(Ref<GameServerNetworkCharacter> hub) {
    m_GameServerNetworkCharacter = hub;
    // The hub knows its observers only once its character exists. Called earlier, this logs an
    // error and leaves the puppet without a sync.
    m_GameServerCharacterSync = hub ? hub->GetCharacterObserver<GameServerCharacterSync>() : nullptr;
    m_CharacterSync = m_GameServerCharacterSync;
}

void NpcCharacterController::SetTargetNetworkObject(Ref<INetworkViewDetails> player, Ref<INpcCharacterSync> sync) {
    m_NetworkObject = player;
    m_CharacterSync = sync;
}

bool NpcCharacterController::IsVisible(NetworkCharacterState state, HangoutState pose, bool carShowsCabin) {
    if (state == NetworkCharacterState::Driving) return carShowsCabin;
    // A passenger on or out of the window is outside the cabin, so he stays visible on a distant
    // car: OnWindow with carShowsCabin false gives true, while Hangout gives false.
    if (state == NetworkCharacterState::Hangout) return carShowsCabin || pose != HangoutState::Hangout;
    return true;
}

void NpcCharacterController::OnPhysicsStep() {
    if (!m_CharacterSync || !characterAnimator) return;
    const INpcCharacterSync& sync = *m_CharacterSync;
    const bool visible = IsVisible(sync.CurrentCharacterState(), sync.CurrentHangOutState(),
                                   ShowsCabin(sync.AttachedCarProperties().Get()));
    // This runs on every physics step, so the object is switched only when the answer changes.
    if (characterAnimator->IsActiveSelf() != visible) characterAnimator->SetActive(visible);
}

IRemoteCharacter::Status NpcCharacterController::GetStatus() const {
    Status status;
    const GameServerNetworkCharacter* hub = m_GameServerNetworkCharacter.Get();
    // The networked player answers only while there is no hub. His owner name serves as both ids,
    // and he counts as initialized at once.
    if (const INetworkViewDetails* player = m_NetworkObject.Get(); player && !hub) {
        status.playerId = status.backendId = player->OwnerName();
        status.actorId = player->OwnerId();
        status.isInitialized = true;
        return status;
    }
    // Without a hub and its view, the caller gets the default status.
    if (!hub || !hub->GetNorvNetworkView()) return status;
    const auto& view = *hub->GetNorvNetworkView();
    status.playerId = hub->OtherPlayerBackendId();
    status.backendId = hub->OtherPlayerBackendId();
    status.actorId = view.ActorId();
    status.career = hub->GetCareerType();
    status.isInitialized = hub->IsCharacterInitialized();
    status.isInvestigationOngoing = m_GameServerCharacterSync && m_GameServerCharacterSync->IsInvestigationOnGoing();
    return status;
}

Pose NpcCharacterController::NetworkPose() const {
    if (!m_CharacterSync) return Object().WorldPose();
    // A seated character sends no place of its own: it is where its seat is, in the car that the stream moves.
    const NetworkCharacterState state = m_CharacterSync->CurrentCharacterState();
    if (state == NetworkCharacterState::Driving || state == NetworkCharacterState::Hangout) return Object().WorldPose();
    // This is the pose last streamed, not the eased one that a roaming puppet shows, so the two
    // can differ while it catches up.
    return {m_CharacterSync->NetworkCharacterPos(), Euler(m_CharacterSync->NetworkCharacterEulerAngle())};
}

void NpcCharacterController::LockPosition(float seconds) {
    // The sync takes whole seconds, so the time is rounded up: 1.2 becomes 2, where a plain cast
    // would give 1 and end the lock early.
    if (m_CharacterSync) m_CharacterSync->LockPosition(static_cast<int>(std::ceil(seconds)));
}

void NpcCharacterController::SyncPlayerPositionOnRecall(Vector3 position) {
    if (m_GameServerNetworkCharacter) m_GameServerNetworkCharacter->SyncPlayerPositionOnRecall(position);
}

void NpcAnimatorMonitor::OnCreate() {
    if (const auto animator = Object().GetComponent<Animator>()) {
        animator->clipEvent.Add(this, [this](const std::string& name) { ExecuteEvent(name); });
    }
}

}  // namespace NORV::Velkor
