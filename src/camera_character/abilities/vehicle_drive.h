#pragma once

#include "camera_character/abilities/vehicle_ability.h"
#include "camera_character/character/driving_pose.h"
#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"

namespace NORV::Velkor {

struct ActorData;

class CharacterDrivingRigController;

enum class DriveState { Enter = 0, Drive = 1, Exit = 2, ExitComplete = 3 };

/// The character drives its own car.
class VehicleDrive : public VehicleAbility, public BodyAndArms {
public:
    VehicleDrive();

    /// Starting at once ignores priority and whether the character could get in by itself.
    void SetDriveSource(Ref<IVehicleSource> source, bool startAtOnce);
    /// Puts the character out, whatever the car is doing.
    void StopVehicleDrive();

    DriveState State() const { return m_DriveState; }
    const CharacterDriveRigData* DriveRigData() const { return m_CharacterDriveRigData; }
    Ref<CharacterDrivingRigController> DrivingRigController() const;

    std::optional<int> AbilityIntData() const override;
    bool CanStartAbility() override;
    bool CanStopAbility(bool force) override;
    bool ShouldStopActiveAbility(const Ability& active) const override;

protected:
    void OnCreate() override;
    void AbilityStarted() override;
    void Update() override;
    void WillTryStopAbility(bool force) override;
    void AbilityStopped(bool force) override;
    void OnEnteredVehicle() override;
    void OnExitedVehicle() override;

private:
    bool IsCarGrounded() const;
    void Unseat();
    Routine GripWheel();
    void OnCameraChanged(const ChangeGameplayCameraEventArgs& camera);

    Asset<BoolScriptableEvent> m_DriveStatusChangedEvent{Events::DriveStatusChanged};
    Asset<ChangeGameplayCameraEvent> m_ChangeGameplayCameraEvent;
    DriveState m_DriveState = DriveState::ExitComplete;
    const CharacterDriveRigData* m_CharacterDriveRigData = nullptr;
    TypeId m_CharacterMovementType;
    bool m_IsInteriorView = false;
    RoutineHandle m_Gripping;
};

/// Only a player who is at the wheel, alone in his car, can accept or ask for a challenge. `failureReason` is the key
/// of the text that says why not.
bool CanAcceptOrRequestChallenge(const ActorData& player, std::string& failureReason);

}  // namespace NORV::Velkor
