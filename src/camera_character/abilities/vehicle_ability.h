#pragma once

#include "camera_character/character/car_character_drive_source.h"
#include "platform/character/ability.h"
#include "platform/character/character_events.h"

namespace NORV {
class SkinnedMeshRenderer;
}

namespace NORV::Velkor {

class CharacterLocomotionController;
class CharacterRigComponentData;

/// What driving and riding share: finding the car, being attached to its seat, and getting out onto free ground.
class VehicleAbility : public DetectObjectAbility {
public:
    /// In and out at once, instead of walking to the door and playing a clip.
    bool teleportEnterExit = false;
    bool canAim = false;
    /// Hides the character while it is inside.
    bool disableMeshRenderers = false;
    Ref<CharacterRigComponentData> characterRigComponentData;

    Ref<IVehicleSource> VehicleSource() const { return m_VehicleSource; }

    bool ShouldBlockAbilityStart(const Ability& starting) const override;
    std::vector<Ref<MoveTowardsLocation>> GetMoveTowardsLocations() override;

protected:
    /// `animatorState` is the one that the ability's clips begin with.
    VehicleAbility(int abilityIndex, std::string animatorState, std::string attachPointName);

    /// The two ends of the stay, reached by clip events or at once. Each is ignored out of turn.
    virtual void OnEnteredVehicle() = 0;
    virtual void OnExitedVehicle() = 0;

    void OnCreate() override;
    void OnDestroy() override;
    bool ValidateObject(SceneObject& object) override;

    CharacterLocomotionController& Character() const;
    CarProperties& Car() const { return *m_VehicleSource->GetCarProperties(); }
    bool IsInArrest() const;
    /// Logs the refusal.
    bool RefusesInTheAir() const;
    /// Makes the nearest car within reach, or the nearest of the player's own, the vehicle source.
    bool FindVehicle(bool isOwnCarOnly);
    Ref<MoveTowardsLocation> GetValidStartLocation() const;
    bool IsPutAwayInVehicle(const Ability& other) const;
    bool IsUpright() const;
    void StopEmote() const;

    /// Poses the car's targets for the seat, and attaches the character at the hips' one.
    void TakeSeat(const CharacterRigData& seat);
    void BeginEntering();
    void SettleInVehicle();
    /// Chooses where the character will stand. False when there is no room.
    bool FindWayOut();
    void BeginExiting();
    void LeaveVehicle();

    Ref<IVehicleSource> m_VehicleSource;

private:
    std::optional<Vector3> FindExitPoint() const;
    void SetCarCollisionsIgnored(bool ignore) const;
    void SetRootMotion(bool enabled) const;
    Routine CheckTransition();

    std::string m_AnimatorState;
    std::string m_AttachPointName;
    Ref<SceneObject> m_AttachTransform;
    std::optional<Vector3> m_ExitPoint;
    std::vector<Ref<SkinnedMeshRenderer>> m_HiddenMeshes;
    std::vector<Ref<SkinnedMeshRenderer>> m_ShadowlessMeshes;
    bool m_StartInterpolation = true;
    bool m_IsTransitionToState = false;
    RoutineHandle m_TransitionRoutine;
};

/// Between each of the car's colliders and each that the character has or treats as its own.
void IgnoreVehicleColliders(const CharacterLocomotion& character, std::span<const Ref<Collider>> vehicle, bool ignore);

}  // namespace NORV::Velkor
