/*
 * Turns a scene's lighting and the render settings into the uniform block that draws share, with
 * scalars packed into spare fourth components, and sends it to binding point 0. The matrices,
 * camera, shadow and point lights are the caller's to set before Upload.
 */
#include "platform/render/internal/frame_uniforms.h"

#include "platform/render/internal/gl.h"
#include "platform/render/lighting.h"
#include "platform/render/render_settings.h"

namespace NORV {

FrameUniforms::FrameUniforms(const LightingSettings& lighting)
    : sunDirection(lighting.TowardsSun(), lighting.shadowStrength),
      sunColor(ToLight(lighting.sunColor) * lighting.sunIntensity, 0),
      ambientSky(ToLight(lighting.ambientSky), 0),
      ambientGround(ToLight(lighting.ambientGround), lighting.reflectionStrength),
      hazeColor(ToLight(lighting.hazeColor), lighting.hazeDensity),
      hazeSunColor(ToLight(lighting.hazeColorAtSun), lighting.hazeStart),
      screen(0, 0, ToneMapKnee(), lighting.exposure),
      clip(0, 0, 0, GraphicsSettings().DetailScale()) {}

void FrameUniforms::Upload() const {
    static GLuint buffer = 0;
    if (buffer == 0) glGenBuffers(1, &buffer);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffer);
    // New storage on each call leaves earlier draws the values they were issued with.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(*this), this, GL_STREAM_DRAW);
}

Vector3 ToLight(Color color) {
    return {color.r * color.r, color.g * color.g, color.b * color.b};
}

float ToneMapKnee() {
    return GraphicsSettings().toneMap ? 0.55f : 0.8f;
}

}  // namespace NORV
