#pragma once

#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"

namespace NORV {
class VehicleScene;
}

namespace NORV::Velkor {

class CarTelemetryData;
class ParticlesGroup;
class VfxGroup;

/// Drives the effects by which speed is felt, from the player's car.
class SpeedSenseVFXController : public Component {
public:
    std::vector<Ref<ParticlesGroup>> particleFx;
    std::vector<Ref<VfxGroup>> vfxGroups;
    /// The speeds, in km/h, at which the particles' intensity is 0 and 1.
    Vector2 minMaxSpeedRange;

private:
    void OnFrame() override;

    Asset<VehicleScene> m_Vehicles;
    Asset<CarTelemetryData> m_CarTelemetryData;
};

}  // namespace NORV::Velkor
