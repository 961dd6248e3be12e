/*
 * Splits the garage in two: one scene holds the showroom and the decal painting, the other the
 * managers, cameras and screens that work on them. The order of the calls is the order in which
 * their components are added.
 */
#include "content/camera_character/camera_sets.h"
#include "content/car/car_content.h"
#include "content/car/decal_content.h"
#include "content/scenes/game_scenes.h"
#include "content/ui/car_showcase.h"
#include "content/ui/garage_cameras.h"
#include "content/ui/shell_content.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {

void BuildGarageScene(Scene& scene) {
    AddShowroom(scene);
    AddDecalPaintSystem(scene);
}

void BuildGarageControllerScene(Scene& scene) {
    // Cars
    AddGarageManagers(scene);

    // Characters

    // Cameras and screens
    AddGarageCamera(scene);
    AddGarageViewCameras(scene);
    AddCarShowcase(scene);
    AddMainInterface(scene);
}

}  // namespace NORV::Velkor
