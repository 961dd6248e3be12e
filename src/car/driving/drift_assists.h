#pragma once

// Alternatives to the vehicle's own drift help, to be put on a car's root when trying out another feel.
// Angles are in degrees, positive while the car travels to the right of its nose.

#include "platform/scene/component.h"

namespace NORV {
class Collider;
class RigidBody;
class Text;
class VehicleController;
}  // namespace NORV

namespace NORV::Velkor {

/// Figures for scaling forces to a body's weight and size.
class AngularVelocityController : public Component {
public:
    Ref<Collider> mainCollider;

    float ForceFactor() const;
    float TorqueFactor() const { return AverageRadius() * ForceFactor(); }
    float AngularVelocityFactor() const;

private:
    float AverageRadius() const;
};

/// Counter-steers for the player and limits how fast the car may turn, up to a set drift angle.
class ArcadeDrift : public AngularVelocityController {
public:
    /// Shows the angle. May be empty.
    Ref<Text> driftAngleText;
    /// Sets the front wheels itself, instead of adding to the vehicle's steering.
    bool ControlSteerAngle = false;
    bool EnableSteerAngleMultiplier = true;
    float MinSteerAngleMultiplier = 0.05f;
    float MaxSteerAngleMultiplier = 1;
    float MaxSpeedForMinAngleMultiplier = 250;
    float SteerAngleChangeSpeed = 120;
    float MinSpeedForSteerHelp = 20;
    /// Degrees of steering for each degree of drift.
    float HelpSteerPower = 0.8f;
    float OppositeAngularVelocityHelpPower = 0.1f;
    float PositiveAngularVelocityHelpPower = 0.1f;
    float MaxAngularVelocityHelpAngle = 60;
    /// The limit of the yaw rate at the help angle, and when straight.
    float AngularVelucityInMaxAngle = 0.5f;
    float AngularVelucityInMinAngle = 3;

    float VelocityAngle() const { return m_VelocityAngle; }
    /// m/s
    float CurrentSpeed() const { return m_CurrentSpeed; }
    /// 1 forwards, -1 backwards, 0 standing.
    int CarDirection() const;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void ShapeYawRate();

    Ref<VehicleController> m_CarController;
    float m_CurrentSteerAngle = 0;
    float m_VelocityAngle = 0;
    float m_CurrentSpeed = 0;
    float m_SmoothSteeringInfluence = 0;
};

/// Counter-steers by the drift angle alone.
class ClassicDrift : public Component {
private:
    void OnCreate() override;
    void OnPhysicsStep() override;

    Ref<VehicleController> m_CarController;
};

struct PIDController {
    /// Once in each physics step.
    float Seek(float target, float current);

    float pCoeff = 0.8f;
    float iCoeff = 0.0002f;
    float dCoeff = 0.2f;
    float minimum = -1;
    float maximum = 1;
    float integral = 0;
    float lastProportional = 0;
};

}  // namespace NORV::Velkor
