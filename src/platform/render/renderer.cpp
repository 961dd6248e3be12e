/*
 * Keeps a shared list of the enabled renderers and turns each into draw items that point at its
 * mesh, materials and property blocks. Those pointers are borrowed, so the renderer must keep
 * their targets in place until the items have been used. A mesh with blend weights is first
 * swapped for a bent copy, which renderers with equal weights share through a locked cache. Bounds
 * come from that same bent mesh, or from the bones, and feed the distance and frustum tests.
 */
#include "platform/render/renderer.h"

#include <mutex>

#include "platform/render/camera.h"
#include "platform/render/draw_item.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"

namespace NORV {
namespace {

// A weight of 50 gives a share of 0.5, which moves each vertex by half its offset.
constexpr float WholeShapeWeight = 100;
/// How far, as a share of its size, a skinned mesh is taken to reach beyond its bones.
constexpr float SkinMargin = 0.35f;

// Each renderer's m_Index is its position in here, so that it can be removed without a search.
std::vector<Renderer*> enabledRenderers;

// The shorter list sets the end, so a shape without normal offsets leaves the normals as they are.
void AddScaled(std::vector<Vector3>& values, const std::vector<Vector3>& offsets, float share) {
    for (size_t i = 0; i < std::min(values.size(), offsets.size()); ++i) values[i] += offsets[i] * share;
}

// Works on a copy, since other renderers may show the same mesh unbent. The shares of several
// shapes add up on each vertex.
MeshPtr Shape(const Mesh& mesh, const std::vector<float>& weights) {
    MeshPtr shaped = mesh.Copy();
    shaped->blendShapes.clear();
    for (size_t i = 0; i < std::min(weights.size(), mesh.blendShapes.size()); ++i) {
        const float share = weights[i] / WholeShapeWeight;
        AddScaled(shaped->positions, mesh.blendShapes[i].offsets, share);
        AddScaled(shaped->normals, mesh.blendShapes[i].normalOffsets, share);
    }
    shaped->RecalculateBounds();
    return shaped;
}

/// Renderers that bend one mesh by the same weights, such as a car's four tyres, share the bent copy, so that they
/// can be drawn in one call. A copy lasts while some renderer holds it.
class ShapedMeshes {
public:
    // The lock is held while a shape is built too, so two threads that ask for the same one end up
    // with one copy.
    MeshPtr Find(const MeshPtr& mesh, const std::vector<float>& weights) {
        const std::scoped_lock lock(m_Mutex);
        std::erase_if(m_Shapes, [](const Entry& entry) { return entry.shaped.expired(); });
        for (const Entry& entry : m_Shapes) {
            // A source mesh that is gone locks to null and so matches nothing, even if a new mesh
            // lies at its old address. The version tells apart copies made before and after an
            // edit of the mesh.
            if (entry.from.lock() != mesh || entry.version != mesh->Version() || entry.weights != weights) continue;
            if (MeshPtr shaped = entry.shaped.lock()) return shaped;
        }
        MeshPtr shaped = Shape(*mesh, weights);
        m_Shapes.push_back({mesh, mesh->Version(), weights, std::weak_ptr<Mesh>(shaped)});
        return shaped;
    }

private:
    struct Entry {
        // Both pointers are weak, so that the cache keeps neither the source nor the bent copy
        // alive.
        std::weak_ptr<Mesh> from;
        uint32_t version;
        std::vector<float> weights;
        std::weak_ptr<Mesh> shaped;
    };
    std::mutex m_Mutex;
    std::vector<Entry> m_Shapes;
};

ShapedMeshes& SharedShapes() {
    static ShapedMeshes shapes;
    return shapes;
}

}  // namespace

MaterialPtr Renderer::GetMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

void Renderer::SetMaterial(MaterialPtr material) {
    materials = {std::move(material)};
}

// Growing the list can move the blocks, so a reference taken earlier must not be used after asking
// for a higher slot.
PropertyBlock& Renderer::Properties(int slot) {
    if (m_Properties.size() <= slot) m_Properties.resize(slot + 1);
    return m_Properties[slot];
}

Bounds Renderer::WorldBounds() const {
    return LocalBounds().Transformed(Object().LocalToWorld());
}

// The near limit is inclusive and the far one exclusive, so two levels of detail that meet at 100
// never both show at that distance. With a detail scale of 0.6, they meet at 60 instead.
bool Renderer::IsInRange(const Camera& camera, float distance) const {
    const float scale = GraphicsSettings().DetailScale();
    return distance <= camera.CullDistance(Object().Layer()) && distance >= minDistance * scale &&
           (maxDistance <= 0 || distance < maxDistance * scale);
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled() || shadowsOnly) return false;
    const Bounds bounds = WorldBounds();
    return std::ranges::any_of(Camera::All(), [&](const Camera* camera) {
        const Vector3 eye = camera->Object().Position();
        return camera->Draws(Object().Layer()) && IsInRange(*camera, Distance(bounds.ClosestPoint(eye), eye)) &&
               camera->GetFrustum().Intersects(bounds);
    });
}

