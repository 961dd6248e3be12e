#pragma once

/// Effects that follow the car's telemetry. Each module picks one figure, brings it into 0..1, smooths it, and maps it
/// onto one property of one target.
///
///     auto& glow = element->Add<ImageColorPropertyModule>();
///     glow.effectiveProperty = EffectiveProperties::SessionDriftPoints;
///     glow.minMaxSessionDriftPointRange = {0, 5000};

#include "camera_character/data/telemetry_properties.h"
#include "car/garage/data/car_telemetry.h"
#include "platform/base/curve.h"
#include "platform/render/render_types.h"
#include "platform/scene/component.h"

namespace NORV {
class Graphic;
class RectTransform;
}  // namespace NORV

namespace NORV::Velkor {

class Particle;

class BaseVfxModule {
public:
    virtual ~BaseVfxModule() = default;

    virtual void Initialize() {}
    virtual void Update(const CarState& car) = 0;
    /// Each call smooths by one frame.
    float GetEvaluatedPropertyValue(const CarState& car);

    /// For sizes and rotations: whether the module adds to the present state, or to the one at the start.
    BlendingMode blendingMode = BlendingMode::Additive;
    EffectiveProperties effectiveProperty = EffectiveProperties::Speed;
    /// x gives 0 and y gives 1.
    Vector2 minMaxSpeedRange, minMaxSleepRange, minMaxDriftAngleRange, minMaxBoostRange, minMaxAngularVelocityRange,
        minMaxSessionDriftPointRange;
    bool useAnimationCurve = false;
    AnimationCurve evaluationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    /// The share of the gap that is closed in a second.
    float smoothTime = 1;

private:
    float TargetValue(const CarState& car) const;

    float m_FinalValue = 0;
};

class ImageColorPropertyModule : public BaseVfxModule {
public:
    void Update(const CarState& car) override;

    Ref<Graphic> targetImage;
    Gradient colorGradient;
};

class MaterialFloatPropertyModule : public BaseVfxModule {
public:
    void Update(const CarState& car) override;

    MaterialPtr targetMaterial;
    std::string materialProperty;
    float minValue = 0, maxValue = 0;
};

class MaterialVector2PropertyModule : public BaseVfxModule {
public:
    void Update(const CarState& car) override;

    MaterialPtr targetMaterial;
    std::string materialProperty;
    Vector2 minValue, maxValue;
};

/// Sets the scale of a road's grain.
class MaterialScaleModule : public BaseVfxModule {
public:
    void Update(const CarState& car) override;

    MaterialPtr targetMaterial;
    Vector2 minTilling, maxTilling;
};

class MaterialTextureModule : public BaseVfxModule {
public:
    void Update(const CarState& car) override;

    MaterialPtr targetMaterial;
    std::string propertyName;
    std::vector<TexturePtr> textures;
};

class ParticleVfxModule : public BaseVfxModule {
public:
    void Update(const CarState& car) override;

    Ref<Particle> particleElement;
};

class RectSizePropertyModule : public BaseVfxModule {
public:
    void Initialize() override;
    void Update(const CarState& car) override;

    Ref<RectTransform> targetRect;
    Vector2 minValue, maxValue;

private:
    Vector2 m_DefaultSize;
};

class TransformRotatePropertyModule : public BaseVfxModule {
public:
    void Initialize() override { m_DefaultRotation = targetTransform->LocalEulerAngles(); }
    void Update(const CarState& car) override;

    Ref<SceneObject> targetTransform;
    Vector3 rotationAxes;
    /// Degrees; for each frame in the additive mode.
    float minSpeed = 0, maxSpeed = 0;

private:
    Vector3 m_DefaultRotation;
};

class VfxElement : public Component {
public:
    template <class Module>
    Module& Add() {
        return static_cast<Module&>(*vfxModules.emplace_back(std::make_unique<Module>()));
    }

    void Initialize();
    void UpdateValue(const CarTelemetryData& telemetry);

    std::vector<std::unique_ptr<BaseVfxModule>> vfxModules;

protected:
    void OnStart() override { Initialize(); }

private:
    bool m_IsInitialized = false;
};

class VfxGroup : public Component {
public:
    void UpdateValue(const CarTelemetryData& telemetry);

    std::vector<Ref<VfxElement>> vfxElements;
};

}  // namespace NORV::Velkor
