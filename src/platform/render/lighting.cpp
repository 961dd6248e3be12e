/*
 * Keeps lists of the enabled lightings, point lights and reflectors, which OnEnable and OnDisable
 * fill and empty and the renderer's queries read. The list order is the order of enabling: the
 * latest lighting that is not private wins, as does the latest reflector, while point lights are
 * handed out together.
 */
#include "platform/render/lighting.h"

namespace NORV {
namespace {

std::vector<SceneLighting*> enabledLightings;
std::vector<PointLight*> enabledPointLights;
std::vector<PlanarReflector*> enabledReflectors;

}  // namespace

LightingSettings LightingSettings::Showroom() {
    constexpr Color Wall{0.15f, 0.16f, 0.19f};
    // The shadow distance of 20 overrides the quality level's and stays below SunShadows' limit of
    // 60 for a single map, whose radius becomes 20 / 1.7, about 11.8.
    return {.sunElevation = 62,
            .sunHeading = 35,
            .sunColor = {1, 0.97f, 0.93f},
            .sunIntensity = 1,
            .shadowDistance = 20,
            .ambientSky = {0.62f, 0.63f, 0.68f},
            .ambientGround = {0.36f, 0.36f, 0.39f},
            .zenithColor = {0.24f, 0.25f, 0.28f},
            .skyColor = {0.20f, 0.21f, 0.25f},
            .hazeColor = Wall,
            .hazeColorAtSun = Wall,
            .hazeDensity = 0,
            .cloudCover = 0,
            .sunDisc = false,
            .groundColor = {0.16f, 0.16f, 0.18f},
            .stripLights = 3.6f,
            .vignette = 0.45f};
}

Vector3 LightingSettings::TowardsSun() const {
    return Euler(-sunElevation, sunHeading, 0) * Axis::Forward;
}

const LightingSettings& SceneLighting::Active() {
    static const LightingSettings defaults;
    const auto found = std::find_if(enabledLightings.rbegin(), enabledLightings.rend(),
                                    [](SceneLighting* lighting) { return !lighting->isPrivate; });
    // With A enabled before a private B, this gives A. The reference points into the component, so
    // it must not outlive it.
    return found == enabledLightings.rend() ? defaults : (*found)->settings;
}

void SceneLighting::OnEnable() {
    enabledLightings.push_back(this);
}
void SceneLighting::OnDisable() {
    std::erase(enabledLightings, this);
}

std::span<PointLight* const> PointLight::All() {
    // A view of the list itself: enabling or disabling a light while walking it may invalidate the
    // span.
    return enabledPointLights;
}
void PointLight::OnEnable() {
    enabledPointLights.push_back(this);
}
void PointLight::OnDisable() {
    std::erase(enabledPointLights, this);
}

PlanarReflector* PlanarReflector::Active() {
    return enabledReflectors.empty() ? nullptr : enabledReflectors.back();
}
void PlanarReflector::OnEnable() {
    enabledReflectors.push_back(this);
}
void PlanarReflector::OnDisable() {
    std::erase(enabledReflectors, this);
}

}  // namespace NORV
