#pragma once

#include "car/car_properties.h"
#include "car/data/nitro_data.h"

namespace NORV::Velkor {

/// On the player's car. One press uses one nitro item, and the boost then runs by itself until the tank is empty.
class NitroController : public Component, public CarComponent {
protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    /// Straight after the vehicle has read the driver, so that everything else sees the boost that is really given.
    int ExecutionOrder() const override { return -500; }

private:
    void OnFrame() override;
    void ControlOneShotNitro(VehicleController& vehicle);
    void ManageNitro(VehicleController& vehicle);
    void StartNitroCooldown();
    void DecreaseSpeedToOriginal();

    Asset<NitroData> m_NitroData;
    bool m_CanUseNitro = false;
    /// From the start of a boost until the button is released.
    bool m_IsNitroUseTriggered = false;
    bool m_IsStartedUseNitro = false;
    /// Taken at the first boost, when the engine upgrade has long been applied.
    std::optional<float> m_OriginalMaxSpeed;
};

}  // namespace NORV::Velkor
