/*
 * Turns a car's figures into visible changes of images, materials, particles, rectangles and
 * transforms. A group hands the telemetry to its elements and an element to its modules, whose
 * Update asks the base class for a smoothed value and uses it to blend between limits or to look
 * up a colour or texture. The smoothed value is each module's own state and moves on only when
 * that module is updated. Resting sizes and rotations are recorded by Initialize, which has to
 * come before the first Update.
 */
#include "world/effects/vfx_modules.h"

#include "platform/canvas/graphic.h"
#include "platform/canvas/rect_transform.h"
#include "world/effects/particles_group.h"

namespace NORV::Velkor {

// A range of {0, 200} turns a speed of 50 into 0.25. A property without a case gives 0, so the
// smoothed value sinks to 0.
float BaseVfxModule::TargetValue(const CarState& car) const {
    auto within = [](Vector2 range, float value) { return InverseLerp(range.x, range.y, value); };
    switch (effectiveProperty) {
        case EffectiveProperties::Speed:
            return within(minMaxSpeedRange, car.carSpeed);
        case EffectiveProperties::DriftAngle:
            return within(minMaxDriftAngleRange, car.driftAngle);
        case EffectiveProperties::Sleep:
            return within(minMaxSleepRange, car.totalSleep);
        case EffectiveProperties::Boost:
            return within(minMaxBoostRange, car.carBoost);
        case EffectiveProperties::AngularVelocity:
            return within(minMaxAngularVelocityRange, car.angularVelocity);
        case EffectiveProperties::SessionDriftPoints:
            return within(minMaxSessionDriftPointRange, car.driftSessionPoints);
        default:
            return 0;
    }
}

float BaseVfxModule::GetEvaluatedPropertyValue(const CarState& car) {
    // With smoothTime 1 and a frame of 0.02 s, a value of 0 moves to 0.01 when the target is 0.5.
    // The curve shapes only what is returned; the next call smooths on from the unshaped value.
    m_FinalValue = Lerp(m_FinalValue, TargetValue(car), Time::Delta() * smoothTime);
    return useAnimationCurve ? evaluationCurve.Evaluate(m_FinalValue) : m_FinalValue;
}

void ImageColorPropertyModule::Update(const CarState& car) {
    targetImage->SetColor(colorGradient.Evaluate(GetEvaluatedPropertyValue(car)));
}

void MaterialFloatPropertyModule::Update(const CarState& car) {
    targetMaterial->SetFloat(materialProperty, Lerp(minValue, maxValue, GetEvaluatedPropertyValue(car)));
}

void MaterialVector2PropertyModule::Update(const CarState& car) {
    // The interpolated pair fills the first two components, and the other two are zero.
    targetMaterial->SetVector(materialProperty, {Lerp(minValue, maxValue, GetEvaluatedPropertyValue(car)), 0, 0});
}

void MaterialScaleModule::Update(const CarState& car) {
    targetMaterial->SetTextureScale("_Asphalt_Albedo", Lerp(minTilling, maxTilling, GetEvaluatedPropertyValue(car)));
}

void MaterialTextureModule::Update(const CarState& car) {
    // The curve may leave 0..1, and the clamp keeps the index inside the list. With five textures,
    // 0.6 gives 2.4 and so index 2.
    const float value = Clamp01(GetEvaluatedPropertyValue(car));
    if (!textures.empty())
        targetMaterial->SetTexture(propertyName, textures[RoundToInt(value * (textures.size() - 1))]);
}

void ParticleVfxModule::Update(const CarState& car) {
    particleElement->UpdateValue(true, GetEvaluatedPropertyValue(car));
}

void RectSizePropertyModule::Initialize() {
    m_DefaultSize = targetRect->Size();
}

void RectSizePropertyModule::Update(const CarState& car) {
    Vector2 size = blendingMode == BlendingMode::Override ? m_DefaultSize : targetRect->SizeDelta();
    size.x += Lerp(minValue.x, maxValue.x, GetEvaluatedPropertyValue(car));
    size.y += Lerp(minValue.y, maxValue.y, GetEvaluatedPropertyValue(car));
    targetRect->SetSize(size);
}

void TransformRotatePropertyModule::Update(const CarState& car) {
    // With limits 0 and 10, a value of 0.5 and an axis factor of 1, Override holds the target 5
    // degrees from its starting rotation; otherwise it turns 5 degrees further on each update.
    const Vector3 base =
        blendingMode == BlendingMode::Override ? m_DefaultRotation : targetTransform->LocalEulerAngles();
    targetTransform->SetLocalEulerAngles(base +
                                         rotationAxes * Lerp(minSpeed, maxSpeed, GetEvaluatedPropertyValue(car)));
}

void VfxElement::Initialize() {
    // OnStart and the first update share one initialization, whichever comes first. Modules have
    // to be added before it, since it does not run again for later ones.
    if (std::exchange(m_IsInitialized, true)) return;
    for (const auto& module : vfxModules) module->Initialize();
}

void VfxElement::UpdateValue(const CarTelemetryData& telemetry) {
    // An update ahead of the start would otherwise be taken for the resting size or rotation.
    Initialize();
    // List order matters where modules share a target: an additive one builds on what the earlier
    // ones left, an overriding one replaces it.
    for (const auto& module : vfxModules) module->Update(telemetry.Value());
}

void VfxGroup::UpdateValue(const CarTelemetryData& telemetry) {
    for (const Ref<VfxElement>& element : vfxElements) element->UpdateValue(telemetry);
}

}  // namespace NORV::Velkor
