#pragma once

#include "camera_character/data/camera_data.h"
#include "core/data/game_state.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/physics/contact.h"
#include "platform/vehicle/vehicle_camera.h"

namespace NORV {
class LineRenderer;
class WheelCollider;
}  // namespace NORV

namespace NORV::Velkor {

/// The vehicle camera, with its view chosen by the game's camera system.
class VelkorVehicleCamera : public VehicleCamera {
public:
    int cameraIndex = 0;
    /// For each index; the first also serves those beyond the list.
    std::vector<float> cameraNearClipPlains{0.3f, 0.05f, 0.05f, 0.5f, 0.3f, 1};

    void ChangeCamera() override {}
    void OnGameplayCameraChanged(const ChangeGameplayCameraEventArgs& change);
    /// Where the view is not available, it asks the camera system for the next one.
    void SetupVehicleCamera();

protected:
    void OnCreate() override;
};

/// On the player's car: shakes the camera rigs when it hits something.
class CarCollisionCameraRigImpulse : public Component, public ContactListener {
public:
    ImpulseDefinition impulseDefinition;
    float strength = 0.1f;
    /// Seconds, from a touch to a heavy crash.
    Vector2 minMaxRangeOfDuration{0.2f, 5};

    void OnContactBegin(const Contact& contact) override;
    void GenerateImpulseAtPositionWithVelocity(Vector3 position, Vector3 velocity);
};

/// A beam of light over a target, which grows with the distance so that it can always be seen.
class TargetPointVerticalShaft : public Component {
public:
    /// Of four points, in this object's space; the last two are moved.
    Ref<LineRenderer> lineRenderer;
    /// The marker at the top, a child of this object.
    Ref<SceneObject> heightTarget;
    /// Otherwise the top keeps to a height on the screen.
    bool adjustHeightBasedOnDistance = true;
    float maxHeight = 120;
    Vector2 minMaxDistance{20, 600};
    Vector2 minMaxWidth{1, 12};

private:
    void OnEnable() override { m_DefaultPosition = Object().Position(); }
    void OnFrame() override;

    Vector3 m_DefaultPosition;
};

class FollowWheelColliderTransform : public Component {
public:
    Ref<WheelCollider> wheelCollider;
    Ref<SceneObject> target;

private:
    void OnFrame() override;
};

}  // namespace NORV::Velkor
