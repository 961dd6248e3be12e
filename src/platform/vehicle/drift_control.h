#pragma once

// What makes a slide controllable with a thumb or a key. A real drift is unstable and needs a driver's quick, fine
// hands; here the steering asks for an angle, and this class turns the car's nose to it. The tyres still decide the
// line that the car takes.

namespace NORV {

class DriftControl {
public:
    /// Angles are in radians and rates in rad/s, all positive to the right.
    struct Situation {
        float speed = 0;      ///< m/s
        float noseAngle = 0;  ///< Of the nose against the direction of travel.
        float yawRate = 0;
        float pathRate = 0;  ///< At which the direction of travel turns.
        float steer = 0;
        float throttle = 0;
        float handbrake = 0;
        float maxAngle = 0;  ///< Asked for by full steering under full throttle.
        bool isAllowed = false;
        /// Nothing else starts a slide.
        bool needsHandbrake = false;
    };

    /// Returns the yaw acceleration to apply, in rad/s².
    float Step(const Situation& now, float stepTime);

    /// 0 while the car grips, 1 in a slide.
    float Engagement() const { return m_Engagement; }
    /// 1 while the slide pulls the car back towards the course that it has lately left, else 0.
    float Recovery() const { return m_Recovery; }

private:
    bool IsProvoked(const Situation& now, float stepTime);
    void UpdateEngagement(const Situation& now, float stepTime);
    float WantedYawRate(const Situation& now, float stepTime);

    bool m_IsSliding = false;
    float m_Engagement = 0;
    /// How far the direction of travel has turned in the last few seconds.
    float m_Sway = 0;
    float m_Recovery = 0;
    float m_TargetAngle = 0;
    /// Of the last firm steering; it fades to 0.
    float m_RecentSide = 0;
    float m_FullLockTime = 0;
    float m_CalmTime = 0;
};

}  // namespace NORV
