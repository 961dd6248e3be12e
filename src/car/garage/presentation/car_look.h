#pragma once

#include "car/garage/data/car_configuration.h"

namespace NORV::Velkor {

class CarProperties;
struct UserCustomProperties;

/// How a car should be dressed: the player's own as its configuration says, another's as its owner has published.
/// What was not published, or makes no sense for the car, is the car's default.
class CarLook {
public:
    explicit CarLook(const CarProperties& car);
    CarLook(const CarConfiguration& configuration, const UserCustomProperties& published)
        : m_Configuration(configuration), m_Published(&published) {}

    CarPaintPreset BodyPaint() const;
    WindShieldPaintData WindShieldPaint() const;
    const FittedParts& Parts() const;
    CarTireSettings Tires() const;
    CarTuneSettings Tune() const;
    CarPlatePtr Plate() const;
    bool IsSecretPolice() const;
    bool IsEngineHidden() const;
    /// Nothing while the player has no engine for the car.
    std::optional<int> EngineLevel() const;

private:
    const CarConfiguration& m_Configuration;
    /// Null for the player's own car.
    const UserCustomProperties* m_Published = nullptr;
};

}  // namespace NORV::Velkor
