#pragma once

// How a car steers and which aids help it. A car has its own HandlingSettings; the selected HandlingPreset overrides
// the switches and holds the numbers inside its ranges. Angles are in degrees, speeds in km/h.

#include <string>

#include "platform/base/curve.h"
#include "platform/base/json.h"
#include "platform/physics/wheel_solver.h"

namespace NORV {

enum class SteeringType {
    Curve,     ///< The lock is `steeringCurve` at the speed.
    Linear,    ///< It falls from the full lock to the high-speed one.
    Constant,  ///< Always the full lock.
};

struct DrivingAids {
    bool steeringHelper = true;     ///< Turns the car as the steering asks, and its motion towards its nose.
    bool tractionHelper = true;     ///< Lets the front go first in a fast turn.
    bool angularDragHelper = true;  ///< Calms the body more the faster it goes.
    bool counterSteering = true;
    bool steeringLimit = true;  ///< No more lock than the front tyres can use.
    bool steeringSensitivity = true;
    bool antiLockBrakes = true;
    bool stabilityControl = true;  ///< Also leaves only the handbrake to start a slide.
    bool tractionControl = true;
};

struct SlideAids {
    bool slidingFriction = false;  ///< The tyres let go in a slide, and the steering then sets its angle.
    bool steeringTorque = false;   ///< Throttle helps the car to turn in.
};

struct SteeringShape {
    SteeringType type = SteeringType::Linear;
    AnimationCurve curve;
};

struct HandlingSettings {
    DrivingAids aids;
    SlideAids slide;
    SteeringShape steering;
    /// Also decides how far the car can be held sideways.
    float highSpeedSteerAngle = 8;
    float highSpeedSteerAngleAtSpeed = 120;
    float counterSteer = 0.5f;  ///< Share of the slip angle that the front wheels follow.
    float steeringSensitivity = 1;
    float steerHelperAngular = 0.5f;
    float steerHelperLinear = 0.1f;
    float tractionHelper = 0.1f;
    float antiRollFront = 9000;  ///< N/m
    float antiRollRear = 7000;
    float angularDragHelper = 0.2f;
};

struct ValueRange {
    float minimum = 0;
    float maximum = 0;

    float Hold(float value) const { return Clamp(value, minimum, maximum); }
};

struct HandlingPreset {
    std::string name;
    DrivingAids aids;
    SlideAids slide;
    SteeringShape steering;

    ValueRange highSpeedSteerAngle;
    ValueRange highSpeedSteerAngleAtSpeed;
    ValueRange counterSteer;
    ValueRange steeringSensitivity;
    ValueRange steerHelperAngular;
    ValueRange steerHelperLinear;
    ValueRange tractionHelper;
    ValueRange angularDragHelper;
    float minAntiRollFront = 0;
    float minAntiRollRear = 0;
    float maxShiftDelay = 0.3f;
    float angularDrag = 0.1f;  ///< Becomes the body's angular damping when the preset is applied.
    FrictionCurve forwardFriction;
    FrictionCurve sidewaysFriction;

    HandlingSettings ApplyTo(HandlingSettings own) const;
    /// Sets every number to its blend between the two presets, and leaves the switches alone.
    void BlendNumbers(const HandlingPreset& from, const HandlingPreset& to, float blend);
};

FrictionCurve Lerp(const FrictionCurve& from, const FrictionCurve& to, float blend);

DECLARE_JSON(FrictionCurve);
DECLARE_JSON(HandlingPreset);

}  // namespace NORV
