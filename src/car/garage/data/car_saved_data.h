#pragma once
/// The player's work on each owned car. On the back-end a car is a character, and this is that character's data.

#include "car/garage/data/car_configuration.h"
#include "platform/backend_client/records.h"

namespace NORV::Velkor {

namespace CarDataKeys {
inline constexpr char BodyPaint[] = "BodyPaint";
inline constexpr char WindshieldPaint[] = "WindshieldPaint";
inline constexpr char SelectedVisualUpgrades[] = "SelectedVisualUpgrades";
inline constexpr char DecalLayers[] = "DecalLayers";
inline constexpr char WindowDecalLayers[] = "WindowDecalLayers";
inline constexpr char TuneSettings[] = "CarTuneSettings";
inline constexpr char WheelSettings[] = "CarWheelSettings";
inline constexpr char SecretPoliceState[] = "SecretPoliceState";
inline constexpr char DriftTuning[] = "DriftTuningSettings";
}  // namespace CarDataKeys

/// One member for each key; empty where nothing is saved.
struct CarSavedData {
    static std::vector<std::string> Keys();
    /// A value that cannot be read is logged and left out; the others are kept.
    static CarSavedData Parse(const DataRecords& records);

    std::optional<CarPaintPreset> bodyPaint;
    std::optional<WindShieldPaintData> windshieldPaint;
    std::optional<FittedParts> selectedVisualUpgrades;
    std::optional<DecalDesign> decalLayers;
    std::optional<DecalDesign> windowDecalLayers;
    std::optional<CarTuneSettings> tuneSettings;
    std::optional<CarTireSettings> wheelSettings;
    std::optional<bool> secretPoliceState;
    std::optional<DriftTuningSettings> driftTuningSettings;
};

/// Its value holds what was last read or saved, by character id.
class BackendCharacterData : public BaseScriptableData<OrderedMap<std::string, CarSavedData>> {
public:
    /// The characters whose data is still to be read.
    std::vector<std::string> charactersToGet;
    Multicast<> characterDataInitialized;
    /// Saves the selected car's tune: whether it counts as a tuning session; the answer is success and a message.
    Multicast<bool, const Action<bool, const std::string&>&> carTuneSettingsUpdated;
    Multicast<const Action<>&> resetCarTuningCounters;
};

}  // namespace NORV::Velkor
