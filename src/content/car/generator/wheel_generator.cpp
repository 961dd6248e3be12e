/*
 * Builds a tyre and a rim at one reference size and gives them blend shapes whose weights state
 * the real size in inches. Profiles are turned about the axle, the x axis, with the outer face
 * towards +x. The shapes are worked out from a copy of the modelled positions, while the reference
 * size is taken out of the mesh itself. The stored positions are thus drawn in towards the centre
 * and look like a wheel only once the size weights are set. The level of detail picks the density
 * and the tyre profile.
 */
#include "content/car/generator/wheel_generator.h"

#include "content/car/generator/piece_stylist.h"
#include "platform/render/mesh_builder.h"

namespace NORV::Velkor {
namespace {

constexpr float Inch = 0.0254f;
// The weight at which a shape's offsets apply in full.
constexpr float FullWeight = 100;
// The size at which a wheel is modelled, in inches.
constexpr float ModelOuterDiameter = 26;
constexpr float ModelRimDiameter = 19;
constexpr float ModelWidth = 9.5f;
// 0.3302 m; the rim's radius below comes to 0.2413 m and the half width to about 0.1207 m.
constexpr float TireRadius = ModelOuterDiameter * Inch / 2;
constexpr float RimRadius = ModelRimDiameter * Inch / 2;
constexpr float HalfWidth = ModelWidth * Inch / 2;
constexpr float HubRadius = 0.22f * RimRadius;

struct WheelDensity {
    int segments;
    int spokeSteps;
};
// Indexed by level, finest first. No spoke steps means a plain disc instead of spokes.
constexpr std::array<WheelDensity, 4> Densities{{{36, 4}, {22, 2}, {14, 1}, {10, 0}}};

/// Turns (radius, x) points about the axle.
Panel Turn(const std::vector<Vector2>& profile, int segments) {
    // The roll of -90° lays the lathe's upright axis along +x.
    return ToPanel(MeshBuilder{}.At({}, {0, 0, -90}).Lathe(profile, segments, 50).Data());
}

Vector3 Radial(Vector3 position) {
    return Normalized(Vector3{0, position.y, position.z});
}

float RadiusOf(Vector3 position) {
    return Length(Vector2{position.y, position.z});
}

/// Adds a shape that moves each vertex by `perUnit` for each unit of weight, and takes `modelled` units of it out of
/// the mesh, so that the weight states the size itself.
void AddSizeShape(Mesh& mesh, const std::vector<Vector3>& model, std::string name, float modelled,
                  const std::function<Vector3(Vector3)>& perUnit) {
    BlendShape shape{.name = std::move(name)};
    for (size_t i = 0; i < model.size(); ++i) {
        const Vector3 offset = perUnit(model[i]);
        // Scaled by the full weight so that a weight of 1 moves the vertex by one unit. On the
        // tread one inch of diameter is 0.0127 m: taking out 26 leaves a radius of 0, and a weight
        // of 28 brings it to 0.3556 m, the radius of a 28 inch tyre.
        shape.offsets.push_back(offset * FullWeight);
        mesh.positions[i] -= offset * modelled;
    }
    mesh.blendShapes.push_back(std::move(shape));
}

std::vector<Vector2> TireProfile(int level) {
    // Height runs from 0 at the rim to 1 at the tread, across from -1 on the inner side to 1 on
    // the outer.
    const auto at = [](float height, float across) {
        return Vector2{Lerp(RimRadius, TireRadius, height), across * HalfWidth};
    };
    // The coarsest tyre has a tread and an outer wall but no inner wall.
    if (level == 3) return {at(1, -1), at(1, 1), at(0, 1)};
    if (level > 0) return {at(0, -0.9f), at(0.7f, -1), at(1, -0.75f), at(1, 0.75f), at(0.7f, 1), at(0, 0.9f)};
    return {at(0, -0.9f),    at(0.7f, -1),     at(0.98f, -0.8f), at(1, -0.5f), at(1, 0.5f),
            at(0.98f, 0.8f), at(0.84f, 0.96f), at(0.5f, 1.04f),  at(0.14f, 1), at(0, 0.9f)};
}

CarMesh GenerateTire(const CarStyleBook& book, int level) {
    const int segments = Densities.at(level).segments;
    PieceMesher mesher;
    mesher.Add(Turn(TireProfile(level), segments), FindFinish(book, "tyre"));
    if (level == 0) {
        for (const float across : {-0.42f, 0.f, 0.42f}) {
            // A dark band 10 mm wide lying 0.6 mm above the tread, not a cut. At 0.42 of the half
            // width it still fits on the level part of the profile, which ends at 0.5.
            const Vector2 groove{TireRadius + 0.0006f, across * HalfWidth};
            mesher.Add(Turn({groove - Vector2{0, 0.005f}, groove + Vector2{0, 0.005f}}, segments),
                       FindFinish(book, "seam"));
        }
    }

    // Everything went into the unnamed group, so there is exactly one mesh.
    CarMesh tire = mesher.Build().meshes.at(0);
    Mesh& mesh = *tire.mesh;
    // A copy, because each shape added below shifts the mesh's own positions.
    const std::vector<Vector3> model = mesh.positions;
    const auto height = [](Vector3 point) { return InverseLerp(RimRadius, TireRadius, RadiusOf(point)); };
    // The outer diameter moves points by their height and the rim diameter by the rest, so either
    // can change while the other circle stays put. Two more inches outside push the tread out by 1
    // inch and the middle of the sidewall by half an inch.
    AddSizeShape(mesh, model, "OuterDiameter", ModelOuterDiameter,
                 [&](Vector3 point) { return Radial(point) * height(point) * Inch / 2.f; });
    AddSizeShape(mesh, model, "RimDiameter", ModelRimDiameter,
                 [&](Vector3 point) { return Radial(point) * (1 - height(point)) * Inch / 2.f; });
    AddSizeShape(mesh, model, "Width", ModelWidth, [](Vector3 point) { return Vector3{point.x / ModelWidth, 0, 0}; });
    // The product is 0 at rim and tread and peaks at 0.25 midway, so the sidewall bulges between
    // fixed ends: a weight of 40 gives 5 mm there. Modelled at 0, it leaves the mesh as it is.
    AddSizeShape(mesh, model, "Roundness", 0,
                 [&](Vector3 point) { return Radial(point) * height(point) * (1 - height(point)) * 0.0005f; });
    AddSizeShape(mesh, model, "InflateSides", 0,
                 [&](Vector3 point) { return Vector3{point.x * height(point) * (1 - height(point)) * 0.01f, 0, 0}; });
    return tire;
}

// Needs at least one step, as the position along the spoke is divided by it.
void AddSpoke(PieceMesher& mesher, const RimDesign& design, const CarStyleBook& book, int steps, float angle,
              float side) {
    constexpr float Depth = 0.028f;
    PointGrid face(steps + 1, 3);
    std::array<PointGrid, 2> edges{PointGrid(steps + 1, 2), PointGrid(steps + 1, 2)};
    for (int step = 0; step <= steps; ++step) {
        const float t = static_cast<float>(step) / steps;
        // The twist grows with the square of t, so the spoke leaves the hub straight: 10° of twist
        // has turned it 2.5° halfway along. With a spread of 12° and side 1, the tip ends at 10 +
        // 6 = 16° from the spoke's angle.
        const float turn =
            DegToRad * (angle + design.twist * t * t + side * design.spread / 2 * InverseLerp(design.forkAt, 1, t));
        const Vector3 outward{0, std::cos(turn), std::sin(turn)};
        const Vector3 across =
            Cross(Axis::Right, outward) * Lerp(design.hubSpokeWidth, design.tipSpokeWidth, t) * RimRadius / 2.f;
        // The root starts inside the hub's radius, so no gap shows. Concavity sinks the hub end
        // fully and fades to nothing at the rim.
        const Vector3 centre = outward * Lerp(0.7f * HubRadius, 0.97f * RimRadius, t) +
                               Axis::Right * (0.92f * HalfWidth - design.dish - design.concavity * (1 - t) * (1 - t));
        for (int column = 0; column < 3; ++column) {
            // The middle column stands 3 mm proud, which gives the face a slight crown.
            face.At(step, column)
                .SetPosition(centre + across * (1.f - column) + Axis::Right * (column == 1 ? 0.003f : 0));
        }
        // The flanks run back and outwards from the face. One lists its columns from back to front
        // and the other from front to back, so that the normals of both point away from the spoke.
        edges[0].At(step, 0).SetPosition(centre + across * 1.3f + Axis::Left * Depth);
        edges[0].At(step, 1).SetPosition(centre + across);
        edges[1].At(step, 0).SetPosition(centre - across);
        edges[1].At(step, 1).SetPosition(centre - across * 1.3f + Axis::Left * Depth);
    }
    face.SmoothNormals();
    mesher.Add(face.Skin(), FindFinish(book, design.faceFinish));
    // With a single step the flanks are left out and the face alone stands for the spoke.
    if (steps < 2) return;
    for (PointGrid& edge : edges) {
        edge.SmoothNormals();
        mesher.Add(edge.Skin(), FindFinish(book, design.edgeFinish));
    }
}

void AddSpokedRim(PieceMesher& mesher, const RimDesign& design, const CarStyleBook& book, const WheelDensity& density) {
    const float front = 0.92f * HalfWidth;
    const float lip = RimRadius * (1 - design.lipWidth);
    const float hub = front - design.dish - design.concavity * 0.8f;
    const int segments = density.segments;
    mesher.Add(
        Turn({{RimRadius + 0.006f, front - 0.004f}, {RimRadius, front + 0.006f}, {lip, front - design.dish}}, segments),
        FindFinish(book, design.lipFinish));
    mesher.Add(Turn({{lip, front - design.dish}, {lip * 0.94f, -front}}, segments),
               FindFinish(book, design.edgeFinish));
    // A disc behind the spokes closes the view through the wheel.
    mesher.Add(Turn({{lip, -front * 0.5f}, {0, -front * 0.5f}}, segments / 2), FindFinish(book, "well"));
    mesher.Add(Turn({{HubRadius * 1.25f, hub - 0.02f}, {HubRadius, hub + 0.006f}, {HubRadius * 0.5f, hub + 0.006f}},
                    segments / 2),
               FindFinish(book, design.faceFinish));
    mesher.Add(Turn({{HubRadius * 0.55f, hub + 0.006f}, {0, hub + 0.012f}}, segments / 2), FindFinish(book, "gloss"));

    for (int spoke = 0; spoke < design.spokes; ++spoke) {
        for (int branch = 0; branch < design.branches; ++branch) {
            // Five spokes stand 72° apart. A single branch runs straight with side 0; two take -1
            // and 1 and part from each other.
            AddSpoke(mesher, design, book, density.spokeSteps, 360.f * spoke / design.spokes,
                     design.branches == 1 ? 0 : 2.f * branch - 1);
        }
    }
}

CarMesh GenerateRim(const RimDesign& design, const CarStyleBook& book, int level) {
    const WheelDensity& density = Densities.at(level);
    PieceMesher mesher;
    if (density.spokeSteps > 0) {
        AddSpokedRim(mesher, design, book, density);
    } else {
        mesher.Add(Turn({{RimRadius, HalfWidth}, {0, HalfWidth}}, density.segments), FindFinish(book, "steel"));
    }

    CarMesh rim = mesher.Build().meshes.at(0);
    const std::vector<Vector3> model = rim.mesh->positions;
    // Scales y and z about the axle, so spokes and hub grow along with the lip.
    AddSizeShape(*rim.mesh, model, "Diameter", ModelRimDiameter,
                 [](Vector3 point) { return Vector3{0, point.y, point.z} / ModelRimDiameter; });
    // The face slides out as a whole, so that a wider rim is not also more hollow.
    AddSizeShape(*rim.mesh, model, "Width", ModelWidth,
                 [](Vector3 point) { return Vector3{Sign(point.x) * 0.92f * Inch / 2, 0, 0}; });
    return rim;
}

}  // namespace

WheelModel GenerateWheel(const RimDesign& design, const CarStyleBook& book, CarLodLevel level) {
    WheelModel wheel{GenerateTire(book, static_cast<int>(level)), GenerateRim(design, book, static_cast<int>(level))};
    // Roomy enough for the largest tyre, and centred on the axle whatever the weights are.
    wheel.tire.mesh->bounds = wheel.rim.mesh->bounds = Bounds::FromSize({}, {0.4f, 0.95f, 0.95f});
    return wheel;
}

}  // namespace NORV::Velkor
