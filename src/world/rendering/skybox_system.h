#pragma once

#include "platform/scene/component.h"

namespace NORV {
class Camera;
}

namespace NORV::Velkor {

/// The root of a background that is modelled at full size, far beyond the far plane. While a camera draws, it is
/// shrunk towards that camera, which changes nothing in the picture; all other code finds it at the origin.
class SkyboxSystem : public Component {
public:
    float SkyboxScale() const { return 1.f / scalefactor; }

    int scalefactor = 64;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCameraBeginning(Camera& camera);
    void OnCameraEnded();
};

}  // namespace NORV::Velkor
