/*
 * Keeps a world-space box for every copy and, for those within reach of the camera, submits the
 * near or far mesh with that box attached for culling.
 */
#include "platform/render/mesh_scatter.h"

#include "platform/render/camera.h"
#include "platform/render/draw_item.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"

namespace NORV {

void MeshScatter::Add(const Matrix4& placement) {
    const Bounds bounds = mesh->bounds.Transformed(placement);
    if (m_Copies.empty()) m_Bounds = bounds;
    m_Bounds.Encapsulate(bounds);
    m_Copies.push_back({placement, bounds});
}

void MeshScatter::Submit(const Camera& camera, std::vector<DrawItem>& items) {
    const Vector3 eye = camera.Object().Position();
    const float scale = GraphicsSettings().DetailScale();
    const float reach = maxDistance > 0 ? maxDistance * scale : Infinity;
    for (const Copy& copy : m_Copies) {
        const float distance = glm::distance(copy.bounds.center, eye);
        if (distance >= reach) continue;
        const size_t first = items.size();
        SubmitMesh(farMesh && distance >= farDistance * scale ? *farMesh : *mesh, copy.placement, items);
        // Only the items just added are touched. They point into m_Copies, so no copy may be added
        // until they have been used.
        for (DrawItem& item : std::span(items).subspan(first)) item.ownBounds = &copy.bounds;
    }
}

}  // namespace NORV
