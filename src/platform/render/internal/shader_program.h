#pragma once

// Turns materials into OpenGL programs: one for each combination of a shader's features that is really drawn.

#include <array>
#include <cstdint>
#include <span>

#include "platform/render/internal/gl.h"
#include "platform/render/material.h"

namespace NORV {

/// What the pass and the mesh, rather than the material, decide about a program.
struct ShaderVariant {
    bool operator==(const ShaderVariant&) const = default;

    uint8_t shadowCascades = 0;
    bool skinned = false;
    bool pointLights = false;
    bool mirrored = false;
    /// Draws depth alone, with the material's values but not its shader.
    bool shadowCaster = false;
};

/// Texture units of the pictures that every shader may use.
enum SharedTextureUnit : GLuint { ShadowMapUnit = 13, ReflectionUnit, NoiseUnit };

/// What a run of draws has left bound, when nothing else binds between them. A driver on the processor checks each
/// change again at the next draw, so UseMaterial leaves alone what is already in place. Zero stands for not known.
struct BoundState {
    GLuint program = 0;
    GLuint activeUnit = 0;
    std::array<GLuint, NoiseUnit + 1> textures{};
};

/// Selects the program and sets its values. False when the shader is missing or broken, which is logged once. With
/// `bound`, skips the program and pictures that it records, and records what it binds.
bool UseMaterial(const Material& material, const PropertyBlock* overrides, ShaderVariant variant,
                 std::span<const Vector4> boneRows = {}, BoundState* bound = nullptr);

/// Whether the program that UseMaterial would select has been compiled already.
bool HasProgram(const Material& material, const PropertyBlock* overrides, ShaderVariant variant);
/// Compiles the program without using it. A variant with shadows is left out for a shader that reads none.
void CompileProgram(const Material& material, const PropertyBlock* overrides, ShaderVariant variant);
/// Programs compiled since the start, broken ones included.
int ProgramsCompiled();

void SetBlending(BlendMode mode);

/// Covers the bound target with a material whose shader reads nothing but the position.
void DrawScreenTriangle(const Material& material, const PropertyBlock* overrides = nullptr);

/// The state that the renderer's code expects to find and leaves behind: no tests, no blending, no culling.
void ResetDrawState();

}  // namespace NORV
