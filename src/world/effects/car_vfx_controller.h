#pragma once

#include "car/car_properties.h"
#include "car/garage/presentation/car_lod.h"

namespace NORV {
class ParticleSystem;
}

namespace NORV::Velkor {

struct ExhaustParticlesData;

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

/// Borrows a set of backfire effects for each exhaust pipe.
class CarLodVFXController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;
    void Release() override;

    std::vector<Ref<SceneObject>> carExhaustPoints;

private:
    std::vector<std::shared_ptr<ExhaustParticlesData>> m_ExhaustPoolItems;
};

}  // namespace NORV::Velkor
