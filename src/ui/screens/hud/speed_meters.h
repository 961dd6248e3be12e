#pragma once

// The two speed meters, of which the settings choose one. They only read the player's car.

#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"

namespace NORV {
class Image;
class RectTransform;
class SceneObject;
class Text;
class VehicleController;
class VehicleScene;
class VehicleSettings;
}  // namespace NORV

namespace NORV::Velkor {

class GamePlayCarController;

class SpeedMeter : public Component {
public:
    Ref<Text> labelSpeedUnit, gamePlayRpm, currentGear, currentSpeed, maxGear;
    Ref<Image> rpmSlider, rpmSliderRedZone;
    /// At the end of the scale.
    float maxEngineRpm = 10000;

protected:
    /// The marks that stay while one car is driven: its red zone, and the scale of the nitro bar.
    virtual void SetUpForCar(const VehicleController& car) = 0;
    virtual void ShowCar(const VehicleController& car) = 0;
    /// Returns the share of the scale.
    float ShowRpm(float rpm);
    float RedZoneShare(const VehicleController& car) const;

private:
    void OnCreate() override;
    void OnLateFrame() override;
    void ApplyGamePlaySettings();
    void OnCarSpawnComplete(Ref<SceneObject> car);

    Asset<VehicleScene> m_Vehicles;
    Asset<VehicleSettings> m_Settings;
};

class AnalogMeterController final : public SpeedMeter {
public:
    Ref<RectTransform> needle;
    /// The needle's rotation at the two ends of the scale.
    float minAngle = 135;
    float maxAngle = -132;
    Ref<Image> carNitro;

    /// The red zone's gauge starts this share of the scale beyond its end.
    static constexpr float RedZoneLead = 0.1f;
    /// The fill of the nitro gauge when it is full.
    static constexpr float FullNitroFill = 0.65f;

private:
    void SetUpForCar(const VehicleController& car) override;
    void ShowCar(const VehicleController& car) override;

    Ref<GamePlayCarController> m_CarController;
};

class DigitalMeterController final : public SpeedMeter {
public:
    Ref<Text> nitroCount;
    Ref<Image> nitroSlider;

private:
    void SetUpForCar(const VehicleController& car) override;
    void ShowCar(const VehicleController& car) override;

    /// The tank as the car arrived fills the nitro bar.
    float m_NitroScale = 0;
};

}  // namespace NORV::Velkor
