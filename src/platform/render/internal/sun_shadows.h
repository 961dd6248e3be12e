#pragma once

#include <span>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_item.h"

namespace NORV {

struct FrameUniforms;
struct LightingSettings;

/// The sun's shadow maps for one camera: a sharp one nearby and, on the better quality levels, a wide one around it.
class SunShadows {
public:
    SunShadows(const Camera& camera, const LightingSettings& lighting);

    int CascadeCount() const { return static_cast<int>(m_Cascades.size()); }
    /// The PassBits of the maps into which something this large, and here, casts a shadow.
    uint8_t PassesFor(const Bounds& bounds) const;
    bool Reaches(const Bounds& bounds) const;

    /// Draws and binds the maps, and tells `frame` how to read them.
    void Draw(std::span<const DrawItem> items, FrameUniforms& frame) const;

private:
    struct Cascade {
        Matrix4 viewProjection;
        Frustum frustum;
        float texelSize;  ///< metres
    };

    void AddCascade(const Camera& camera, Vector3 towardsSun, float radius);

    std::vector<Cascade> m_Cascades;
    /// Texels along the side of each cascade's map.
    int m_MapSize = 0;
};

}  // namespace NORV
