/*
 * Turns a player's car and career into JSON and back. Both `GetCustomProperties` and `Vouched`
 * read through `FromSent`, but the first answers unreadable text with default properties, the
 * second with nothing. `GetUserCustomPropertiesData` writes the local player's text from the
 * career, car and engine assets.
 */
#include "online/data/user_custom_properties.h"

#include "car/garage/data/car_data_assets.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(UserCustomProperties, (),
            (carId, careerType, careerRank, secretPoliceEnabled, bodyPaint, windShieldPaint, playerStatus,
             selectedVisualPartItems, customizedCarTuneSettings, customizedCarTireSettings, engineLevel, hideVxEngine,
             licensePlateInfo));

UserCustomProperties UserCustomProperties::GetCustomProperties(const std::string& json) {
    // Serves two cases: a single dropped member, after which the rest is still used, and a thrown
    // error, after which nothing is.
    const auto report = [](const JsonError& error) { Log::Error("Unreadable player properties: {}", error.what()); };
    try {
        return FromSent(json, report);
    } catch (const JsonError& error) {
        report(error);
        return {};
    }
}

UserCustomProperties UserCustomProperties::FromSent(std::string_view json,
                                                    std::function<void(const JsonError&)> dropped) {
    JsonReadOptions options = ClientReading(std::move(dropped));
    options.safeEnumKeys = true;
    return FromJson<UserCustomProperties>(json, options);
}

std::optional<std::string> UserCustomProperties::Vouched(std::string_view json, CareerType career, int rank,
                                                         bool mayGoUndercover) {
    UserCustomProperties properties;
    try {
        properties = FromSent(json);
    } catch (const JsonError&) {
        // Only text that throws is refused; a member of the wrong type falls back to its default
        // unreported, as no `dropped` is passed.
        return std::nullopt;
    }
    properties.careerType = career;
    properties.careerRank = rank;
    // Permission can only take the flag away: a car sent with false stays false even where
    // `mayGoUndercover` is true.
    properties.secretPoliceEnabled = properties.secretPoliceEnabled && mayGoUndercover;
    return ToJson(properties);
}

std::string UserCustomPropertyData::GetUserCustomPropertiesData(PlayerStatus status) const {
    const Asset<CareerData> career;
    UserCustomProperties properties{.careerType = career->GetActiveCareerType(),
                                    .careerRank = career->Progression().currentRank,
                                    .playerStatus = status};
    const Ref<CarConfiguration> car = Asset<CarConfigurationData>()->Value();
    // With no car selected, the career, rank and status are still published, and the other members
    // keep their defaults.
    if (!car) return ToJson(properties);

    const UserCarEngineConfig& engines = Asset<UserCarEnginesData>()->Value();
    const CarEnginePtr engine = engines.CurrentEngine(car->carSegment);
    properties.carId = car->carId;
    properties.secretPoliceEnabled = car->secretPoliceEnable;
    properties.bodyPaint = car->bodyPaint;
    properties.windShieldPaint = car->windShieldPaint;
    properties.selectedVisualPartItems = car->selectedVisualPartItems;
    properties.customizedCarTuneSettings = car->customizedTuneSettings;
    properties.customizedCarTireSettings = car->customizedTireSettings;
    // A car whose segment has no current engine is published at level 1, while the default 0
    // remains when no car is selected.
    properties.engineLevel = engine ? engine->engineLevel : 1;
    properties.hideVxEngine = engines.hideVxEngine;
    properties.licensePlateInfo = car->licensePlateInfo;
    return ToJson(properties);
}

}  // namespace NORV::Velkor
