/*
 * Draws cameras into scene targets, and readies programs, meshes and textures ahead of play. For
 * each camera a short-lived CameraDrawing gathers draw items from the renderers, marks each with
 * the passes it belongs to, and then runs the shadow, mirror and main passes over that one list,
 * so an item is submitted once however many passes show it. The passes also share one block of
 * frame uniforms, which is rewritten and uploaded for each view. PrepareCameras walks the same
 * renderers, but draws into a tiny picture and goes through the shader variants that play could
 * ask for.
 */
#include "platform/render/internal/camera_drawing.h"

#include "platform/render/graphics.h"
#include "platform/render/internal/draw_pass.h"
#include "platform/render/internal/frame_uniforms.h"
#include "platform/render/internal/post_effects.h"
#include "platform/render/internal/scene_target.h"
#include "platform/render/internal/shader_program.h"
#include "platform/render/internal/sky.h"
#include "platform/render/internal/sun_shadows.h"
#include "platform/render/lighting.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace NORV {
namespace {

/// The shaders' clock starts again after this many seconds, before floats grow coarse.
constexpr double ShaderClockPeriod = 10000;
/// A mirror leaves out what lies less than this above it, such as contact shadows.
constexpr float MirrorClearance = 0.03f;

/// One camera's drawing in one frame.
class CameraDrawing {
public:
    CameraDrawing(Camera& camera, SceneTarget& target)
        : m_Camera(camera),
          m_Target(target),
          m_Lighting(LightingOf(camera)),
          m_Frame(m_Lighting),
          m_Shadows(camera, m_Lighting, true),
          m_Frustum(camera.GetFrustum()),
          m_Position(camera.Object().Position()) {}

    // The lights and the mirror are chosen before GatherItems, which tests the items against both.
    // Shadows and the mirror's picture are drawn before the main view, which shows them. The main
    // view is the last to call DrawView, because each call overwrites the camera values in
    // m_Frame.
    void Run() {
        ChoosePointLights();
        ChooseMirror();
        GatherItems();

        if (!m_Items.empty()) BindSurroundings(m_Lighting);
        if (std::ranges::any_of(m_Items, &DrawItem::receivesShadows)) m_Shadows.Draw(m_Items, m_Frame);
        if (m_Mirror) DrawMirror();
        DrawView(m_Target, Matrix4(1), ViewPass);
        RunFullScreenPasses();
    }

private:
    void ChoosePointLights() {
        std::vector<PointLight*> lights(PointLight::All().begin(), PointLight::All().end());
        std::erase_if(lights, [&](PointLight* light) {
            return light->intensity <= 0 || !m_Camera.Draws(light->Object().Layer());
        });
        // Nearest first, so that lamps beyond MaxPointLights are the farthest ones. Lamps at equal
        // distance keep their order.
        std::ranges::stable_sort(lights, {},
                                 [&](PointLight* light) { return Distance(light->Object().Position(), m_Position); });
        m_LightCount = std::min<int>(lights.size(), MaxPointLights);
        for (int i = 0; i < m_LightCount; ++i) {
            // Storing 1 / range² in w lets IsNearPointLight compare squared distances without a
            // root. For a range of 5, w is 0.04: bounds 4 away give 16 * 0.04 = 0.64 and are lit,
            // bounds 6 away give 1.44 and are not.
            m_Frame.lightPositions[i] = {lights[i]->Object().Position(), 1 / (lights[i]->range * lights[i]->range)};
            m_Frame.lightColors[i] = {ToLight(lights[i]->color) * lights[i]->intensity, 0};
        }
    }

    bool IsNearPointLight(const Bounds& bounds) const {
        return std::any_of(
            m_Frame.lightPositions.begin(), m_Frame.lightPositions.begin() + m_LightCount,
            [&](Vector4 light) { return SquaredLength(bounds.ClosestPoint(light) - Vector3(light)) * light.w < 1; });
    }

