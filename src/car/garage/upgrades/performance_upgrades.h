#pragma once

#include "car/garage/upgrades/upgrade_controllers.h"

namespace NORV::Velkor {

/// Changes how a car drives.
class IPerformanceUpgrade : public CarUpgrade {
public:
    /// When the car starts, and after each upgrade of its segment's engine.
    virtual void Apply() = 0;

protected:
    void OnInitialize() override { Apply(); }
};

class PerformanceUpgradeController : public UpgradeController<IPerformanceUpgrade> {
protected:
    void OnStart() override;
};

/// Adds the gains of the player's engine to the car's own figures.
class EnginePerformanceUpgrade : public IPerformanceUpgrade {
public:
    void Apply() override { UpgradeEngine(); }
    void UpgradeEngine();
};

/// Spreads the gears up to the car's top speed, so it goes after the engine.
class GearPerformanceUpgrade : public IPerformanceUpgrade {
public:
    void Apply() override { SetupFinalDriveRatio(); }
    void SetupFinalDriveRatio();
    /// For tuning a new car: derives the ratios and speeds from the first gear, the top speed and the hub's curve.
    void FindGears();
};

}  // namespace NORV::Velkor
