/*
 * Turns the stored engine and gear data of a car into the numbers its vehicle controller drives
 * with. The upgrades run when the car starts and again when an engine of its segment is upgraded.
 * The engine writes torque, top speed and brake torque to the vehicle, and the gears then read
 * that top speed back from it. The engine also fills the shared specification with percentages of
 * the peak figures, which needs no vehicle.
 */
#include "car/garage/upgrades/performance_upgrades.h"

#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "platform/base/speed.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

/// At 5500 rpm.
constexpr float HorsepowerPerNewtonMetre = 5500.f / 7127;

// A peak of zero or less gives 0 instead of a division by zero. The result is not capped: 150
// against a peak of 100 gives 150.
float Percentage(float value, float peak) {
    return peak > 0 ? value / peak * 100 : 0;
}

}  // namespace

void PerformanceUpgradeController::OnStart() {
    UpgradeController::OnStart();
    // One listener for all, which keeps their order: the gears need the engine's new top speed.
    Asset<EngineUpgradedScriptableEvent>()->AddListener(this, [this](const EngineUpgradedEventEventArg& upgrade) {
        // The event is shared by all segments, so an upgrade of another segment's engine is
        // ignored here.
        if (upgrade.carSegment != Hub().carConfiguration->carSegment) return;
        for (const auto& each : m_Upgrades) each->Apply();
    });
}

void EnginePerformanceUpgrade::UpgradeEngine() {
    const CarConfiguration& car = Configuration();
    const CarEnginePtr engine = Asset<UserCarEnginesData>()->Value().CurrentEngine(car.carSegment);
    // Without a current engine both the figures and the vehicle keep what they had.
    if (!engine) return;

    const float torque = car.defaultEngineTorque + engine->upgradeTorqueNm;
    const float speed = car.defaultSpeed + engine->upgradeSpeedKmh;
    const float brake = car.defaultBrakeTorque + engine->upgradeBreakingTorqueNm;
    const CarPeakPerformance& peak = Asset<CarPeakPerformanceData>()->Value();
    CarSpecification& figures = Asset<CarSpecificationData>()->Value();
    figures.engineTorquePercentage = Percentage(torque, peak.maxEngineTorqueNm);
    figures.speedPercentage = Percentage(speed, peak.maxCarSpeedKmh);
    figures.brakingPercentage = Percentage(brake, peak.maxBrakeTorqueNm);
    // The torque becomes horsepower first: 400 Nm * 5500 / 7127 is about 309 hp, which is about 50
    // percent of a 617 hp peak.
    figures.enginePower = Percentage(torque * HorsepowerPerNewtonMetre, peak.maxEnginePowerHp);

    const Ref<VehicleController> vehicle = Hub().carController;
    // The figures above are already written, so a car without a vehicle controller still has its
    // percentages.
    if (!vehicle) return;
    vehicle->engine.maxTorque = torque;
    vehicle->maxSpeed = speed;
    // A tuned brake keeps its setting, with the engine's gain on top.
    vehicle->brakeTorque = brake + car.customizedTuneSettings.brakeTorque - car.defaultTuneSettings.brakeTorque;
    if (car.defaultEngineInertia > 0) vehicle->engine.inertia = car.defaultEngineInertia;
}

void GearPerformanceUpgrade::SetupFinalDriveRatio() {
    const Ref<VehicleController> vehicle = Hub().carController;
    if (!vehicle) return;

    const CarConfiguration& car = Configuration();
    Gearbox& gearbox = vehicle->gearbox;
    const int count = car.defaultGearCount;
    // The loop reads one ratio for each gear, so a table of another length falls back to the
    // gearbox's default gears.
    if (count != std::ssize(car.gearRatios)) return gearbox.UseDefaultGears(count, vehicle->maxSpeed);

    gearbox.gears.clear();
    for (int gear = 1; gear <= count; ++gear) {
        // The top speeds rise in even steps: 240 km/h over 6 gears gives 40, 80 and so on up to
        // 240. With a shift threshold of 0.75 the first gear shifts up at 30.
        const float topSpeed = vehicle->maxSpeed / count * gear;
        gearbox.gears.push_back({.ratio = car.gearRatios[gear - 1],
                                 .maxSpeed = static_cast<int>(topSpeed),
                                 .shiftUpSpeed = static_cast<int>(topSpeed * Clamp01(gearbox.shiftThreshold))});
    }
    gearbox.finalDrive = car.finalDriveRatio;
}

void GearPerformanceUpgrade::FindGears() {
    const Ref<VehicleController> vehicle = Hub().carController;
    // The first gear's ratio is the starting point and the number of gears is kept, so there must
    // be gears already.
    if (!vehicle || vehicle->gearbox.gears.empty()) return;

    Gearbox& gearbox = vehicle->gearbox;
    const int count = gearbox.GearCount();
    const float radius = Hub().wheelColliders.front()->radius;
    const float rpmLimit = gearbox.shiftUpRpm * 0.975f - 500;
    const float first = gearbox.gears.front().ratio;
    // Put into the speed formula in the loop, this ratio gives back about the vehicle's own top
    // speed, so maxSpeed and finalDrive must be set and not zero.
    const float last = rpmLimit * radius / (vehicle->maxSpeed * gearbox.finalDrive * 2.65f);
    for (int i = 0; i < count; ++i) {
        const float position = static_cast<float>(i) / count;
        const bool isLast = i == count - 1;
        Gear& gear = gearbox.gears[i];
        // The last gear is tested first, so a gearbox with a single gear takes the derived ratio
        // and not its old one.
        gear.ratio = isLast   ? last
                     : i == 0 ? first
                              : Lerp(first, last, Hub().Settings().gearRatioCurve.Evaluate(position));
        gear.maxSpeed =
            CeilToInt(MetresPerSecondToKmh(2 * Pi * radius * rpmLimit / (gearbox.finalDrive * gear.ratio * 60)));
        // Lower gears are held below the speed they could reach, less so the higher they are: with
        // 5 gears the factors are 0.5, 0.6, 0.7 and 0.8. A first gear good for 61 ends at 31, as
        // 30.5 is rounded up.
        if (!isLast) gear.maxSpeed = CeilToInt((0.5f + 0.5f * position) * gear.maxSpeed);
        gear.shiftUpSpeed = CeilToInt(gearbox.shiftThreshold * gear.maxSpeed);
    }
}

}  // namespace NORV::Velkor
