#pragma once

// A body part that knocks loose and then falls off. Locked, it is a plain child of the car; moving, it swings on its
// Joint; broken, it is a body of its own, and is hidden after a while.

#include "platform/physics/joint.h"

namespace NORV {

class Collider;

enum class DetachablePartState { Locked, Moving, Broken };

class DetachablePart : public Component {
public:
    float strength = 100;
    float loosePoint = 60;
    float detachPoint = 0;
    bool isBreakable = true;
    float hideAfterSeconds = 5;
    float mass = 12;
    /// On the part's own object.
    Ref<Joint> joint;
    /// What a broken part lies on. May be empty.
    Ref<Collider> partCollider;
    Multicast<DetachablePartState> stateChanged;

    DetachablePartState State() const { return m_State; }
    /// Only while it is broken.
    Ref<RigidBody> Body() const { return m_Body; }
    /// From the part's drawn shape.
    float DistanceTo(Vector3 worldPoint) const;

    /// Takes 5 of its strength for each unit.
    void TakeImpulse(float impulse);
    /// Puts the part into that state whatever its strength, as on a copy of another player's car.
    void SetState(DetachablePartState state);
    virtual void OnRepair();

protected:
    void OnCreate() override;

private:
    void BreakOff();
    void Reattach();

    DetachablePartState m_State = DetachablePartState::Locked;
    float m_StartStrength = 0;
    Ref<SceneObject> m_Home;
    Pose m_HomePose;
    Ref<RigidBody> m_Body;
    RoutineHandle m_Hiding;
};

}  // namespace NORV
