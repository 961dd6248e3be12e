#pragma once

namespace NORV {
class Scene;
}

namespace NORV::Velkor {

/// The managers of the economy, careers, missions and the player's profile, for the initializer scene.
void AddProgressionManagers(Scene& scene);

}  // namespace NORV::Velkor