    void ChooseMirror() {
        const PlanarReflector* reflector = PlanarReflector::Active();
        if (!reflector || !m_Camera.Draws(reflector->Object().Layer())) return;
        const Ref<Renderer> surface = reflector->GetComponent<Renderer>();
        if (!surface || !m_Frustum.Intersects(surface->WorldBounds())) return;
        const float height = reflector->Object().Position().y;
        // Reflects the world in the horizontal plane at this height, taking y to 2 * height - y:
        // with a height of 1, a point at 3 goes to -1.
        const Matrix4 flip = ComposeMatrix({0, 2 * height, 0}, {}, {1, -1, 1});
        // The frustum includes the flip, so ShowsInMirror can test the bounds where they really
        // stand. The clearance is added to the stored height only, since raising the plane of the
        // flip as well would shift the reflection.
        m_Mirror = {surface.Get(), reflector->cullingMask, height + MirrorClearance, flip,
                    Frustum(m_Camera.ProjectionMatrix() * m_Camera.WorldToCameraMatrix() * flip)};
        // Set before the items are gathered, so that the surface's items point at the block.
        surface->Properties().SetTexture("_MirrorMap", nullptr);
    }

    // The surface itself is left out, as it would otherwise be drawn into the picture it is to
    // show. Something that is only partly above the height still counts, because its top is what
    // is compared.
    bool ShowsInMirror(const Renderer& renderer, const Bounds& bounds) const {
        return m_Mirror && &renderer != m_Mirror->surface && bounds.Max().y > m_Mirror->height &&
               (m_Mirror->layers >> renderer.Object().Layer() & 1) && m_Mirror->frustum.Intersects(bounds);
    }

    float DistanceTo(const Bounds& bounds) const { return Distance(bounds.ClosestPoint(m_Position), m_Position); }

    // Shadow passes are decided apart from the view, because something out of sight can still cast
    // a shadow into it. A shadowsOnly renderer gets no other passes.
    uint8_t PassesFor(const Renderer& renderer, const Bounds& bounds) const {
        const uint8_t shadows = renderer.castShadows ? m_Shadows.PassesFor(bounds) : 0;
        if (renderer.shadowsOnly) return shadows;
        return (m_Frustum.Intersects(bounds) ? ViewPass : 0) | (ShowsInMirror(renderer, bounds) ? MirrorPass : 0) |
               shadows;
    }

    void GatherItems() {
        for (Renderer* renderer : Renderer::All()) {
            if (!m_Camera.Draws(renderer->Object().Layer())) continue;
            const Bounds bounds = renderer->WorldBounds();
            if (!renderer->IsInRange(m_Camera, DistanceTo(bounds)) || PassesFor(*renderer, bounds) == 0) continue;
            // An index rather than a pointer, since Submit may make the vector grow and move.
            const size_t first = m_Items.size();
            renderer->Submit(m_Camera, m_Items);
            for (DrawItem& item : std::span(m_Items).subspan(first)) {
                Classify(item, *renderer, item.ownBounds ? *item.ownBounds : bounds);
            }
        }
    }

    void Classify(DrawItem& item, const Renderer& renderer, const Bounds& bounds) const {
        const bool isOpaque = item.material->blend == BlendMode::Opaque;
        // GatherItems tested the whole renderer; this tests the item, whose own bounds may be
        // smaller. Items that are not opaque lose their shadow passes here. An item left with no
        // passes stays in the list, where DrawPass skips it.
        item.passes = PassesFor(renderer, bounds) & (isOpaque ? 0xFF : ViewPass | MirrorPass);
        if (item.passes == 0) return;
        // Opaque batches are sorted near to far to save shading, so their nearest point counts.
        // Blended items are drawn far to near, and there the centre is compared.
        item.distance = isOpaque ? DistanceTo(bounds) : Distance(bounds.center, m_Position);
        item.sortingLayer = renderer.sortingLayer;
        item.sortingOrder = renderer.sortingOrder;
        item.receivesShadows = renderer.receiveShadows && m_Shadows.Reaches(bounds);
        item.hasPointLights = IsNearPointLight(bounds);
    }

