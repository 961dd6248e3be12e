#pragma once

#include "car/garage/data/car_tuning.h"
#include "car/garage/upgrades/upgrade_controllers.h"

namespace NORV::Velkor {

class CarLodWheelController;

/// Carries the tyres and the tune onto the car's wheels, body and brakes. It holds no settings of its own.
class CarTuningUpgrade : public IVisualUpgrade {
public:
    /// The wheels' models come and go with the level of detail and the rim.
    void AddGeneratedWheel(Ref<CarLodWheelController> wheel) { m_WheelControllers.push_back(wheel); }
    void RemoveGeneratedWheel(Ref<CarLodWheelController> wheel) { std::erase(m_WheelControllers, wheel); }

    void ApplyTuneSettings(const CarTuneSettings& tune);
    void ApplyTireSettings(const CarTireSettings& tires);
    void ApplyTuneSettings(CarTuningType type, float value);

protected:
    void OnInitialize() override;

private:
    void Refresh();
    void ApplyToCollider(WheelCollider& wheel, CarTuningType type, float value) const;
    void ApplyToVehicle(VehicleController& vehicle, CarTuningType type, float value) const;

    std::vector<Ref<CarLodWheelController>> m_WheelControllers;
};

}  // namespace NORV::Velkor
