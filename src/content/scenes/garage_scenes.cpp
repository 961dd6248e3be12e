#include "content/scenes/game_scenes.h"
#include "content/ui/shell_content.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {

void BuildGarageScene(Scene& scene) {
    // The showroom, its lights and its spawn points
}

void BuildGarageControllerScene(Scene& scene) {
    // Cars

    // Characters

    // Cameras and screens
    AddMainInterface(scene);
}

}  // namespace NORV::Velkor
