/*
 * Builds surfaces as lists of convex facets, whose corners carry coordinates, a normal and a
 * groove value, and cuts regions out of them. A region is a set of linear bounds on those
 * coordinates; Clip splits a facet against one bound after another, and copying, cutting, probing
 * and scoring all rest on it. Each facet holds its own copies of its corners, so a surface stays
 * closed only while equal corners get equal treatment. For a raised or sunk patch the order is to
 * cut it, then wall its outline, then displace it, because the walls start from the undisplaced
 * edge.
 */
#include "content/car/generator/panel.h"

#include <algorithm>

#include "platform/render/mesh.h"

namespace NORV::Velkor {
namespace {

constexpr float FullTurn = 2 * Pi;
/// Points this close to a bound, in metres, lie on it.
constexpr float OnBound = 2e-5f;

/// A grid cell that is twisted by less than this, in metres, counts as flat.
constexpr float FlatEnough = 5e-4f;

// Gives zero instead of dividing by a tiny length. AppendWall skips a wall on that result, and
// Tangent lets such a step add nothing.
Vector3 Direction(Vector3 vector) {
    const float length = glm::length(vector);
    return length > 1e-7f ? vector / length : Vector3{0};
}

// Blends every coordinate, not just the position, so that the new corner can still be tested
// against bounds on other measures. The normal is not made unit length again: halfway between
// normals 60 degrees apart it is about 0.87 long.
SurfacePoint Blend(const SurfacePoint& from, const SurfacePoint& to, float t) {
    SurfacePoint point;
    for (size_t i = 0; i < point.coordinates.size(); ++i) {
        point.coordinates[i] = glm::mix(from.coordinates[i], to.coordinates[i], t);
    }
    point.normal = glm::mix(from.normal, to.normal, t);
    point.groove = glm::mix(from.groove, to.groove, t);
    return point;
}

// Corners within the tolerance go to both sides, and a new corner is made only where an edge runs
// clearly from one side to the other. This avoids sliver edges next to a corner that already lies
// on the bound. The polygon must not be the same object as either output, since both are cleared
// first.
void Split(const Facet& polygon, const PanelRegion::Bound& bound, Facet& inside, Facet& outside) {
    inside.clear();
    outside.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const SurfacePoint& from = polygon[i];
        const SurfacePoint& to = polygon[(i + 1) % polygon.size()];
        const float fromDistance = bound.Distance(from);
        const float toDistance = bound.Distance(to);
        if (fromDistance >= -OnBound) inside.push_back(from);
        if (fromDistance <= OnBound) outside.push_back(from);
        if (std::min(fromDistance, toDistance) < -OnBound && std::max(fromDistance, toDistance) > OnBound) {
            // With distances of 0.3 and -0.1 the cut lies at 0.3 / 0.4 = 0.75 of the edge. Both
            // sides get the identical point, so no gap opens between them.
            inside.push_back(Blend(from, to, fromDistance / (fromDistance - toDistance)));
            outside.push_back(inside.back());
        }
    }
}

// One bound with the whole facet on or beyond it is proof enough, so a facet that merely touches
// the region counts as clear. The reverse does not hold: a facet passing diagonally by a corner of
// the region may fail this test, and Clip then finds out while splitting.
bool IsClearOf(const Facet& facet, const PanelRegion& region) {
    for (const PanelRegion::Bound& bound : region.Bounds()) {
        if (std::ranges::all_of(facet, [&](const SurfacePoint& point) { return bound.Distance(point) <= OnBound; }))
            return true;
    }
    return false;
}

/// The part of a facet inside the region, and what is left round it. Nothing when the region misses it.
std::optional<Facet> Clip(const Facet& facet, const PanelRegion& region, Panel& offcuts) {
    if (IsClearOf(facet, region)) return std::nullopt;

    offcuts.clear();
    Facet remaining = facet;
    Facet inside;
    Facet outside;
    for (const PanelRegion::Bound& bound : region.Bounds()) {
        Split(remaining, bound, inside, outside);
        // Offcuts may already hold pieces here, so callers must ignore them when nothing is
        // returned and keep the original facet.
        if (inside.size() < 3) return std::nullopt;
        // What falls outside this bound is finished; only the inside goes on to the next one. The
        // offcuts therefore never overlap, and together with the result they cover the facet.
        if (outside.size() >= 3) offcuts.push_back(outside);
        remaining.swap(inside);
    }
    return remaining;
}

void AppendWall(Panel& walls, SurfacePoint from, SurfacePoint to, Vector3 patchPoint,
                const Displacement& displacement) {
    // Both shifts are taken before the normals are overwritten below, because a displacement may
    // depend on the normal.
    const Vector3 fromShift = displacement(from);
    const Vector3 toShift = displacement(to);
    const Vector3 shift = fromShift + toShift;
    Vector3 facing = Direction(glm::cross(to.Position() - from.Position(), shift));
    // No wall is needed where the edge has no length or the shift runs along it.
    if (facing == Vector3{0}) return;

    const bool isRaised = glm::dot(shift, from.normal) > 0;
    const bool facesPatch = glm::dot(facing, patchPoint - from.Position()) > 0;
    // Walls of a raised patch look away from it, those of a sunk patch look in toward it.
    if (facesPatch == isRaised) facing = -facing;

    SurfacePoint shiftedFrom = from;
    SurfacePoint shiftedTo = to;
    shiftedFrom.SetPosition(from.Position() + fromShift);
    shiftedTo.SetPosition(to.Position() + toShift);
    // The wall's outer edge leans toward the surface, which lights it like a rounded lip.
    for (SurfacePoint* point : {&from, &to, &shiftedFrom, &shiftedTo}) {
        const bool isOuterEdge = isRaised == (point == &shiftedFrom || point == &shiftedTo);
        point->normal = isOuterEdge ? Direction(facing + point->normal) : facing;
    }
    // The corner order is the same whichever way the wall faces; only the normals tell its side.
    walls.push_back({from, to, shiftedTo, shiftedFrom});
}

Vector3 Middle(const Facet& facet) {
    Vector3 sum;
    for (const SurfacePoint& point : facet) sum += point.Position();
    return sum / static_cast<float>(facet.size());
}

// Applies the power to the size and puts the sign back. Near zero it returns zero, because a small
// exponent would blow up rounding noise: 4e-8 to the power 0.05 is about 0.43, which would open
// the poles of a block.
float SignedPower(float value, float exponent) {
    return std::abs(value) < 1e-5f ? 0 : std::copysign(std::pow(std::abs(value), exponent), value);
}

}  // namespace

