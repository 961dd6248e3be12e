#include "platform/render/internal/sun_shadows.h"

#include "platform/render/internal/draw_pass.h"
#include "platform/render/internal/frame_uniforms.h"
#include "platform/render/internal/shader_program.h"
#include "platform/render/lighting.h"
#include "platform/render/render_settings.h"
#include "platform/scene/time.h"

namespace NORV {
namespace {

/// Metres, by quality level.
constexpr float ShadowDistances[] = {42, 150, 220, 300};
constexpr float NearCascadeRadius = 19;
/// Up to this reach, one map is enough.
constexpr float SingleCascadeDistance = 60;
/// A map is centred this share of its radius ahead of the camera.
constexpr float Lead = 0.7f;
/// How far towards the sun a caster may stand outside the area that receives.
constexpr float CasterReach = 150;
/// How much deeper, away from the sun, the near map reaches than its radius. A caster that the near map holds whole is
/// left out of the wide one, so whatever it shades, down to this depth below it, must read the near map.
constexpr float NearReceiverDepth = 60;
/// The share of the near map's side, about its middle, inside which a caster counts as held. Receivers read the near
/// map up to 0.98 of it; the rest leaves room for the filter's taps, the normal offset and the map's drift below.
constexpr float HeldShare = 0.85f;
/// How far, in metres, the middles of the maps may have moved since the wide map was drawn for it to be shown again.
/// The near one's drift must stay within what HeldShare leaves of the near map, since the wide map lacks what the
/// near map held when it was drawn: 2 m is a frame at 216 km/h and 30 frames a second.
constexpr float NearDriftForKept = 2;
constexpr float WideDriftForKept = 4;
constexpr float NormalOffsetInTexels = 1.3f;
/// Smaller things would only flicker.
constexpr float SmallestCasterInTexels = 2;

/// How many times the depth array has been made. A map kept from an earlier one is gone.
int mapsMade = 0;

/// Binds one layer of the shared depth array as the target.
void BindMap(int size, int layers, int layer) {
    static GLuint maps = 0;
    static GLuint framebuffer = 0;
    static Vector2Int allocated;
    glActiveTexture(GL_TEXTURE0 + ShadowMapUnit);
    if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
    if (allocated.x != size || allocated.y < layers) {
        allocated = {size, layers};
        ++mapsMade;
        Gl::DeleteLater(Gl::Kind::Texture, maps);
        glGenTextures(1, &maps);
        glBindTexture(GL_TEXTURE_2D_ARRAY, maps);
        glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, GL_DEPTH_COMPONENT16, size, size, layers);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, maps, 0, layer);
    glViewport(0, 0, size, size);
}

}  // namespace

/// The wide map as it was last drawn.
struct SunShadows::KeptWideMap {
    const Camera* camera;
    int64_t frame;
    int maps;
    Vector3 towardsSun;
    Vector3 nearCenter;
    Cascade cascade;
};

std::optional<SunShadows::KeptWideMap>& SunShadows::Kept() {
    static std::optional<KeptWideMap> kept;
    return kept;
}

SunShadows::SunShadows(const Camera& camera, const LightingSettings& lighting, bool mayShowKept)
    : m_Camera(&camera), m_TowardsSun(lighting.TowardsSun()), m_MayKeep(mayShowKept) {
    if (lighting.shadowStrength <= 0 || camera.isOverlay) return;
    const float distance = lighting.shadowDistance > 0 ? lighting.shadowDistance
                                                       : ShadowDistances[static_cast<int>(GraphicsSettings().quality)];
    const bool isSplit = distance > SingleCascadeDistance;
    // The size is that of the whole map: two cascades share it as two tiles of half its side. A full map each would
    // cost four times the pixels, for a sharpness that the screen cannot show.
    m_MapSize = std::clamp(GraphicsSettings().shadowMapSize, 256, 4096) / (isSplit ? 2 : 1);
    if (isSplit) AddCascade(camera, lighting.TowardsSun(), NearCascadeRadius, NearReceiverDepth);
    AddCascade(camera, lighting.TowardsSun(), distance / (1 + Lead), 0);
    if (isSplit && mayShowKept && IsKeptShowable()) {
        m_Cascades[1] = Kept()->cascade;
        m_ShowsKept = true;
    }
}

