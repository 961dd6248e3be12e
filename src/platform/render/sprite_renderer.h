#pragma once

// Flat pictures in the world. A sprite lies in its object's xy plane and is seen from both sides.

#include "platform/render/renderer.h"

namespace NORV {

enum class SpriteDrawMode { Simple, Tiled };

class SpriteRenderer : public Renderer {
public:
    Bounds LocalBounds() const override;
    void Submit(const Camera& camera, std::vector<DrawItem>& items) override;

    SpritePtr sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  ///< the area that tiles fill
    /// Turns to face each camera, for glows and markers.
    bool facesCamera = false;

protected:
    void OnCreate() override;

private:
    Rect Area() const;
    void RebuildMesh();

    MeshPtr m_Mesh;
    std::array<float, 10> m_BuiltFor{};
};

/// Draws nothing itself. Once a sorting layer has a mask, the blended renderers of that layer show only where the
/// sprite of one of its masks is solid. Layer 0 cannot be masked.
class SpriteMask : public SpriteRenderer {
public:
    void Submit(const Camera& camera, std::vector<DrawItem>& items) override;
};

}  // namespace NORV