// Any further coordinates keep their values, so a moved point still answers to bounds on those
// measures as before.
void SurfacePoint::SetPosition(Vector3 position) {
    coordinates[0] = position.x;
    coordinates[1] = position.y;
    coordinates[2] = position.z;
}

// The corners may run either way round, as each side is turned toward their average. The outline
// has to be convex, since a region is what all its bounds have in common.
PanelRegion PanelRegion::Polygon(MeasurePair axes, std::span<const Vector2> corners) {
    Vector2 centre{0};
    for (const Vector2& corner : corners) centre += corner / static_cast<float>(corners.size());

    PanelRegion region;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 edge = corners[(i + 1) % corners.size()] - corners[i];
        // Repeated corners give no direction to normalise.
        if (glm::length(edge) < OnBound) continue;
        const Vector2 across{-edge.y, edge.x};
        region.Facing(axes, corners[i], glm::dot(across, centre - corners[i]) > 0 ? across : -across);
    }
    return region;
}

PanelRegion& PanelRegion::Above(Measure measure, float limit) {
    return Facing({measure, measure}, {limit, 0}, {1, 0});
}

PanelRegion& PanelRegion::Below(Measure measure, float limit) {
    return Facing({measure, measure}, {limit, 0}, {-1, 0});
}

PanelRegion& PanelRegion::Facing(MeasurePair axes, Vector2 through, Vector2 inward) {
    inward = glm::normalize(inward);
    Bound& bound = m_Bounds.emplace_back();
    // Adding matters when both axes are the same measure, as in Above and Below: plain assignment
    // would let the second component, 0, wipe out the first.
    bound.weights[static_cast<size_t>(axes.first)] += inward.x;
    bound.weights[static_cast<size_t>(axes.second)] += inward.y;
    // Above a limit of 0.4 this gives weight 1 and offset -0.4, so a value of 0.5 lies 0.1 inside.
    // The unit direction keeps distances in the units of the measures.
    bound.offset = -glm::dot(inward, through);
    return *this;
}