    void DrawMirror() {
        const int shrink = GraphicsSettings().quality == RenderQuality::Low ? 3 : 2;
        // The divisor applies to each axis: a target of 1920 by 1080 gives 960 by 540, or 640 by
        // 360 at low quality. The lower limit of 1 keeps a tiny target from giving an empty
        // picture.
        const auto picture = SceneTarget::Acquire(glm::max(m_Target.Size() / shrink, 1), 1);
        m_Frame.clip.z = m_Mirror->height;
        DrawView(*picture, m_Mirror->flip, MirrorPass);
        // Replaces the null set in ChooseMirror. The surface's items already point at this
        // property block, so they pick up the picture without being gathered again.
        m_Mirror->surface->Properties().SetTexture("_MirrorMap", Blurred(picture->ColorTexture(), picture->Size()));
    }

    void DrawView(SceneTarget& target, const Matrix4& worldFlip, PassBit pass) {
        const Matrix4 view = m_Camera.WorldToCameraMatrix() * worldFlip;
        m_Frame.viewProjection = m_Camera.ProjectionMatrix() * view;
        // The eye is reflected along with the world: with a mirror at height 0, a camera at y = 2
        // counts as being at -2. In the main view worldFlip is the identity and changes nothing.
        m_Frame.camera = {Vector3(worldFlip * Vector4(m_Position, 1)), std::fmod(Time::Now(), ShaderClockPeriod)};
        m_Frame.screen.x = 1.f / target.Size().x;
        m_Frame.screen.y = 1.f / target.Size().y;
        m_Frame.clip.x = m_Camera.nearPlane;
        m_Frame.clip.y = m_Camera.farPlane;
        m_Frame.Upload();

        // An overlay keeps the colours already in the target, whatever its own setting, and clears
        // depth and stencil, so that it lies over the cameras drawn before it.
        const CameraClear clear = m_Camera.isOverlay ? CameraClear::DepthOnly : m_Camera.clear;
        const Color color = m_Camera.backgroundColor;
        target.Bind();
        glClearColor(color.r, color.g, color.b, color.a);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
                (clear == CameraClear::DepthOnly ? 0 : GL_COLOR_BUFFER_BIT));
        DrawPass(m_Items, pass, m_Shadows.CascadeCount(), [&] {
            if (clear != CameraClear::Sky) return;
            // DrawPass calls this between the opaque and the blended items, so the sky fills what
            // the former left open and lies behind the latter. Cutting the view down to 3 by 3
            // drops the camera's position, so the sky turns with the camera but never comes
            // nearer. The lens has its own near and far planes, independent of the camera's.
            const Matrix4 lens = glm::perspectiveLH_NO(m_Camera.fieldOfView * DegToRad, m_Camera.Aspect(), 1.f, 2.f);
            DrawSky(m_Lighting, lens * Matrix4(glm::mat3(view)));
        });
    }

    void RunFullScreenPasses() {
        if (!Camera::AfterTransparents()) return;
        m_Target.Resolve(true);
        Camera::AfterTransparents().Invoke({m_Camera, m_Target.ColorTexture(), m_Target.DepthTexture()});
    }

    struct Mirror {
        Renderer* surface;
        uint32_t layers;
        float height;
        Matrix4 flip;
        Frustum frustum;
    };

    Camera& m_Camera;
    SceneTarget& m_Target;
    // Members are initialised in the order they are declared, so this must stay above m_Frame and
    // m_Shadows, which are built from it.
    const LightingSettings& m_Lighting;
    FrameUniforms m_Frame;
    SunShadows m_Shadows;
    Frustum m_Frustum;
    Vector3 m_Position;
    int m_LightCount = 0;
    std::optional<Mirror> m_Mirror;
    std::vector<DrawItem> m_Items;
};

void DrawCamera(Camera& camera, SceneTarget& target) {
    Graphics::CameraBeginning().Invoke(camera);
    ResetDrawState();
    // Built only after CameraBeginning, because the constructor copies the camera's position and
    // frustum, and a listener may still move the camera.
    CameraDrawing(camera, target).Run();
    Graphics::CameraEnded().Invoke(camera);
}

