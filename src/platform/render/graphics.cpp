#include "platform/render/graphics.h"

#include <malloc.h>

#include <chrono>
#include <deque>

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/internal/camera_drawing.h"
#include "platform/render/internal/gpu_mesh.h"
#include "platform/render/internal/post_effects.h"
#include "platform/render/internal/scene_target.h"
#include "platform/render/internal/shader_program.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_scatter.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"

namespace NORV {
namespace {

/// A temporary that nobody asked for in this many drawn frames is freed.
constexpr int TemporaryLifetime = 120;
/// The height in pixels below which the backdrop's blur stops shrinking it.
constexpr int BackdropSmallestHeight = 60;
/// What a frame sends ahead, in bytes of vertices, indices and pixels, beyond the first mesh or picture: a few
/// hundred microseconds of copying, well within what a frame can spare.
constexpr size_t UploadAheadBytesPerFrame = 2 << 20;
/// Meshes up to this size are sent while the loading screen shows, whether or not they are in sight.
constexpr size_t SmallMeshBytes = 64 << 10;

struct PooledTexture {
    RenderTexturePtr texture;
    int idleFrames = 0;
};

FrameStatistics statistics;
int programsWhenPrepared = 0;
int uploadsWhenPrepared = 0;
/// Of those counted by UploadsMade, the ones sent ahead of drawing.
int uploadsAhead = 0;

int UploadsMade() {
    return MeshesUploaded() + Texture::FirstUploads();
}

/// A mesh or a picture waiting to be sent ahead. Whatever was dropped meanwhile is skipped.
struct PendingUpload {
    std::weak_ptr<Mesh> mesh;
    std::weak_ptr<Texture> texture;
};

std::deque<PendingUpload>& PendingUploads() {
    static std::deque<PendingUpload> pending;
    return pending;
}

size_t ByteSize(const Mesh& mesh) {
    size_t indices = 0;
    for (const auto& list : mesh.subMeshes) indices += list.size();
    return mesh.positions.size() * (sizeof(Vector3) * 2 + sizeof(Vector2)) + indices * sizeof(uint32_t);
}

void QueueTextures(const std::vector<MaterialPtr>& materials) {
    for (const MaterialPtr& material : materials) {
        if (!material) continue;
        for (const PropertyBlock::Value& value : material->Values()) {
            if (value.texture && !value.texture->HasGlName()) PendingUploads().push_back({.texture = value.texture});
        }
    }
}

/// Queues the small meshes of the enabled renderers. What lies out of sight now, such as a flag down the road, comes
/// into sight soon enough, and a small mesh costs too little memory to be worth waiting for.
void QueueSmallMeshes() {
    for (Renderer* renderer : Renderer::All()) {
        const auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
        if (meshRenderer && meshRenderer->mesh && ByteSize(*meshRenderer->mesh) <= SmallMeshBytes)
            PendingUploads().push_back({.mesh = meshRenderer->mesh});
    }
}

/// Works off the queue of UploadAhead, within a budget in bytes.
void UploadPending(size_t budget) {
    std::deque<PendingUpload>& pending = PendingUploads();
    size_t spent = 0;
    while (!pending.empty() && spent < budget) {
        const PendingUpload next = pending.front();
        pending.pop_front();
        const int before = UploadsMade();
        if (const MeshPtr mesh = next.mesh.lock()) {
            mesh->Gpu();
            if (UploadsMade() != before) spent += ByteSize(*mesh);
        } else if (const TexturePtr texture = next.texture.lock()) {
            texture->GlName();
            if (UploadsMade() != before) spent += static_cast<size_t>(texture->Width() * texture->Height()) * 4;
        }
        uploadsAhead += UploadsMade() - before;
    }
    if (spent > 0) ResetDrawState();
}

std::vector<PooledTexture>& TemporaryPool() {
    static std::vector<PooledTexture> pool;
    return pool;
}

/// The enabled cameras that draw by themselves, in order.
std::vector<Ref<Camera>> BaseCameras(bool withTargetTexture) {
    std::vector<Ref<Camera>> cameras;
    for (Camera* camera : Camera::All()) {
        if (!camera->isOverlay && (camera->targetTexture != nullptr) == withTargetTexture) cameras.emplace_back(camera);
    }
    std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->depth; });
    return cameras;
}

