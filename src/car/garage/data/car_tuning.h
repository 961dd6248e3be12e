#pragma once
/// What the tuning screen changes.

#include "platform/base/json.h"

namespace NORV::Velkor {

inline constexpr float InchesPerMetre = 39.37f;

BOOST_DEFINE_ENUM_CLASS(CarTuningType, RimWidth, RimDiameter, TrackWidth, CarCamber, FrontSuspensionHeight,
                        RearSuspensionHeight, CurbWeight, Braking, SpringStiffness, TireProfile)

/// Sizes in inches. Each value is also the weight of one of the wheel's blend shapes.
struct CarTireSettings {
    std::vector<CarTuningType> GetMismatchedProperties(const CarTireSettings& other) const;
    /// In metres.
    float Radius() const { return tireOuterDiameter / InchesPerMetre * 0.5f; }

    float tireOuterDiameter = 20;
    float rimDiameter = 18;
    float tireWidth = 11;
    // Not in JSON.
    float tireRoundness = 10;
    float tireInflateSides = 0.1f;
};
DECLARE_JSON(CarTireSettings);

struct CarTuneSettings {
    std::vector<CarTuningType> GetMismatchedProperties(const CarTuneSettings& other) const;

    float carWeight = 1500;                ///< kg
    float brakeTorque = 2000;              ///< N·m
    float springStiffness = 35000;         ///< N/m
    float trackWidth = 0;                  ///< metres that each wheel moves outward
    float camber = 0;                      ///< degrees
    float frontSuspensionDistance = 0.2f;  ///< metres
    float rearSuspensionDistance = 0.2f;
};
DECLARE_JSON(CarTuneSettings);

}  // namespace NORV::Velkor