/// Compiles the programs that an item may need at some other distance, uploading nothing. The variants for lamps
/// are left to scenes that have lamps.
void CompileVariants(const DrawItem& item, int cascades, bool hasMirror) {
    const bool skinned = !item.boneRows.empty();
    // With lamps, shadows and a mirror in play this makes 2 * 2 * 2 = 8 programs, plus one for
    // casting shadows. Without lamps or a mirror, an item that receives shadows needs 2 and the
    // caster.
    for (const bool withLights : {false, true}) {
        if (withLights && PointLight::All().empty()) continue;
        for (const bool withShadows : {false, true}) {
            if (withShadows && !item.receivesShadows) continue;
            const uint8_t receives = withShadows ? static_cast<uint8_t>(cascades) : 0;
            CompileProgram(*item.material, item.properties,
                           {.shadowCascades = receives, .skinned = skinned, .pointLights = withLights});
            if (hasMirror) {
                CompileProgram(
                    *item.material, item.properties,
                    {.shadowCascades = receives, .skinned = skinned, .pointLights = withLights, .mirrored = true});
            }
        }
    }
    if (item.passes & NearShadowPass)
        CompileProgram(*item.material, item.properties, {.skinned = skinned, .shadowCaster = true});
}

/// Draws what the camera sees, in each way it may draw it, into a picture too small to cost anything, so that the
/// programs are compiled and readied by the driver and the meshes and pictures uploaded before play needs them. What
/// lies out of sight only has its programs compiled: uploading it would hold its memory twice for as long as it
/// stays out of sight, which for much of a map is for good.
void PrepareCamera(Camera& camera, std::unordered_set<const Material*>& covered) {
    const LightingSettings& lighting = LightingOf(camera);
    const SunShadows shadows(camera, lighting);
    const int cascades = shadows.CascadeCount();
    const bool hasMirror = PlanarReflector::Active() != nullptr;
    const Vector3 position = camera.Object().Position();
    const Frustum frustum = camera.GetFrustum();
    std::vector<DrawItem> items, submitted;
    // One of each look is enough: the copies would only cost their vertices.
    std::set<std::tuple<const Material*, const PropertyBlock*, const Mesh*, int, bool, uint8_t>> looks;
    for (Renderer* renderer : Renderer::All()) {
        if (!camera.Draws(renderer->Object().Layer())) continue;
        const Bounds bounds = renderer->WorldBounds();
        const bool isInSight = renderer->IsInRange(camera, Distance(bounds.ClosestPoint(position), position)) &&
                               (frustum.Intersects(bounds) || shadows.PassesFor(bounds) != 0);
        submitted.clear();
        renderer->Submit(camera, submitted);
        const uint8_t view = renderer->shadowsOnly ? 0 : ViewPass | (hasMirror ? MirrorPass : 0);
        const uint8_t casts = renderer->castShadows && cascades > 0 ? NearShadowPass : 0;
        for (DrawItem& item : submitted) {
            const bool isOpaque = item.material->blend == BlendMode::Opaque;
            // Unlike Classify, this marks every pass the item could take part in wherever it
            // stood, since the camera may move later.
            item.passes = view | (isOpaque ? casts : 0);
            item.sortingLayer = renderer->sortingLayer;
            item.sortingOrder = renderer->sortingOrder;
            item.receivesShadows = renderer->receiveShadows && cascades > 0;
            // Noted even when the item is out of sight, as CompileVariants sees to it below.
            // PrepareCameras then passes over these materials.
            covered.insert(item.material);
            if (!isInSight) {
                CompileVariants(item, cascades, hasMirror);
                continue;
            }
            const auto look =
                std::tuple(item.material, item.properties, item.mesh, item.subMesh, item.boneRows.empty(), item.passes);
            if (looks.insert(look).second) items.push_back(item);
        }
    }
    if (items.empty()) return;

    FrameUniforms frame(lighting);
    BindSurroundings(lighting);
    if (cascades > 0) shadows.Draw(items, frame);
    const auto picture = SceneTarget::Acquire({4, 4}, SampleCount());
    frame.viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    frame.Upload();
    // The rounds below overwrite receivesShadows, and the first one clears it everywhere, so the
    // original answers are kept here.
    const std::vector<DrawItem> received = items;
    for (const bool withLights : {false, true}) {
        if (withLights && PointLight::All().empty()) continue;
        for (const bool withShadows : {false, true}) {
            if (withShadows && cascades == 0) continue;
            for (size_t i = 0; i < items.size(); ++i) {
                items[i].receivesShadows = withShadows && received[i].receivesShadows;
                // Set on all items regardless of distance, so that the variant for lamps is drawn
                // even where no lamp is near yet.
                items[i].hasPointLights = withLights;
            }
            picture->Bind();
            DrawPass(items, ViewPass, cascades);
            if (hasMirror) DrawPass(items, MirrorPass, cascades);
        }
    }
    ResetDrawState();
}