void ClearBoundTarget(Color color) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void DrawScreenCameras() {
    std::vector<Ref<Camera>> cameras = BaseCameras(false);
    // A camera that clears the colour hides all before it.
    const auto lastClearing = std::find_if(cameras.rbegin(), cameras.rend(), [](const Ref<Camera>& camera) {
        return camera->clear != CameraClear::DepthOnly;
    });
    if (lastClearing != cameras.rend()) cameras.erase(cameras.begin(), lastClearing.base() - 1);
    if (cameras.empty()) {
        Graphics::BindScreen();
        return ClearBoundTarget(Colors::Black);
    }

    const float scale = Clamp(GraphicsSettings().renderScale * GraphicsSettings().resolutionScale, 0.1f, 2);
    const Vector2Int size(glm::ceil(Vector2(Screen::Width(), Screen::Height()) * scale));
    const auto target = SceneTarget::Acquire(size, SampleCount());
    if (cameras.front()->clear == CameraClear::DepthOnly) {
        target->Bind();
        ClearBoundTarget(Colors::Black);
    }
    const LightingSettings* look = nullptr;
    for (const Ref<Camera>& camera : cameras) {
        if (!camera) continue;
        if (camera->postProcessing) look = &LightingOf(*camera);
        DrawCameraStack(*camera, *target);
    }
    target->Resolve(false);
    DrawSceneToScreen(target->ColorTexture(), look, SampleCount() == 1);
}

}  // namespace

bool Graphics::IsAvailable() {
    return Window::Current() != nullptr;
}

std::string Graphics::DeviceName() {
    return IsAvailable() ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : "none";
}

bool Graphics::IsSoftware() {
    if (!IsAvailable()) return false;
    static const bool isSoftware =
        std::ranges::any_of(std::array{"llvmpipe", "softpipe", "SwiftShader"},
                            [](const char* name) { return DeviceName().find(name) != std::string::npos; });
    return isSoftware;
}

void Graphics::DrawFrame() {
    if (!IsAvailable()) return;
    statistics = {};
    std::erase_if(TemporaryPool(), [](PooledTexture& pooled) { return ++pooled.idleFrames > TemporaryLifetime; });
    Gl::DeletePending();
    ResetDrawState();
    UploadPending(UploadAheadBytesPerFrame);

    for (const Ref<Camera>& camera : BaseCameras(true)) {
        if (camera) DrawCameraToTexture(*camera);
    }
    DrawScreenCameras();
    // On the processor, the finished picture's pixels are filled while the overlay is laid out.
    if (IsSoftware()) glFlush();
    OverlayDrawing().Invoke();
    ResetDrawState();
    glBindVertexArray(0);
}

void Graphics::PrepareScene() {
    if (!IsAvailable()) return;
    const auto start = std::chrono::steady_clock::now();
    const int programsBefore = ProgramsCompiled();
    // The streamed content that came with the scene lies around the player: all of it is needed soon.
    QueueSmallMeshes();
    UploadPending(SIZE_MAX);
    PrepareCameras();
    // The sky, the effects and the overlay.
    DrawFrame();
    Finish();
    // Building the scene freed much of what it took on the way; give those pages back while nobody is waiting.
    malloc_trim(0);
    programsWhenPrepared = ProgramsCompiled();
    // What the loading screen left to send ahead has just been drawn, or can wait for its turn in play.
    uploadsWhenPrepared = UploadsMade() - uploadsAhead;
    Log::Info("Drawing prepared in {:.0f} ms, with {} programs compiled",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
              programsWhenPrepared - programsBefore);
}

int Graphics::ProgramsCompiledSincePrepared() {
    return ProgramsCompiled() - programsWhenPrepared;
}