// Holds where this bound's distance is at least the other's, in other words where the other bound
// is the nearer one. The weights are a difference and need not have unit length, so its distances
// serve for comparison, not as lengths.
PanelRegion::Bound PanelRegion::Bound::Beyond(const Bound& other) const {
    Bound beyond{.offset = offset - other.offset};
    for (size_t i = 0; i < weights.size(); ++i) beyond.weights[i] = weights[i] - other.weights[i];
    return beyond;
}

// A negative margin grows the region instead. Corners stay sharp, because each bound merely slides
// along its own direction.
PanelRegion PanelRegion::Shrunk(float margin) const {
    PanelRegion shrunk = *this;
    for (Bound& bound : shrunk.m_Bounds) bound.offset -= margin;
    return shrunk;
}

Panel CopyPatch(const Panel& panel, const PanelRegion& region) {
    Panel patch;
    Panel offcuts;
    for (const Facet& facet : panel) {
        if (auto inside = Clip(facet, region, offcuts)) patch.push_back(std::move(*inside));
    }
    return patch;
}

// Facets the region misses stay whole and in order, while trimmings of the others go to the end of
// the panel. A region without bounds takes everything.
Panel CutPatch(Panel& panel, const PanelRegion& region) {
    Panel patch;
    Panel offcuts;
    Panel trimmed;
    std::erase_if(panel, [&](const Facet& facet) {
        std::optional<Facet> inside = Clip(facet, region, offcuts);
        if (!inside) return false;
        patch.push_back(std::move(*inside));
        // Collected apart, since the panel must not grow while erase_if is walking through it.
        Append(trimmed, offcuts);
        return true;
    });
    Append(panel, trimmed);
    return patch;
}

// Expects the patch as it was cut, before Displace: the edges are recognised by their distance to
// the bounds, and the walls add the displacement themselves. Where the region runs off the panel,
// the patch's edge lies on no bound and gets no wall.
Panel PatchWalls(const Panel& patch, const PanelRegion& region, const Displacement& displacement) {
    Panel walls;
    for (const Facet& facet : patch) {
        for (size_t i = 0; i < facet.size(); ++i) {
            const SurfacePoint& from = facet[i];
            const SurfacePoint& to = facet[(i + 1) % facet.size()];
            const bool isOutline = std::ranges::any_of(region.Bounds(), [&](const PanelRegion::Bound& bound) {
                // Both ends must be near the same bound. Distances inside a patch do not fall
                // noticeably below zero, so no lower limit is needed; the doubled tolerance takes
                // in corners that Split accepted as lying on the bound.
                return bound.Distance(from) < 2 * OnBound && bound.Distance(to) < 2 * OnBound;
            });
            if (isOutline) AppendWall(walls, from, to, Middle(facet), displacement);
        }
    }
    return walls;
}

Displacement AlongNormal(float distance) {
    return [distance](const SurfacePoint& point) { return point.normal * distance; };
}

// The displacement has to give equal results for equal points, or neighbouring facets tear apart.
void Displace(Panel& patch, const Displacement& displacement) {
    for (Facet& facet : patch) {
        for (SurfacePoint& point : facet) point.SetPosition(point.Position() + displacement(point));
    }
}

// Cuts out a 2 mm square round the place and returns a corner of the first facet found, so the
// answer can be about 1 mm off along each axis. If several layers of the panel lie there, the
// first in panel order wins.
std::optional<SurfacePoint> Probe(const Panel& panel, MeasurePair axes, Vector2 at) {
    constexpr float Reach = 0.001f;
    const Panel patch = CopyPatch(
        panel,
        PanelRegion{}.Between(axes.first, at.x - Reach, at.x + Reach).Between(axes.second, at.y - Reach, at.y + Reach));
    if (patch.empty()) return std::nullopt;
    return patch.front().front();
}

