#pragma once

#include "car/car_properties.h"
#include "platform/scene/data_asset.h"

namespace NORV {
class VehicleSettings;
}

namespace NORV::Velkor {

/// Mixes two handling presets by the car's speed into the preset "Runtime", in steps, so that the cars need not take
/// it over in every frame.
class CarBehaviourModeBlender {
public:
    /// `maxSpeed` is that of the full blend for a car without tables; `blendDivisor` is the step, in percent.
    void Initialize(CarProperties& hub, std::string_view fromBehaviourName, std::string_view toBehaviourName,
                    float maxSpeed, int blendDivisor);
    void Update();
    void ResetBlend();
    float Blend01() const { return m_Blend01; }

private:
    void CalculateBlend(float speed);
    void ApplyBlend(float blend);

    Asset<VehicleSettings> m_Vehicles;
    Ref<CarProperties> m_CarProperties;
    // Indices of the presets
    int m_From = -1;
    int m_To = -1;
    int m_Runtime = -1;
    float m_MaxSpeed = 0;
    int m_BlendDivisor = 1;
    int m_LastBlendSegment = 0;
    int m_Blend = 0;
    float m_Blend01 = 0;
    bool m_IncreasingSpeedBlendReachedToEnd = false;
};

}  // namespace NORV::Velkor
