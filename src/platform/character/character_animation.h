#pragma once

// What ties a character to its animator. Both components sit on the animator's object.

#include "platform/animation/animator.h"

namespace NORV {

class CharacterLocomotion;

/// The animator parameters that a character writes.
namespace CharacterParameter {
inline constexpr AnimatorId HorizontalMovement{"HorizontalMovement"};
inline constexpr AnimatorId ForwardMovement{"ForwardMovement"};
inline constexpr AnimatorId Moving{"Moving"};
inline constexpr AnimatorId Height{"Height"};
inline constexpr AnimatorId AbilityIndex{"AbilityIndex"};
inline constexpr AnimatorId AbilityChange{"AbilityChange"};
inline constexpr AnimatorId AbilityIntData{"AbilityIntData"};
inline constexpr AnimatorId AbilityFloatData{"AbilityFloatData"};
}  // namespace CharacterParameter

/// Writes the character's state into the animator, and turns its clip events into CharacterEvents.
class AnimatorMonitor : public Component {
public:
    Animator& GetAnimator() const;

    void SetMoving(bool moving);
    /// These two ease towards the value.
    void SetForwardMovement(float value);
    void SetHorizontalMovement(float value);
    /// A change also sets the trigger "AbilityChange".
    void SetAbilityIndex(int index);
    void SetAbilityChange();
    void SetAbilityIntData(int value);
    void SetAbilityFloatData(float value, float dampTime = 0);

    bool Moving() const;
    float ForwardMovement() const;
    float HorizontalMovement() const;

protected:
    void OnCreate() override;

private:
    mutable Ref<Animator> m_Animator;
};

/// Puts the feet on uneven ground and turns the head towards a point.
class CharacterIK : public Component {
public:
    /// The zero vector stands for straight ahead.
    void SetLookAtPosition(Vector3 position) { m_LookAtPosition = position; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnimatorIK();
    void PlaceFeet();
    void TurnHead();

    Ref<Animator> m_Animator;
    Ref<CharacterLocomotion> m_Locomotion;
    Vector3 m_LookAtPosition;
    Quaternion m_HeadTurn;
    /// How far the ground under each foot lies above the character's position.
    std::array<float, 2> m_FootLifts{};
};

}  // namespace NORV
