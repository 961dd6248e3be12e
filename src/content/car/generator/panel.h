#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/math.h"

namespace NORV {
struct MeshData;
}

/// Sheet metal for the car generator: loose facets that can be cut along exact outlines and pressed in or out.
namespace NORV::Velkor {

/// Besides its position, a point of the bodywork knows how far it lies from the car's main edges.
enum class Measure { X, Y, Z, FromNose, FromTail, Drop, Rise };

struct SurfacePoint {
    std::array<float, 7> coordinates{};
    Vector3 normal{0};
    /// 1 on a shut line, falling to 0 at `ShutLineReach` from it: the paint darkens a fine groove there.
    float groove = 0;

    float& operator[](Measure measure) { return coordinates[static_cast<size_t>(measure)]; }
    float operator[](Measure measure) const { return coordinates[static_cast<size_t>(measure)]; }
    Vector3 Position() const { return {coordinates[0], coordinates[1], coordinates[2]}; }
    void SetPosition(Vector3 position);
};

/// A flat, convex polygon. Its winding carries no meaning; the normals say which side is out. Facets become triangles
/// only at the very end, since every diagonal would be split again by each later cut.
using Facet = std::vector<SurfacePoint>;
using Panel = std::vector<Facet>;

struct MeasurePair {
    Measure first;
    Measure second;
};

/// A convex set of surface points: those inside every bound.
class PanelRegion {
public:
    /// A half-space of the surface points' coordinates.
    struct Bound {
        std::array<float, 7> weights{};
        float offset = 0;

        float Distance(const SurfacePoint& point) const {
            float distance = offset;
            for (size_t i = 0; i < weights.size(); ++i) distance += weights[i] * point.coordinates[i];
            return distance;
        }
        /// Where this bound lies no nearer than `other`.
        Bound Beyond(const Bound& other) const;
    };

    /// The inside of a convex polygon of either winding.
    static PanelRegion Polygon(MeasurePair axes, std::span<const Vector2> corners);

    PanelRegion& Above(Measure measure, float limit);
    PanelRegion& Below(Measure measure, float limit);
    PanelRegion& Between(Measure measure, float low, float high) { return Above(measure, low).Below(measure, high); }
    PanelRegion& Facing(MeasurePair axes, Vector2 through, Vector2 inward);
    PanelRegion Shrunk(float margin) const;
    PanelRegion& Add(const Bound& bound) {
        m_Bounds.push_back(bound);
        return *this;
    }

    const std::vector<Bound>& Bounds() const { return m_Bounds; }

private:
    std::vector<Bound> m_Bounds;
};

/// The part of the panel inside the region.
Panel CopyPatch(const Panel& panel, const PanelRegion& region);
/// The same, leaving a hole in the panel.
Panel CutPatch(Panel& panel, const PanelRegion& region);

using Displacement = std::function<Vector3(const SurfacePoint&)>;
Displacement AlongNormal(float distance);
/// The walls that join a patch's outline to where the displacement takes it.
Panel PatchWalls(const Panel& patch, const PanelRegion& region, const Displacement& displacement);
void Displace(Panel& patch, const Displacement& displacement);

/// How far to either side of a shut line the paint knows of it, in metres. The groove that shows is a fraction of
/// this wide, however near the car is seen, so that it stays one unbroken line.
inline constexpr float ShutLineReach = 0.016f;

/// Scores a shut line into the panel along the outline of the region, on both sides of it.
void ScoreOutline(Panel& panel, const PanelRegion& region);
/// Scores a shut line along an open path.
void ScorePath(Panel& panel, MeasurePair axes, const std::vector<Vector2>& path);

/// One mitred quadrilateral for each segment of an open path, which they cover to `width` / 2 on either side.
std::vector<std::vector<Vector2>> Stroke(const std::vector<Vector2>& path, float width);

/// The point of the panel that has these two coordinates.
std::optional<SurfacePoint> Probe(const Panel& panel, MeasurePair axes, Vector2 at);

Panel Flipped(Panel panel);
void Append(Panel& panel, const Panel& other);
void TransformPanel(Panel& panel, Vector3 position, Vector3 eulerDegrees);

/// Rows of points of equal length, to be skinned into a panel.
class PointGrid {
public:
    PointGrid(int rows, int columns) : m_Rows(rows), m_Columns(columns), m_Points(rows * columns) {}

    SurfacePoint& At(int row, int column) { return m_Points[row * m_Columns + column]; }
    const SurfacePoint& At(int row, int column) const { return m_Points[row * m_Columns + column]; }

    /// Each normal becomes (direction of rising columns) × (direction of rising rows).
    void SmoothNormals();
    Panel Skin() const;

private:
    Vector3 Tangent(int row, int column, int rowStep, int columnStep) const;

    int m_Rows;
    int m_Columns;
    std::vector<SurfacePoint> m_Points;
};

/// Replaces each corner of a polygon, or each inner corner of an open path, by a curve of so many segments.
template <typename Point>
std::vector<Point> RoundCorners(const std::vector<Point>& corners, float radius, int segments, bool closed);

template <typename Point>
Point QuadraticBezier(Point from, Point control, Point to, float t) {
    return glm::mix(glm::mix(from, control, t), glm::mix(control, to, t), t);
}

/// The quadratic B-spline that starts and ends on the first and last control point; t runs from 0 to 1.
Vector2 SplinePoint(std::span<const Vector2> controls, float t);

/// A pillowy block about the origin; `segments` is the number of faces round it.
Panel MakeBlock(Vector3 size, float roundness, Vector2 taper, int segments);
Panel ToPanel(const MeshData& mesh);

}  // namespace NORV::Velkor
