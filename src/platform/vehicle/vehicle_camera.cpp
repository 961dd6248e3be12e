/*
 * Places the view of the player's car late in each frame, in one of several modes. SwingBehind()
 * first eases yaw, slope, height and pace in whatever mode is on, and the views from behind and
 * above are built from those values. The other modes copy the pose of a mount: a point on the car,
 * or a scene camera that places itself and has registered with the shared scene asset on creation.
 */
#include "platform/vehicle/vehicle_camera.h"

#include "platform/base/random.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"

namespace NORV {
namespace {

// Has to match the number of entries in VehicleCameraMode, None included, because ChangeCamera()
// wraps round at it.
constexpr int ModeCount = 7;
constexpr float MountedFieldOfView = 62;
constexpr float TopHeight = 34;
constexpr float TopPitch = 62;
/// In a slide the view looks mostly where the car is going, so that the road stays ahead and the car shows its side.
constexpr float TravelShare = 0.78f;
constexpr float SwingRatePerDamping = 2.2f;
constexpr float HeightRate = 9;  // 1/s
constexpr float SlopeRate = 3;   // 1/s
constexpr float PaceRate = 2;    // 1/s
constexpr float JumpDistance = 15;
constexpr float Clearance = 0.3f;

float YawOf(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * RadToDeg;
}

// The share of the remaining way to cover in this frame, so that easing takes equally long at any
// frame rate. A rate of 9 over 1/60 s gives 1 - exp(-0.15), about 0.14.
float Ease(float rate) {
    return 1 - std::exp(-rate * Time::Delta());
}

Vector3 FocusOf(VehicleController& car) {
    return car.centerOfMass ? car.centerOfMass->Position() : car.Object().Position();
}

/// Pulls the view in where the world is in the way.
Vector3 InSightOf(Vector3 focus, Vector3 wanted) {
    const Vector3 from = focus + Axis::Up;
    // The ray runs past the wanted point by the clearance, so that a wall just behind it counts
    // too. A hit at 4 m puts the view 3.7 m along the ray.
    const auto hit = Physics::Raycast(from, wanted - from, Distance(from, wanted) + Clearance, {.fixedOnly = true});
    return hit ? from + Normalized(wanted - from) * std::max(hit->distance - Clearance, 1.0f) : wanted;
}

}  // namespace

void VehicleFixedCamera::OnCreate() {
    Asset<VehicleScene>()->fixedCamera = this;
}

float VehicleFixedCamera::Follow(VehicleController& car) {
    const Vector3 focus = FocusOf(car);
    if (Distance(Object().Position(), focus) > maxDistance) {
        // At a standstill the nose decides; at speed the velocity outweighs it, so a car rolling
        // backwards finds the camera where it is heading.
        const Vector3 ahead = Normalized(car.Body().Velocity() + car.Object().Forward());
        const Vector3 aside = Cross(Axis::Up, ahead) * (Random::Range(5.0f, 9.0f) * Sign(Random::Value() - 0.5f));
        Object().SetPosition(InSightOf(focus, focus + ahead * (maxDistance * 0.75f) + aside + Axis::Up * 2.5f));
    }
    Object().LookAt(focus);
    // Fits about 8 m into the view at the car's distance: 23 degrees at 20 m. Beyond about 38 m
    // the lower limit of 12 holds.
    return Clamp(2 * std::atan2(4.0f, Distance(Object().Position(), focus)) * RadToDeg, 12, 60);
}

void VehicleCinematicCamera::OnCreate() {
    Asset<VehicleScene>()->cinematicCamera = this;
}

float VehicleCinematicCamera::Follow(VehicleController& car) {
    m_Angle += degreesPerSecond * Time::Delta();
    const Vector3 focus = FocusOf(car);
    Object().SetPosition(InSightOf(focus, focus + Euler(8, m_Angle, 0) * Axis::Back * distance));
    Object().LookAt(focus + Axis::Up * 0.3f);
    return 42;
}

void VehicleCamera::OnCreate() {
    if (!actualCamera) actualCamera = GetComponentInChildren<Camera>(Search::IncludeInactive);
    m_Scene->playerCamera = this;
}

bool VehicleCamera::IsAvailable(VehicleCameraMode view) const {
    const Ref<VehicleController> car = m_Scene->PlayerVehicle();
    switch (view) {
        case VehicleCameraMode::None:
            return false;
        case VehicleCameraMode::ThirdPerson:
            return true;
        case VehicleCameraMode::Hood:
            return allowHood && car && car->hoodCamera;
        case VehicleCameraMode::Wheel:
            return allowWheel && car && car->wheelCamera;
        case VehicleCameraMode::Fixed:
            return allowFixed && m_Scene->fixedCamera;
        case VehicleCameraMode::Cinematic:
            return allowCinematic && m_Scene->cinematicCamera;
        case VehicleCameraMode::Top:
            return allowTop;
    }
    return false;
}

void VehicleCamera::ChangeCamera() {
    // Ends because ThirdPerson is always available. From Top the step wraps to None, which never
    // is, and goes on.
    do {
        mode = static_cast<VehicleCameraMode>((static_cast<int>(mode) + 1) % ModeCount);
    } while (!IsAvailable(mode));
}

void VehicleCamera::OnLateFrame() {
    const Ref<VehicleController> car = m_Scene->PlayerVehicle();
    if (!car || !IsAvailable(mode)) {
        // With the car forgotten, the next SwingBehind() snaps into place instead of sweeping over
        // from an old pose.
        m_Followed = {};
        return;
    }
    // Needed in the mounted views too, so that the eased values are current when the player
    // changes back.
    SwingBehind(*car);
    float fieldOfView = MountedFieldOfView;
    Ref<SceneObject> mount;
    if (mode == VehicleCameraMode::ThirdPerson) {
        fieldOfView = FollowFromBehind();
    } else if (mode == VehicleCameraMode::Top) {
        fieldOfView = FollowFromAbove();
    } else if (mode == VehicleCameraMode::Fixed) {
        fieldOfView = m_Scene->fixedCamera->Follow(*car);
        mount = m_Scene->fixedCamera->ObjectRef();
    } else if (mode == VehicleCameraMode::Cinematic) {
        fieldOfView = m_Scene->cinematicCamera->Follow(*car);
        mount = m_Scene->cinematicCamera->ObjectRef();
    } else {
        mount = mode == VehicleCameraMode::Hood ? car->hoodCamera : car->wheelCamera;
    }
    if (mount) Object().SetPose(mount->Position(), mount->Rotation());
    if (actualCamera)
        actualCamera->fieldOfView = FieldOfViewKeepingWidth(fieldOfView, actualCamera->Aspect(), narrowestAspect);
}

void VehicleCamera::SwingBehind(VehicleController& car) {
    const Vector3 focus = FocusOf(car);
    const Vector3 velocity = car.Body().Velocity();
    const Vector3 nose = car.Object().Forward();
    // Stays 0 in reverse, so that the view keeps behind the tail. At 19 km/h it is 0.5, and the
    // travel gets 0.78 * 0.5 = 0.39 of the direction.
    const float travelling = car.gearbox.direction > 0 ? InverseLerp(8, 30, car.Speed()) : 0;
    const float yaw = YawOf(Lerp(nose, Normalized(velocity), TravelShare * travelling));
    const float slope = car.IsGrounded() ? -std::asin(Clamp(Dot(Normalized(velocity), Axis::Up), -1, 1)) : 0;
    // A new car or a teleport makes every ease below 1, which sets the values at once.
    const bool hasJumped = m_Followed.Get() != &car || Distance(focus, m_LastFocus) > JumpDistance;
    const auto ease = [hasJumped](float rate) { return hasJumped ? 1 : Ease(rate); };

    m_Yaw = LerpAngle(m_Yaw, yaw, ease(std::abs(rotationDamping) * SwingRatePerDamping));
    m_Slope = Lerp(m_Slope, slope * RadToDeg * travelling, ease(SlopeRate));
    m_FocusHeight = Lerp(m_FocusHeight, focus.y, ease(HeightRate));
    m_Pace = Lerp(m_Pace, Clamp01(car.Speed() / fullFieldOfViewSpeed), ease(PaceRate));
    m_Followed = &car;
    m_LastFocus = focus;
}

float VehicleCamera::FollowFromBehind() {
    const Vector3 focus(m_LastFocus.x, m_FocusHeight, m_LastFocus.z);
    const Quaternion behind = Euler(m_Slope, m_Yaw, 0);
    const Vector3 wanted = focus + behind * (Vector3(0, height, -distance) + offset);
    Object().SetPose(InSightOf(focus, wanted), behind * Euler(pitch, 0, 0));
    return Lerp(minFieldOfView, maxFieldOfView, m_Pace);
}

float VehicleCamera::FollowFromAbove() {
    const Quaternion down = Euler(TopPitch, m_Yaw, 0);
    // The 4 m along the view's own up axis put the car below the middle of the picture, which
    // shows more road ahead. The distance grows from 34 m to 51 m at full pace.
    Object().SetPose(m_LastFocus + down * Vector3(0, 4, -TopHeight * (1 + m_Pace / 2)), down);
    return minFieldOfView;
}

}  // namespace NORV
