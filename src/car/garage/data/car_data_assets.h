#pragma once
/// The garage's shared state: the selection, the figures on the car screens, and the looks of the rarities.

#include "core/data/preference_data.h"
#include "economy/data/inventory.h"
#include "platform/base/curve.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

class CarConfiguration;
class CharacterConfiguration;

/// The selected car. A car that is only being looked at is not selected.
class CarConfigurationData : public BaseScriptableData<Ref<CarConfiguration>> {};

/// A car lent for the next solo play in place of the selection, which it leaves as stored. Kept in memory only, so
/// that nothing the player chose is lost if play never starts; whoever lends it takes it back.
class PlayCarOverrideData : public BaseScriptableData<Ref<CarConfiguration>> {};

namespace CarPreferences {
inline constexpr AssetKey<StringPreferenceData> SelectedCarId{"SelectedCarId"};
inline constexpr AssetKey<IntPreferenceData> SelectedCarIndex{"SelectedCarIndex"};
/// Tunings applied since the last rewarded ad.
inline constexpr AssetKey<IntPreferenceData> CarTuningCounter{"CarTuningCounter"};
inline constexpr char HideVisualEngine[] = "HideVisualEngine";
}  // namespace CarPreferences

/// Stores the car's id and index and makes it the value of `CarConfigurationData`.
void SelectCar(const std::string& carId);

/// The highest figures of all cars, against which each car's are shown.
struct CarPeakPerformance {
    CarPeakPerformance GetClone() const { return *this; }

    float maxEngineTorqueNm = 0;
    float maxCarSpeedKmh = 0;
    float maxBrakeTorqueNm = 0;
    float maxFuel = 0;
    float maxEnginePowerHp = 0;
};
DECLARE_JSON(CarPeakPerformance);

class CarPeakPerformanceData : public BaseScriptableData<CarPeakPerformance> {};

/// Each in per cent of the peak.
struct CarSpecification {
    float engineTorquePercentage = 0;
    float speedPercentage = 0;
    float brakingPercentage = 0;
    float fuelPercentage = 0;
    float enginePower = 0;
};

class CarSpecificationData : public BaseScriptableData<CarSpecification> {};

/// Cars by their `realFullName`.
struct NewCarData {
    std::vector<std::string> newCarNames;
    std::vector<std::string> trendingCarNames;
};
DECLARE_JSON(NewCarData);

class NewCarConfigData : public BaseScriptableData<NewCarData> {};

struct Rarity {
    ItemRarity rarity = ItemRarity::Common;
    /// A Sprite.
    AssetReference icon;
    Gradient color;
    Gradient mainColor;
    Gradient secondColor;
};

class RarityData : public BaseScriptableData<std::vector<Rarity>> {
public:
    /// The first entry stands in for a rarity that has none; null only for an empty list.
    const Rarity* GetRarity(ItemRarity rarity) const;
};

struct SelectedCharacterDataWrapper {
    /// The police rank whose outfit the player chose, kept on the phone; 0 when none was chosen.
    int ForcedEquipPoliceRank() const;
    void SetForcedEquipPoliceRank(int rank);

    Ref<CharacterConfiguration> characterConfiguration;
};

class SelectedCharacterData : public BaseScriptableData<SelectedCharacterDataWrapper> {};

}  // namespace NORV::Velkor