bool SunShadows::IsKeptShowable() const {
    if (!Kept()) return false;
    const KeptWideMap& kept = *Kept();
    return kept.camera == m_Camera && kept.frame == Time::FrameCount() - 1 && kept.maps == mapsMade &&
           kept.towardsSun == m_TowardsSun && kept.cascade.radius == m_Cascades[1].radius &&
           Distance(kept.nearCenter, m_Cascades[0].center) <= NearDriftForKept &&
           Distance(kept.cascade.center, m_Cascades[1].center) <= WideDriftForKept;
}

void SunShadows::AddCascade(const Camera& camera, Vector3 towardsSun, float radius, float receiverDepth) {
    const Matrix4 toSun = glm::mat4_cast(Inverse(LookRotation(-towardsSun)));
    const float texelSize = 2 * radius / m_MapSize;
    Vector3 center = toSun * Vector4(camera.Object().Position() + camera.Object().Forward() * radius * Lead, 1);
    // Moving by whole texels keeps the edges of shadows from crawling.
    center = glm::round(center / texelSize) * texelSize;
    const Matrix4 viewProjection =
        glm::orthoLH_NO(center.x - radius, center.x + radius, center.y - radius, center.y + radius,
                        center.z - radius - CasterReach, center.z + radius + receiverDepth) *
        toSun;
    // Casters are held down to the depth of the radius, so that what they shade lies in the map too.
    const float heldDepth = 2 * (2 * radius + CasterReach) / (2 * radius + CasterReach + receiverDepth) - 1;
    m_Cascades.push_back({viewProjection, Frustum(viewProjection), center, radius, texelSize, heldDepth});
}

bool SunShadows::Holds(const Cascade& cascade, const Bounds& bounds) {
    const Bounds inMap = bounds.Transformed(cascade.viewProjection);
    const Vector3 low = inMap.Min(), high = inMap.Max();
    return std::max({-low.x, high.x, -low.y, high.y}) <= HeldShare && low.z >= -1 && high.z <= cascade.heldDepth;
}

uint8_t SunShadows::PassesFor(const Bounds& bounds) const {
    uint8_t passes = 0;
    for (size_t i = 0; i < m_Cascades.size(); ++i) {
        if (i == 1 && m_ShowsKept) break;
        const bool isLargeEnough = Length(bounds.extents) > m_Cascades[i].texelSize * SmallestCasterInTexels;
        if (isLargeEnough && m_Cascades[i].frustum.Intersects(bounds)) passes |= NearShadowPass << i;
    }
    // Everything that such a caster shades reads the near map.
    if ((passes & NearShadowPass) && m_Cascades.size() > 1 && Holds(m_Cascades[0], bounds))
        passes &= ~(NearShadowPass << 1);
    return passes;
}

bool SunShadows::Reaches(const Bounds& bounds) const {
    return !m_Cascades.empty() && m_Cascades.back().frustum.Intersects(bounds);
}

void SunShadows::Draw(std::span<const DrawItem> items, FrameUniforms& frame) const {
    const Matrix4 toTexture = ComposeMatrix(Vector3(0.5f), {}, Vector3(0.5f));
    frame.shadow.z = 1.f / m_MapSize;
    for (int i = 0; i < CascadeCount(); ++i) {
        frame.shadowMatrices[i] = toTexture * m_Cascades[i].viewProjection;
        frame.shadow[i] = m_Cascades[i].texelSize * NormalOffsetInTexels;
        frame.viewProjection = m_Cascades[i].viewProjection;
        frame.Upload();
        if (i == 1 && m_ShowsKept) continue;
        BindMap(m_MapSize, CascadeCount(), i);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawPass(items, static_cast<PassBit>(NearShadowPass << i), 0);
        if (i == 1) {
            Kept().reset();
            if (m_MayKeep)
                Kept() = {m_Camera, Time::FrameCount(), mapsMade, m_TowardsSun, m_Cascades[0].center, m_Cascades[1]};
        }
    }
}

}  // namespace NORV
