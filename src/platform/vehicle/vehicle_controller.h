#pragma once

// A car: on the root of an object with a RigidBody, above its VehicleWheels.
//
// Early in each frame it reads the driver's `inputs` (the player's devices for the player's car) and derives the
// `applied` ones. Game code may overwrite either in its own OnFrame; the next physics step drives with what is then
// in `applied`. Settings may be written at any time. Speeds are in km/h, angles in degrees, positive to the right.

#include "platform/base/speed.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/layers.h"
#include "platform/vehicle/drift_control.h"
#include "platform/vehicle/drivetrain.h"
#include "platform/vehicle/handling.h"
#include "platform/vehicle/vehicle_inputs.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace NORV {

class ParticleSystem;
class VehicleScene;

enum class DriveLayout { FrontWheel, RearWheel, AllWheel };

/// Which aids stepped in during the last physics step.
struct AidActivity {
    bool antiLockBrakes = false;
    bool stabilityControl = false;
    bool tractionControl = false;
    /// Switches stability control off, whatever the handling says.
    bool isStabilityControlBroken = false;
};

class VehicleController : public Component, public ContactListener {
public:
    /// Front left, front right, then the rear ones, left before right.
    std::vector<Ref<VehicleWheel>> wheels;
    /// Marks the body's centre of mass, which is set once, when the car is created.
    Ref<SceneObject> centerOfMass;
    /// Where the car camera sits for these views, if the car has them.
    Ref<SceneObject> hoodCamera;
    Ref<SceneObject> wheelCamera;

    Engine engine;
    Gearbox gearbox;
    Nitrous nitrous;
    DriveLayout driveLayout = DriveLayout::RearWheel;
    /// The car's own; see Handling().
    HandlingSettings ownHandling;
    float maxSpeed = 220;      ///< km/h.
    float brakeTorque = 2000;  ///< N·m for each wheel.
    float steerAngle = 40;     ///< The full lock.
    float downForce = 25;      ///< N for each m/s.
    /// 1 drops the clutch at once; with less it slips for longer, and the car pulls away more gently.
    float launch = 0;

    /// Without control the inputs are zero, and the car holds itself once it has stopped.
    bool canControl = true;
    /// Something else writes `inputs`: a recording or a computer driver.
    bool isExternallyControlled = false;
    VehicleInputs inputs;
    /// In reverse the pedals are swapped here, so that `throttle` always drives and `brake` always brakes.
    VehicleInputs applied;
    float clutchInput = 0;  ///< 1 is pressed. Cleared with each frame's inputs.
    /// Added to the steering as a share of the full lock, past all limits.
    float counterSteerInput = 0;

    AidActivity aidActivity;
    bool useCollisionParticles = true;
    /// Hard contacts loosen the DetachableParts near them. A game with its own damage model switches this off.
    bool useOwnDamage = true;
    LayerMask damageFilter = Layers::Everything;

    RigidBody& Body() const { return *m_Body; }
    /// Never negative.
    /// km/h, whichever way it travels. The body's velocities are in m/s.
    float Speed() const { return MetresPerSecondToKmh(m_Motion.speed); }
    /// The angle by which the car travels to the right of its nose, as a share of 90 degrees: -1..1.
    float DriftAngle() const;
    bool IsDrifting() const;
    /// Some wheel touches the ground.
    bool IsGrounded() const { return m_Motion.groundedWheels > 0; }
    /// How far the clutch is pressed, by the driver or by the car itself.
    float Clutch() const;
    /// What reaches the engine: the applied throttle, less shifts and fuel cuts.
    float EngineThrottle() const;
    /// The car's own settings under the selected preset.
    const HandlingSettings& Handling() const { return m_Handling; }
    bool IsPlayerVehicle() const;

    /// Past first gear these go into reverse and back, when the car is nearly standing.
    void ShiftUp();
    void ShiftDown();

    void OnContactBegin(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    int ExecutionOrder() const override { return -1000; }

private:
    /// The body at the start of the step, in m/s and radians.
    struct Motion {
        Quaternion rotation;
        Vector3 up = Axis::Up;
        Vector3 velocity;
        Vector3 localVelocity;
        float speed = 0;
        float yawRate = 0;
        /// Of the rear axle's travel against the nose, -pi..pi.
        float slipAngle = 0;
        int groundedWheels = 0;
    };

    void OnFrame() override;
    void OnPhysicsStep() override;

    // vehicle_controller.cpp
    void ChooseDirection();
    void ApplySelectedPreset();
    void MeasureMotion();
    bool IsDriven(size_t wheel) const;
    void RunEngine(float stepTime);
    void DriveWheels();
    void BrakeWheels();
    float StabilityBrake(size_t wheel);
    void ApplyBodyForces();
    void StayUpright(const Contact& contact);
    void ThrowSparks(const Contact& contact, int count);

    // vehicle_handling.cpp
    float SteeringLock() const;
    void Steer(float stepTime);
    void SetGrip();
    void ApplyAntiRoll();
    void AssistSteering(float stepTime);
    float GripYawAcceleration() const;
    Vector3 SlideAcceleration(Vector3 tyreAcceleration) const;

    Asset<VehicleSettings> m_Settings;
    Asset<VehicleScene> m_Scene;
    Ref<RigidBody> m_Body;
    Ref<ParticleSystem> m_Sparks;
    DriverControls m_Controls;
    DriftControl m_Drift;
    HandlingSettings m_Handling;
    Motion m_Motion;
    int m_AppliedSelection = -1;
    float m_WheelBase = 2.7f;
    float m_Steer = 0;
};

}  // namespace NORV
