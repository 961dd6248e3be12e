#pragma once

/// The modules of virtual cameras, of mixing cameras and of the vehicle camera.

#include "camera_character/camera/camera_component_base.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/vehicle/vehicle_camera.h"

namespace NORV::Velkor {

/// Takes the car's controls away while its view is on.
class VcDisableCarInputModule : public ICameraComponent {
public:
    void Initialize(Component& camera, const CarCameraProperties& properties) override;
    void ToggleCameraComponent(bool state) override;

private:
    Ref<VehicleController> m_Car;
    /// The car's own setting, while this module holds it.
    std::optional<bool> m_DefaultInputState;
};

/// Puts the view into the character's head, looking the way the car points.
class VcOverrideFpsCameraTargetModule : public ICameraComponent {
public:
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;

    void Initialize(Component& camera, const CarCameraProperties& properties) override;
    void Update() override;
    void ToggleCameraComponent(bool state) override;

private:
    void ResetTargets() const;

    Ref<VirtualCamera> m_Camera;
    Ref<SceneObject> m_CarTarget;
};

class VcFollowOffsetModule : public CameraModuleOf<VirtualCamera> {
public:
    Vector3 targetOffset;

private:
    void SetUp(VirtualCamera& camera, const CarCameraProperties& properties) override;
    void Tune(VirtualCamera& camera) override;

    Vector3 m_DefaultFollowOffset;
};

/// The first child takes over as the followed figure rises.
class MixingAngularVelocityCameraModule : public CameraModuleOf<MixingCamera> {
    void Tune(MixingCamera& camera) override;
};

/// The second child takes over while the car is in the air.
class MixingGroundedCameraModule : public CameraModuleOf<MixingCamera> {
public:
    /// Rates a second: towards the second child, and back.
    float flyweightSmoothTime = 8;
    float groundedSmoothTime = 2;

private:
    void Tune(MixingCamera& camera) override;

    float m_Weight = 1;
};

class VehicleTPSFovModule : public CameraModuleOf<VehicleCamera> {
public:
    Vector2 tpsMinFovRange;
    Vector2 tpsMaxFovRange;

private:
    void Tune(VehicleCamera& camera) override;
};

class VehicleTPSNoiseModule : public CameraModuleOf<VehicleCamera> {
public:
    float amplitude = 0;  ///< metres

private:
    void Tune(VehicleCamera& camera) override;
};

}  // namespace NORV::Velkor
