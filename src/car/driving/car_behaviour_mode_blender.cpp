/*
 * Mixes two handling presets into a third, "Runtime", as the car's speed changes. Update turns the
 * speed into a percentage through CalculateBlend, rounds it down to a step, and has ApplyBlend
 * rewrite and select "Runtime" when that step changes. Initialize must run first, since it
 * supplies the car and the preset indices.
 */
#include "car/driving/car_behaviour_mode_blender.h"

#include "car/garage/data/car_configuration.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV::Velkor {
namespace {

// The blend from which each group of switches is the second preset's
constexpr float AidsThreshold = 0.5f;
constexpr float SlideThreshold = 0.6f;
constexpr float SteeringThreshold = 0.99f;

constexpr float MinSpeed = 10;
/// An entry of a table covers this many km/h above its speed.
constexpr int EntrySpan = 5;

}  // namespace

void CarBehaviourModeBlender::Initialize(CarProperties& hub, std::string_view fromBehaviourName,
                                         std::string_view toBehaviourName, float maxSpeed, int blendDivisor) {
    m_CarProperties = &hub;
    m_MaxSpeed = maxSpeed;
    m_BlendDivisor = std::max(blendDivisor, 1);
    m_From = m_Vehicles->PresetIndex(fromBehaviourName);
    m_To = m_Vehicles->PresetIndex(toBehaviourName);
    m_Runtime = m_Vehicles->PresetIndex("Runtime");
    if (m_From < 0 || m_To < 0) return Log::Error("From or To behaviour can not be found.");
    ApplyBlend(0);
}

void CarBehaviourModeBlender::Update() {
    const float speed = m_CarProperties->carController->Speed();
    // Slow or backward travel keeps the last blend, so a spin does not change the handling midway.
    if (m_CarProperties->state.carFaceAgainstVelocity <= 0 || speed <= MinSpeed) return;
    CalculateBlend(speed);
    // Whole-number division rounds down: with a step of 5, a blend of 63 gives segment 12 and
    // applies 0.6. The step also limits the top: a step of 7 ends at 98 percent, short of
    // SteeringThreshold.
    const int segment = m_Blend / m_BlendDivisor;
    if (std::exchange(m_LastBlendSegment, segment) != segment) ApplyBlend(Clamp01(segment * m_BlendDivisor / 100.0f));
}

void CarBehaviourModeBlender::ResetBlend() {
    ApplyBlend(0);
    m_LastBlendSegment = 0;
}

void CarBehaviourModeBlender::CalculateBlend(float speed) {
    const CarConfiguration& car = *m_CarProperties->carConfiguration;
    if (car.increasingSpeedBlendFactors.empty()) {
        m_Blend01 = Clamp01(speed / m_MaxSpeed);
        m_Blend = static_cast<int>(m_Blend01 * 100);
        return;
    }
    const bool isPolice = m_CarProperties->state.isPolice;
    const SpeedBlendFactors& rising =
        isPolice ? car.increasingSpeedBlendFactorsPolice : car.increasingSpeedBlendFactors;
    const SpeedBlendFactors& falling = isPolice ? car.reducingSpeedBlendFactorsPolice : car.reducingSpeedBlendFactors;
    // Once the rising table has given 100, the falling one counts until it gives 0, so one speed
    // can mean two blends.
    for (const auto& [from, percent] : m_IncreasingSpeedBlendReachedToEnd ? falling : rising) {
        // An entry at 40 covers speeds above 40 up to and including 45. A speed that no entry
        // covers leaves the blend as it was.
        if (speed <= from || speed > from + EntrySpan) continue;
        m_Blend = percent;
        m_Blend01 = Clamp01(percent / 100.0f);
        if (percent >= 100) m_IncreasingSpeedBlendReachedToEnd = true;
        if (percent <= 0) m_IncreasingSpeedBlendReachedToEnd = false;
        return;
    }
}

void CarBehaviourModeBlender::ApplyBlend(float blend) {
    // A preset that was not found has a negative index, which must not reach the lookups below.
    if (m_From < 0 || m_To < 0) return;
    const HandlingPreset& from = m_Vehicles->presets[m_From];
    const HandlingPreset& to = m_Vehicles->presets[m_To];
    HandlingPreset& runtime = m_Vehicles->presets.at(m_Runtime);
    // Switches cannot be averaged, so each group comes whole from one preset: at 0.55 the aids are
    // the second's, while slide and steering are still the first's.
    runtime.aids = (blend < AidsThreshold ? from : to).aids;
    runtime.slide = (blend < SlideThreshold ? from : to).slide;
    runtime.steering = (blend < SteeringThreshold ? from : to).steering;
    runtime.BlendNumbers(from, to, blend);
    if (!runtime.aids.stabilityControl && m_CarProperties && m_CarProperties->carController) {
        m_CarProperties->carController->aidActivity.isStabilityControlBroken = false;
    }
    m_Vehicles->SelectPreset(m_Runtime);
}

}  // namespace NORV::Velkor
