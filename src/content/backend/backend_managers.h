#pragma once

namespace NORV {
class Scene;
}

namespace NORV::Velkor {

/// The managers that sign in, talk to the back-end and mirror the player's inventory.
void AddBackendManagers(Scene& scene);

}  // namespace NORV::Velkor
