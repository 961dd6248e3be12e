/*
 * Builds a car from a template and keeps track of which one is the player's. The options are set
 * before the object is activated, so the car has them by then.
 */
#include "platform/vehicle/vehicle_scene.h"

#include "platform/scene/catalogue.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV {

Ref<VehicleController> VehicleScene::Spawn(const ObjectTemplate& car, const Pose& pose,
                                           const VehicleSpawnOptions& options) {
    const Ref<SceneObject> object = car.Build({pose.position, pose.rotation});
    const Ref<VehicleController> vehicle = object->GetComponent<VehicleController>();
    if (!vehicle) {
        object->DestroyNow();
        return {};
    }
    vehicle->canControl = options.canControl;
    vehicle->engine.isRunning = options.isEngineRunning;
    object->SetActive(true);
    if (options.isPlayer) SetPlayerVehicle(vehicle);
    return vehicle;
}

void VehicleScene::SetPlayerVehicle(Ref<VehicleController> vehicle) {
    // Stored first, so that a listener that asks PlayerVehicle() gets the new car.
    m_PlayerVehicle = vehicle;
    playerVehicleChanged();
}

}  // namespace NORV
