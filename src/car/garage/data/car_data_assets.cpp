/*
 * Publishes the selected car, finds how a rarity looks and keeps the forced police rank in the
 * preferences. A selection writes its id, its index and the car itself to three shared assets.
 */
#include "car/garage/data/car_data_assets.h"

#include "car/garage/data/car_configuration.h"
#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

constexpr char ForcedRankKey[] = "ForcedEquipPoliceRank";

}  // namespace

DEFINE_JSON(CarPeakPerformance, (), (maxEngineTorqueNm, maxCarSpeedKmh, maxBrakeTorqueNm, maxFuel, maxEnginePowerHp));
DEFINE_JSON(NewCarData, (), (newCarNames, trendingCarNames));

void SelectCar(const std::string& carId) {
    const Asset<CarContainer> cars;
    // Both the stored index and the published car come from this lookup, which gives the first car
    // for an unknown id.
    const int index = cars->GetIndexByCarId(carId);
    Asset(CarPreferences::SelectedCarId)->SetValue(carId);
    Asset(CarPreferences::SelectedCarIndex)->SetValue(index);
    Asset<CarConfigurationData>()->SetValue(cars->GetCarByIndex(index));
}

const Rarity* RarityData::GetRarity(ItemRarity rarity) const {
    // `front()` below needs an entry, so an empty list has to leave here.
    if (Value().empty()) return nullptr;
    const auto entry = std::ranges::find(Value(), rarity, &Rarity::rarity);
    return entry == Value().end() ? &Value().front() : &*entry;
}

int SelectedCharacterDataWrapper::ForcedEquipPoliceRank() const {
    return Preferences::GetInt(ForcedRankKey);
}

void SelectedCharacterDataWrapper::SetForcedEquipPoliceRank(int rank) {
    Preferences::SetInt(ForcedRankKey, rank);
}

}  // namespace NORV::Velkor
