#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_item.h"

namespace NORV {

struct FrameUniforms;
struct LightingSettings;

/// The sun's shadow maps for one camera: a sharp one nearby and, on the better quality levels, a wide one around it.
/// A caster that the sharp map holds whole is left out of the wide one. The wide map may be shown again in the next
/// frame, as long as the camera has not moved far: the sun stands still, and what moves near the camera casts into the
/// sharp map, which is drawn every frame.
class SunShadows {
public:
    /// With `mayShowKept`, the maps are drawn for the whole scene that the camera sees, and the wide map may be kept
    /// for its next frame and shown from the last.
    SunShadows(const Camera& camera, const LightingSettings& lighting, bool mayShowKept = false);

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
        /// Seen from the sun, in metres.
        Vector3 center;
        float radius;
        float texelSize;  ///< metres
        /// The depth in the map, -1 to 1, down to which a caster counts as held by it.
        float heldDepth;
    };

    /// `receiverDepth` is how much deeper than its radius the map reaches, in metres away from the sun.
    void AddCascade(const Camera& camera, Vector3 towardsSun, float radius, float receiverDepth);
    /// Whether the map holds the caster whole, and with it all that the caster may shade.
    static bool Holds(const Cascade& cascade, const Bounds& bounds);

    struct KeptWideMap;
    static std::optional<KeptWideMap>& Kept();
    bool IsKeptShowable() const;

    const Camera* m_Camera;
    Vector3 m_TowardsSun;
    bool m_MayKeep;
    /// The wide map is the one from the camera's last frame, and is not drawn again.
    bool m_ShowsKept = false;
    std::vector<Cascade> m_Cascades;
    /// Texels along the side of each cascade's map.
    int m_MapSize = 0;
};

}  // namespace NORV
