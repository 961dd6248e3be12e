/*
 * Runs the driver's stay in a car as a sequence of states, Enter, Drive, Exit and ExitComplete,
 * kept in m_DriveState. AbilityStarted attaches the character and begins the entry, then
 * OnEnteredVehicle and OnExitedVehicle move the state on and ignore calls that come out of turn.
 * An ordinary stop only begins the exit, in WillTryStopAbility, and Update asks for the stop again
 * once the exit is complete. A forced stop goes straight to AbilityStopped, which runs the same
 * exit steps at once.
 */
#include "camera_character/abilities/vehicle_drive.h"

#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/emote.h"
#include "camera_character/abilities/on_foot_abilities.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/driving_rig.h"
#include "camera_character/data/character_parameters.h"
#include "car/car_properties.h"
#include "car/driving/game_play_car_controller.h"
#include "car/garage/data/car_configuration.h"
#include "core/data/player_actor_data.h"
#include "platform/character/stock_abilities.h"

namespace NORV::Velkor {

VehicleDrive::VehicleDrive()
    : VehicleAbility(GameAbilityIndex::VehicleDrive, AnimatorStates::VehicleDrive, "Drive Attach") {
    stateName = "Drive";
}

void VehicleDrive::OnCreate() {
    VehicleAbility::OnCreate();
    m_ChangeGameplayCameraEvent->AddListener(this, &VehicleDrive::OnCameraChanged);
}

Ref<CharacterDrivingRigController> VehicleDrive::DrivingRigController() const {
    return characterRigComponentData->Find(CharacterRigType::Driving).As<CharacterDrivingRigController>();
}

void VehicleDrive::SetDriveSource(Ref<IVehicleSource> source, bool startAtOnce) {
    m_VehicleSource = source;
    if (startAtOnce) Locomotion().TryStartAbility(*this, true, true);
}

void VehicleDrive::StopVehicleDrive() {
    // The source is cleared only after the stop, because the exit steps still report to it.
    StopAbility(true);
    m_VehicleSource = {};
}

std::optional<int> VehicleDrive::AbilityIntData() const {
    // With an AnimatorID of 10, driving gives 11 and a completed exit 13. Without a source the
    // state stands alone.
    return (m_VehicleSource ? m_VehicleSource->AnimatorID() : 0) + static_cast<int>(m_DriveState);
}

bool VehicleDrive::CanStartAbility() {
    if (IsInArrest()) {
        Log::Error("Could not start vehicle drive in arrest state.");
        return false;
    }
    // A character in the air is refused before FindVehicle replaces the current source.
    return !RefusesInTheAir() && FindVehicle(true) && GetValidStartLocation();
}

bool VehicleDrive::ShouldStopActiveAbility(const Ability& active) const {
    return IsPutAwayInVehicle(active) || IsA<Emote>(active) || IsA<HeightChange>(active) || IsA<PoliceArrest>(active);
}

void VehicleDrive::AbilityStarted() {
    m_CharacterDriveRigData = Car().carConfiguration->characterCarRigData.DriveRigData();
    // Thrown before riding is disabled or the movement type replaced, so a car without a driver's
    // seat leaves both as they were.
    if (!m_CharacterDriveRigData) throw std::logic_error("The car " + Car().Object().Name() + " has no driver's seat.");
    if (const auto hangout = Locomotion().GetAbility<VehicleHangout>()) hangout->SetEnabled(false);
    TakeSeat(*m_CharacterDriveRigData);
    // Stored on the first drive only and reused by later ones. Unseat gives it back.
    if (!m_CharacterMovementType) m_CharacterMovementType = Locomotion().ActiveMovementType();
    Locomotion().SetMovementType<NullMovement>();
    ShowBody(!m_IsInteriorView);

    // Must be set before BeginEntering, since OnEnteredVehicle may follow at once and accepts no
    // other state.
    m_DriveState = DriveState::Enter;
    m_VehicleSource->EnterVehicle(*this);
    BeginEntering();
}

void VehicleDrive::OnEnteredVehicle() {
    if (!IsActive() || m_DriveState != DriveState::Enter) return;
    // The last exit started this ability to pass through the car, so it ends before the character
    // settles in.
    if (const auto passThrough = Locomotion().GetAbility<IgnoreVehicleCollision>()) {
        passThrough->SetEnabled(false);
        passThrough->ClearAllVehicleCollisions();
    }
    SettleInVehicle();
    m_VehicleSource->EnteredVehicle(*this);
    m_DriveState = DriveState::Drive;
    // AbilityIntData has just changed with the state, and the animator has to be told.
    Locomotion().UpdateAbilityAnimatorParameters();
    // The handle lets Unseat cancel the grip if the character leaves before the physics step.
    m_Gripping = StartTask(this, GripWheel());
    // The player's getting in and out: the camera, the arrow and the HUD follow it, and a computer-held driver's must
    // not move them.
    if (Character().isControllable) m_DriveStatusChangedEvent->Raise(true);
}

Routine VehicleDrive::GripWheel() {
    co_await PhysicsStep();
    // A passenger may have posed the car's targets for his own seat meanwhile.
    Car().characterCarRigTransforms->SetRigTransforms(*m_CharacterDriveRigData);
    // SetRig is given the targets just posed, so it has to follow that call.
    DrivingRigController()->SetRig(*m_CharacterDriveRigData, *Car().characterCarRigTransforms);
    DrivingRigController()->EnableRig(true);
    m_VehicleSource->EnteredVehicleAfterPhysicsStep(*this);
}

void VehicleDrive::Update() {
    if (m_DriveState == DriveState::Enter) Locomotion().inputVector = {};
    // An unforced request, repeated on each update until CanStopAbility agrees.
    if (m_DriveState == DriveState::ExitComplete) StopAbility();
}

bool VehicleDrive::IsCarGrounded() const {
    const auto car = m_VehicleSource ? Car().GetComponent<GamePlayCarController>() : nullptr;
    // No source, or a car without this controller, counts as grounded and so does not hold the
    // driver in.
    return !car || car->IsGrounded(true);
}

void VehicleDrive::WillTryStopAbility(bool force) {
    // A stop by force needs no permission; AbilityStopped puts the character out.
    if (force || m_DriveState != DriveState::Drive || !IsCarGrounded()) return;
    const Ref<ICarExitGuard> guard = Car().GetComponent<ICarExitGuard>();
    // The guard is asked first, so no exit point is chosen when it refuses.
    if ((guard && !guard->CanWantedDrifterExitCar()) || !FindWayOut()) return;
    // Sets the state to Exit, without which OnExitedVehicle would ignore the end of the exit.
    Unseat();
    BeginExiting();
}

void VehicleDrive::Unseat() {
    m_Gripping.Stop();
    if (m_VehicleSource) m_VehicleSource->ExitVehicle(*this);
    m_DriveState = DriveState::Exit;
    DrivingRigController()->EnableRig(false);
    StopEmote();
    Locomotion().SetMovementType(m_CharacterMovementType);
}

void VehicleDrive::OnExitedVehicle() {
    if (m_DriveState != DriveState::Exit) return;
    // Moved on first, so a second call returns at the check above and the exit is reported once.
    m_DriveState = DriveState::ExitComplete;
    LeaveVehicle();
    if (m_VehicleSource) m_VehicleSource->ExitedVehicle(*this);
    if (Character().isControllable) m_DriveStatusChangedEvent->Raise(false);

    const auto passThrough = Locomotion().GetAbility<IgnoreVehicleCollision>();
    if (!passThrough) return;
    // OnEnteredVehicle disabled this ability, so it is enabled again before it is started.
    passThrough->SetEnabled(true);
    if (m_VehicleSource) passThrough->IgnoreCollision(m_VehicleSource);
    passThrough->StartAbility();
}

bool VehicleDrive::CanStopAbility(bool force) {
    // False while driving, so the first unforced request starts the exit but leaves the ability
    // active until the character is out.
    return force || (m_DriveState == DriveState::ExitComplete && (teleportEnterExit || IsUpright()) && IsCarGrounded());
}

void VehicleDrive::AbilityStopped(bool) {
    if (const auto hangout = Locomotion().GetAbility<VehicleHangout>()) hangout->SetEnabled(true);
    Character().CharacterIkComponent()->SetEnabled(true);
    // Reached by force during entry, driving or exit. Unseat sets the Exit state that
    // OnExitedVehicle requires, and a completed exit skips both.
    if (m_DriveState != DriveState::ExitComplete) {
        Unseat();
        OnExitedVehicle();
    }
    // The remembered view is kept, so the next drive starts with the body hidden if it is still an
    // interior one.
    if (m_IsInteriorView) ShowBody(true);
}

void VehicleDrive::OnCameraChanged(const ChangeGameplayCameraEventArgs& camera) {
    if (camera.cameraSystemType != CameraSystemType::Car) return;
    m_IsInteriorView = camera.IsInteriorView();
    ShowBody(!m_IsInteriorView);
}

bool CanAcceptOrRequestChallenge(const ActorData& player, std::string& failureReason) {
    // An empty reason is what counts as success, so text left by an earlier call must go.
    failureReason.clear();
    if (!player.gameplayCharacter) {
        failureReason = "Challenge failed Character not assigned";
    } else if (!player.gameplayCharacter->IsAbilityActive<VehicleDrive>()) {
        failureReason = "Challenge failed Drive ability inactive";
    } else if (!player.gameplayCar) {
        failureReason = "Challenge failed No gameplay car assigned";
    } else if (std::ranges::any_of(player.gameplayCar->state.seatOccupancyStatus,
                                   [](const auto& seat) { return seat.second; })) {
        failureReason = "Challenge failed Other players in the car";
    }
    return failureReason.empty();
}

}  // namespace NORV::Velkor
