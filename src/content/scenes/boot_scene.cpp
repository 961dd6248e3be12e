#include "content/scenes/game_scenes.h"
#include "core/startup/bootstrap_manager.h"

namespace NORV::Velkor {

void BuildBootScene(Scene& scene) {
    scene.Add<BootstrapManager>()->skipVideo = true;
}

}  // namespace NORV::Velkor
