/*
 * Turns points into a ribbon whose triangles are built afresh in each Submit, so points, widths
 * and colours may change between frames. A trail refills the inherited points from its marks in
 * OnLateFrame. Those are world positions, so it needs useWorldSpace left on.
 */
#include "platform/render/line_renderer.h"

#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace NORV {

void LineRenderer::OnCreate() {
    castShadows = receiveShadows = false;
    if (materials.empty()) SetMaterial(Materials::Flat());
}

Bounds LineRenderer::LocalBounds() const {
    Bounds around{points.empty() ? Vector3(0) : points.front()};
    for (const Vector3& point : points) around.Encapsulate(point);
    around.extents += std::max(startWidth, endWidth) / 2;
    return around;
}

Bounds LineRenderer::WorldBounds() const {
    return useWorldSpace ? LocalBounds() : Renderer::WorldBounds();
}

void LineRenderer::Submit(const Camera& camera, std::vector<DrawItem>& items) {
    if (points.size() < 2) return;
    std::vector<Vector3> path;
    for (const Vector3& point : points) path.push_back(useWorldSpace ? point : Object().TransformPoint(point));
    if (loop) path.push_back(path.front());
    // Metres from the start to each point: steps of 3 and 2 give 0, 3, 5, and from them the shares
    // 0, 0.6, 1.
    std::vector<float> along = {0};
    for (size_t i = 1; i < path.size(); ++i) along.push_back(along.back() + Distance(path[i - 1], path[i]));
    if (along.back() <= 0) return;

    MeshData ribbon;
    auto& indices = ribbon.subMeshes.emplace_back();
    for (uint32_t i = 0; i < path.size(); ++i) {
        const float share = along[i] / along.back();
        // The sum of the directions into and out of a point squares the ribbon to the corner's
        // middle line. At either end one difference is zero, so this counts on Normalized giving
        // zero for it.
        const Vector3 direction = Normalized(path[std::min<size_t>(i + 1, path.size() - 1)] - path[i]) +
                                  Normalized(path[i] - path[i > 0 ? i - 1 : 0]);
        const Vector3 facing = lieFlat ? Axis::Up : camera.Object().Position() - path[i];
        const Vector3 side = Normalized(Cross(direction, facing)) * Lerp(startWidth, endWidth, share) / 2.f;
        const float u = textureLength > 0 ? along[i] / textureLength : share;
        ribbon.positions.insert(ribbon.positions.end(), {path[i] - side, path[i] + side});
        ribbon.uv.insert(ribbon.uv.end(), {{u, 0}, {u, 1}});
        ribbon.colors.insert(ribbon.colors.end(), 2, ToColor32(Lerp(startColor, endColor, share)));
        // For i = 1 the triangles are 0, 1, 3 and 0, 3, 2, joining the first pair of vertices to
        // the second.
        if (i > 0) indices.insert(indices.end(), {2 * i - 2, 2 * i - 1, 2 * i + 1, 2 * i - 2, 2 * i + 1, 2 * i});
    }
    if (!m_Mesh) m_Mesh = Mesh::Create();
    m_Mesh->Replace(std::move(ribbon));
    SubmitMesh(*m_Mesh, Matrix4(1), items);
}

void TrailRenderer::Clear() {
    m_Marks.clear();
    points.clear();
}

void TrailRenderer::OnDisable() {
    LineRenderer::OnDisable();
    Clear();
}

void TrailRenderer::OnLateFrame() {
    // New marks go in at the front, so the oldest is at the back and removal can stop at the first
    // one young enough.
    for (Mark& mark : m_Marks) mark.age += Time::Delta();
    while (!m_Marks.empty() && m_Marks.back().age > lifetime) m_Marks.pop_back();
    points.clear();
    if (emitting) points.push_back(Object().Position());
    for (const Mark& mark : m_Marks) points.push_back(mark.position);
    // Comes after points is filled, or the object's position would stand in it twice this frame.
    if (emitting && (m_Marks.empty() || Distance(m_Marks.front().position, points.front()) >= minPointDistance)) {
        m_Marks.push_front({points.front()});
    }
}

}  // namespace NORV
