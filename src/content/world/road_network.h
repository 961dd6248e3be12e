#pragma once

/// Everything paved on a map. All of it lies at height 0, so roads and squares meet without a step.

#include <optional>
#include <unordered_map>

#include "content/world/map_design.h"
#include "platform/base/plane_geometry.h"
#include "platform/render/render_types.h"
#include "world/data/streaming_config.h"

namespace NORV::Velkor {

struct RoadPoint {
    /// To the right of the middle; to the left when negative.
    Vector2 Beside(float offset) const { return position + Vector2(direction.y, -direction.x) * offset; }
    float Heading() const { return std::atan2(direction.x, direction.y) * RadToDeg; }

    Vector2 position;
    Vector2 direction;
};

class Road {
public:
    explicit Road(const RoadDesign& design);

    static float HalfWidthOf(int lanes);

    float HalfWidth() const { return HalfWidthOf(design.lanes); }
    float Length() const { return m_Distances.back(); }
    RoadPoint At(float distance) const;
    /// The middle line.
    const std::vector<Vector2>& Line() const { return m_Line; }

    RoadDesign design;

private:
    std::vector<Vector2> m_Line;
    std::vector<float> m_Distances;
};

class RoadNetwork {
public:
    /// Clearance reports no more than this.
    static constexpr float MaxClearance = 40;

    explicit RoadNetwork(const MapDesign& design);

    const std::vector<Road>& Roads() const { return m_Roads; }
    const std::vector<PlaceDesign>& Squares() const { return m_Squares; }
    /// Metres to the nearest paving, negative on it.
    float Clearance(Vector2 point, const Road* ignored = nullptr) const;
    /// Whether the paving lies over the point with at least `margin` metres of it all round. Unlike Clearance, the
    /// square-cut end of a road covers nothing beyond it.
    bool Covers(Vector2 point, float margin) const;
    /// The middle of the nearest lane, running the way of the two that is nearer to `facing`; nothing without roads.
    std::optional<RoadPoint> NearestLane(Vector2 point, Vector2 facing) const;

    /// For world_asphalt.glsl, and for driving on.
    MeshPtr BuildMesh() const;

private:
    struct Segment {
        Vector2 from;
        Vector2 to;
        int road;
    };

    std::vector<Road> m_Roads;
    std::vector<PlaceDesign> m_Squares;
    /// The segments that come within MaxClearance of each bucket of a grid.
    std::unordered_map<CellId, std::vector<Segment>> m_Buckets;
};

}  // namespace NORV::Velkor
