#include "world/effects/particles_group.h"

namespace NORV::Velkor {

void EmissionModule::Update(ParticleSettings& settings, bool isActive, float intensity) const {
    const bool isOutOfRange =
        intensity < minMaxIntensity.x || (disableEmissionOnCrossRange && intensity > minMaxIntensity.y);
    settings.emissionEnabled = isActive && !isOutOfRange;
    if (!settings.emissionEnabled) return;
    float& rate =
        emissionType == ParticleEmissionType::RateOverTime ? settings.rateOverTime : settings.rateOverDistance;
    rate = Lerp(minMaxEmission.x, minMaxEmission.y, InverseLerp(minMaxIntensity.x, minMaxIntensity.y, intensity));
}

void Particle::UpdateValue(bool isActive, float intensity) {
    // The modules leave a system alone while it is not the one at work, and a resting one emits nothing already.
    if (!m_IsInitialized || !particleFx || (!isActive && !particleFx->IsEnabled())) return;
    for (const auto& module : particleModules) module->Update(particleFx->settings, isActive, intensity);
    // A car carries an effect for every ground under every wheel, and at most one a wheel is making particles: the
    // others rest, unvisited and undrawn, until they are let emit again.
    const bool isNeeded = particleFx->settings.emissionEnabled || particleFx->ParticleCount() > 0;
    if (isNeeded == particleFx->IsEnabled()) return;
    if (!isNeeded) m_WasPlaying = particleFx->IsPlaying();
    particleFx->SetEnabled(isNeeded);
    if (isNeeded && m_WasPlaying && !particleFx->IsPlaying()) particleFx->Play();
}

void ParticlesGroup::UpdateValue(bool isActive, float intensity) {
    for (const Ref<Particle>& particle : particles) particle->UpdateValue(isActive, intensity);
}

void UpdateGroundEffects(std::span<const Ref<ParticlesGroup>> groups, int groundIndex, float intensity) {
    for (int index = 0; index < std::ssize(groups); ++index) {
        if (groups[index]) groups[index]->UpdateValue(index == groundIndex, intensity);
    }
}

}  // namespace NORV::Velkor
