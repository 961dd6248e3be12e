#pragma once

#include "platform/base/curve.h"
#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/layers.h"

namespace NORV {
class VirtualCameraBase;
}

namespace NORV::Velkor {

class DroneData;

/// Flies the camera drone by the input in DroneData. The drone turns to where its camera looks; only its body tilts.
class DroneFlightController : public Component {
public:
    /// On a child.
    Ref<VirtualCameraBase> cameraRigCamera;
    Ref<SceneObject> droneBody;
    std::vector<Ref<SceneObject>> propellers;

    /// Metres a second. It descends half as fast as it climbs.
    float forwardThrustMultiplier = 7;
    float lateralThrustMultiplier = 7;
    float upwardThrustMultiplier = 15;
    float upwardThrustSmoothness = 5;
    /// Half the size of the box around its starting point that it may not leave; zero for none.
    Vector3 droneRange;

    float cameraRollFactor = 2;
    float cameraYawFactor = 4;
    /// Degrees down and, negative, up.
    float maxCameraXAngle = 60;
    float minCameraXAngle = -30;
    float droneRotationSmoothness = 5;
    float droneMaxFov = 60;
    float droneMinFov = 25;

    float movementMaxTiltAngle = 15;
    AnimationCurve movementTiltCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float tiltRecoveryFactor = 0.4f;
    float tiltActiveFactor = 0.6f;
    float tiltSmoothFactor = 5;
    /// Degrees a second at zero throttle.
    float propellerRotationSpeed = 1000;

    LayerMask obstacleLayer = 0;
    float raycastDistance = 2.5f;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void OnFrame() override;
    void OnLateFrame() override;
    void ReadKeys();
    void StopBeforeObstacles();
    void TiltBody();
    void Move();
    void KeepInRange();
    void TurnCamera();
    void SpinPropellers();

    Asset<DroneData> m_DroneData;
    float m_ThrottleInput = 0;
    Vector2 m_MoveInput;
    bool m_AreKeysFlying = false;
    float m_YawInput = 0;
    float m_RollInput = 0;
    float m_CurrentThrust = 0;
    Bounds m_AllowedBox;
    bool m_IsAlreadyShown = false;
};

}  // namespace NORV::Velkor
