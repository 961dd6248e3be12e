#pragma once

// Many copies of one model that never move: trees, posts, stones. Each is culled by itself, and all that share a mesh
// and a material, also across scatters, are drawn in one call.

#include "platform/render/renderer.h"

namespace NORV {

class MeshScatter : public Renderer {
public:
    /// Set `mesh` first. The placement is in world space, whatever the object's.
    void Add(const Matrix4& placement);

    Bounds LocalBounds() const override { return m_Bounds; }
    Bounds WorldBounds() const override { return m_Bounds; }
    void Submit(const Camera& camera, std::vector<DrawItem>& items) override;

    MeshPtr mesh;
    /// Stands in from `farDistance` on, which shrinks with the quality level. May be null.
    MeshPtr farMesh;
    float farDistance = 0;

private:
    struct Copy {
        Matrix4 placement;
        Bounds bounds;
    };

    std::vector<Copy> m_Copies;
    Bounds m_Bounds;
};

}  // namespace NORV
