#pragma once

#include "platform/scene/component.h"

namespace NORV {
class VehicleWheel;
}

namespace NORV::Velkor {

class ParticlesGroup;

/// On a wheel: throws up the ground under it, the more the longer it slides.
class SkidFxController : public Component {
public:
    /// -1 in the air.
    int GroundIndex() const;
    /// For a car whose wheels are not simulated here.
    void UpdateParticles(int groundIndex, float slip);

protected:
    void OnStart() override;

private:
    void OnPhysicsStep() override;

    Ref<VehicleWheel> m_Wheel;
    /// One for each ground material; empty where that has no pool.
    std::vector<Ref<ParticlesGroup>> m_WheelFxContainers;
    float m_FinalSlip = 0;
};

/// One step of a tyre effect's intensity: it climbs towards the slip at `riseRate` a second, and otherwise fades.
float CalculateTireIntensity(float intensity, float slip, float riseRate);

}  // namespace NORV::Velkor
