#pragma once

// Makes its object move under gravity, forces and contacts, with the colliders on and under it as its shape.
//
// Moving the object moves the body. A kinematic body is moved only that way, and pushes others aside. During physics
// steps the object stands at the body's true pose; in the rest of the frame it is, with `interpolate`, between the
// last two steps. Fast bodies are swept, so they do not pass through thin walls.

#include <memory>

#include "platform/scene/component.h"

namespace NORV {

struct BodyState;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class RigidBody : public Component {
public:
    explicit RigidBody(float mass = 1);
    ~RigidBody() override;

    float Mass() const { return m_Mass; }
    void SetMass(float mass);
    /// In the object's space. Until it is set, it is the middle of the colliders.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(Vector3 local);
    Vector3 WorldCenterOfMass() const;

    bool IsKinematic() const { return m_IsKinematic; }
    void SetKinematic(bool isKinematic);
    /// A frozen body neither moves nor turns, but unlike a kinematic one it still touches the fixed world.
    bool IsFrozen() const { return m_IsFrozen; }
    void SetFrozen(bool isFrozen);

    /// The true pose, whatever the interpolation.
    Pose WorldPose() const;
    Vector3 Position() const { return WorldPose().position; }
    Quaternion Rotation() const { return WorldPose().rotation; }
    /// These jump: nothing is swept, pushed or interpolated on the way.
    void SetPosition(Vector3 position) { SetPose(position, Rotation()); }
    void SetRotation(Quaternion rotation) { SetPose(Position(), rotation); }
    void SetPose(Vector3 position, Quaternion rotation);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// rad/s, in world space.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);
    Vector3 VelocityAt(Vector3 worldPoint) const;

    /// Forces and accelerations act for one physics step. All are in world space, except the relative torque.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force) { AddTorque(Rotation() * torque, mode); }

    /// A body at rest falls asleep until something touches or moves it. One on wheels sleeps only when told to, and
    /// wakes when they are driven.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    float linearDamping = 0;  ///< 1/s
    float angularDamping = 0.05f;
    float maxAngularVelocity = 7;  ///< rad/s
    bool useGravity = true;
    bool interpolate = true;

    /// For code inside the physics layer.
    BodyState& State() const { return *m_State; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    int ExecutionOrder() const override { return -2001; }

private:
    std::unique_ptr<BodyState> m_State;
    float m_Mass;
    bool m_IsKinematic = false;
    bool m_IsFrozen = false;
};

}  // namespace NORV