void ScoreOutline(Panel& panel, const PanelRegion& region) {
    const std::vector<PanelRegion::Bound>& bounds = region.Bounds();
    // The order of these cuts makes the bands. Taking the middle out of the inner patch leaves a
    // strip just inside the outline, and the grown region, cut once the inner patch has left the
    // panel, yields just the strip outside.
    Panel inner = CutPatch(panel, region);
    Panel middle = CutPatch(inner, region.Shrunk(ShutLineReach));
    Panel outer = CutPatch(panel, region.Shrunk(-ShutLineReach));
    // Each side of the outline in turn, over the part of the bands nearest to it, so that the groove is exact
    // within every facet and stays as narrow round a corner as along an edge.
    for (const PanelRegion::Bound& side : bounds) {
        PanelRegion nearest;
        for (const PanelRegion::Bound& other : bounds) {
            if (&other != &side) nearest.Add(other.Beyond(side));
        }
        for (Panel* band : {&inner, &outer}) {
            // Cutting rather than copying takes the piece out of its band, so no later side can
            // score it again.
            Panel piece = CutPatch(*band, nearest);
            for (Facet& facet : piece) {
                for (SurfacePoint& point : facet) {
                    const float distance = std::abs(side.Distance(point));
                    // The groove falls evenly from 1 on the line to 0 at the reach, so a quarter
                    // of the way out it is 0.75. The maximum keeps the deeper value where an
                    // earlier line crosses.
                    point.groove = std::max(point.groove, 1 - std::min(distance / ShutLineReach, 1.f));
                }
            }
            Append(panel, piece);
        }
    }
    Append(panel, inner);
    Append(panel, outer);
    Append(panel, middle);
}

void ScorePath(Panel& panel, MeasurePair axes, const std::vector<Vector2>& path) {
    // The width is doubled because Stroke spreads it over both sides of the path.
    const std::vector<std::vector<Vector2>> quads = Stroke(path, 2 * ShutLineReach);
    for (size_t i = 0; i < quads.size(); ++i) {
        const Vector2 from = path[i];
        const Vector2 to = path[i + 1];
        const Vector2 across = Normalized(Vector2{from.y - to.y, to.x - from.x});
        if (across == Vector2{0}) continue;
        // Each half on its own, so that the line itself runs along facet edges.
        const std::vector<Vector2>& quad = quads[i];
        for (const auto& half : {std::array{from, to, quad[1], quad[0]}, std::array{from, to, quad[2], quad[3]}}) {
            Panel strip = CutPatch(panel, PanelRegion::Polygon(axes, half));
            for (Facet& facet : strip) {
                for (SurfacePoint& point : facet) {
                    const float distance =
                        std::abs(glm::dot(Vector2{point[axes.first], point[axes.second]} - from, across));
                    point.groove = std::max(point.groove, 1 - std::min(distance / ShutLineReach, 1.f));
                }
            }
            // Put back at once, so that the next half or the next stretch of the path can cut it
            // again where they overlap.
            Append(panel, strip);
        }
    }
}

// Makes one quad for each stretch of the path; neighbours share their end corners, so the strip
// has no gaps at bends. A path of fewer than two points gives none.
std::vector<std::vector<Vector2>> Stroke(const std::vector<Vector2>& path, float width) {
    const auto across = [&](size_t i) {
        const Vector2 before = Normalized(path[i] - path[std::max<size_t>(i, 1) - 1]);
        const Vector2 after = Normalized(path[std::min(i + 1, path.size() - 1)] - path[i]);
        const Vector2 along = Normalized(before + after);
        // The cosine of half the turn, by which the offset is divided to keep the strip's width
        // through a bend: at a right angle it is 0.71, so a width of 1 reaches 0.71 to each side
        // instead of 0.5. The floor of 0.5 limits the spike at sharp turns to one full width.
        const float mitre = std::max({Dot(along, before), Dot(along, after), 0.5f});
        return Vector2{-along.y, along.x} * width / (2 * mitre);
    };
    std::vector<std::vector<Vector2>> quads;
    for (size_t i = 1; i < path.size(); ++i) {
        quads.push_back(
            {path[i - 1] + across(i - 1), path[i] + across(i), path[i] - across(i), path[i - 1] - across(i - 1)});
    }
    return quads;
}

