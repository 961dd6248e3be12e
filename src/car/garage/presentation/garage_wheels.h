#pragma once
/// How a car stands in the garage, and the brakes that are seen through its rims.

#include "car/car_properties.h"

namespace NORV::Velkor {

/// A braked wheel that carries a car on show and moves the wheel's model.
class GarageWheelCollider : public Component {
public:
    bool IsInitialized() const { return m_Initialized; }

    Ref<WheelCollider> wheelCollider;
    /// The wheel's model; once that has arrived, the pivot that it hangs on.
    Ref<SceneObject> wheelTransform;
    /// Metres outward.
    float wheelOffset = 0;
    /// Degrees; positive leans the top inward.
    float camber = 0;
    Multicast<Ref<SceneObject>> onWheelTransformGenerated;

protected:
    void OnStart() override { StartRoutine(CreatePivot()); }

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    Routine CreatePivot();
    float Side() const { return Sign(Object().LocalPosition().x); }

    float m_RotationValue = 0;
    bool m_Initialized = false;
};

class GarageCarController : public Component, public CarComponent {
public:
    /// After a moment, turns the front wheels so that they show their rims.
    void SetSteering();

    Ref<SceneObject> centerOfMass;
    Ref<GarageWheelCollider> frontLeftWheelCollider;
    Ref<GarageWheelCollider> frontRightWheelCollider;
    Ref<GarageWheelCollider> rearLeftWheelCollider;
    Ref<GarageWheelCollider> rearRightWheelCollider;

protected:
    void OnCreate() override;
};

/// A caliper that steers with a driven car's wheel but does not spin.
class DiscCaliper : public Component {
public:
    Ref<WheelCollider> wheelCollider;
    Ref<SceneObject> wheelTransform;
    bool disableRotation = false;

private:
    void OnLateFrame() override;
};

/// A caliper and its disc, which follow a wheel collider by themselves.
class DiscCaliperHub : public Component {
public:
    Ref<WheelCollider> wheelCollider;
    Ref<SceneObject> discTransform;
    bool disableCaliperRotation = false;

protected:
    void OnStart() override { m_DiscRotationValue = discTransform->LocalEulerAngles(); }

private:
    void OnFrame() override;

    Vector3 m_DiscRotationValue;
};

}  // namespace NORV::Velkor
