/*
 * Turns one figure of the car's state into a value that drives a camera effect. The chosen
 * property selects a row of Sources, whose range scales the figure, and GetEvaluatedPropertyValue
 * then smooths the result over time and may shape it with a curve.
 */
#include "camera_character/camera/camera_component_base.h"

namespace NORV::Velkor {
namespace {

struct Source {
    EffectiveProperties property;
    float CarState::* figure;
    Vector2 CameraComponentBase::* range;
};

// Each row ties a property to its figure and its range, so both GetRawValue overloads read the
// same pairing.
constexpr std::array Sources{
    Source{EffectiveProperties::Speed, &CarState::carSpeed, &CameraComponentBase::minMaxSpeedRange},
    Source{EffectiveProperties::DriftAngle, &CarState::driftAngle, &CameraComponentBase::minMaxDriftAngleRange},
    Source{EffectiveProperties::Sleep, &CarState::totalSleep, &CameraComponentBase::minMaxSleepRange},
    Source{EffectiveProperties::Boost, &CarState::carBoost, &CameraComponentBase::minMaxBoostRange},
    Source{EffectiveProperties::AngularVelocity, &CarState::angularVelocity,
           &CameraComponentBase::minMaxAngularVelocityRange},
    Source{EffectiveProperties::Acceleration, &CarState::acceleration, &CameraComponentBase::minMaxAccelerationRange},
};

/// Null for the drift points, which have no range.
const Source* SourceOf(EffectiveProperties property) {
    const auto found = std::ranges::find(Sources, property, &Source::property);
    return found == Sources.end() ? nullptr : &*found;
}

}  // namespace

float CameraComponentBase::GetRawValue() const {
    const Source* source = SourceOf(effectiveProperty);
    return source ? GetRawValue(Telemetry().*source->figure) : 0;
}

float CameraComponentBase::GetRawValue(float figure) const {
    const Source* source = SourceOf(effectiveProperty);
    // With a range of 0 to 200, a figure of 50 gives 0.25. A property without a row gives 0.
    return source ? InverseLerp((this->*source->range).x, (this->*source->range).y, figure) : 0;
}

float CameraComponentBase::GetEvaluatedPropertyValue(float rawValue) {
    // The value and its velocity carry over between calls, so a second call in one frame would
    // advance the smoothing twice. The curve's result is not fed back.
    m_FinalValue = SmoothDamp(m_FinalValue, rawValue, m_VelocityRef, smoothTime, Time::Delta());
    return useAnimationCurve ? evaluationCurve.Evaluate(m_FinalValue) : m_FinalValue;
}

}  // namespace NORV::Velkor
