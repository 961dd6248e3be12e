#pragma once

#include "camera_character/data/character_events.h"
#include "platform/character/character_locomotion.h"

namespace NORV {
class Animator;
class CharacterIK;
}  // namespace NORV

namespace NORV::Velkor {

/// A character further than this from the camera is held still: the ground under it may not be loaded.
inline constexpr float CharacterFreezeDistance = 450;

/// The player's character, and those that the game steers.
class CharacterLocomotionController : public CharacterLocomotion {
public:
    bool isControllable = true;
    Multicast<bool> onInsideArea;

    /// It then moves with the point, and is not simulated.
    void Attach(Ref<SceneObject> attachPoint);
    void Detach();
    /// It stays still there until the camera is near and there is ground under it.
    void Teleport(Vector3 position, Quaternion rotation);
    void EnableCharacter();
    void EnableSimulation() override;
    /// As its driver or as a passenger.
    bool IsInVehicle() const;

    Ref<Animator> GetAnimator() const;
    Ref<CharacterIK> CharacterIkComponent() const;
    void SetAnimatorForwardMovement(float value);
    void SetAnimatorHorizontalMovement(float value);

    bool IsInsideArea() const { return m_IsInsideArea; }
    void SetIsInsideArea(bool isInside);
    void ApplyCharacterSettings();

protected:
    void OnStart() override;
    void AfterMovement() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Freeze();
    Routine RepairMovementType();

    Asset<SimpleScriptableEvent> m_CharacterSettingsChangedEvent{Events::CharacterSettingsChanged};
    Ref<SceneObject> m_AttachedTransform;
    Ref<SceneObject> m_OriginalParent;
    bool m_IsFrozen = false;
    bool m_IsInsideArea = false;
};

/// Empty while the scene has no main camera.
std::optional<float> DistanceToCamera(const SceneObject& object);
/// What lies on the ground layer within 50 m below that point.
std::optional<RayHit> FindGroundBelow(Vector3 point);

/// On foot: the character turns to where the stick points and runs forwards, but backs away facing the view.
class AdventureCombat : public MovementType {
public:
    bool FirstPersonPerspective() const override { return false; }
    float GetDeltaYawRotation(float horizontal, float forward) const override;
    Vector2 GetInputVector(Vector2 input) const override;

protected:
    void OnCreate() override;

private:
    bool m_AimActive = false;
    std::vector<Ref<Ability>> m_ActiveUseFaceTargets;
};

/// In a car, and while the drone flies: input never turns the character.
class NullMovement : public MovementType {
public:
    bool FirstPersonPerspective() const override { return false; }
    float GetDeltaYawRotation(float, float) const override { return 0; }
    Vector2 GetInputVector(Vector2 input) const override { return input; }
};

}  // namespace NORV::Velkor
