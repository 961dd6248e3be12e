#pragma once

#include <array>

#include "platform/camera_rig/virtual_camera.h"

namespace NORV {

/// A component on a free-look camera's object that supplies its input.
class IAxisInputProvider {
public:
    virtual ~IAxisInputProvider() = default;
    /// Pixels moved in this frame; axis 0 is horizontal, 1 vertical.
    virtual float GetAxisValue(int axis) = 0;
};

struct Recentering {
    bool enabled = false;
    /// Seconds without input before it begins.
    float waitTime = 1;
    /// About how long the way back takes.
    float recenteringTime = 2;
};

struct OrbitAxis {
    float value = 0;
    /// The input of the last frame.
    float inputValue = 0;
    /// Change of value for a drag across the screen's height.
    float speed = 0;
    /// Without a provider, "Mouse X" or "Mouse Y" take any drag as input.
    std::string inputAxisName;
    Recentering recentering;
};

struct Orbit {
    float height = 2;
    float radius = 5;
};

/// How the camera behaves on one orbit; between two orbits their values blend.
struct OrbitRig {
    /// How sluggishly the camera swings after the heading: 0 is rigid, 5 lags a quarter of a second.
    float yawDamping = 0;
    Composer composer;
    CameraNoise noise;
    /// Used in place of the camera's when `usesRigLenses` is set.
    float fieldOfView = 60;
};

/// Circles its follow target on three orbits: top, middle and bottom.
class FreeLookCamera : public VirtualCameraBase {
public:
    static constexpr int OrbitCount = 3;
    static constexpr float MiddleOrbit = 0.5f;

    enum class Heading {
        World,
        TargetForward,
        /// The way the target travels, so that a sliding car is seen from the side; its forward when slow or reversing.
        Velocity,
    };

    std::array<Orbit, OrbitCount> orbits{{{4, 4}, {2, 5}, {0.4f, 4.5f}}};
    std::array<OrbitRig, OrbitCount> rigs;
    bool usesRigLenses = false;

    /// Degrees clockwise around the target, -180 to 180; 0 is behind it. Its recentering leads back to the heading.
    OrbitAxis horizontal{.speed = 220, .inputAxisName = "Mouse X"};
    /// 0 is the bottom orbit, 1 the top.
    OrbitAxis vertical{.value = MiddleOrbit, .speed = -1.6f, .inputAxisName = "Mouse Y"};

    Heading heading = Heading::TargetForward;
    /// 0 to 10: how much the target's velocity is smoothed.
    int velocityFilterStrength = 4;
    /// How far the camera lags behind the target's bumps, in seconds.
    float heightLag = 0;

protected:
    CameraState Compute(float deltaSeconds) override;

private:
    struct AxisMotion {
        float idleSeconds = 0;
        float velocity = 0;
    };

    void UpdateAxis(int index, OrbitAxis& axis, float centre, float deltaSeconds);
    void TrackTarget(float yawDamping, float deltaSeconds);
    float WantedHeading() const;

    std::array<AxisMotion, 2> m_Motions;
    Vector3 m_TargetPosition;
    Vector3 m_Velocity;
    float m_Height = 0;
    float m_Heading = 0;
};

}  // namespace NORV
