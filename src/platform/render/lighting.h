#pragma once

// Light and air. A scene has one SceneLighting, with its sun, sky, haze and mood; the one enabled last holds.
//
//     root.AddComponent<SceneLighting>()->settings = LightingSettings::Showroom();

#include <span>

#include "platform/base/math.h"
#include "platform/render/render_types.h"
#include "platform/scene/component.h"

namespace NORV {

/// Colours are as they look on screen. The defaults are a desert afternoon.
struct LightingSettings {
    /// Dark walls and strip lights overhead, for glossy paint to mirror.
    static LightingSettings Showroom();

    /// A unit vector.
    Vector3 TowardsSun() const;

    float sunElevation = 24;  ///< degrees above the horizon
    float sunHeading = 235;   ///< degrees clockwise from +z
    Color sunColor{1, 0.92f, 0.79f, 1};
    float sunIntensity = 1.9f;
    float shadowStrength = 1;  ///< 0 switches shadows off
    float shadowDistance = 0;  ///< metres; 0 leaves it to the quality level
    Color ambientSky{0.60f, 0.65f, 0.76f, 1};
    Color ambientGround{0.58f, 0.50f, 0.42f, 1};

    Color zenithColor{0.22f, 0.45f, 0.78f, 1};
    Color skyColor{0.50f, 0.70f, 0.90f, 1};
    Color hazeColor{0.90f, 0.83f, 0.76f, 1};
    Color hazeColorAtSun{1.15f, 0.98f, 0.74f, 1};
    float hazeStart = 30;         ///< metres
    float hazeDensity = 0.0008f;  ///< per metre
    float cloudCover = 0.45f;     ///< 0..1
    bool sunDisc = true;

    /// These three show only in reflections.
    Color groundColor{0.62f, 0.52f, 0.40f, 1};
    float stripLights = 0;  ///< brightness, up to 4
    float reflectionStrength = 1;

    float exposure = 1;
    float bloomThreshold = 1.05f;  ///< 1 is a white that needs no tone mapping
    float bloomIntensity = 0.7f;
    float vignette = 0.3f;
    /// 16 slices of 16 x 16 side by side, blue rising from slice to slice. Null takes a warm standard grade.
    TexturePtr colorTable;
};

class SceneLighting : public Component {
public:
    /// Of the enabled one, or the defaults.
    static const LightingSettings& Active();

    LightingSettings settings;
    /// Lights only the cameras that name it, and never becomes the active one.
    bool isPrivate = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// A lamp without shadows. The four nearest to the camera shine.
class PointLight : public Component {
public:
    static std::span<PointLight* const> All();

    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;  ///< metres

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Makes the level plane at its object's height a mirror, for the renderer on the same object, whose material is a
/// Materials::MirrorFloor. It costs a second drawing of the scene, so only one is used at a time.
class PlanarReflector : public Component {
public:
    static PlanarReflector* Active();

    uint32_t cullingMask = ~0u;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace NORV
