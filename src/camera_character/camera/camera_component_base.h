#pragma once

#include "camera_character/camera/camera_entity.h"
#include "camera_character/data/telemetry_properties.h"
#include "car/garage/data/car_telemetry.h"
#include "platform/base/curve.h"

namespace NORV::Velkor {

/// A module that follows one figure of the car's telemetry, as a smoothed value from 0 to 1.
class CameraComponentBase : public ICameraComponent {
public:
    bool enabled = true;
    /// Additive adds to the camera's present value, in every frame.
    BlendingMode blendingMode = BlendingMode::Additive;
    EffectiveProperties effectiveProperty = EffectiveProperties::Speed;
    /// x gives 0 and y gives 1.
    Vector2 minMaxSpeedRange, minMaxSleepRange, minMaxDriftAngleRange, minMaxBoostRange, minMaxAngularVelocityRange,
        minMaxAccelerationRange;
    bool useAnimationCurve = false;
    AnimationCurve evaluationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float smoothTime = 1;

    float GetRawValue() const;
    float GetRawValue(float figure) const;
    /// Each call smooths by one frame.
    float GetEvaluatedPropertyValue() { return GetEvaluatedPropertyValue(GetRawValue()); }
    float GetEvaluatedPropertyValue(float rawValue);

protected:
    const CarState& Telemetry() const { return m_CarTelemetryData->Value(); }
    bool IsOverride() const { return blendingMode == BlendingMode::Override; }
    /// The evaluated value, held to 0..1.
    float NextBlend() { return Clamp01(GetEvaluatedPropertyValue()); }

    template <class T>
    void Blend(T& target, const T& value) const {
        target = IsOverride() ? value : target + value;
    }

private:
    Asset<CarTelemetryData> m_CarTelemetryData;
    float m_FinalValue = 0;
    float m_VelocityRef = 0;
};

/// A module of one kind of camera. It rests until it has been given one.
template <class CameraType>
class CameraModuleOf : public CameraComponentBase {
public:
    void Initialize(Component& camera, const CarCameraProperties& properties) final {
        m_Camera = dynamic_cast<CameraType*>(&camera);
        if (m_Camera) SetUp(*m_Camera, properties);
    }
    void Update() final {
        if (enabled && m_Camera) Tune(*m_Camera);
    }

protected:
    virtual void SetUp(CameraType& camera, const CarCameraProperties& properties) {}
    virtual void Tune(CameraType& camera) {}

    Ref<CameraType> m_Camera;
};

inline float Within(Vector2 range, float t) {
    return Lerp(range.x, range.y, t);
}

}  // namespace NORV::Velkor
