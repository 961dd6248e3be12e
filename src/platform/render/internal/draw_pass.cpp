#include "platform/render/internal/draw_pass.h"

#include "platform/render/graphics.h"
#include "platform/render/internal/gpu_mesh.h"
#include "platform/render/internal/shader_program.h"

namespace NORV {
namespace {

using InstanceRows = std::array<Vector4, 3>;
using ItemList = std::vector<const DrawItem*>;

/// A renderer on the processor shades the vertices and sorts the triangles on the thread that draws, and its workers
/// fill the pixels only of what it has been told to finish; meanwhile they wait. Handing the work over every so many
/// triangles lets them fill the first things of a pass while the rest is being sorted. A graphics card needs no such
/// push, and a tiled one would pay for it, so it is only done on the processor.
constexpr int TrianglesPerHandOver = 10000;

constexpr float ShadowSlopeBias = 2;
constexpr float ShadowConstantBias = 2;

/// Items next to each other in the sorted list that go out in one call.
struct Batch {
    const DrawItem* item;
    int firstInstance;
    int count;
};

bool IsMirrorImage(const DrawItem& item) {
    if (item.boneRows.empty()) return glm::determinant(glm::mat3(item.toWorld)) < 0;
    return glm::determinant(glm::mat3(item.boneRows[0], item.boneRows[1], item.boneRows[2])) < 0;
}

/// Equal for items that can share a call.
auto BatchKey(const DrawItem& item) {
    return std::tuple(item.material, item.mesh, item.subMesh, item.subMeshCount, item.properties, item.boneRows.data(),
                      item.hasPointLights, item.sortingLayer);
}

/// A cut-out needs its material's picture to cast the right shadow; any other surface casts by its depth alone.
bool HasCutOut(const DrawItem& item) {
    static const PropertyId Cutoff("_Cutoff");
    const PropertyBlock::Value* value = item.properties ? item.properties->Find(Cutoff) : nullptr;
    if (!value) value = item.material->Find(Cutoff);
    if (!value) value = ShaderGlobals().Find(Cutoff);
    return value && !value->IsZero();
}

bool CastsAlike(const Material& a, const Material& b) {
    return a.twoSided == b.twoSided && a.depthTest == b.depthTest;
}

/// Whether `next` continues the sub-meshes of `run`, on the same place and bones.
bool Continues(const DrawItem& run, const DrawItem& next) {
    return next.mesh == run.mesh && next.subMesh == run.subMesh + run.subMeshCount && next.toWorld == run.toWorld &&
           next.boneRows.data() == run.boneRows.data() && CastsAlike(*run.material, *next.material) &&
           !HasCutOut(run) && !HasCutOut(next);
}

/// The opaque items of a shadow pass, with the sub-meshes of one renderer that lie one after the other in its index
/// buffer joined into one item.
std::vector<DrawItem> JoinedCasters(std::span<const DrawItem> items, PassBit pass) {
    std::vector<DrawItem> casters;
    for (const DrawItem& item : items) {
        if (!(item.passes & pass) || item.material->blend != BlendMode::Opaque) continue;
        if (!casters.empty() && Continues(casters.back(), item)) {
            ++casters.back().subMeshCount;
        } else {
            casters.push_back(item);
        }
    }
    return casters;
}

void SortForBatching(ItemList& items) {
    std::sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
        return std::pair(BatchKey(*a), a->distance) < std::pair(BatchKey(*b), b->distance);
    });
}

void SortForBlending(ItemList& items) {
    auto order = [](const DrawItem* item) {
        return std::tuple(item->sortingLayer, !item->isMask, item->sortingOrder, item->material->queue, -item->distance,
                          item);
    };
    std::sort(items.begin(), items.end(), [&](const DrawItem* a, const DrawItem* b) { return order(a) < order(b); });
}

std::vector<Batch> MakeBatches(const ItemList& items, std::vector<InstanceRows>& instances) {
    std::vector<Batch> batches;
    for (const DrawItem* item : items) {
        const bool joins = !batches.empty() && BatchKey(*batches.back().item) == BatchKey(*item) &&
                           IsMirrorImage(*batches.back().item) == IsMirrorImage(*item);
        if (!joins) batches.push_back({item, static_cast<int>(instances.size()), 0});
        ++batches.back().count;
        // The instances of one call share a program: the one with shadows, if any of them needs it.
        if (item->receivesShadows && !batches.back().item->receivesShadows) batches.back().item = item;
        const Matrix4 rows = glm::transpose(item->toWorld);
        instances.push_back({rows[0], rows[1], rows[2]});
    }
    return batches;
}