std::span<Renderer* const> Renderer::All() {
    return enabledRenderers;
}

void Renderer::OnEnable() {
    m_Index = enabledRenderers.size();
    enabledRenderers.push_back(this);
}

// The last entry moves into the freed place and is told its new index, which changes the order of
// the list. When this renderer is itself the last, it is written onto itself and then dropped.
void Renderer::OnDisable() {
    enabledRenderers[m_Index] = enabledRenderers.back();
    enabledRenderers[m_Index]->m_Index = m_Index;
    enabledRenderers.pop_back();
}

void Renderer::SubmitMesh(Mesh& mesh, const Matrix4& toWorld, std::vector<DrawItem>& items) {
    // Without this, the size minus one below would wrap round to a huge index.
    if (mesh.subMeshes.empty()) return;
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        // Three materials on a mesh of two sub-meshes draw sub-meshes 0, 1 and 1.
        const size_t subMesh = std::min(slot, mesh.subMeshes.size() - 1);
        if (!materials[slot] || mesh.subMeshes[subMesh].empty()) continue;
        // An empty block is handed over as null, so that merely having asked for Properties does
        // not keep the renderer out of a shared call.
        const bool hasProperties = slot < m_Properties.size() && !m_Properties[slot].IsEmpty();
        items.push_back({&mesh, static_cast<int>(subMesh), materials[slot].get(),
                         hasProperties ? &m_Properties[slot] : nullptr, toWorld});
    }
}

int MeshRenderer::BlendShapeCount() const {
    return mesh ? static_cast<int>(mesh->blendShapes.size()) : 0;
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount() || weight == BlendShapeWeight(index)) return;
    m_Weights.resize(BlendShapeCount());
    m_Weights[index] = weight;
    // Marks the bent copy as out of date. This counts on the version of a mesh not being 0.
    m_ShapedVersion = 0;
}

float MeshRenderer::BlendShapeWeight(int index) const {
    return index >= 0 && index < m_Weights.size() ? m_Weights[index] : 0;
}

const MeshPtr& MeshRenderer::ShapedMesh() {
    if (m_Weights.empty() || BlendShapeCount() == 0) return mesh;
    if (m_ShapedVersion == mesh->Version() && m_ShapedFrom.lock() == mesh) return m_Shaped;
    m_ShapedFrom = mesh;
    m_ShapedVersion = mesh->Version();
    // Filled up to the mesh's own number of shapes, so that lists of different length with the
    // same weights compare equal in the shared cache.
    std::vector<float> weights(BlendShapeCount());
    for (int i = 0; i < BlendShapeCount(); ++i) weights[i] = BlendShapeWeight(i);
    m_Shaped = SharedShapes().Find(mesh, weights);
    return m_Shaped;
}

Bounds MeshRenderer::LocalBounds() const {
    if (m_Bounds) return *m_Bounds;
    // The bounds of a bent mesh are only known once it is built, so asking for them may build it,
    // even from a const method.
    return mesh ? const_cast<MeshRenderer*>(this)->ShapedMesh()->bounds : Bounds();
}

// The local bounds are compared by value, because a new mesh, weight or set of bounds can change
// them while the object stays where it is.
Bounds MeshRenderer::WorldBounds() const {
    const Bounds local = LocalBounds();
    const uint32_t version = Object().PlacementVersion();
    const bool isCached = m_CachedBounds && m_CachedBounds->placementVersion == version &&
                          m_CachedBounds->local.center == local.center &&
                          m_CachedBounds->local.extents == local.extents;
    if (!isCached) m_CachedBounds = {version, local, local.Transformed(Object().LocalToWorld())};
    return m_CachedBounds->world;
}

