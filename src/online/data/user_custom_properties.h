#pragma once
/// What a player publishes of their car and career, so that others can show it.

#include "backend/data/friends.h"
#include "car/garage/data/car_configuration.h"

namespace NORV::Velkor {

/// It comes from another player: pass its tune and tyres through `CarConfiguration::WithinRange`. The servers and
/// the games read it alike, through `FromSent`, and the servers pass on only what they read.
struct UserCustomProperties {
    /// What cannot be read is logged and left empty.
    static UserCustomProperties GetCustomProperties(const std::string& json);
    /// As a client wrote it, read by the strict reader of what clients send: a member spelt otherwise is skipped,
    /// one of another type keeps its default (`dropped` hears of it), and a doubled key throws a `JsonError`.
    static UserCustomProperties FromSent(std::string_view json,
                                         std::function<void(const JsonError&)> dropped = nullptr);
    /// What a server passes on of a player's description of his car: what it read, with the career and rank of the
    /// player's own record, undercover only where `mayGoUndercover`. Nothing for text that cannot be read.
    static std::optional<std::string> Vouched(std::string_view json, CareerType career, int rank, bool mayGoUndercover);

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
