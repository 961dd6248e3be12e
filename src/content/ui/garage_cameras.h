#pragma once

namespace NORV {
class Scene;
}

namespace NORV::Velkor {

/// A camera for each garage screen, part and decal side, and the manager that switches between them. It goes after
/// the garage's managers and its main camera.
void AddGarageViewCameras(Scene& scene);

}  // namespace NORV::Velkor