void Graphics::UploadAhead(SceneObject& root) {
    if (!IsAvailable()) return;
    for (const Ref<MeshRenderer>& renderer : root.GetComponentsInChildren<MeshRenderer>(Search::IncludeInactive)) {
        if (renderer->mesh) PendingUploads().push_back({.mesh = renderer->mesh});
        QueueTextures(renderer->materials);
    }
    for (const Ref<MeshScatter>& scatter : root.GetComponentsInChildren<MeshScatter>(Search::IncludeInactive)) {
        for (const MeshPtr& mesh : {scatter->mesh, scatter->farMesh}) {
            if (mesh) PendingUploads().push_back({.mesh = mesh});
        }
        QueueTextures(scatter->materials);
    }
}

int Graphics::UploadsSincePrepared() {
    return UploadsMade() - uploadsAhead - uploadsWhenPrepared;
}

const FrameStatistics& Graphics::Statistics() {
    return statistics;
}

void Graphics::Finish() {
    if (IsAvailable()) glFinish();
}

Bitmap Graphics::Screenshot() {
    Bitmap picture(Screen::Width(), Screen::Height());
    if (IsAvailable()) {
        DrawFrame();
        BindScreen();
        glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    }
    for (Color32& pixel : picture.pixels) pixel.a = 255;
    return picture;
}

bool Graphics::SaveScreenshot(const std::filesystem::path& pngFile) {
    const std::vector<uint8_t> bytes = EncodePng(Screenshot());
    std::ofstream file(pngFile, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return file.flush().good();
}

void Graphics::Blit(const TexturePtr& source, const RenderTexturePtr& target, const MaterialPtr& material) {
    if (!IsAvailable() || !target) return;
    static const MaterialPtr copy = Material::Create("copy");
    PropertyBlock values;
    if (source) {
        const Vector2 size(source->Width(), source->Height());
        values.SetTexture("_MainTex", source);
        values.SetVector("_MainTex_TexelSize", {1.f / size, size});
    }
    ResetDrawState();
    target->BindAsTarget();
    DrawScreenTriangle(material ? *material : *copy, &values);
}

void Graphics::Clear(const RenderTexturePtr& target, Color color) {
    if (!IsAvailable() || !target) return;
    ResetDrawState();
    target->BindAsTarget();
    ClearBoundTarget(color);
}

RenderTexturePtr Graphics::Temporary(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    for (PooledTexture& pooled : TemporaryPool()) {
        if (pooled.texture.use_count() > 1 || pooled.texture->Width() != width || pooled.texture->Height() != height)
            continue;
        pooled.idleFrames = 0;
        return pooled.texture;
    }
    return TemporaryPool().emplace_back(PooledTexture{RenderTexture::Create(width, height)}).texture;
}

Multicast<Camera&>& Graphics::CameraBeginning() {
    static Multicast<Camera&> event;
    return event;
}

Multicast<Camera&>& Graphics::CameraEnded() {
    static Multicast<Camera&> event;
    return event;
}

Multicast<>& Graphics::OverlayDrawing() {
    static Multicast<> event;
    return event;
}

void Graphics::BindScreen() {
    if (!IsAvailable()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, Gl::ScreenFramebuffer());
    glViewport(0, 0, Screen::Width(), Screen::Height());
}

void Graphics::CountDrawCall(int triangles) {
    ++statistics.drawCalls;
    statistics.triangles += triangles;
}

void BlurSource::Capture() {
    if (!Graphics::IsAvailable()) return;
    ResetDrawState();
    Vector2Int size = glm::max(Vector2Int(Screen::Width(), Screen::Height()) / 4, 1);
    RenderTexturePtr picture = Graphics::Temporary(size.x, size.y);
    const GLuint screen = Gl::ScreenFramebuffer();
    picture->BindAsTarget();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen);
    glBlitFramebuffer(0, 0, Screen::Width(), Screen::Height(), 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    while (size.y > BackdropSmallestHeight) picture = Blurred(picture, size /= 2);
    m_Picture = Blurred(Blurred(picture, size), size * 2);
    Graphics::BindScreen();
}

TexturePtr BlurSource::Picture() const {
    return m_Picture;
}

}  // namespace NORV
