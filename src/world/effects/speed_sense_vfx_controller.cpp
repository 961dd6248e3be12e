/*
 * Drives the speed effects from the player's car: particle groups get its speed as a share of
 * minMaxSpeedRange, while the other groups are handed the telemetry.
 */
#include "world/effects/speed_sense_vfx_controller.h"

#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "world/effects/particles_group.h"
#include "world/effects/vfx_modules.h"

namespace NORV::Velkor {

void SpeedSenseVFXController::OnFrame() {
    const Ref<VehicleController> car = m_Vehicles->PlayerVehicle();
    // Without a car the groups keep their last values.
    if (!car) return;
    const float intensity = InverseLerp(minMaxSpeedRange.x, minMaxSpeedRange.y, car->Speed());
    for (const Ref<ParticlesGroup>& group : particleFx) group->UpdateValue(true, intensity);
    for (const Ref<VfxGroup>& group : vfxGroups) group->UpdateValue(*m_CarTelemetryData);
}

}  // namespace NORV::Velkor
