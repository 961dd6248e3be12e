#pragma once

/// The modules that tune a free-look rig from the car's telemetry.

#include "camera_character/camera/camera_component_base.h"
#include "platform/camera_rig/free_look_camera.h"

namespace NORV::Velkor {

using FreeLookModule = CameraModuleOf<FreeLookCamera>;

/// Gives one orbit the yaw damping of the car's driving behaviour.
class FreeLookAngleDampingModule : public FreeLookModule {
public:
    int rigIndex = 0;

private:
    void SetUp(FreeLookCamera& camera, const CarCameraProperties& properties) override;
};

/// Brings the view back behind the car after the player has looked around, and puts it there when it comes on.
class FreeLookHeadingRecenterModule : public FreeLookModule {
public:
    /// Only switches the recentering, and leaves its times alone.
    bool toggleOnly = false;
    Vector2 waitTimeRange;
    /// At its upper end the recentering is off.
    Vector2 recenterTimeRange;
    /// A speed above this, in km/h, is a glitch of the car's first frames.
    float abnormalSpeedThreshold = 400;

    void ToggleCameraComponent(bool state) override;

private:
    void Tune(FreeLookCamera& camera) override;
    void HandleInitialSnapping(FreeLookCamera& camera);
    void SetRecenterTimeValue(Recentering& recentering, float seconds) const;

    double m_TimeSinceStateOn = 0;
    bool m_IsInitialSnappingActive = false;
};

class FreeLookHeadingVelocityModule : public FreeLookModule {
public:
    Vector2 targetVelocityRange;

private:
    void Tune(FreeLookCamera& camera) override;
};

/// Rolls the view with the drift angle.
class FreeLookLensDutchModule : public FreeLookModule {
public:
    /// A smaller drift angle counts as none.
    float clampedMinInputValue = 0;
    Vector2 minMaxDutch;

private:
    void Tune(FreeLookCamera& camera) override;
};

class FreeLookLensFovModule : public FreeLookModule {
public:
    Vector2 targetFovRange;

private:
    void Tune(FreeLookCamera& camera) override { Blend(camera.lens.fieldOfView, Within(targetFovRange, NextBlend())); }
};

class FreeLookLookAtOffsetModule : public FreeLookModule {
public:
    int orbitIndex = 0;
    Vector3 minOffset;
    Vector3 maxOffset;

private:
    void SetUp(FreeLookCamera& camera, const CarCameraProperties& properties) override;
    void Tune(FreeLookCamera& camera) override;

    std::optional<Vector3> m_DefaultOffset;
};

class FreeLookNoiseModule : public FreeLookModule {
public:
    int orbitIndex = 0;
    Vector2 minMaxAmplitude;
    Vector2 minMaxFrequency;

private:
    void Tune(FreeLookCamera& camera) override;
};

enum class FreeLookOrbitPropertyTypes { Height = 0, Radius = 1 };
BOOST_DESCRIBE_ENUM(FreeLookOrbitPropertyTypes, Height, Radius)

/// Sizes one orbit for the car, and stretches its height or its radius.
class FreeLookOrbitComponent : public FreeLookModule {
public:
    int orbitIndex = 0;
    FreeLookOrbitPropertyTypes orbitPropertyType = FreeLookOrbitPropertyTypes::Height;
    /// In per cent of the car's own measure.
    float targetOffset = 0;

private:
    void SetUp(FreeLookCamera& camera, const CarCameraProperties& properties) override;
    void Tune(FreeLookCamera& camera) override;
    float& Measure(FreeLookCamera& camera) const;

    float m_DefaultOrbitOffset = 0;
};

}  // namespace NORV::Velkor