Panel Flipped(Panel panel) {
    for (Facet& facet : panel) {
        for (SurfacePoint& point : facet) point.normal = -point.normal;
    }
    return panel;
}

// The two panels must be different objects, as a vector cannot insert a range of itself.
void Append(Panel& panel, const Panel& other) {
    panel.insert(panel.end(), other.begin(), other.end());
}

// Turns about the origin first and then moves. With no scaling involved, the same rotation serves
// the normals.
void TransformPanel(Panel& panel, Vector3 position, Vector3 eulerDegrees) {
    const Quaternion rotation = Euler(eulerDegrees);
    for (Facet& facet : panel) {
        for (SurfacePoint& point : facet) {
            point.SetPosition(position + rotation * point.Position());
            point.normal = rotation * point.normal;
        }
    }
}

// Adds the unit directions of the steps before and after, so a long step does not outweigh a short
// one. At the border the clamped index makes one step zero and the other decides alone.
Vector3 PointGrid::Tangent(int row, int column, int rowStep, int columnStep) const {
    const Vector3 here = At(row, column).Position();
    const Vector3 before = At(std::max(row - rowStep, 0), std::max(column - columnStep, 0)).Position();
    const Vector3 after =
        At(std::min(row + rowStep, m_Rows - 1), std::min(column + columnStep, m_Columns - 1)).Position();
    return Direction(here - before) + Direction(after - here);
}

void PointGrid::SmoothNormals() {
    for (int row = 0; row < m_Rows; ++row) {
        for (int column = 0; column < m_Columns; ++column) {
            At(row, column).normal = Direction(glm::cross(Tangent(row, column, 0, 1), Tangent(row, column, 1, 0)));
        }
    }
}

// Copies the points into facets, so positions and normals must be final before this; the normals
// also choose the fold of a twisted cell.
Panel PointGrid::Skin() const {
    Panel panel;
    for (int row = 1; row < m_Rows; ++row) {
        for (int column = 1; column < m_Columns; ++column) {
            const Facet cell{At(row - 1, column - 1), At(row - 1, column), At(row, column), At(row, column - 1)};
            const Vector3 facing =
                Direction(glm::cross(cell[2].Position() - cell[0].Position(), cell[3].Position() - cell[1].Position()));
            // Measures the gap between the cell's two diagonals, which is zero when all four
            // corners share a plane. A cell with two coinciding corners, as at the pole of a
            // block, passes as flat too.
            if (std::abs(glm::dot(facing, cell[1].Position() - cell[0].Position())) < FlatEnough) {
                panel.push_back(cell);
            } else if (glm::dot(cell[0].normal, cell[2].normal) >= glm::dot(cell[1].normal, cell[3].normal)) {
                // Across the corners that face most alike, so that a highlight runs smoothly along the fold.
                panel.push_back({cell[0], cell[1], cell[2]});
                panel.push_back({cell[0], cell[2], cell[3]});
            } else {
                panel.push_back({cell[1], cell[2], cell[3]});
                panel.push_back({cell[1], cell[3], cell[0]});
            }
        }
    }
    return panel;
}

