/*
 * Runs a passenger's stay in another's car, from choosing a seat through entry and a cycle of
 * seated poses to the exit, with m_HangoutState deciding which step may come next. The seat in
 * m_Seat supplies the data for each pose, and the car's occupancy entry is set at the start and
 * cleared on the way out. An ordinary stop begins the exit and is completed from Update, while a
 * forced one finishes it inside AbilityStopped. Driving is disabled for as long as the ride lasts.
 */
#include "camera_character/abilities/vehicle_hangout.h"

#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/emote.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/character/character_rigs.h"
#include "camera_character/character/character_visual_controller.h"
#include "camera_character/data/character_parameters.h"
#include "car/car_properties.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/user_custom_properties.h"
#include "platform/character/stock_abilities.h"
#include "platform/localization/localization.h"

namespace NORV::Velkor {
namespace {

struct HangoutPose {
    HangoutState state;
    CharacterRigType rigType;
};

// The order here is the order in which ToggleHangoutPoseState goes round.
constexpr std::array PoseCycle{HangoutPose{HangoutState::Hangout, CharacterRigType::HangoutIdle},
                               HangoutPose{HangoutState::OnWindow, CharacterRigType::HangoutOnWindow},
                               HangoutPose{HangoutState::OutOfWindow, CharacterRigType::HangoutOutOfWindow}};

}  // namespace

VehicleHangout::VehicleHangout()
    : VehicleAbility(GameAbilityIndex::VehicleHangout, AnimatorStates::VehicleHangout, "Hangout Attach") {
    stateName = "Hangout";
}

void VehicleHangout::StartVehicleHangout(Ref<IVehicleSource> source, bool isDrifterArrested) {
    if (IsActive()) return;
    // Set before ChooseSeat, which asks the source for a seat.
    m_VehicleSource = source;
    if (!ChooseSeat(isDrifterArrested)) {
        Log::Error("{} has no seat for a passenger.", Car().Object().Name());
        return;
    }
    Locomotion().TryStartAbility(*this, true, true);
}

void VehicleHangout::StopVehicleHangout() {
    // The source is cleared afterwards, because freeing the seat needs its car.
    StopAbility(true);
    m_VehicleSource = {};
}

std::optional<int> VehicleHangout::AbilityIntData() const {
    return (m_VehicleSource ? m_VehicleSource->AnimatorID() : 0) + static_cast<int>(m_HangoutState);
}

bool VehicleHangout::CanStartAbility() {
    if (IsInArrest()) {
        Log::Error("Could not start vehicle drive in arrest state.");
        return false;
    }
    // FindVehicle comes first because the next check reads the car it found. ChooseSeat comes
    // last, so m_Seat is replaced only when the rest has passed.
    return FindVehicle(false) && MayRideInThisCar() && !RefusesInTheAir() && GetValidStartLocation() &&
           ChooseSeat(false);
}

bool VehicleHangout::MayRideInThisCar() const {
    if (Car().IsMine()) return false;
    const auto& owner = Car().Settings().userCustomProperties;
    // An owner without properties does not prevent the ride. Otherwise both must be in the same
    // career type, or the player is shown a message.
    if (!owner || owner->careerType == Asset<CareerData>()->GetActiveCareerType()) return true;
    m_OnHangoutNotAllowedEvent->Raise(Localized("Player Hang Out Massage"));
    return false;
}

bool VehicleHangout::ChooseSeat(bool isDrifterArrested) {
    m_Seat = m_VehicleSource->ValidateHangoutSeating(isDrifterArrested).value_or(HangoutSeat());
    // The idle pose is required, since AbilityStarted and SitDown use it without checking. The
    // other poses are optional.
    return m_Seat.data && m_Seat.data->Find(CharacterRigType::HangoutIdle);
}

bool VehicleHangout::ShouldStopActiveAbility(const Ability& active) const {
    return IsPutAwayInVehicle(active) || IsA<Emote>(active) || IsA<DrifterArrested>(active);
}

void VehicleHangout::SetSeatOccupied(bool isOccupied) {
    const Ref<CarProperties> car = m_VehicleSource ? m_VehicleSource->GetCarProperties() : nullptr;
    if (car) car->state.seatOccupancyStatus[m_Seat.index] = isOccupied;
}

void VehicleHangout::AbilityStarted() {
    if (const auto drive = Locomotion().GetAbility<VehicleDrive>()) drive->SetEnabled(false);
    // The seat counts as taken from the start of the entry, which already makes
    // CanAcceptOrRequestChallenge refuse the car's driver.
    SetSeatOccupied(true);
    TakeSeat(*m_Seat.data->Find(CharacterRigType::HangoutIdle));
    // Set before BeginEntering, as OnEnteredVehicle may follow at once and accepts only this
    // state.
    m_HangoutState = HangoutState::Enter;
    BeginEntering();
}

void VehicleHangout::OnEnteredVehicle() {
    if (!IsActive() || m_HangoutState != HangoutState::Enter) return;
    SettleInVehicle();
    m_HangoutState = HangoutState::Hangout;
    Locomotion().UpdateAbilityAnimatorParameters();
    SetCameraFade(false);
    m_SittingDown = StartTask(this, SitDown());
    if (Character().isControllable) m_ChangeHangoutCarEvent->Raise({m_VehicleSource->GetCarProperties()});
    // Listeners are told Enter, although the state itself is already Hangout.
    Announce(HangoutState::Enter);
}

Routine VehicleHangout::SitDown() {
    co_await PhysicsStep();
    TakePose(CharacterRigType::HangoutIdle);
}

void VehicleHangout::TakePose(CharacterRigType rigType) {
    // The attach point moves along, so that the clips, which have the hips at the origin, agree with the rig.
    const CharacterRigData& data = *m_Seat.data->Find(rigType);
    // The previous pose's rig goes off first, so that two rigs do not pull at the character
    // together.
    DisableAllRigs();
    // Poses the car's targets, which SetRig is then given, so the order matters.
    TakeSeat(data);
    CharacterRigController& rig = *characterRigComponentData->Find(rigType);
    rig.SetRig(data, *Car().characterCarRigTransforms);
    rig.EnableRig(true);
}

void VehicleHangout::ToggleHangoutPoseState() {
    if (!IsSeated()) return;
    const size_t current = std::ranges::find(PoseCycle, m_HangoutState, &HangoutPose::state) - PoseCycle.begin();
    // Tries each other pose once, wrapping round. From OnWindow, at index 1, it tries index 2 and
    // then 0. If the seat or the character lacks both, nothing changes.
    for (size_t step = 1; step < PoseCycle.size(); ++step) {
        const HangoutPose& pose = PoseCycle[(current + step) % PoseCycle.size()];
        if (!m_Seat.data->Find(pose.rigType) || !characterRigComponentData->Find(pose.rigType)) continue;
        // A SitDown still waiting would otherwise put the idle pose back after the physics step.
        m_SittingDown.Stop();
        m_HangoutState = pose.state;
        SetCameraFade(pose.state != HangoutState::Hangout);
        TakePose(pose.rigType);
        // Comes after the new state is set, because AbilityIntData is computed from it.
        Locomotion().UpdateAbilityAnimatorParameters();
        StopEmote();
        return Announce(pose.state);
    }
}

void VehicleHangout::Update() {
    if (m_HangoutState == HangoutState::Enter) Locomotion().inputVector = {};
    // Repeated on each update until CanStopAbility finds the character upright, or at once with
    // teleportEnterExit.
    if (m_HangoutState == HangoutState::ExitComplete) StopAbility();
}

void VehicleHangout::WillTryStopAbility(bool force) {
    // Without room to stand the passenger stays seated and the pose is left alone.
    if (force || !IsSeated() || !FindWayOut()) return;
    m_SittingDown.Stop();
    // OnExitedVehicle accepts only this state, so it is set before BeginExiting.
    m_HangoutState = HangoutState::Exit;
    DisableAllRigs();
    BeginExiting();
}

void VehicleHangout::OnExitedVehicle() {
    if (m_HangoutState != HangoutState::Exit) return;
    m_HangoutState = HangoutState::ExitComplete;
    LeaveVehicle();
    // Needs the source and the seat index, both still held here. Clearing the data afterwards
    // leaves the index as it was.
    SetSeatOccupied(false);
    m_Seat.data = nullptr;
    Announce(HangoutState::ExitComplete);
}

bool VehicleHangout::CanStopAbility(bool force) {
    return force || (m_HangoutState == HangoutState::ExitComplete && (teleportEnterExit || IsUpright()));
}

void VehicleHangout::AbilityStopped(bool) {
    m_SittingDown.Stop();
    StopEmote();
    if (const auto drive = Locomotion().GetAbility<VehicleDrive>()) drive->SetEnabled(true);
    Character().CharacterIkComponent()->SetEnabled(true);
    // A forced stop can arrive in any earlier state. Setting Exit lets OnExitedVehicle through, so
    // the seat is freed and the end announced as usual.
    if (m_HangoutState != HangoutState::ExitComplete) {
        m_HangoutState = HangoutState::Exit;
        OnExitedVehicle();
    }
    DisableAllRigs();
    // Undoes the idle pose, which turns the fade off.
    SetCameraFade(true);
}

void VehicleHangout::OnDestroy() {
    // A passenger destroyed during the ride would otherwise leave the seat marked as taken.
    if (IsActive()) SetSeatOccupied(false);
    VehicleAbility::OnDestroy();
}

void VehicleHangout::DisableAllRigs() const {
    for (const auto& [type, rig] : characterRigComponentData->characterRigControllers) rig->EnableRig(false);
}

void VehicleHangout::SetCameraFade(bool fades) const {
    if (const auto visuals = Object().GetComponent<CharacterVisualController>()) visuals->ToggleCameraFade(fades);
}

void VehicleHangout::Announce(HangoutState state) const {
    // The player's camera and controls follow these, so a passenger that the game steers keeps quiet.
    if (Character().isControllable) m_CharacterHangoutStatusChangedEvent->Raise({state});
}

}  // namespace NORV::Velkor
