/*
 * Scales the camera's field of view to the shape of the screen each time the component is enabled.
 */
#include "core/utility/camera_fov_adjuster.h"

#include "platform/camera_rig/virtual_camera.h"
#include "platform/render/window.h"

namespace NORV::Velkor {

void CameraFoVAdjuster::OnEnable() {
    Log::Info("================={}", bool(cameraRigCamera));
    if (!cameraRigCamera) return Log::Warning("CameraRig Virtual Camera not assigned.");
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    Log::Info("{}", aspect);
    // With the default values, an aspect of 2.0 gives 60 * 1.777 / 2.0, about 53.3 degrees.
    cameraRigCamera->lens.fieldOfView = baseFoV * aspectRatioThreshold / aspect;
}

}  // namespace NORV::Velkor
