#pragma once

#include "car/car_properties.h"

namespace NORV {
class ParticleSystem;
}

namespace NORV::Velkor {

/// A car's nitro effects: a flame at every exhaust and a trail at every brake light.
class CarVFXController : public Component, public CarComponent {
public:
    /// Makes the effects anew.
    void Initialize();
    bool NosActive() const { return m_NosActive; }
    void SetNosActive(bool isActive);
    /// Leaves NosActive as it is.
    void ToggleNosParticles(bool isOn);
    /// Also holds for effects that are made later.
    void AdjustNosExhaustPoints(std::vector<Ref<SceneObject>> exhaustPoints);

protected:
    void OnStart() override;

private:
    void OnFrame() override;
    void OnVehicleEnableDisable(bool isEnabled);
    void AdjustNosLightTrails(SceneObject& trail);
    void PlaceFlames();

    std::vector<Ref<ParticleSystem>> m_NosFx;
    std::vector<Ref<SceneObject>> m_ExhaustPoints;
    std::vector<Ref<SceneObject>> m_ClonedFlames;
    bool m_NosActive = false;
};

}  // namespace NORV::Velkor
