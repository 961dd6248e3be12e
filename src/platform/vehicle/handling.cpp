/*
 * Gives the handling types their JSON form, lays a preset over a car's own settings, and blends
 * two presets. The table of member pointers pairs each range of a preset with the setting it
 * limits, and both ApplyTo and BlendNumbers loop over it. A new ranged setting therefore needs a
 * row there and a place in the JSON list.
 */
#include "platform/vehicle/handling.h"

#include "platform/base/json_record.h"

namespace NORV {

// Boost.Describe knows just the enumerators listed here, so a new one has to be added.
BOOST_DESCRIBE_ENUM(SteeringType, Curve, Linear, Constant)
DEFINE_JSON(DrivingAids, (),
            (steeringHelper, tractionHelper, angularDragHelper, counterSteering, steeringLimit, steeringSensitivity,
             antiLockBrakes, stabilityControl, tractionControl));
DEFINE_JSON(SlideAids, (), (slidingFriction, steeringTorque));
DEFINE_JSON(SteeringShape, (), (type, curve));
DEFINE_JSON(ValueRange, (), (minimum, maximum));
DEFINE_JSON(FrictionCurve, (), (extremumSlip, extremumValue, asymptoteSlip, asymptoteValue));
DEFINE_JSON(HandlingPreset, (),
            (name, aids, slide, steering, highSpeedSteerAngle, highSpeedSteerAngleAtSpeed, counterSteer,
             steeringSensitivity, steerHelperAngular, steerHelperLinear, tractionHelper, angularDragHelper,
             minAntiRollFront, minAntiRollRear, maxShiftDelay, angularDrag, forwardFriction, sidewaysFriction));

namespace {

struct RangedSetting {
    ValueRange HandlingPreset::* range;
    float HandlingSettings::* setting;
};

constexpr RangedSetting RangedSettings[] = {
    {&HandlingPreset::highSpeedSteerAngle, &HandlingSettings::highSpeedSteerAngle},
    {&HandlingPreset::highSpeedSteerAngleAtSpeed, &HandlingSettings::highSpeedSteerAngleAtSpeed},
    {&HandlingPreset::counterSteer, &HandlingSettings::counterSteer},
    {&HandlingPreset::steeringSensitivity, &HandlingSettings::steeringSensitivity},
    {&HandlingPreset::steerHelperAngular, &HandlingSettings::steerHelperAngular},
    {&HandlingPreset::steerHelperLinear, &HandlingSettings::steerHelperLinear},
    {&HandlingPreset::tractionHelper, &HandlingSettings::tractionHelper},
    {&HandlingPreset::angularDragHelper, &HandlingSettings::angularDragHelper},
};

}  // namespace

// Works on a copy. Start from the car's own settings each time: an angle of 8 held to 10–20
// becomes 10, and would stay 10 under a later preset of 5–30.
HandlingSettings HandlingPreset::ApplyTo(HandlingSettings own) const {
    own.aids = aids;
    own.slide = slide;
    own.steering = steering;
    // A range left at its default of 0 to 0 forces the setting to 0.
    for (const auto& [range, setting] : RangedSettings) own.*setting = (this->*range).Hold(own.*setting);
    // A floor only: with a minimum of 12000, 9000 rises to it and 15000 stays.
    own.antiRollFront = std::max(own.antiRollFront, minAntiRollFront);
    own.antiRollRear = std::max(own.antiRollRear, minAntiRollRear);
    return own;
}

void HandlingPreset::BlendNumbers(const HandlingPreset& from, const HandlingPreset& to, float blend) {
    for (const auto& [range, setting] : RangedSettings) {
        // Both ends are computed before the range is written, so this preset may itself be `from`
        // or `to`.
        this->*range = {Lerp((from.*range).minimum, (to.*range).minimum, blend),
                        Lerp((from.*range).maximum, (to.*range).maximum, blend)};
    }
    for (const auto number : {&HandlingPreset::minAntiRollFront, &HandlingPreset::minAntiRollRear,
                              &HandlingPreset::maxShiftDelay, &HandlingPreset::angularDrag}) {
        this->*number = Lerp(from.*number, to.*number, blend);
    }
    forwardFriction = Lerp(from.forwardFriction, to.forwardFriction, blend);
    sidewaysFriction = Lerp(from.sidewaysFriction, to.sidewaysFriction, blend);
}

FrictionCurve Lerp(const FrictionCurve& from, const FrictionCurve& to, float blend) {
    // Filled by position, so the order must match the fields of FrictionCurve.
    return {Lerp(from.extremumSlip, to.extremumSlip, blend), Lerp(from.extremumValue, to.extremumValue, blend),
            Lerp(from.asymptoteSlip, to.asymptoteSlip, blend), Lerp(from.asymptoteValue, to.asymptoteValue, blend)};
}

}  // namespace NORV
