#pragma once

// What the car screens say about a car: its name plate and its four bars.

#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

/// Whether a car that was bought with coins is still on its way.
bool IsCarUnlocking(const CarConfiguration& car);

class CarDetailBinder final : public Component {
public:
    Ref<Text> valueText;
    /// The bar's fill.
    Ref<Image> valueSlider;

    void SetData(float percentage);
};

/// Shows a car's figures, with the player's engine in it, against the highest of the game.
class CarDetailsHandler final : public Component {
public:
    Ref<CarDetailBinder> topSpeed, enginePower, breakPower, fuelCapacity;

    void SetData(const CarConfiguration& car);
};

class CarInformationItemRect final : public Component {
public:
    Ref<Text> carNameText;
    Ref<Text> carMakerText;
    Ref<Text> carRatingText;
    Ref<SceneObject> carPrBox;
    Ref<Image> carManufactureImage;
    /// With the id of a car that was stepped to.
    Multicast<const std::string&> onCarStepped;

    void UpdateCarData(int index);
    void UpdateCarData(Ref<CarConfiguration> car);
    /// These step through the cars that the player can drive.
    void SelectNextCar();
    void SelectPreviousCar();

private:
    void OnEnable() override;
    void SetCarData(Ref<CarConfiguration> car);
    void SelectCar(int index);
    bool IsDrivable(int index) const;

    Asset<CarContainer> m_CarContainer;
    int m_SelectedCarIndex = -1;
};

/// Both add to a column.
Ref<CarDetailsHandler> AddCarDetails(Kit::Box column);
Ref<CarInformationItemRect> AddNamePlate(Kit::Box column);

/// Covers the screen behind its controls, and lets a drag turn the camera.
void AddCameraTouchArea(Kit::Screen screen);

}  // namespace NORV::Velkor
