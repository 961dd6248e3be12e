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
    /// It remembers the top speed when it starts, so the upgrades must have started before it.
    int ExecutionOrder() const override { return 5; }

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
    float m_OriginalMaxSpeed = 0;
};

}  // namespace NORV::Velkor
