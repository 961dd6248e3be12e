#pragma once
/// What a player publishes of their car and career, so that others can show it.

#include "backend/data/friends.h"
#include "car/garage/data/car_configuration.h"

namespace NORV::Velkor {

/// It comes from another player: pass its tune and tyres through `CarConfiguration::WithinRange`.
struct UserCustomProperties {
    /// What cannot be read is logged and left empty.
    static UserCustomProperties GetCustomProperties(const std::string& json);

    std::string carId;
    CareerType careerType = CareerType::None;
    int careerRank = 0;
    bool secretPoliceEnabled = false;
    std::optional<CarPaintPreset> bodyPaint;
    std::optional<WindShieldPaintData> windShieldPaint;
    PlayerStatus playerStatus = PlayerStatus::Online;
    FittedParts selectedVisualPartItems;
    std::optional<CarTuneSettings> customizedCarTuneSettings;
    std::optional<CarTireSettings> customizedCarTireSettings;
    int engineLevel = 0;
    uint8_t hideVxEngine = 0;
    CarPlatePtr licensePlateInfo;
};
DECLARE_JSON(UserCustomProperties);

class UserCustomPropertyData : public DataAsset {
public:
    /// The JSON of the local player's selected car and career.
    std::string GetUserCustomPropertiesData(PlayerStatus status) const;
};

}  // namespace NORV::Velkor
