#pragma once

/// Particle effects that follow one number, their intensity, which usually runs from 0 to 1. Each module maps it onto
/// one setting of a particle system.

#include "platform/base/curve.h"
#include "platform/particles/particle_system.h"

namespace NORV::Velkor {

class IParticleModule {
public:
    virtual ~IParticleModule() = default;
    virtual void Update(ParticleSettings& settings, bool isActive, float intensity) const = 0;
};

enum class ParticleEmissionType { RateOverTime, RateOverDistance };

class EmissionModule : public IParticleModule {
public:
    EmissionModule(ParticleEmissionType type, Vector2 minMaxIntensity, Vector2 minMaxEmission)
        : emissionType(type), minMaxIntensity(minMaxIntensity), minMaxEmission(minMaxEmission) {}

    void Update(ParticleSettings& settings, bool isActive, float intensity) const override;

    ParticleEmissionType emissionType;
    /// Nothing is emitted below the first.
    Vector2 minMaxIntensity;
    Vector2 minMaxEmission;
    /// Nor above the second.
    bool disableEmissionOnCrossRange = false;
};

class ColorModule : public IParticleModule {
public:
    explicit ColorModule(Gradient colorGradient) : colorGradient(std::move(colorGradient)) {}

    void Update(ParticleSettings& settings, bool isActive, float intensity) const override {
        if (isActive) settings.color = colorGradient.Evaluate(intensity);
    }

    Gradient colorGradient;
};

template <float ParticleSettings::* Setting>
class RangeModule : public IParticleModule {
public:
    RangeModule(float min, float max) : range(min, max) {}

    void Update(ParticleSettings& settings, bool isActive, float intensity) const override {
        if (isActive) settings.*Setting = Lerp(range.x, range.y, intensity);
    }

    Vector2 range;
};

using SizeModule = RangeModule<&ParticleSettings::sizeMultiplier>;
using LifeTimeModule = RangeModule<&ParticleSettings::lifetimeMultiplier>;
using GravityModule = RangeModule<&ParticleSettings::gravity>;
using SpeedModule = RangeModule<&ParticleSettings::speedMultiplier>;
using SimulationSpeedModule = RangeModule<&ParticleSettings::simulationSpeed>;
using TextureSheetAnimationFPSModule = RangeModule<&ParticleSettings::sheetFramesPerSecond>;

class Particle : public Component {
public:
    template <class Module>
    Particle& Add(Module module) {
        particleModules.push_back(std::make_unique<Module>(std::move(module)));
        return *this;
    }

    /// Does nothing until the component has started. A system that neither emits nor has particles left is switched
    /// off until it may emit again.
    void UpdateValue(bool isActive, float intensity);

    Ref<ParticleSystem> particleFx;
    std::vector<std::unique_ptr<IParticleModule>> particleModules;

protected:
    void OnStart() override { m_IsInitialized = true; }

private:
    bool m_IsInitialized = false;
    /// Whether the system was playing when it was put to rest.
    bool m_WasPlaying = false;
};

class ParticlesGroup : public Component {
public:
    void UpdateValue(bool isActive, float intensity);

    std::vector<Ref<Particle>> particles;
};

/// Lets only the group with that index emit. Empty slots are skipped.
void UpdateGroundEffects(std::span<const Ref<ParticlesGroup>> groups, int groundIndex, float intensity);

}  // namespace NORV::Velkor