/// Whether drawing the material would upload none of its pictures.
bool IsUploaded(const Material& material) {
    // Values without a texture don't count against the material, and a material with no values at
    // all passes.
    return std::ranges::all_of(material.Values(), [](const PropertyBlock::Value& value) {
        return !value.texture || value.texture->HasGlName();
    });
}

}  // namespace

void PrepareCameras() {
    ResetDrawState();
    std::unordered_set<const Material*> drawn;
    int cascades = 0;
    for (Camera* camera : Camera::All()) {
        PrepareCamera(*camera, drawn);
        cascades = std::max(cascades, SunShadows(*camera, LightingOf(*camera)).CascadeCount());
    }
    // What no renderer shows yet, such as a full-screen pass or an effect that waits for its moment, is compiled, and
    // drawn once as a full-screen pass would be where that uploads nothing.
    const RenderTexturePtr scratch = Graphics::Temporary(4, 4);
    for (const MaterialPtr& material : Material::Alive()) {
        if (drawn.contains(material.get())) continue;
        if (!HasProgram(*material, nullptr, {})) {
            if (IsUploaded(*material)) {
                Graphics::Blit({}, scratch, material);
            } else {
                CompileProgram(*material, nullptr, {});
            }
        }
        // Compiled for the highest cascade count among the cameras, and never drawn here.
        if (cascades > 0) CompileProgram(*material, nullptr, {.shadowCascades = static_cast<uint8_t>(cascades)});
    }
    ResetDrawState();
}

void DrawCameraStack(Camera& camera, SceneTarget& target) {
    DrawCamera(camera, target);
    // Works on a copy, because listeners called while drawing may change the stack. Each overlay
    // is checked just before its turn, as an earlier one's listeners may have disabled it. An
    // overlay's own stack is not followed.
    for (const Ref<Camera>& overlay : std::vector(camera.stack)) {
        if (overlay && overlay->IsActiveAndEnabled()) DrawCamera(*overlay, target);
    }
}

void DrawCameraToTexture(Camera& camera) {
    // The camera must have a target texture. The whole stack is drawn into one scene target first
    // and copied over once, after the resolve.
    const RenderTexturePtr texture = camera.targetTexture;
    const auto target =
        SceneTarget::Acquire({texture->Width(), texture->Height()}, camera.orthographic ? 1 : SampleCount());
    DrawCameraStack(camera, *target);
    target->Resolve(false);
    Graphics::Blit(target->ColorTexture(), texture);
}

// The result is a reference that CameraDrawing holds while it draws, so the settings must outlive
// the drawing.
const LightingSettings& LightingOf(const Camera& camera) {
    return camera.lighting ? camera.lighting->settings : SceneLighting::Active();
}

int SampleCount() {
    constexpr int Samples = 4;  // every OpenGL ES 3 driver has these
    // A renderer on the processor pays for every sample and for the resolve; the smoothing pass costs a tenth of that.
    return Graphics::IsSoftware() ? 1 : Samples;
}

}  // namespace NORV
