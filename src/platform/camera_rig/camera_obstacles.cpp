#include "platform/camera_rig/camera_obstacles.h"

#include "platform/camera_rig/virtual_camera.h"
#include "platform/physics/physics.h"

namespace NORV {

Vector3 KeepCameraClear(Vector3 focus, Vector3 wanted, LayerMask obstacles, float& freeShare, float deltaSeconds) {
    constexpr float CameraRadius = 0.25f;
    constexpr float GroundClearance = 0.45f;
    constexpr float ReturnLag = 0.35f;
    constexpr float NearestShare = 0.1f;
    const QueryFilter filter{.layers = obstacles, .fixedOnly = true};

    // Rising ground lifts the camera rather than pulling it in. The probe starts no higher than a little over the
    // focus, so that it stays below a roof.
    const float probeTop = std::max(focus.y + 1, wanted.y);
    const float probeLength = probeTop - wanted.y + GroundClearance;
    if (const auto ground = Physics::Raycast({wanted.x, probeTop, wanted.z}, Axis::Down, probeLength, filter)) {
        wanted.y = ground->point.y + GroundClearance;
    }

    const float distance = Distance(focus, wanted);
    if (distance < CameraRadius) return wanted;
    const auto hit = Physics::SphereCast(focus, CameraRadius, (wanted - focus) / distance, distance, filter);
    const float allowed = hit ? std::max(hit->distance / distance, NearestShare) : 1;
    freeShare = std::min(allowed, Lerp(freeShare, allowed, DampingShare(ReturnLag, deltaSeconds)));
    return Lerp(focus, wanted, freeShare);
}

}  // namespace NORV
