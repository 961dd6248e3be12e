#pragma once

// Ribbons. Without a material they are drawn unlit and blended. The picture's u runs along the line.

#include <deque>

#include "platform/render/renderer.h"

namespace NORV {

class LineRenderer : public Renderer {
public:
    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    void Submit(const Camera& camera, std::vector<DrawItem>& items) override;

    std::vector<Vector3> points;
    bool useWorldSpace = true;
    bool loop = false;
    /// Lies level, like paint on a road, instead of facing the camera.
    bool lieFlat = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    /// Metres for one repeat of the picture; 0 stretches it over the whole line.
    float textureLength = 0;

protected:
    void OnCreate() override;

private:
    MeshPtr m_Mesh;
};

/// A line that its object leaves behind. The start is at the object.
class TrailRenderer : public LineRenderer {
public:
    void Clear();

    bool emitting = true;
    float lifetime = 0.3f;          ///< seconds
    float minPointDistance = 0.2f;  ///< metres

protected:
    void OnLateFrame() override;
    void OnDisable() override;

private:
    struct Mark {
        Vector3 position;
        float age = 0;
    };

    std::deque<Mark> m_Marks;
};

}  // namespace NORV
