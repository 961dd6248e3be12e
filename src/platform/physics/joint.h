#pragma once

// Hangs a light part (a door, a bonnet) from its parent on a hinge. Locked, it holds the part where it was built.
// Unlocked, the part swings between the limits under gravity, the air and the jolts of the connected body, which is
// too heavy to feel it in turn.

#include "platform/scene/component.h"

namespace NORV {

class RigidBody;

class Joint : public Component {
public:
    Ref<RigidBody> connectedBody;
    // All three in the part's own space.
    Vector3 anchor;
    Vector3 axis = Axis::Right;
    Vector3 centerOfMass;
    /// Degrees; the range holds 0.
    float lowLimit = -20;
    float highLimit = 20;

    bool IsLocked() const { return m_IsLocked; }
    void SetLocked(bool isLocked);
    float Angle() const { return m_Angle; }

private:
    void OnPhysicsStep() override;
    void Place();

    bool m_IsLocked = true;
    Pose m_RestPose;
    float m_Angle = 0;
    float m_Rate = 0;
    Vector3 m_LastVelocity;
};

}  // namespace NORV
