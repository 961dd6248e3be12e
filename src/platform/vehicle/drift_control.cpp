/*
 * Computes the yaw acceleration that holds a sliding car at the angle the steering asks for. Each
 * step first decides whether the car is sliding and fades the engagement in or out, then compares
 * the wanted yaw rate with the real one. Timers, sway and the target angle carry over between
 * steps, so one instance serves one car and needs each step's own time.
 */
#include "platform/vehicle/drift_control.h"

#include <algorithm>
#include <cmath>

#include "platform/base/math.h"

namespace NORV {
namespace {

constexpr float Degree = DegToRad;

constexpr float MinSpeed = 3.5f;   // m/s
constexpr float FullSpeed = 7.5f;  // m/s
constexpr float EngageRate = 6;    // 1/s
constexpr float ReleaseRate = 3;   // 1/s

// What starts a slide
constexpr float BreakawayAngle = 11 * Degree;
constexpr float PowerOverTime = 0.35f;  // s at full lock and throttle; a shorter press only changes lane
constexpr float FlickTime = 0.3f;       // s from one lock to the other
constexpr float FlickSteer = 0.55f;

// What ends it
constexpr float CalmAngle = 5 * Degree;
constexpr float CalmTime = 0.25f;

// How the asked angle moves, per second. It sinks slowly under throttle, so that tapping a key holds it.
constexpr float SwingRate = 85 * Degree;
constexpr float SinkRateOnThrottle = 32 * Degree;
constexpr float SinkRateOffThrottle = 55 * Degree;
constexpr float AngleShareOffThrottle = 0.6f;

/// Beyond this the car is spinning, and the steering only keeps it turning.
constexpr float SpinAngle = 100 * Degree;
constexpr float SpinRate = 2.6f;

constexpr float SwayMemory = 6;  // s
constexpr float FullRecoverySway = 4 * Degree;

constexpr float AngleGain = 4;     // 1/s
constexpr float YawRateGain = 11;  // 1/s
constexpr float MaxYawAcceleration = 8;

}  // namespace

float DriftControl::Step(const Situation& now, float stepTime) {
    UpdateEngagement(now, stepTime);
    // A leaky sum: turning at a steady 0.1 rad/s, it settles at 0.1 * 6 = 0.6 rad, and old turns
    // fade out.
    m_Sway += (now.pathRate - m_Sway / SwayMemory) * stepTime;
    m_Recovery = Clamp01(-m_Sway * Sign(now.noseAngle) / FullRecoverySway);
    if (m_Engagement <= 0) {
        // Follows the nose while idle, so that a slide starts from the angle the car really has.
        m_TargetAngle = now.noseAngle;
        return 0;
    }
    const float correction = (WantedYawRate(now, stepTime) - now.yawRate) * YawRateGain;
    return std::clamp(correction, -MaxYawAcceleration, MaxYawAcceleration) * m_Engagement;
}

bool DriftControl::IsProvoked(const Situation& now, float stepTime) {
    const bool isPoweringOver = std::abs(now.steer) > 0.85f && now.throttle > 0.5f;
    m_FullLockTime = isPoweringOver ? m_FullLockTime + stepTime : 0;
    const float side = std::abs(now.steer) > FlickSteer ? Sign(now.steer) : 0;
    // Must be read before m_RecentSide is overwritten. Firm right steering leaves 1, which fades
    // to 0.5 in 0.15 s; firm left then gives -0.5, a flick.
    const bool isFlicked = side * m_RecentSide < 0;
    m_RecentSide = side != 0 ? side : MoveTowards(m_RecentSide, 0, stepTime / FlickTime);
    const bool isYanked = now.handbrake > 0.5f && std::abs(now.steer) > 0.15f;
    if (now.needsHandbrake) return isYanked;
    return isFlicked || isYanked || m_FullLockTime > PowerOverTime || std::abs(now.noseAngle) > BreakawayAngle;
}

void DriftControl::UpdateEngagement(const Situation& now, float stepTime) {
    const bool isCalm = std::abs(now.noseAngle) < CalmAngle && std::abs(m_TargetAngle) < CalmAngle;
    m_CalmTime = isCalm ? m_CalmTime + stepTime : 0;
    if (IsProvoked(now, stepTime)) {
        m_IsSliding = true;
        m_CalmTime = 0;
    }
    // Comes after the provocation, so that low speed or a ban wins over it.
    if (m_CalmTime > CalmTime || !now.isAllowed || now.speed < MinSpeed) m_IsSliding = false;

    // At 5.5 m/s, halfway between the limits, this gives 0.5.
    const float wanted = m_IsSliding ? glm::smoothstep(MinSpeed, FullSpeed, now.speed) : 0;
    m_Engagement += std::clamp(wanted - m_Engagement, -ReleaseRate * stepTime, EngageRate * stepTime);
}

float DriftControl::WantedYawRate(const Situation& now, float stepTime) {
    if (now.handbrake > 0.5f || std::abs(now.noseAngle) > SpinAngle) {
        m_TargetAngle = std::clamp(now.noseAngle, -now.maxAngle, now.maxAngle);
        return now.steer * SpinRate;
    }
    const float asked = now.steer * now.maxAngle * std::lerp(AngleShareOffThrottle, 1.0f, now.throttle);
    const float change = asked - m_TargetAngle;
    // True also when the steering is released, as the product is then 0; the target sinks instead
    // of swinging.
    const bool isSinking = change * now.steer <= 0;
    const float sinkRate = std::lerp(SinkRateOffThrottle, SinkRateOnThrottle, now.throttle);
    const float maxRate = isSinking ? sinkRate : SwingRate;
    const float targetRate = std::clamp(change * 2 * AngleGain, -maxRate, maxRate);
    m_TargetAngle += targetRate * stepTime;
    const float turnIn = targetRate + (m_TargetAngle - now.noseAngle) * AngleGain;
    // The nose angle is measured against the path, so the nose must turn as fast as the path just
    // to keep it.
    return now.pathRate + std::clamp(turnIn, -SpinRate, SpinRate);
}

}  // namespace NORV
