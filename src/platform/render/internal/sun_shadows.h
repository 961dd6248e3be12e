#pragma once

#include <span>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_item.h"

namespace NORV {

struct FrameUniforms;
struct LightingSettings;

/// The sun's shadow maps for one camera: a sharp one nearby and, on the better quality levels, a wide one around it.
/// A caster that the sharp map holds whole is left out of the wide one.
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
        /// The depth in the map, -1 to 1, down to which a caster counts as held by it.
        float heldDepth;
    };

    /// `receiverDepth` is how much deeper than its radius the map reaches, in metres away from the sun.
    void AddCascade(const Camera& camera, Vector3 towardsSun, float radius, float receiverDepth);
    /// Whether the map holds the caster whole, and with it all that the caster may shade.
    static bool Holds(const Cascade& cascade, const Bounds& bounds);

    std::vector<Cascade> m_Cascades;
    /// Texels along the side of each cascade's map.
    int m_MapSize = 0;
};

}  // namespace NORV