void MeshRenderer::Submit(const Camera&, std::vector<DrawItem>& items) {
    if (mesh) SubmitMesh(*ShapedMesh(), Object().LocalToWorld(), items);
}

// Needs a mesh and a live object for each bone. A bind pose leads from the object's space to the
// bone's, so an unmoved bone later cancels it out and leaves the object's own transform.
void SkinnedMeshRenderer::CaptureBindPoses() {
    mesh->bindPoses.clear();
    for (const Ref<SceneObject>& bone : bones)
        mesh->bindPoses.push_back(bone->WorldToLocal() * Object().LocalToWorld());
}

bool SkinnedMeshRenderer::RebindTo(SceneObject& skeletonRoot) {
    bool foundAll = true;
    for (Ref<SceneObject>& bone : bones) {
        Ref<SceneObject> match;
        if (bone)
            match =
                bone->Name() == skeletonRoot.Name() ? Ref(&skeletonRoot) : skeletonRoot.FindDescendant(bone->Name());
        // A bone without a match stays bound to its old object, while the others are still
        // replaced.
        if (match) bone = match;
        foundAll = foundAll && match;
    }
    return foundAll;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    std::optional<Bounds> around;
    for (const Ref<SceneObject>& bone : bones) {
        // With bounds set by hand, no bone is counted and the plain mesh bounds are returned
        // below.
        if (m_Bounds || !bone) continue;
        if (!around) around = Bounds{bone->Position()};
        around->Encapsulate(bone->Position());
    }
    if (!around) return MeshRenderer::WorldBounds();
    // With few bones, the mesh reaches far beyond them.
    const Vector3 atRest = MeshRenderer::WorldBounds().extents;
    // With a length of 2 at rest and bones that span 0.5, the margin is the larger of 0.7 and 3,
    // so each extent grows by 3. With bones that span 1.9, it is the larger of 0.7 and 0.2.
    around->extents += std::max(Length(atRest) * SkinMargin, 2 * (Length(atRest) - Length(around->extents)));
    return *around;
}

void SkinnedMeshRenderer::Submit(const Camera& camera, std::vector<DrawItem>& items) {
    const size_t first = items.size();
    MeshRenderer::Submit(camera, items);
    if (!mesh || mesh->boneWeights.empty()) return;
    m_BoneRows.clear();
    for (size_t i = 0; i < std::min<size_t>({bones.size(), mesh->bindPoses.size(), MaxBones}); ++i) {
        // A missing bone takes the object's transform, which leaves its vertices in their modelled
        // place. Transposing turns rows into columns, so that the three rows that matter can be
        // copied out; the fourth is the constant 0, 0, 0, 1.
        const Matrix4 rows =
            glm::transpose(bones[i] ? bones[i]->LocalToWorld() * mesh->bindPoses[i] : Object().LocalToWorld());
        m_BoneRows.insert(m_BoneRows.end(), {rows[0], rows[1], rows[2]});
    }
    // The list may already hold items of other renderers, so only those added since `first` get
    // these bones.
    for (DrawItem& item : std::span(items).subspan(first)) item.boneRows = m_BoneRows;
}

Ref<MeshRenderer> AddMesh(SceneObject& object, MeshPtr mesh, MaterialPtr material) {
    return AddMesh(object, std::move(mesh), std::initializer_list<MaterialPtr>{std::move(material)});
}

Ref<MeshRenderer> AddMesh(SceneObject& object, MeshPtr mesh, std::initializer_list<MaterialPtr> materials) {
    const Ref<MeshRenderer> renderer = object.AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->materials = materials;
    return renderer;
}

Bounds RendererBounds(SceneObject& object) {
    std::optional<Bounds> around;
    for (const Ref<Renderer>& renderer : object.GetComponentsInChildren<Renderer>()) {
        if (!renderer->IsEnabled()) continue;
        // Starting from the first renderer's bounds keeps any other point, such as the origin,
        // from being taken in.
        if (!around) around = renderer->WorldBounds();
        around->Encapsulate(renderer->WorldBounds());
    }
    return around.value_or(Bounds{object.Position()});
}

}  // namespace NORV
