/*
 * Feeds the player's car data to whichever speed meter is on screen. SpeedMeter does the shared
 * work each late frame, speed and gears, and then calls ShowCar, where the analog or digital meter
 * draws revs and nitro in its own way. Marks that depend on the car's limits are set apart from
 * that in SetUpForCar, either at creation or when the car has spawned. Without a player car the
 * figures stay as they were.
 */
#include "ui/screens/hud/speed_meters.h"

#include "car/data/driving_events.h"
#include "car/data/nitro_data.h"
#include "car/driving/game_play_car_controller.h"
#include "core/data/game_settings.h"
#include "platform/base/text_format.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV::Velkor {
namespace {

constexpr float MilesPerKilometre = 0.62f;
/// The share of the tank at which the dial's nitro gauge is empty.
constexpr float EmptyNitroShare = 0.3f;

}  // namespace

void SpeedMeter::OnCreate() {
    Asset(Events::GamePlayChanges)->AddListener(this, &SpeedMeter::ApplyGamePlaySettings);
    ApplyGamePlaySettings();
    // A meter is made when it is first shown: with the HUD, before the car arrives, or later from the settings.
    if (const Ref<VehicleController> car = m_Vehicles->PlayerVehicle()) return SetUpForCar(*car);
    Asset(Events::CarSpawnComplete)->AddListener(this, &SpeedMeter::OnCarSpawnComplete);
}

void SpeedMeter::OnCarSpawnComplete(Ref<SceneObject> car) {
    if (const Ref<VehicleController> vehicle = car ? car->GetComponent<VehicleController>() : nullptr)
        SetUpForCar(*vehicle);
}

// Sets only the unit's label; OnLateFrame converts the figure by the unit in the vehicle settings.
void SpeedMeter::ApplyGamePlaySettings() {
    const SpeedUnit unit = Asset<GameSettingScriptableData>()->Value().gamePlayConfig.speedUnit;
    labelSpeedUnit->SetText(Localized(unit == SpeedUnit::KMPH ? "Hud Kmh" : "Hud Mph"));
}

void SpeedMeter::OnLateFrame() {
    const Ref<VehicleController> car = m_Vehicles->PlayerVehicle();
    if (!car) return;
    currentSpeed->SetText(
        FormatNumber(car->Speed() * (m_Settings->units == SpeedUnits::Mph ? MilesPerKilometre : 1), "0"));
    // Gears count from zero in the gearbox, so gear 0 reads "1". A direction that is not above
    // zero reads "R".
    currentGear->SetText(car->gearbox.direction > 0 ? std::to_string(car->gearbox.gear + 1) : "R");
    maxGear->SetText("/ " + std::to_string(car->gearbox.GearCount()));
    ShowCar(*car);
}

// Returns the fill read back from the bar, so that a needle placed by it agrees with the bar.
float SpeedMeter::ShowRpm(float rpm) {
    gamePlayRpm->SetText(Localized("Hud Rpm", FormatNumber(rpm, "0")));
    rpmSlider->SetFillAmount(InverseLerp(0, maxEngineRpm, rpm));
    return rpmSlider->FillAmount();
}

// The part of the scale above the car's highest revs: 8000 on a scale of 10000 gives 0.2.
float SpeedMeter::RedZoneShare(const VehicleController& car) const {
    return 1 - InverseLerp(0, maxEngineRpm, car.engine.maxRpm);
}

void AnalogMeterController::SetUpForCar(const VehicleController& car) {
    // The lead is added because the dial's red arc begins that far past the end of the scale,
    // where it is masked.
    rpmSliderRedZone->SetFillAmount(RedZoneShare(car) + RedZoneLead);
}

void AnalogMeterController::ShowCar(const VehicleController& car) {
    // The controller is looked up again when the player's car is another object. A car without one
    // falls back to the engine's own revs.
    if (!m_CarController || &m_CarController->Object() != &car.Object())
        m_CarController = car.GetComponent<GamePlayCarController>();
    needle->SetRotation(
        Lerp(minAngle, maxAngle, ShowRpm(m_CarController ? m_CarController->EngineRpm() : car.engine.rpm)));
    // A tank at 30 percent or less shows empty, half a tank gives 0.2, and from 95 percent on the
    // gauge is full at 0.65.
    carNitro->SetFillAmount(Clamp(car.nitrous.tank / Nitrous::FullTank - EmptyNitroShare, 0, FullNitroFill));
}

void DigitalMeterController::SetUpForCar(const VehicleController& car) {
    rpmSliderRedZone->SetFillAmount(RedZoneShare(car));
    m_NitroScale = car.nitrous.tank;
}

void DigitalMeterController::ShowCar(const VehicleController& car) {
    ShowRpm(car.engine.rpm);
    // The scale is zero until a car is set up, or if its tank was empty then; the bar stays empty
    // instead of dividing by zero.
    nitroSlider->SetFillAmount(m_NitroScale > 0 ? car.nitrous.tank / m_NitroScale : 0);
    nitroCount->SetText(std::to_string(Asset<NitroData>()->Value().availableNitroCount));
}

}  // namespace NORV::Velkor