GLuint InstanceBuffer() {
    static GLuint buffer = 0;
    if (buffer == 0) glGenBuffers(1, &buffer);
    return buffer;
}

/// Sends the rows into the instance buffer, which keeps its storage from pass to pass and only grows: storage made
/// anew for each pass would be fresh memory, whose pages the system hands out one fault at a time.
void SendInstances(const std::vector<InstanceRows>& instances) {
    static size_t capacity = 0;
    const size_t size = instances.size() * sizeof(InstanceRows);
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer());
    if (size > capacity) {
        capacity = std::max(size, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    if (size > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, size, instances.data());
}

/// The fixed-function state of a draw, set only where it differs from the last draw's.
struct SurfaceState {
    bool operator==(const SurfaceState&) const = default;

    BlendMode blend;
    bool cullsBack;
    bool depthTest;
    bool depthWrite;
    GLenum frontFace;
    float offsetFactor;
    float offsetUnits;
};

struct MaskState {
    bool operator==(const MaskState&) const = default;

    bool stencilTest;
    bool writesColor;
    GLenum stencilFunc;
    GLint stencilRef;
};

class BatchDrawer {
public:
    BatchDrawer(PassBit pass, int shadowCascades)
        : m_IsShadowPass(pass >= NearShadowPass),
          m_IsMirrorPass(pass == MirrorPass),
          m_ShadowCascades(shadowCascades) {}

    void Draw(const std::vector<Batch>& batches) {
        // Whatever ran since the last run of batches, such as the sky, may have bound anything.
        m_Bound = {};
        m_Surface.reset();
        m_Mask.reset();
        m_VertexArray = 0;
        glEnable(GL_POLYGON_OFFSET_FILL);
        glVertexAttrib3f(NormalInput, 0, 1, 0);
        glVertexAttrib4f(ColorInput, 1, 1, 1, 1);
        for (const Batch& batch : batches) {
            Draw(batch);
            if (m_HandsOver && m_TrianglesHeld >= TrianglesPerHandOver) {
                glFlush();
                m_TrianglesHeld = 0;
            }
        }
        ResetDrawState();
    }

private:
    void Draw(const Batch& batch) {
        const DrawItem& item = *batch.item;
        const GpuMesh& mesh = item.mesh->Gpu();
        if (item.subMesh + item.subMeshCount > mesh.subMeshes.size()) return;
        if (!UseMaterial(*item.material, item.properties, VariantOf(item), item.boneRows, &m_Bound)) return;
        SetSurfaceState(item);
        SetMaskState(item);

        if (std::exchange(m_VertexArray, mesh.vertexArray) != mesh.vertexArray) glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer());
        for (size_t row = 0; row < 3; ++row) {
            const size_t offset = batch.firstInstance * sizeof(InstanceRows) + row * sizeof(Vector4);
            glVertexAttribPointer(FirstRowInput + row, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceRows),
                                  reinterpret_cast<void*>(offset));
        }
        GpuMesh::Range range = mesh.subMeshes[item.subMesh];
        for (int i = 1; i < item.subMeshCount; ++i) range.indexCount += mesh.subMeshes[item.subMesh + i].indexCount;
        glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(range.firstByte), batch.count);
        Graphics::CountDrawCall(range.indexCount / 3 * batch.count);
        m_TrianglesHeld += range.indexCount / 3 * batch.count;
    }

    ShaderVariant VariantOf(const DrawItem& item) const {
        const bool skinned = !item.boneRows.empty();
        if (m_IsShadowPass) return {.skinned = skinned, .shadowCaster = true};
        return {.shadowCascades = static_cast<uint8_t>(item.receivesShadows ? m_ShadowCascades : 0),
                .skinned = skinned,
                .pointLights = item.hasPointLights,
                .mirrored = m_IsMirrorPass};
    }

    void SetSurfaceState(const DrawItem& item) {
        const Material& material = *item.material;
        const SurfaceState state{
            .blend = material.blend,
            .cullsBack = !material.twoSided,
            .depthTest = material.depthTest,
            .depthWrite = material.blend == BlendMode::Opaque,
            .frontFace = static_cast<GLenum>(IsMirrorImage(item) != m_IsMirrorPass ? GL_CCW : GL_CW),
            .offsetFactor = m_IsShadowPass ? ShadowSlopeBias : -material.depthBias * 0.5f,
            .offsetUnits = m_IsShadowPass ? ShadowConstantBias : -material.depthBias * 2};
        const std::optional<SurfaceState> last = std::exchange(m_Surface, state);
        if (!last || last->blend != state.blend) SetBlending(state.blend);
        if (!last || last->cullsBack != state.cullsBack) (state.cullsBack ? glEnable : glDisable)(GL_CULL_FACE);
        if (!last || last->depthTest != state.depthTest) (state.depthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
        if (!last || last->depthWrite != state.depthWrite) glDepthMask(state.depthWrite);
        if (!last || last->frontFace != state.frontFace) glFrontFace(state.frontFace);
        if (!last || last->offsetFactor != state.offsetFactor || last->offsetUnits != state.offsetUnits)
            glPolygonOffset(state.offsetFactor, state.offsetUnits);
    }

    /// A mask writes its layer's number into the stencil buffer, and the layer's items are drawn where they find it.
    void SetMaskState(const DrawItem& item) {
        if (item.isMask) m_MaskedLayer = item.sortingLayer;
        const bool isMasked = m_MaskedLayer != 0 && m_MaskedLayer == item.sortingLayer;
        const MaskState state{.stencilTest = isMasked,
                              .writesColor = !item.isMask,
                              .stencilFunc = static_cast<GLenum>(isMasked && item.isMask ? GL_ALWAYS : GL_EQUAL),
                              .stencilRef = isMasked ? item.sortingLayer & 0xFF : 0};
        const std::optional<MaskState> last = std::exchange(m_Mask, state);
        if (!last || last->stencilTest != state.stencilTest) (isMasked ? glEnable : glDisable)(GL_STENCIL_TEST);
        if (!last || last->writesColor != state.writesColor)
            glColorMask(state.writesColor, state.writesColor, state.writesColor, state.writesColor);
        if (!isMasked || (last && last->stencilFunc == state.stencilFunc && last->stencilRef == state.stencilRef))
            return;
        glStencilFunc(state.stencilFunc, state.stencilRef, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }

    bool m_IsShadowPass;
    bool m_IsMirrorPass;
    int m_ShadowCascades;
    int m_MaskedLayer = 0;
    bool m_HandsOver = Graphics::IsSoftware();
    BoundState m_Bound;
    std::optional<SurfaceState> m_Surface;
    std::optional<MaskState> m_Mask;
    GLuint m_VertexArray = 0;
    /// Drawn since the work was last handed over.
    int m_TrianglesHeld = 0;
};

}  // namespace

