/*
 * Works the styles of a book into body panels and hands the finished pieces to the mesher. A
 * feature's outline becomes a region in the two measures of its chart; the patch inside is cut or
 * copied from the host, given walls, displaced and added in its finish. Features edit the host in
 * place, so later ones meet the holes and shut lines of earlier ones, and the host itself is left
 * for the caller to add. Solids leave the panels alone: they are built about the origin and set at
 * named anchors.
 */
#include "content/car/generator/piece_stylist.h"

#include <stdexcept>

#include "platform/render/mesh_builder.h"

namespace NORV::Velkor {
namespace {

/// From this level on a car is seen from afar: shallow features are merely painted on, well clear of the panel.
constexpr int FirstFlatLevel = 2;
constexpr float FlatFeatureLift = 0.006f;
constexpr float LampLift = 0.001f;
// Features at least this tall keep their true shape and walls at the far levels too.
constexpr float TallFeature = 0.03f;
/// A patch no higher than this is a coat on the panel and needs no walls.
constexpr float CoatHeight = 0.004f;

template <typename Value>
const Value& FindNamed(const std::map<std::string, Value>& entries, const std::string& name, const char* kind) {
    const auto entry = entries.find(name);
    if (entry == entries.end()) throw std::runtime_error(std::string("No car ") + kind + " is named \"" + name + "\"");
    return entry->second;
}

// The lower corner of the shape's bounding box for sign 1, the upper one for -1: x values 0.2 and
// 0.7 are negated, give -0.7 as the least, and turn back into 0.7.
Vector2 Least(const std::vector<Vector2>& shape, float sign) {
    Vector2 least{Infinity};
    for (const Vector2& corner : shape) least = glm::min(least, corner * sign);
    return least * sign;
}

}  // namespace

MeasurePair ChartMeasures(BodyChart chart) {
    switch (chart) {
        case BodyChart::Side:
            return {Measure::Z, Measure::Y};
        case BodyChart::Sill:
            return {Measure::Z, Measure::Rise};
        case BodyChart::Bonnet:
            return {Measure::X, Measure::FromNose};
        case BodyChart::NoseBrow:
            return {Measure::FromNose, Measure::Drop};
        case BodyChart::NoseChin:
            return {Measure::FromNose, Measure::Rise};
        case BodyChart::TailBrow:
            return {Measure::FromTail, Measure::Drop};
        case BodyChart::TailChin:
            break;
    }
    return {Measure::FromTail, Measure::Rise};
}

const CarFinish& FindFinish(const CarStyleBook& book, const std::string& name) {
    return FindNamed(book.finishes, name, "finish");
}

const PieceStyle& FindStyle(const CarStyleBook& book, const std::string& name) {
    return FindNamed(book.styles, name, "style");
}

void PieceStylist::Apply(const PieceStyle& style, Panel& wall, Panel& top) {
    // Included styles are worked in first, so the style's own features are pressed on top of
    // theirs. Includes must not form a circle, as nothing else ends the recursion.
    for (const std::string& name : style.include) Apply(FindStyle(m_Book, name), wall, top);
    // A feature without a chart goes into the wall, where `Press` takes it as a side feature.
    for (const SurfaceFeature& feature : style.features)
        Press(feature, feature.chart == BodyChart::Bonnet ? top : wall);
    for (const CarSolid& solid : style.solids) Place(solid);
}

void PieceStylist::Add(const Panel& panel, const std::string& finish, const std::string& group) {
    m_Mesher.AddPair(panel, FindFinish(m_Book, finish), group);
}

// A circle (centre and radius) takes precedence over a rectangle (two opposite corners), and that
// over a free outline.
std::vector<Vector2> PieceStylist::Outline(const SurfaceFeature& feature) const {
    if (!feature.circle) {
        const std::optional<Vector4>& rect = feature.rect;
        const std::vector<Vector2> corners =
            rect ? std::vector<Vector2>{{rect->x, rect->y}, {rect->z, rect->y}, {rect->z, rect->w}, {rect->x, rect->w}}
                 : feature.outline;
        return RoundCorners(corners, feature.rounding, m_Density.cornerSegments, true);
    }

    std::vector<Vector2> outline;
    for (int i = 0; i < m_Density.roundSegments; ++i) {
        const float angle = 2 * Pi * i / m_Density.roundSegments;
        outline.push_back(Vector2{*feature.circle} + Vector2{std::cos(angle), std::sin(angle)} * feature.circle->z);
    }
    return outline;
}

std::vector<std::vector<Vector2>> PieceStylist::Shapes(const SurfaceFeature& feature) const {
    // A stroke stays split into its segments because a region must be convex. Three segments with
    // a count of 2 give six shapes.
    const std::vector<std::vector<Vector2>> first =
        feature.path.empty()
            ? std::vector<std::vector<Vector2>>{Outline(feature)}
            : Stroke(RoundCorners(feature.path, feature.rounding, m_Density.cornerSegments, false), feature.width);
    std::vector<std::vector<Vector2>> shapes;
    for (int copy = 0; copy < feature.count; ++copy) {
        for (std::vector<Vector2> shape : first) {
            for (Vector2& corner : shape) corner += feature.step * static_cast<float>(copy);
            shapes.push_back(std::move(shape));
        }
    }
    return shapes;
}

Panel PieceStylist::PressShape(const SurfaceFeature& feature, const std::vector<Vector2>& shape, BodyChart chart,
                               Panel& host) {
    const MeasurePair measures = ChartMeasures(chart);
    const PanelRegion region = PanelRegion::Polygon(measures, shape);
    // Sunk features count as 0 here, so from the first flat level on even a deep recess is a
    // lifted coat and the host keeps its metal.
    const float tallest = std::max(feature.height, feature.heightAtEnd.value_or(0));
    if (m_Density.level >= FirstFlatLevel && tallest < TallFeature) {
        Panel patch = CopyPatch(host, region);
        Displace(patch, AlongNormal(FlatFeatureLift));
        return patch;
    }

    const Vector2 least = Least(shape, 1);
    const Vector2 most = Least(shape, -1);
    const Displacement displacement = [&](const SurfacePoint& point) {
        const float along = InverseLerp(least.y, most.y, point[measures.second]);
        // Measured from the centre line when the shape crosses it, so that both halves of the car
        // agree. The cube holds the side height back until near the edge: with a height of 0.02
        // rising to 0.06 and a side height of 0, a point halfway in both directions gets 0.04 × (1
        // - 0.125) = 0.035.
        const float aside = InverseLerp(std::max(least.x, 0.f), most.x, point[measures.first]);
        const float ramp = Lerp(feature.height, feature.heightAtEnd.value_or(feature.height), along);
        return feature.push.value_or(point.normal) *
               Lerp(ramp, feature.heightAtSide.value_or(ramp), aside * aside * aside);
    };
    // Sunk and flush patches take the metal out of the host, which would otherwise cover or
    // coincide with them. Raised ones leave it in place underneath.
    Panel patch = feature.height <= 0 ? CutPatch(host, region) : CopyPatch(host, region);
    if (feature.height < 0 || tallest > CoatHeight) {
        // The walls start from the patch's undisplaced outline, so they must be made before it
        // moves.
        Add(PatchWalls(patch, region, displacement), feature.edgeFinish.empty() ? feature.finish : feature.edgeFinish);
    }
    Displace(patch, displacement);
    if (feature.heightAtEnd && chart == BodyChart::Bonnet) {
        // Tilts the normals to suit the ramp, since the height changes with the distance from the
        // nose, which lies towards +z. Rising from 0.01 to 0.05 over 0.4 adds 0.1. The mesher
        // restores unit length.
        const float slope = (*feature.heightAtEnd - feature.height) / (most.y - least.y);
        for (Facet& facet : patch) {
            for (SurfacePoint& point : facet) point.normal.z += slope;
        }
    }
    return patch;
}

void PieceStylist::Press(const SurfaceFeature& feature, Panel& host, BodyChart enclosingChart) {
    // Leaving here drops the feature's details along with it.
    if (m_Density.level > feature.coarsestLevel) return;

    const BodyChart chart = feature.chart.value_or(enclosingChart);
    // A shut line is scored into the host and has no face, so its heights, finish and details play
    // no part.
    if (feature.shutLine) {
        for (int copy = 0; copy < feature.count; ++copy) {
            std::vector<Vector2> path = RoundCorners(feature.path, feature.rounding, m_Density.cornerSegments, false);
            for (Vector2& point : path) point += feature.step * static_cast<float>(copy);
            ScorePath(host, ChartMeasures(chart), path);
        }
        return;
    }
    Panel face;
    for (const std::vector<Vector2>& shape : Shapes(feature)) Append(face, PressShape(feature, shape, chart, host));
    // Details are pressed into this face rather than the host, and before it is added, so that the
    // holes they cut show in it.
    for (const SurfaceFeature& detail : feature.details) Press(detail, face, chart);
    Add(face, feature.finish);
    if (feature.lamp.empty()) return;

    // The lamp is a second skin over the face just added, lifted so that the two do not coincide.
    // Its name serves as finish and group alike: "Indicator" goes to "EMIS_Indicator", which the
    // mesher splits by side.
    Displace(face, AlongNormal(m_Density.level >= FirstFlatLevel ? FlatFeatureLift : LampLift));
    Add(face, feature.lamp, "EMIS_" + feature.lamp);
}

// Ignores the feature's coarsest level, copies and details. Walls are still added here; the face
// is not.
Panel PieceStylist::PressOpening(const SurfaceFeature& feature, Panel& host) {
    return PressShape(feature, Outline(feature), feature.chart.value_or(BodyChart::NoseBrow), host);
}

Panel PieceStylist::Sink(Panel& host, const PanelRegion& region, Vector3 shift, const std::string& wallFinish) {
    const Displacement displacement = [&](const SurfacePoint&) { return shift; };
    // Cut first, then walled, then moved: the walls need the outline at its old place. The bottom
    // still needs a finish from the caller.
    Panel bottom = CutPatch(host, region);
    Add(PatchWalls(bottom, region, displacement), wallFinish);
    Displace(bottom, displacement);
    return bottom;
}

Panel PieceStylist::Shape(const CarSolid& solid) const {
    const int segments = m_Density.roundSegments;
    const bool isFine = m_Density.level == 0 && solid.fine;
    if (!solid.profile.empty()) return ToPanel(MeshBuilder{}.Lathe(solid.profile, isFine ? 32 : segments).Data());
    if (!solid.path.empty()) {
        const std::vector<Vector3> path = RoundCorners(solid.path, 4 * solid.radius, m_Density.cornerSegments, false);
        return ToPanel(MeshBuilder{}.Tube(path, solid.radius, segments / 2).Data());
    }
    if (solid.roundness == 0 || m_Density.level >= FirstFlatLevel)
        return ToPanel(MeshBuilder{}.Box({}, solid.size).Data());
    // Small blocks do with fewer faces; a multiple of eight keeps a row of corners on each edge.
    return MakeBlock(solid.size, solid.roundness, solid.taper, isFine ? 16 : 8);
}

void PieceStylist::Place(const CarSolid& solid) {
    const auto anchor = m_Anchors.find(solid.anchor);
    // A car without the anchor goes without the solid.
    if (m_FittingsLevel > solid.coarsestLevel || anchor == m_Anchors.end()) return;

    const Panel shape = Shape(solid);
    const CarFinish& finish = FindFinish(m_Book, solid.finish);
    for (int copy = 0; copy < solid.count; ++copy) {
        const Vector3 position = anchor->second + solid.position + solid.step * static_cast<float>(copy);
        // A mirrored solid on the centre line is placed once, as its mirror image would coincide
        // with it.
        const bool isPair = solid.mirrored && position.x > 0;
        Panel placed = shape;
        TransformPanel(placed, position, solid.rotation);
        if (isPair) {
            m_Mesher.AddPair(placed, finish, solid.group);
        } else {
            // Copies share the first one's pivot, as later calls for the group change nothing.
            // Pairs get none here, since one pivot cannot serve both sides.
            if (!solid.group.empty()) m_Mesher.SetPivot(solid.group, {position, Euler(solid.pivotRotation)});
            m_Mesher.Add(placed, finish, solid.group);
        }
        if (!solid.exhaust) continue;
        m_Mesher.AddExhaust(position);
        if (isPair) m_Mesher.AddExhaust(position * Vector3{-1, 1, 1});
    }
}

}  // namespace NORV::Velkor
