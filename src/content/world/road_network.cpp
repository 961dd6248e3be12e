/*
 * Turns road and place designs into paving that can be measured, driven on and drawn. A Road
 * rounds its corners into a line of points with running distances, from which At finds any
 * position. RoadNetwork keeps the roads and the paved places, and files road segments in the
 * buckets of a grid; Clearance and Covers read one bucket, while NearestLane walks all segments.
 * BuildMesh samples the roads with At and asks Clearance where markings must stop, so the buckets
 * have to be filled before it runs.
 */
#include "content/world/road_network.h"

#include "platform/render/mesh_builder.h"

namespace NORV::Velkor {
namespace {

// These two are also in world_asphalt.glsl.
constexpr float LaneWidth = 3.7f;
constexpr float ShoulderWidth = 1.8f;

constexpr float BucketSize = 64;
constexpr float CurveStep = 10;
constexpr float LongestPiece = 64;
/// Markings fade over one step, which is also the depth of a pedestrian crossing.
constexpr float MeshStep = 4;
constexpr float MostTurnPerPiece = 1.6f;
constexpr float UnmarkedNearJunction = 6;

// Rounds down and not towards zero, so that -10 falls in bucket -1 and the buckets around the
// origin are as large as the rest.
CellId BucketOf(Vector2 point) {
    return {FloorToInt(point.x / BucketSize), FloorToInt(point.y / BucketSize)};
}

// Replaces corners with quadratic curves whose control point is the corner itself. A closed road
// gets its first point again at the end, which the rest of the code relies on to close the loop.
std::vector<Vector2> RoundCorners(const RoadDesign& design) {
    const std::vector<Vector2>& corners = design.points;
    const size_t count = corners.size();
    std::vector<Vector2> line;
    for (size_t i = 0; i < count; ++i) {
        const Vector2 corner = corners[i];
        // The ends of an open road have no second neighbour to curve towards and stay where they
        // are.
        if (design.bend <= 0 || (!design.closed && (i == 0 || i + 1 == count))) {
            line.push_back(corner);
            continue;
        }
        const Vector2 before = corners[(i + count - 1) % count] - corner;
        const Vector2 after = corners[(i + 1) % count] - corner;
        // Just under half of each side, so that the curves of two neighbouring corners cannot meet
        // or overlap. A bend of 80 with neighbours 100 and 300 m away is cut to 49.
        const float cut = std::min({design.bend, Length(before) * 0.49f, Length(after) * 0.49f});
        // The curve is no longer than 2 * cut, so steps average 10 m at most: a cut of 49 gives 10
        // steps.
        const int steps = std::max(CeilToInt(2 * cut / CurveStep), 8);
        for (int step = 0; step <= steps; ++step) {
            const float t = float(step) / steps;
            // Measured from the corner, the control point's term of the curve is zero, which
            // leaves the two outer terms.
            line.push_back(corner + (Normalized(before) * (1 - t) * (1 - t) + Normalized(after) * t * t) * cut);
        }
    }
    if (design.closed) line.push_back(line.front());
    return line;
}

struct CrossSection {
    RoadPoint point;
    float distance;
    bool isMarked;
};

/// As few as show the road's bends and where its markings end.
std::vector<CrossSection> CrossSectionsOf(const Road& road, const RoadNetwork& network) {
    // The step is shortened to fit the length exactly: 50 m gives 13 steps of about 3.85 m.
    const int steps = CeilToInt(road.Length() / MeshStep);
    std::vector<CrossSection> all;
    for (int step = 0; step <= steps; ++step) {
        const float distance = road.Length() * step / steps;
        const RoadPoint point = road.At(distance);
        // Both edges and the middle must be clear of other paving. The road itself is ignored, or
        // it would count as its own junction.
        const bool isMarked = std::ranges::all_of(std::array{-1, 0, 1}, [&](int side) {
            return network.Clearance(point.Beside(side * road.HalfWidth()), &road) > UnmarkedNearJunction;
        });
        all.push_back({point, distance, isMarked});
    }
    std::vector<CrossSection> kept = {all.front()};
    for (int i = 1; i < steps; ++i) {
        // Sections on both sides of a change are kept, so the fade takes one step and is not
        // stretched over a long piece.
        const bool changes = all[i].isMarked != all[i - 1].isMarked || all[i].isMarked != all[i + 1].isMarked;
        // Compared with the last section kept, so that a gentle bend adds up: at 0.5 degrees a
        // step, every fourth is kept.
        if (changes || all[i].distance - kept.back().distance >= LongestPiece ||
            Angle(all[i].point.direction, kept.back().point.direction) >= MostTurnPerPiece) {
            kept.push_back(all[i]);
        }
    }
    kept.push_back(all.back());
    return kept;
}

void AddRoad(MeshBuilder& mesh, const Road& road, const RoadNetwork& network) {
    const float half = road.HalfWidth();
    const uint32_t first = mesh.VertexCount();
    for (const CrossSection& section : CrossSectionsOf(road, network)) {
        // The colour carries data for the shader: the second number tells urban roads and the
        // fourth where markings show.
        mesh.SetColor({0, float(road.design.urban), 0, float(section.isMarked)});
        const uint32_t left =
            mesh.AddVertex(AtHeight(section.point.Beside(-half)), Axis::Up, {-half, section.distance});
        mesh.AddVertex(AtHeight(section.point.Beside(half)), Axis::Up, {half, section.distance});
        // Joins this pair of vertices to the pair before it. The first section has none, and
        // joining it would tie the road to the previous one in the mesh.
        if (left > first) mesh.AddQuad(left - 2, left, left + 1, left - 1);
    }
    // resize fills just the new entries, so vertices of earlier roads keep their own half width.
    mesh.Data().uv2.resize(mesh.VertexCount(), {half, 0});
}

/// A clean rim around a middle that is marked by tyres.
void AddSquare(MeshBuilder& mesh, const PlaceDesign& square) {
    constexpr float CleanRim = 0.85f;
    const float radius = square.CornerRadius();
    const int cornerSteps = square.kind == PlaceKind::Roundabout ? 10 : 3;
    const Color marked{square.kind == PlaceKind::DriftSquare ? 1 : square.kind == PlaceKind::Site ? 0.6f : 0, 0, 0, 0};
    const uint32_t middle = mesh.SetColor(marked).AddVertex(AtHeight(square.center));
    for (int corner = 0; corner < 4; ++corner) {
        // The corners go round clockwise from (1, 1), in step with the heading below; another
        // order would twist the outline.
        const Vector2 outwards(corner < 2 ? 1 : -1, corner % 3 == 0 ? 1 : -1);
        for (int step = 0; step <= cornerSteps; ++step) {
            const float heading = (corner + float(step) / cornerSteps) * Pi / 2;
            const Vector2 edge =
                outwards * (square.size / 2.f - radius) + Vector2(std::sin(heading), std::cos(heading)) * radius;
            mesh.SetColor(marked).AddVertex(AtHeight(square.center + edge * CleanRim));
            mesh.SetColor(Colors::Clear).AddVertex(AtHeight(square.center + edge));
        }
    }
    // Vertices come in pairs, inner before outer, after the one in the middle. The remainder joins
    // the last pair to the first.
    const uint32_t count = mesh.VertexCount() - middle - 1;
    for (uint32_t i = 0; i < count; i += 2) {
        const uint32_t inner = middle + 1 + i, nextInner = middle + 1 + (i + 2) % count;
        mesh.AddTriangle(middle, inner, nextInner);
        mesh.AddQuad(inner, inner + 1, nextInner + 1, nextInner);
    }
}

}  // namespace

// There is one distance for each point of the line, rising from 0, and the last is the road's
// length.
Road::Road(const RoadDesign& design) : design(design), m_Line(RoundCorners(design)), m_Distances{0} {
    for (size_t i = 1; i < m_Line.size(); ++i)
        m_Distances.push_back(m_Distances.back() + Distance(m_Line[i - 1], m_Line[i]));
}

float Road::HalfWidthOf(int lanes) {
    return lanes * LaneWidth + ShoulderWidth;
}

RoadPoint Road::At(float distance) const {
    auto positionAt = [&](float along) {
        along = design.closed ? Repeat(along, Length()) : Clamp(along, 0, Length());
        // Finds the segment that holds the distance. With distances 0, 30 and 70, 50 lies halfway
        // along the second. The clamp keeps the very end on the last segment, and the line needs
        // at least two points.
        const size_t next = std::clamp<size_t>(std::ranges::upper_bound(m_Distances, along) - m_Distances.begin(), 1,
                                               m_Line.size() - 1);
        return Lerp(m_Line[next - 1], m_Line[next], InverseLerp(m_Distances[next - 1], m_Distances[next], along));
    };
    // The direction is taken between points 5 m behind and ahead, so it swings smoothly over the
    // joints of the line.
    return {positionAt(distance),
            Normalized(positionAt(distance + CurveStep / 2) - positionAt(distance - CurveStep / 2))};
}

RoadNetwork::RoadNetwork(const MapDesign& design) : m_Roads(design.roads.begin(), design.roads.end()) {
    std::ranges::copy_if(design.places, std::back_inserter(m_Squares), &PlaceDesign::IsPaved);
    for (int road = 0; road < std::ssize(m_Roads); ++road) {
        const std::vector<Vector2>& line = m_Roads[road].Line();
        // Wide enough that a point within MaxClearance of a road's edge finds the segment in its
        // own bucket. Three lanes give 12.9 + 40 = 52.9 m.
        const float reach = m_Roads[road].HalfWidth() + MaxClearance;
        for (size_t i = 1; i < line.size(); ++i) {
            const CellId min = BucketOf(glm::min(line[i - 1], line[i]) - reach);
            const CellId max = BucketOf(glm::max(line[i - 1], line[i]) + reach);
            for (int x = min.x; x <= max.x; ++x) {
                for (int y = min.y; y <= max.y; ++y) m_Buckets[{x, y}].push_back({line[i - 1], line[i], road});
            }
        }
    }
}

// Starts from MaxClearance, so a caller that asks for more room than that is always refused.
// `ignored` is compared by address: it must point into Roads(), and a copy of the road would not
// be skipped.
float RoadNetwork::Clearance(Vector2 point, const Road* ignored) const {
    float nearest = MaxClearance;
    for (const PlaceDesign& square : m_Squares)
        nearest = std::min(nearest, DistanceToBox(point, square.Area(), square.CornerRadius()));
    const auto bucket = m_Buckets.find(BucketOf(point));
    if (bucket == m_Buckets.end()) return nearest;
    for (const Segment& segment : bucket->second) {
        const Road& road = m_Roads[segment.road];
        if (&road != ignored)
            nearest = std::min(nearest, DistanceToSegment(point, segment.from, segment.to) - road.HalfWidth());
    }
    return nearest;
}

bool RoadNetwork::Covers(Vector2 point, float margin) const {
    for (const PlaceDesign& square : m_Squares) {
        if (DistanceToBox(point, square.Area(), square.CornerRadius()) < -margin) return true;
    }
    const auto bucket = m_Buckets.find(BucketOf(point));
    if (bucket == m_Buckets.end()) return false;
    for (const Segment& segment : bucket->second) {
        const Road& road = m_Roads[segment.road];
        const Vector2 along = segment.to - segment.from;
        // Where the point falls along the segment, 0 at its start and 1 at its end. The lower
        // bound avoids dividing by zero for a segment without length.
        const float share = glm::dot(point - segment.from, along) / std::max(glm::dot(along, along), 1e-6f);
        // Distance to a segment rounds its ends off. That fills the joints in bends, but at the
        // two ends of an open road it would reach past the paving, so points beyond them are
        // skipped. The points were copied from the line, so exact comparison works.
        const bool isBeforeStart = share < 0 && segment.from == road.Line().front();
        const bool isAfterEnd = share > 1 && segment.to == road.Line().back();
        if (!road.design.closed && (isBeforeStart || isAfterEnd)) continue;
        if (DistanceToSegment(point, segment.from, segment.to) < road.HalfWidth() - margin) return true;
    }
    return false;
}

// Walks the roads themselves and not the buckets, so it finds a lane however far away the point
// is.
std::optional<RoadPoint> RoadNetwork::NearestLane(Vector2 point, Vector2 facing) const {
    std::optional<RoadPoint> nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const Road& road : m_Roads) {
        const std::vector<Vector2>& line = road.Line();
        for (size_t i = 1; i < line.size(); ++i) {
            const Vector2 along = line[i] - line[i - 1];
            const float length = Length(along);
            // Too short to give a direction.
            if (length < 1e-3f) continue;
            const Vector2 direction = along / length;
            const Vector2 closest =
                line[i - 1] + direction * Clamp(glm::dot(point - line[i - 1], direction), 0, length);
            const float distance = glm::distance(point, closest);
            if (distance >= nearestDistance) continue;
            nearestDistance = distance;
            // The direction is settled here because Beside measures to its right: reversing it
            // moves the lane to the other side of the road.
            nearest = RoadPoint{closest, glm::dot(direction, facing) < 0 ? -direction : direction};
        }
    }
    // Keep to the right, in the first lane of that way.
    if (nearest) nearest->position = nearest->Beside(LaneWidth / 2);
    return nearest;
}

MeshPtr RoadNetwork::BuildMesh() const {
    MeshBuilder mesh;
    for (const Road& road : m_Roads) AddRoad(mesh, road, *this);
    for (const PlaceDesign& square : m_Squares) AddSquare(mesh, square);
    return mesh.Build("Paving");
}

}  // namespace NORV::Velkor
