/*
 * Shows a car's figures as animated percentage bars and its name on a plate, and lets the player
 * step through the cars. The Add functions build the widgets and hand them to the components,
 * which has to happen before data is set. CarDetailsHandler compares a car, engine upgrades
 * included, with the peak values and passes percentages to its binders. CarInformationItemRect
 * keeps the index of the shown car, from which stepping starts.
 */
#include "ui/screens/garage/car_details.h"

#include "core/data/scriptable_timer.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/text_format.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/render/texture.h"
#include "ui/framework/widgets/button_emitters.h"

namespace NORV::Velkor {
namespace {

constexpr int FullPercentage = 100;
constexpr float BarSeconds = 0.35f;
constexpr float BarHeight = 10;

Ref<CarDetailBinder> AddBar(Kit::Box column, Kit::Key key, Kit::IconName icon) {
    const Kit::Box entry = column.Column(Kit::Space::Tight).Named(std::string(key));
    const Kit::Box words = entry.Row(Kit::Space::Tight);
    words.Icon(icon, Kit::Size::Tiny).Tinted(Kit::Palette::Accent);
    words.Caption(key).Grow();

    const Ref<CarDetailBinder> binder = entry.Add<CarDetailBinder>();
    binder->valueText = words.Caption().Bold().Tinted(Kit::Palette::Text);
    binder->valueSlider = entry.ProgressBar().Height(BarHeight);
    return binder;
}

}  // namespace

bool IsCarUnlocking(const CarConfiguration& car) {
    return Asset<ScriptableTimerManager>()->GetTimer(car.carId).IsRunning();
}

// Number and bar share one rounded value, capped at 100: 62.5 shows 62% and fills to 0.62. The
// test above zero is false for NaN too, which would otherwise reach the cast to int.
void CarDetailBinder::SetData(float percentage) {
    // Halves go to the even neighbour. A peak of 0 gives no number at all.
    const float rounded = percentage > 0 ? std::nearbyint(std::min<float>(percentage, FullPercentage)) : 0;
    valueText->SetText(FormatText("{0}%", static_cast<int>(rounded)));
    // An earlier animation of the same bar has to stop, or both would write the fill amount.
    Tweens::KillAll(ObjectRef());
    Tweens::To(
        ObjectRef(), [this] { return valueSlider->FillAmount(); },
        [this](float fill) { valueSlider->SetFillAmount(fill); }, rounded / FullPercentage, BarSeconds)
        .SetEase(Ease::OutCubic);
}

void CarDetailsHandler::SetData(const CarConfiguration& car) {
    const CarEnginePtr engine = Asset<UserCarEnginesData>()->Value().CurrentEngine(car.carSegment);
    // Without an engine for the car's segment, the bars keep their former values.
    if (!engine) return;

    const CarPeakPerformance& peak = Asset<CarPeakPerformanceData>()->Value();
    // The car's default plus the engine's upgrade, as a share of the peak: 180 and 20 against 250
    // give 80.
    topSpeed->SetData((car.defaultSpeed + engine->upgradeSpeedKmh) / peak.maxCarSpeedKmh * FullPercentage);
    enginePower->SetData((car.defaultEngineTorque + engine->upgradeTorqueNm) / peak.maxEngineTorqueNm * FullPercentage);
    breakPower->SetData((car.defaultBrakeTorque + engine->upgradeBreakingTorqueNm) / peak.maxBrakeTorqueNm *
                        FullPercentage);
    fuelCapacity->SetData(FullPercentage);
}

void CarInformationItemRect::OnEnable() {
    UpdateCarData(Asset(CarPreferences::SelectedCarIndex)->Value());
}

void CarInformationItemRect::UpdateCarData(int index) {
    m_SelectedCarIndex = index;
    SetCarData(m_CarContainer->GetCarByIndex(index));
}

// A car given directly comes without a container index. The -1 makes SelectNextCar begin at index
// 0.
void CarInformationItemRect::UpdateCarData(Ref<CarConfiguration> car) {
    m_SelectedCarIndex = -1;
    SetCarData(car);
}

void CarInformationItemRect::SetCarData(Ref<CarConfiguration> car) {
    if (!car) return;
    carNameText->SetText(car->ShownCarName());
    carMakerText->SetText(car->ShownManufacturer());
    carRatingText->SetText(FormatText("{0}", car->performanceRanking));
    carPrBox->SetActive(car->performanceRanking > 0);
    carManufactureImage->SetSprite(Catalogue::Load<Sprite>(car->carManufacturerPreviewSprite));
}

// The index must lie in the container's range, which the loops below keep to. A car whose career
// type is None suits any career.
bool CarInformationItemRect::IsDrivable(int index) const {
    const CarConfiguration& car = *m_CarContainer->GetCarByIndex(index);
    const bool suitsCareer =
        car.carCareerType == CareerType::None || car.carCareerType == Asset<CareerData>()->GetActiveCareerType();
    return car.isCarPurchased && suitsCareer && !IsCarUnlocking(car);
}

void CarInformationItemRect::SelectNextCar() {
    for (int index = m_SelectedCarIndex + 1; index < m_CarContainer->CarCount(); ++index) {
        if (IsDrivable(index)) return SelectCar(index);
    }
    SelectCar(0);
}

void CarInformationItemRect::SelectPreviousCar() {
    // From the first car the search wraps to the end: with 5 cars, start becomes 5 and the loop
    // begins at 4.
    const int start = m_SelectedCarIndex == 0 ? m_CarContainer->CarCount() : m_SelectedCarIndex;
    for (int index = start - 1; index >= 0; --index) {
        if (IsDrivable(index)) return SelectCar(index);
    }
}

void CarInformationItemRect::SelectCar(int index) {
    const std::string carId = m_CarContainer->GetCarIdByIndex(index);
    // The request goes out first, so listeners of onCarStepped run after it and after the plate's
    // update.
    Asset(Events::CarSelectionRequest)->Raise(carId);
    UpdateCarData(index);
    onCarStepped.Invoke(carId);
}

Ref<CarDetailsHandler> AddCarDetails(Kit::Box column) {
    const Kit::Box bars = column.Column().Named("CarDetails");
    const Ref<CarDetailsHandler> details = bars.Add<CarDetailsHandler>();
    details->topSpeed = AddBar(bars, "Car Top Speed", "speed");
    details->enginePower = AddBar(bars, "Car Engine Power", "bolt");
    details->breakPower = AddBar(bars, "Car Brake Power", "album");
    details->fuelCapacity = AddBar(bars, "Car Fuel", "local_gas_station");
    return details;
}

Ref<CarInformationItemRect> AddNamePlate(Kit::Box column) {
    const Kit::Box row = column.Row().Named("NamePlate");
    const Ref<CarInformationItemRect> plate = row.Add<CarInformationItemRect>();
    plate->carManufactureImage = row.Picture(Kit::Size::Small);

    const Kit::Box words = row.Column(Kit::Space::None).Grow();
    const Kit::Box maker = words.Row(Kit::Space::Tight);
    plate->carMakerText = maker.Caption().Grow();
    const auto rating = maker.Chip().Named("Rating");
    // One chip serves as both text and box, so hiding carPrBox hides the rating with it.
    plate->carRatingText = rating;
    plate->carPrBox = rating;
    plate->carNameText = words.Heading().Named("CarName");
    return plate;
}

void AddCameraTouchArea(Kit::Screen screen) {
    const Kit::Box area = screen.Overlay().Named("CameraArea");
    // The image is invisible but still catches touches, which gives the overlay a surface to hit.
    const Ref<Image> surface = area.Add<Image>();
    surface->SetColor(Colors::Clear);
    surface->SetRaycastTarget(true);
    area.Add<CameraTouchToggleHelper>();
}

}  // namespace NORV::Velkor
