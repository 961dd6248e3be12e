#pragma once

// A camera that follows the player's car. This component moves its own object; the Camera sits on a child, whose
// local pose is free for shakes. The object may be switched off while another camera is in use.

#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"

namespace NORV {

class Camera;
class VehicleController;
class VehicleScene;

enum class VehicleCameraMode { None, ThirdPerson, Hood, Wheel, Fixed, Cinematic, Top };

/// Stands by the road ahead of the car, and moves on when the car has gone by. One for each scene.
class VehicleFixedCamera : public Component {
public:
    float maxDistance = 70;

    /// Returns the field of view that keeps the car large.
    float Follow(VehicleController& car);

private:
    void OnCreate() override;
};

/// Circles the car slowly, close to the ground. One for each scene.
class VehicleCinematicCamera : public Component {
public:
    float distance = 7;
    float degreesPerSecond = 14;

    /// Returns the field of view.
    float Follow(VehicleController& car);

private:
    void OnCreate() override;

    float m_Angle = 150;
};

class VehicleCamera : public Component {
public:
    /// Found among the children when not set.
    Ref<Camera> actualCamera;
    VehicleCameraMode mode = VehicleCameraMode::ThirdPerson;
    bool allowHood = true;
    bool allowWheel = true;
    bool allowFixed = true;
    bool allowCinematic = true;
    bool allowTop = true;

    // Third person
    float distance = 6;
    float height = 1.7f;  ///< Above the car's centre of mass.
    float pitch = 7;
    Vector3 offset;  ///< In the camera's space.
    /// At rest and at `fullFieldOfViewSpeed`.
    float minFieldOfView = 52;
    float maxFieldOfView = 66;
    float fullFieldOfViewSpeed = 200;
    /// How quickly the view swings in behind the car; the sign does not matter.
    float rotationDamping = 3;
    /// Width ÷ height. A screen narrower than this sees more above and below rather than less at the sides; 0 keeps
    /// the vertical field of view on every screen.
    float narrowestAspect = 0;

    bool IsAvailable(VehicleCameraMode view) const;
    /// Goes on to the next available view.
    virtual void ChangeCamera();

protected:
    void OnCreate() override;
    void OnEnable() override { m_Followed = {}; }

private:
    void OnLateFrame() override;
    float FollowFromBehind();
    float FollowFromAbove();
    void SwingBehind(VehicleController& car);

    Asset<VehicleScene> m_Scene;
    /// Empty until the view has been put behind a car.
    Ref<VehicleController> m_Followed;
    Vector3 m_LastFocus;
    float m_Yaw = 0;
    float m_Slope = 0;
    float m_FocusHeight = 0;
    float m_Pace = 0;
};

}  // namespace NORV