// Replaces each corner by segments + 1 points on a curve; an open path keeps its two ends. A
// closed square with 3 segments becomes 16 points.
template <typename Point>
std::vector<Point> RoundCorners(const std::vector<Point>& corners, float radius, int segments, bool closed) {
    if (radius <= 0 || segments == 0) return corners;

    std::vector<Point> rounded;
    const size_t count = corners.size();
    for (size_t i = 0; i < count; ++i) {
        const Point corner = corners[i];
        if (!closed && (i == 0 || i + 1 == count)) {
            rounded.push_back(corner);
            continue;
        }
        const auto toward = [&](Point other) {
            // Each curve takes at most 0.48 of an edge, so the curves at its two ends cannot meet:
            // a radius of 0.3 on an edge of 0.5 is cut to 0.24.
            return glm::mix(corner, other, std::min(radius / glm::distance(corner, other), 0.48f));
        };
        const Point from = toward(corners[(i + count - 1) % count]);
        const Point to = toward(corners[(i + 1) % count]);
        for (int k = 0; k <= segments; ++k) {
            rounded.push_back(QuadraticBezier(from, corner, to, static_cast<float>(k) / segments));
        }
    }
    return rounded;
}
// The template's body is in this source file, so other sources can link only to the point types
// instantiated here.
template std::vector<Vector2> RoundCorners(const std::vector<Vector2>&, float, int, bool);
template std::vector<Vector3> RoundCorners(const std::vector<Vector3>&, float, int, bool);

// Needs at least three controls and a t from 0 to 1. Curves join at the midpoints between inner
// controls, which keeps the direction continuous. With five controls there are three spans, and t
// = 0.5 lands halfway through the middle one, which bends toward the third control.
Vector2 SplinePoint(std::span<const Vector2> controls, float t) {
    const int spans = static_cast<int>(controls.size()) - 2;
    // At t = 1 the product equals the number of spans, so it is held to the last one, which then
    // ends exactly on the last control.
    const int span = std::min(static_cast<int>(t * spans), spans - 1);
    const Vector2 from = span == 0 ? controls.front() : (controls[span] + controls[span + 1]) / 2.f;
    const Vector2 to = span == spans - 1 ? controls.back() : (controls[span + 1] + controls[span + 2]) / 2.f;
    return QuadraticBezier(from, controls[span + 1], to, t * spans - span);
}

// Needs at least two segments, or there would be no ring to divide by. A roundness of 1 gives an
// ellipsoid and smaller values approach a box. The first and last columns coincide, which closes
// the skin.
Panel MakeBlock(Vector3 size, float roundness, Vector2 taper, int segments) {
    const int rings = segments / 2;
    const float exponent = std::max(roundness, 0.05f);
    PointGrid grid(rings + 1, segments + 1);
    for (int ring = 0; ring <= rings; ++ring) {
        const float latitude = FullTurn * (0.5f * ring / rings - 0.25f);
        for (int column = 0; column <= segments; ++column) {
            const float longitude = FullTurn * column / segments;
            // A superellipsoid; its normal is the same shape with the complementary exponent.
            const auto shape = [&](float power) {
                const float girth = SignedPower(std::cos(latitude), power);
                return Vector3{girth * SignedPower(std::sin(longitude), power), SignedPower(std::sin(latitude), power),
                               girth * SignedPower(std::cos(longitude), power)};
            };
            const Vector3 unit = shape(exponent);
            // The taper grows from none at the bottom to full at the top: with 0.8 across, the
            // middle is 0.9 as wide.
            const Vector2 scale = glm::mix(Vector2{1}, taper, (unit.y + 1) / 2);
            SurfacePoint& point = grid.At(ring, column);
            point.SetPosition(unit * size * Vector3{scale.x, 1, scale.y} / 2.f);
            // At exponent 1 the divisor is the size itself, which gives the true normal of an
            // ellipsoid. Boxier shapes move it toward an equal value on all axes, 0.475 of the way
            // at exponent 0.05.
            point.normal =
                Direction(shape(2 - exponent) / glm::mix(size, Vector3{glm::length(size)}, 0.5f - exponent / 2));
        }
    }
    return grid.Skin();
}

// Joins the triangles of all submeshes into one panel, so their division is lost. Just positions
// and normals are carried over, and each index list must hold whole triangles.
Panel ToPanel(const MeshData& mesh) {
    Panel panel;
    for (const std::vector<uint32_t>& indices : mesh.subMeshes) {
        for (size_t i = 0; i < indices.size(); ++i) {
            if (i % 3 == 0) panel.emplace_back(3);
            panel.back()[i % 3].SetPosition(mesh.positions[indices[i]]);
            panel.back()[i % 3].normal = mesh.normals[indices[i]];
        }
    }
    return panel;
}

}  // namespace NORV::Velkor
