/*
 * Splits a mesh into draw items by sub-mesh, with world bounds for each section that are kept
 * until the mesh or the object's placement changes. Submit walks the sections in index order and
 * widens the last item while sections stay in sight. Its items point into m_Runs, so they hold
 * only until the next Submit.
 */
#include "platform/render/sectioned_mesh_renderer.h"

#include "platform/render/camera.h"
#include "platform/render/draw_item.h"
#include "platform/render/mesh.h"

namespace NORV {

void SectionedMeshRenderer::Submit(const Camera& camera, std::vector<DrawItem>& items) {
    if (!mesh || materials.empty() || !materials.front()) return;
    Mesh& shaped = *ShapedMesh();
    UpdateSections(shaped);
    const PropertyBlock& properties = Properties();
    const Frustum frustum = camera.GetFrustum();
    // Sections in sight that follow one another in the index buffer go out in one call. Those out of sight are still
    // handed over one by one, since a mirror may see them.
    m_Runs.clear();
    // The items keep pointers to the runs, so the list must not move while it grows. There is at
    // most one run for each sub-mesh, so this is room enough.
    m_Runs.reserve(shaped.subMeshes.size());
    bool isRunOpen = false;
    for (size_t section = 0; section < shaped.subMeshes.size(); ++section) {
        // An empty section does not end a run. If 2 and 4 are in sight and 3 is empty, one item
        // starts at 2 with a count of 4 - 2 + 1 = 3.
        if (shaped.subMeshes[section].empty()) continue;
        const bool isInSight = frustum.Intersects(m_Sections[section]);
        if (isInSight && isRunOpen) {
            items.back().subMeshCount = static_cast<int>(section) - items.back().subMesh + 1;
            m_Runs.back().Encapsulate(m_Sections[section]);
            continue;
        }
        m_Runs.push_back(m_Sections[section]);
        DrawItem& item = items.emplace_back(DrawItem{.mesh = &shaped,
                                                     .subMesh = static_cast<int>(section),
                                                     .material = materials.front().get(),
                                                     .properties = properties.IsEmpty() ? nullptr : &properties,
                                                     .toWorld = Object().LocalToWorld()});
        item.ownBounds = &m_Runs.back();
        // A section out of sight closes the run, so the next one in sight starts a new item.
        isRunOpen = isInSight;
    }
}

void SectionedMeshRenderer::UpdateSections(const Mesh& shaped) {
    const uint32_t placement = Object().PlacementVersion();
    if (m_SectionsOf == &shaped && m_MeshVersion == shaped.Version() && m_PlacementVersion == placement) return;
    m_SectionsOf = &shaped;
    m_MeshVersion = shaped.Version();
    m_PlacementVersion = placement;
    const Bounds whole = WorldBounds();
    const Matrix4& toWorld = Object().LocalToWorld();
    m_Sections.clear();
    for (const std::vector<uint32_t>& indices : shaped.subMeshes) {
        Bounds section = whole;
        if (!indices.empty()) {
            // Each vertex is taken to the world before it is boxed, which fits a turned object
            // more closely than turning a finished box.
            section = {Vector3(toWorld * Vector4(shaped.positions[indices.front()], 1)), {}};
            for (const uint32_t index : indices)
                section.Encapsulate(Vector3(toWorld * Vector4(shaped.positions[index], 1)));
        }
        Vector3 low = section.Min(), high = section.Max();
        low.y = whole.Min().y;
        high.y = whole.Max().y;
        m_Sections.push_back(Bounds::FromCorners(low, high));
    }
}

}  // namespace NORV
