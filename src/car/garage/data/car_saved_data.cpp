/*
 * Ties each saved-data key to its member in a single list, which both the request for keys and the
 * parsing of the records walk through.
 */
#include "car/garage/data/car_saved_data.h"

namespace NORV::Velkor {
namespace {

// A new member must be added here as well; otherwise its key is missing from Keys() and Parse
// never fills it. The visitor must accept every member type, hence the generic lambdas.
template <class Visit>
void ForEachKey(CarSavedData& data, Visit visit) {
    visit(CarDataKeys::BodyPaint, data.bodyPaint);
    visit(CarDataKeys::WindshieldPaint, data.windshieldPaint);
    visit(CarDataKeys::SelectedVisualUpgrades, data.selectedVisualUpgrades);
    visit(CarDataKeys::DecalLayers, data.decalLayers);
    visit(CarDataKeys::WindowDecalLayers, data.windowDecalLayers);
    visit(CarDataKeys::TuneSettings, data.tuneSettings);
    visit(CarDataKeys::WheelSettings, data.wheelSettings);
    visit(CarDataKeys::SecretPoliceState, data.secretPoliceState);
    visit(CarDataKeys::DriftTuning, data.driftTuningSettings);
}

}  // namespace

std::vector<std::string> CarSavedData::Keys() {
    CarSavedData data;
    std::vector<std::string> keys;
    ForEachKey(data, [&](const char* key, auto&) { keys.emplace_back(key); });
    return keys;
}

CarSavedData CarSavedData::Parse(const DataRecords& records) {
    CarSavedData data;
    ForEachKey(data, [&]<class T>(const char* key, T& member) {
        const DataRecord* record = records.Find(key);
        if (!record) return;
        try {
            // The member is assigned only after the whole value has parsed, so a failure leaves it
            // empty rather than half filled.
            member = FromJson<T>(record->Value, {.safeEnumKeys = true});
        } catch (const JsonError& error) {
            Log::Error("The car's saved \"{}\" cannot be read: {}", key, error.what());
        }
    });
    return data;
}

}  // namespace NORV::Velkor
