/*
 * Paints the sky with one shader, either into the bound target or into the six faces of a small
 * cube map. Both start from the same material and add their own rays. Finished cube maps stay in a
 * short list, keyed by the values they were painted from, so BindSurroundings paints only for a
 * light that the list lacks.
 */
#include "platform/render/internal/sky.h"

#include "platform/render/internal/frame_uniforms.h"
#include "platform/render/internal/shader_program.h"
#include "platform/render/lighting.h"

namespace NORV {
namespace {

constexpr int ProbeSize = 256;
// The full chain for a side of 256: halving down to 1 gives 9 levels, so the two constants must
// change together.
constexpr int ProbeLevels = 9;
// The oldest painted goes first, since a hit does not reorder the list: four lights in rotation
// would repaint at every change.
constexpr size_t ProbesKept = 3;

/// For each face of a cube map, in OpenGL's order: the directions of its x, its y and its middle.
constexpr std::array<Vector3, 3> CubeFaces[] = {
    {Axis::Back, Axis::Down, Axis::Right},    {Axis::Forward, Axis::Down, Axis::Left},
    {Axis::Right, Axis::Forward, Axis::Up},   {Axis::Right, Axis::Back, Axis::Down},
    {Axis::Right, Axis::Down, Axis::Forward}, {Axis::Left, Axis::Down, Axis::Back},
};

struct Probe {
    std::vector<Color> paintedFrom;
    // Not freed with the Probe: whoever drops one must hand this to Gl::DeleteLater.
    GLuint cubeMap = 0;
};

Material SkyMaterial(const LightingSettings& lighting) {
    Material sky;
    sky.shaderName = "sky";
    sky.SetColor("_Zenith", lighting.zenithColor);
    sky.SetColor("_Middle", lighting.skyColor);
    sky.SetFloat("_Clouds", lighting.cloudCover);
    sky.SetFloat("_SunDisc", lighting.sunDisc);
    return sky;
}

/// Everything that shows in the cube map.
std::vector<Color> ProbeInputs(const LightingSettings& lighting) {
    // A value that alters the painting but is missing here would leave an outdated cube map in
    // use. PaintProbe overrides sunDisc, so it is not needed. The last entry is four plain numbers
    // packed as a colour.
    return {lighting.zenithColor,
            lighting.skyColor,
            lighting.hazeColor,
            lighting.hazeColorAtSun,
            lighting.groundColor,
            lighting.sunColor,
            {lighting.sunElevation, lighting.sunHeading, lighting.cloudCover, lighting.stripLights}};
}

GLuint PaintProbe(const LightingSettings& lighting) {
    GLuint cubeMap = 0, framebuffer = 0;
    glGenTextures(1, &cubeMap);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap);
    glTexStorage2D(GL_TEXTURE_CUBE_MAP, ProbeLevels, GL_RGBA8, ProbeSize, ProbeSize);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, ProbeSize, ProbeSize);
    FrameUniforms(lighting).Upload();

    Material sky = SkyMaterial(lighting);
    sky.SetFloat("_Probe", 1);
    sky.SetFloat("_SunDisc", 0);  // highlights already show the sun, and know about shadows
    sky.SetColor("_Ground", lighting.groundColor);
    sky.SetFloat("_StripLights", lighting.stripLights);
    GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X;
    for (const auto& [x, y, middle] : CubeFaces) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, face++, cubeMap, 0);
        // Takes (0, 0, 1) to the middle of the face and (1, 0, 1) to middle plus x: for the first
        // face, Right + Back.
        sky.SetMatrix("_ScreenToRay", Matrix4(glm::mat3(x, y, middle)));
        DrawScreenTriangle(sky);
    }
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    // Deleting the bound framebuffer brings back binding 0, so the caller must bind its own target
    // and set its viewport afterwards.
    glDeleteFramebuffers(1, &framebuffer);
    return cubeMap;
}

}  // namespace

void DrawSky(const LightingSettings& lighting, const Matrix4& rayToScreen) {
    Material sky = SkyMaterial(lighting);
    sky.SetMatrix("_ScreenToRay", glm::inverse(rayToScreen));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    DrawScreenTriangle(sky);
    ResetDrawState();
}

void BindSurroundings(const LightingSettings& lighting) {
    static std::deque<Probe> probes;
    const std::vector<Color> inputs = ProbeInputs(lighting);
    auto probe = std::ranges::find(probes, inputs, &Probe::paintedFrom);
    if (probe == probes.end()) {
        if (probes.size() == ProbesKept) {
            Gl::DeleteLater(Gl::Kind::Texture, probes.front().cubeMap);
            probes.pop_front();
        }
        probe = probes.insert(probes.end(), {inputs, PaintProbe(lighting)});
    }
    glActiveTexture(GL_TEXTURE0 + ReflectionUnit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, probe->cubeMap);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace NORV
