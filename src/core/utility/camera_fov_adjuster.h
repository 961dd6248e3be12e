#pragma once

#include "platform/scene/component.h"

namespace NORV {
class VirtualCameraBase;
}

namespace NORV::Velkor {

/// Keeps a camera's picture equally wide on every screen: wider screens get a narrower vertical field of view.
class CameraFoVAdjuster : public Component {
public:
    Ref<VirtualCameraBase> cameraRigCamera;
    /// Degrees, on a screen of the aspect below.
    float baseFoV = 60;
    float aspectRatioThreshold = 1.777f;

protected:
    void OnEnable() override;
};

}  // namespace NORV::Velkor
