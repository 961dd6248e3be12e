/*
 * Picks the car's view when a camera event arrives, shakes the camera on collisions, and each
 * frame fits a target's beam to the camera and moves an object along with its wheel collider. The
 * view depends on the event's index and on what the car offers; the other components work on their
 * own.
 */
#include "car/driving/velkor_vehicle_camera.h"

#include "core/utility/scene_object_extension.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"

namespace NORV::Velkor {
namespace {

// Indexed by cameraIndex, so its order must match that of cameraNearClipPlains.
constexpr VehicleCameraMode Views[] = {VehicleCameraMode::ThirdPerson, VehicleCameraMode::Hood,
                                       VehicleCameraMode::Wheel,       VehicleCameraMode::Fixed,
                                       VehicleCameraMode::Cinematic,   VehicleCameraMode::Top};

/// For landings and scrapes.
constexpr float FaintStrength = 0.01f;
constexpr float LongestShakeSpeed = 5;
/// The beam's top stands this share of the screen below its upper edge.
constexpr float BeamScreenOffset = -0.2f;

}  // namespace

void VelkorVehicleCamera::OnCreate() {
    VehicleCamera::OnCreate();
    Asset<ChangeGameplayCameraEvent>()->AddListener(this, &VelkorVehicleCamera::OnGameplayCameraChanged);
}

void VelkorVehicleCamera::OnGameplayCameraChanged(const ChangeGameplayCameraEventArgs& change) {
    if (change.cameraSystemType != CameraSystemType::Car) {
        mode = VehicleCameraMode::None;
        return;
    }
    cameraIndex = change.cameraIndex;
    SetupVehicleCamera();
}

void VelkorVehicleCamera::SetupVehicleCamera() {
    const auto isWithin = [this](size_t count) { return cameraIndex >= 0 && cameraIndex < count; };
    if (actualCamera && !cameraNearClipPlains.empty()) {
        actualCamera->nearPlane = cameraNearClipPlains[isWithin(cameraNearClipPlains.size()) ? cameraIndex : 0];
    }
    if (!isWithin(std::size(Views))) {
        mode = VehicleCameraMode::None;
    } else if (IsAvailable(Views[cameraIndex])) {
        mode = Views[cameraIndex];
    } else {
        // The mode stays as it was until the camera system answers with another change.
        Asset(Events::ChangeGameplayCameraUI)->Raise();
    }
}

void CarCollisionCameraRigImpulse::OnContactBegin(const Contact& contact) {
    const float upwards = Dot(Normalized(contact.impulse), Object().Up());
    // A push within about 18 degrees of straight up is a landing, and one almost level with the
    // car's floor is a scrape. A push from above has a negative value and shakes at full strength.
    const bool isFaint = upwards > 0.95f || (upwards >= 0 && upwards < 0.01f);
    GenerateImpulseAtPositionWithVelocity(
        contact.points.empty() ? Object().Position() : contact.points.front().position,
        contact.relativeVelocity * (isFaint ? FaintStrength : strength));
}

void CarCollisionCameraRigImpulse::GenerateImpulseAtPositionWithVelocity(Vector3 position, Vector3 velocity) {
    // A collision's velocity arrives already scaled by the strength. At 0.1, an impact at speed 25
    // comes in as 2.5, half of the longest shake speed, and lasts 0.2 + 0.5 * 4.8 = 2.6 s.
    impulseDefinition.duration =
        Lerp(minMaxRangeOfDuration.x, minMaxRangeOfDuration.y, Length(velocity) / LongestShakeSpeed);
    impulseDefinition.Emit(position, velocity);
}

void TargetPointVerticalShaft::OnFrame() {
    const Ref<Camera> camera = Camera::Main();
    if (!lineRenderer || !heightTarget || !camera) return;
    Vector3 top = Object().Position();
    // At the default ranges a camera 310 away is halfway, which gives a beam 6.5 wide and, when
    // the height follows the distance, a top 60 above the starting position.
    const float farness = InverseLerp(minMaxDistance.x, minMaxDistance.y, Distance(camera->Object().Position(), top));
    if (adjustHeightBasedOnDistance) {
        top = m_DefaultPosition + Axis::Up * (maxHeight * farness);
    } else {
        const Vector3 seen =
            GetPositionAtScreenHeight(*heightTarget, heightTarget->Position(), BeamScreenOffset, *camera);
        top.y = Clamp(seen.y, m_DefaultPosition.y, maxHeight);
    }
    heightTarget->SetPosition(top);

    const float height = heightTarget->LocalPosition().y;
    // The differing limits keep this point below the last one: with a maximum of 120, a marker at
    // height 0 gives 5 and 6, and one at 240 gives 110 and 120.
    lineRenderer->points.at(2) = Axis::Up * std::min(std::max(height / 2, 5.0f), maxHeight - 10);
    lineRenderer->points.at(3) = Axis::Up * std::min(std::max(height, 6.0f), maxHeight);
    lineRenderer->startWidth = lineRenderer->endWidth = Lerp(minMaxWidth.x, minMaxWidth.y, farness);
    if (const MaterialPtr material = lineRenderer->GetMaterial())
        material->SetFloat("_BeamWidth", lineRenderer->endWidth);
}

void FollowWheelColliderTransform::OnFrame() {
    const Pose pose = wheelCollider->WorldPose();
    target->SetPose(pose.position, pose.rotation);
}

}  // namespace NORV::Velkor
