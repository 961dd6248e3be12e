#pragma once

#include <array>

#include "platform/base/math.h"

namespace NORV {

struct LightingSettings;

inline constexpr int MaxPointLights = 4;

/// The block Frame of frame.glsl, which says what the fields hold.
struct FrameUniforms {
    explicit FrameUniforms(const LightingSettings& lighting);

    /// Makes these the values of the draws that follow.
    void Upload() const;

    Matrix4 viewProjection{1};
    std::array<Matrix4, 2> shadowMatrices{};
    Vector4 camera;
    Vector4 sunDirection;
    Vector4 sunColor;
    Vector4 ambientSky;
    Vector4 ambientGround;
    Vector4 hazeColor;
    Vector4 hazeSunColor;
    Vector4 shadow;
    Vector4 screen;
    Vector4 clip;
    std::array<Vector4, MaxPointLights> lightPositions{};
    std::array<Vector4, MaxPointLights> lightColors{};
};

/// The shaders' own conversion, gamma 2.
Vector3 ToLight(Color color);

/// The brightness from which the tone map bends.
float ToneMapKnee();

}  // namespace NORV