void DrawPass(std::span<const DrawItem> items, PassBit pass, int shadowCascades, const std::function<void()>& drawSky) {
    ItemList opaque, blended;
    const bool isShadowPass = pass >= NearShadowPass;
    const std::vector<DrawItem> casters = isShadowPass ? JoinedCasters(items, pass) : std::vector<DrawItem>();
    for (const DrawItem& item : casters) opaque.push_back(&item);
    for (const DrawItem& item : isShadowPass ? std::span<const DrawItem>() : items) {
        if (item.passes & pass) (item.material->blend == BlendMode::Opaque ? opaque : blended).push_back(&item);
    }
    SortForBatching(opaque);
    SortForBlending(blended);

    std::vector<InstanceRows> instances;
    std::vector<Batch> opaqueBatches = MakeBatches(opaque, instances);
    const std::vector<Batch> blendedBatches = MakeBatches(blended, instances);
    // Near things first, so that the depth test spares the shading of what they hide.
    auto order = [&](const Batch& batch) {
        return std::tuple(batch.item->material->queue, opaque[batch.firstInstance]->distance,
                          opaque[batch.firstInstance]);
    };
    std::sort(opaqueBatches.begin(), opaqueBatches.end(),
              [&](const Batch& a, const Batch& b) { return order(a) < order(b); });

    SendInstances(instances);
    BatchDrawer drawer(pass, shadowCascades);
    drawer.Draw(opaqueBatches);
    if (drawSky) drawSky();
    drawer.Draw(blendedBatches);
}

}  // namespace NORV
