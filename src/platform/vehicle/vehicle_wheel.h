#pragma once

// A car's wheel: it sits beside a WheelCollider, gives it the grip of the ground below, moves the wheel's model and
// leaves skid marks. Switched off, it leaves the model alone and the collider goes on carrying the car.

#include "platform/physics/wheel_collider.h"
#include "platform/scene/data_asset.h"

namespace NORV {

class GroundMaterials;
class VehicleSettings;
struct GroundMaterial;

class VehicleWheel : public Component {
public:
    Ref<WheelCollider> collider;
    /// Centred on its own origin. It is hidden while the wheel's object is inactive.
    Ref<SceneObject> model;
    float width = 0.24f;
    float camber = 0;  ///< Degrees; positive leans the top inwards.
    float deflatedRadiusMultiplier = 0.8f;

    /// Into GroundMaterials. Whoever knows the ground writes it.
    int groundIndex = 0;
    bool canSteer = false;
    float additionalSteerAngle = 0;
    /// Presets then leave the collider's friction curves as they are; only their stiffness follows the ground.
    bool keepsOwnFriction = false;

    /// Raised once, shortly after the wheel was created, with the object that turns with the wheel.
    Multicast<Ref<SceneObject>> modelAligned;
    bool IsAligned() const { return m_IsAligned; }

    bool IsGrounded() const { return collider->IsGrounded(); }
    bool IsLeft() const { return Object().LocalPosition().x < 0; }
    const GroundMaterial& Ground() const;
    /// 0 while the tyre grips or barely moves, 1 in a full slide or spin.
    float TotalSlip() const;
    /// -1 locked, 1 spinning.
    float ForwardSlip() const;
    /// Degrees that the wheel has rolled.
    float RollAngle() const { return m_RollAngle; }

    bool IsDeflated() const { return m_InflatedRadius > 0; }
    void Deflate();
    void Inflate();

    /// For the controller. The shares scale what the ground gives.
    void SetGrip(float forwardShare, float sidewaysShare);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    int ExecutionOrder() const override { return -900; }

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void Align();

    Asset<GroundMaterials> m_Grounds;
    Asset<VehicleSettings> m_Settings;
    Ref<RigidBody> m_Body;
    bool m_IsAligned = false;
    float m_InflatedRadius = 0;
    float m_RollAngle = 0;
    int m_LastSkidMark = -1;
};

}  // namespace NORV
