/*
 * Builds the meshes of the plants, stones, posts and loose objects that fill the maps, and pairs
 * them with their drawing distances or physics values. MakeFixtureModel and MakePropModel are the
 * ways in: both switch on an enum value and call a builder, which fills a local MeshBuilder and
 * ends with Build. Trunks, branches and posts come from AddStem, while foliage comes from AddFrond
 * or AddCard. A MeshBuilder carries its colour and placement from one call to the next, so the
 * order of SetColor, At and the shapes matters. The random shapes use fixed seeds and therefore
 * repeat.
 */
#include "content/world/scenery_models.h"

#include "car/garage/data/visual_parts.h"
#include "content/world/baked_car.h"
#include "content/world/world_textures.h"
#include "platform/base/noise.h"
#include "platform/base/random.h"
#include "platform/render/mesh_builder.h"

namespace NORV::Velkor {
namespace {

constexpr Color Steel = Color::Hex(0xA9AEB2);
constexpr Color DarkSteel = Color::Hex(0x3A3D42);
constexpr Color Rubber = Color::Hex(0x26262A);
constexpr Color OffWhite = Color::Hex(0xEEEAE0);
constexpr Color SafetyOrange = Color::Hex(0xF26A1B);
constexpr Color SafetyRed = Color::Hex(0xD23A2A);
/// In foliage, a vertex alpha of 0 holds still in the wind.
constexpr Color Still{1, 1, 1, 0};

// Headings count from +z towards +x: 0 gives (0, 0, 1) and 90 gives (1, 0, 0). The result is level
// and one unit long, so callers can scale it straight to a radius or half width.
Vector3 Outwards(float degrees) {
    return {std::sin(degrees * DegToRad), 0, std::cos(degrees * DegToRad)};
}

/// A pipe without caps, which nobody sees on posts and branches.
void AddStem(MeshBuilder& mesh, const std::vector<Vector3>& path, float fromRadius, float toRadius, int sides,
             Rect uv = {}) {
    // Each ring has sides + 1 vertices: the last lies on the first, so that the texture can reach
    // its far edge there. The path needs at least two points, as share divides by path.size() - 1.
    for (size_t ring = 0; ring < path.size(); ++ring) {
        const float share = float(ring) / (path.size() - 1);
        // A ring faces along the line from the point before it to the point after it, so both
        // segments share the bend. Clamping the indices makes the end rings follow their single
        // segment.
        const Quaternion lean =
            FromToRotation(Axis::Up, path[std::min(ring + 1, path.size() - 1)] - path[ring > 0 ? ring - 1 : 0]);
        for (int side = 0; side <= sides; ++side) {
            const Vector3 normal = lean * Outwards(-360.f * side / sides);
            const uint32_t at = mesh.AddVertex(path[ring] + normal * Lerp(fromRadius, toRadius, share), normal,
                                               uv.Min() + uv.Size() * Vector2(float(side) / sides, share));
            // Going back sides + 1 vertices reaches the same side of the previous ring. With 3
            // sides, vertex 5 closes the quad 0, 4, 5, 1.
            if (ring > 0 && side > 0) mesh.AddQuad(at - sides - 2, at - 1, at, at - sides - 1);
        }
    }
}

/// Arches outwards from the crown. With a fold, its two halves form a V.
void AddFrond(MeshBuilder& mesh, Vector3 crown, float heading, float pitch, Color tint, int pieces, bool hasFold) {
    constexpr float FrondLength = 4.1f, HalfWidth = 0.62f, Droop = 62;
    const Vector3 out = Outwards(heading), side = Outwards(heading + 90);
    const int columns = hasFold ? 3 : 2;
    Vector3 spine = crown;
    for (int piece = 0; piece <= pieces; ++piece) {
        const float share = float(piece) / pieces;
        // The colour rises from 60% of the tint at the crown to the full tint halfway along. Alpha
        // grows from 0 to 1, so the wind leaves the root in place and moves the tip.
        mesh.SetColor(Lerp(tint * Color{0.6f, 0.6f, 0.6f}, tint, share * 2).WithAlpha(share));
        for (int column = 0; column < columns; ++column) {
            const float u = float(column) / (columns - 1);
            // With a fold, u is 0, 0.5 and 1, and both edges stand 0.3 above the middle. Without
            // one there are just two columns, 1.3 times as far apart, with one edge raised by 0.5.
            const Vector3 across = side * (2 * u - 1) * HalfWidth * (hasFold ? 1 : 1.3f) +
                                   Axis::Up * (hasFold ? std::abs(2 * u - 1) * 0.3f : u * 0.5f);
            const uint32_t at = mesh.AddVertex(spine + across, out + Axis::Up * 0.8f,
                                               Foliage::Frond.Min() + Foliage::Frond.Size() * Vector2(u, share));
            if (piece > 0 && column > 0) mesh.AddQuad(at - columns - 1, at - 1, at, at - columns);
        }
        // The slope is taken at the middle of the coming piece. With three pieces, a pitch of 92
        // gives about 82, 61 and 40 degrees. The step follows the vertices, so the first row stays
        // on the crown.
        const float slope = (pitch - Droop * (share + 0.5f / pieces)) * DegToRad;
        spine += (out * std::cos(slope) + Axis::Up * std::sin(slope)) * FrondLength / float(pieces);
    }
}

// The height is also the seed, so a height gives the same palm each time, and its near and far
// meshes draw from the same random sequence. The crown leans to +x by 6% of the height.
MeshPtr Palm(float height, bool isDetailed) {
    RandomGenerator random(static_cast<uint64_t>(height));
    const Vector3 crown(height * 0.06f, height, 0);
    MeshBuilder mesh;
    mesh.SetColor(Still);
    if (isDetailed) {
        AddStem(mesh, {{0, -0.5f, 0}, {crown.x * 0.25f, height * 0.45f, 0}, crown}, 0.34f, 0.25f, 7, Foliage::Bark);
        // A short flare from 0.25 to 0.5 around the top of the trunk, from which the fronds
        // spring. It uses a low strip of the bark so that the picture isn't squeezed into its 1.1
        // of height.
        AddStem(mesh, {crown - Axis::Up * 0.9f, crown + Axis::Up * 0.2f}, 0.25f, 0.5f, 7,
                {Foliage::Bark.x, 0, Foliage::Bark.width, 0.1f});
    } else {
        AddStem(mesh, {{0, -0.5f, 0}, crown}, 0.36f, 0.3f, 3, Foliage::Bark);
    }
    const int fronds = isDetailed ? 26 : 13;
    for (int frond = 0; frond < fronds; ++frond) {
        const float age = float(frond) / (fronds - 1);
        // Fronds go from young and upright (92 degrees) to old and hanging (-8). Cubing the age
        // keeps the yellowing to the oldest: halfway through, only an eighth of it shows.
        const Color tint = Lerp(Colors::White, Color{1, 0.86f, 0.62f}, age * age * age);
        AddFrond(mesh, crown, frond * 137.5f, Lerp(92.f, -8.f, age) + random.Range(-6.f, 6.f), tint, isDetailed ? 3 : 2,
                 isDetailed);
    }
    return mesh.Build("Palm");
}

/// A picture on a square that is lit like a piece of a round crown.
void AddCard(MeshBuilder& mesh, Vector3 center, Vector3 right, Vector3 up, Rect uv, Vector3 crownCenter) {
    // Remembers where the new corners begin, so that only they get new normals and the cards
    // already in the mesh keep theirs.
    const uint32_t first = mesh.VertexCount();
    mesh.Quad(center - right - up, center - right + up, center + right + up, center + right - up, uv);
    for (uint32_t i = first; i < mesh.VertexCount(); ++i) {
        // Normals point away from the crown's centre and are bent upwards, whatever way the card
        // faces. Crossing cards thus shade as one volume instead of showing their flat planes.
        mesh.Data().normals[i] = Normalized(Normalized(mesh.Data().positions[i] - crownCenter) + Axis::Up * 0.7f);
    }
}

MeshPtr Tuft(Vector2 halfSize, float centerHeight, Rect uv, int cards) {
    MeshBuilder mesh;
    mesh.SetColor(Colors::White.WithAlpha(0.25f));
    for (int card = 0; card < cards; ++card) {
        // Half a turn is enough, because a card reaches to both sides of the middle: three cards
        // stand at 0, 60 and 120 degrees. The shrub's centre at 0.35 and half height of 0.7 put
        // its lower edge 0.35 below the ground.
        AddCard(mesh, Axis::Up * centerHeight, Outwards(180.f * card / cards) * halfSize.x, Axis::Up * halfSize.y, uv,
                {});
    }
    return mesh.Build("Tuft");
}

MeshPtr Acacia() {
    RandomGenerator random(3);
    MeshBuilder mesh;
    for (int bough = 0; bough < 5; ++bough) {
        // The boughs are 72 degrees apart and stray by up to 20 each, so two neighbours keep at
        // least 32 degrees between them.
        const Vector3 out = Outwards(bough * 72 + random.Range(-20.f, 20.f));
        const Vector3 tip = out * random.Range(1.4f, 2.4f) + Axis::Up * random.Range(3.7f, 4.4f);
        mesh.SetColor({0.7f, 0.7f, 0.7f, 0});
        AddStem(mesh, {{0, -0.4f, 0}, out * 0.2f + Axis::Up * 1.6f, tip}, 0.17f, 0.04f, 3, Foliage::Bark);
        mesh.SetColor({0.9f, 1, 0.85f, 0.5f});
        const Vector3 side = Cross(Axis::Up, out);
        // One nearly level card and two upright ones that cross make the clump at a bough's tip.
        // All take their normals from a point 2 above the ground, below the tips, so that the five
        // clumps are lit as one crown.
        AddCard(mesh, tip, side * 2.1f, out * 2.1f - Axis::Up * 0.3f, Foliage::Leaves, Axis::Up * 2.f);
        AddCard(mesh, tip, side * 2.1f, Axis::Up * 0.8f, Foliage::Leaves, Axis::Up * 2.f);
        AddCard(mesh, tip, out * 1.9f, Axis::Up * 0.7f, Foliage::Leaves, Axis::Up * 2.f);
    }
    return mesh.Build("Acacia");
}

MeshPtr Rock(Vector3 radii, int segments) {
    MeshBuilder mesh;
    mesh.SetColor(Color::Hex(0xA98462)).Ellipsoid({}, Vector3(1), segments);
    for (Vector3& point : mesh.Data().positions) {
        // The noise is read at the point's place on the unit sphere, before radii stretches it.
        // Boulder's meshes with 10 and 6 segments therefore have the same bumps, and vertices that
        // share a place move together without opening a gap.
        point *= radii *
                 (0.55f + 0.9f * PerlinNoise(point.x * 1.7f + point.y * 2.3f + 9.3f, point.z * 1.7f - point.y + 4.1f));
    }
    // The points have moved since the ellipsoid was made, so its normals no longer fit and are
    // worked out again.
    return mesh.SmoothNormals(25).Build("Rock");
}

MeshPtr LampPost(bool isDetailed) {
    MeshBuilder mesh;
    mesh.SetColor(Steel);
    if (isDetailed) {
        AddStem(mesh, {{0, -0.2f, 0}, {0, 10, 0}, {0, 11, 0.35f}, {0, 11.6f, 1.2f}, {0, 11.9f, 3}}, 0.15f, 0.05f, 6);
        mesh.SetColor(Color::Hex(0xBDB6A8)).Box({0, 0.2f, 0}, {0.55f, 0.5f, 0.55f});
    } else {
        // The far post has three sides and fewer bends but ends at the same point as the near one,
        // so the lamp head below fits both.
        AddStem(mesh, {{0, 0, 0}, {0, 11.2f, 0}, {0, 11.9f, 3}}, 0.2f, 0.1f, 3);
    }
    return mesh.SetColor(OffWhite).Box({0, 11.9f, 3.4f}, {0.42f, 0.16f, 1.1f}).Build("LampPost");
}

MeshPtr StreetLamp() {
    MeshBuilder mesh;
    mesh.SetColor(DarkSteel);
    AddStem(mesh, {{0, 0, 0}, {0, 7, 0}, {0, 7.7f, 0.5f}, {0, 7.8f, 1.7f}}, 0.12f, 0.05f, 4);
    return mesh.SetColor(OffWhite).Box({0, 7.75f, 2}, {0.36f, 0.14f, 0.8f}).Build("StreetLamp");
}

MeshPtr Floodlight() {
    MeshBuilder mesh;
    mesh.SetColor(Steel);
    AddStem(mesh, {{0, -0.2f, 0}, {0, 21, 0}}, 0.38f, 0.16f, 6);
    // Everything after this is placed relative to the mast's top and tilted by 20 degrees, lamps
    // included.
    mesh.At({0, 21, 0.3f}, {20, 0, 0})
        .SetColor(DarkSteel)
        .Box({}, {4.2f, 2.2f, 0.3f})
        .SetColor({1, 0.96f, 0.85f, 0.7f});
    for (int lamp = 0; lamp < 8; ++lamp) {
        // Four columns in two rows: the integer division lamp / 4 gives the row, so lamp 5 sits at
        // (-0.5, 0.5). A z of 0.18 clears the panel's face at 0.15.
        const Vector3 at(lamp % 4 - 1.5f, lamp / 4 - 0.5f, 0.18f);
        mesh.Quad(at + Vector3(0.4f, -0.4f, 0), at + Vector3(0.4f, 0.4f, 0), at + Vector3(-0.4f, 0.4f, 0),
                  at + Vector3(-0.4f, -0.4f, 0));
    }
    return mesh.Build("Floodlight");
}

MeshPtr Pylon() {
    constexpr float Height = 30;
    auto corner = [](int leg, float y) {
        // The power of 0.7 draws the legs in faster near the ground: at 12 of 30 the radius is
        // about 2.25, where a straight leg would have 2.72. y must not be negative, since std::pow
        // then gives NaN.
        return Outwards(45 + leg * 90) * Lerp(4.2f, 0.5f, std::pow(y / Height, 0.7f)) + Axis::Up * y;
    };
    MeshBuilder mesh;
    mesh.SetColor(Color::Hex(0x8D9094));
    for (int leg = 0; leg < 4; ++leg) {
        // The foot is sunk by moving the finished corner down 3, as corner itself can't take a
        // height below 0.
        AddStem(mesh, {corner(leg, 0) - Axis::Up * 3.f, corner(leg, 12), corner(leg, Height)}, 0.22f, 0.13f, 3);
        // Braces zigzag between neighbouring legs through the heights 0, 7, 14 and 21. For the
        // last leg, leg + 1 is 4, a full turn on from leg 0, so it needs no wrapping.
        for (const auto& [from, to] : {std::pair{0.f, 7.f}, {14, 7}, {14, 21}})
            AddStem(mesh, {corner(leg, from), corner(leg + 1, to)}, 0.11f, 0.11f, 3);
    }
    for (const float y : {20, 24, 28})
        AddStem(mesh, {{-6 + (y - 20) / 4, y, 0}, {0, y + 0.8f, 0}, {6 - (y - 20) / 4, y, 0}}, 0.16f, 0.16f, 3);
    return mesh.Build("Pylon");
}

MeshPtr MarkerPost() {
    MeshBuilder mesh;
    AddStem(mesh.SetColor(OffWhite), {{0, 0, 0}, {0, 0.75f, 0}}, 0.07f, 0.07f, 3);
    AddStem(mesh.SetColor(SafetyRed), {{0, 0.75f, 0}, {0, 1, 0}}, 0.07f, 0.05f, 3);
    return mesh.Build("MarkerPost");
}

/// A round thing in bands of two colours, through (radius, height) points.
MeshBuilder Banded(const std::vector<Vector2>& profile, Color first, Color second) {
    MeshBuilder mesh;
    // Each pair of neighbouring points is a separate lathe, which keeps the colour edges sharp.
    // Four points give three bands: first, second, first. Writing band + 1 on the left keeps an
    // empty profile from wrapping below zero.
    for (size_t band = 0; band + 1 < profile.size(); ++band)
        mesh.SetColor(band % 2 ? second : first).Lathe(std::span(profile).subspan(band, 2), 8);
    return mesh;
}

MeshPtr TyreStack() {
    MeshBuilder mesh;
    for (int tyre = 0; tyre < 3; ++tyre) {
        const float y = tyre * 0.28f;
        mesh.SetColor(tyre == 1 ? OffWhite : Rubber)
            .Lathe(std::array<Vector2, 3>{{{0.34f, y}, {0.44f, y + 0.14f}, {0.34f, y + 0.28f}}}, 8, 90);
    }
    // Still in the rubber colour of the last tyre, a shallow funnel from the top rim at 3 * 0.28 =
    // 0.84 down to 0.6 closes the hole.
    return mesh.Lathe(std::array<Vector2, 2>{{{0.34f, 0.84f}, {0, 0.6f}}}, 8).Build("TyreStack");
}

MeshPtr Barrier() {
    const std::array<Vector2, 6> section = {
        {{-0.3f, 0}, {-0.12f, 0.35f}, {-0.09f, 0.9f}, {0.09f, 0.9f}, {0.12f, 0.35f}, {0.3f, 0}}};
    MeshBuilder mesh;
    mesh.At({0, 0, -0.5f}).SetColor(SafetyRed).Extrude(section, 1);
    return mesh.At({0, 0, 0.5f}).SetColor(OffWhite).Extrude(section, 1).Build("Barrier");
}

/// Of woven goat hair: dark with pale stripes.
MeshPtr Tent() {
    const std::array<Vector2, 5> section = {{{-2.2f, 0}, {-1.9f, 1.6f}, {0, 2.6f}, {1.9f, 1.6f}, {2.2f, 0}}};
    MeshBuilder mesh;
    float z = -3.1f;
    for (int stripe = 0; stripe < 7; ++stripe) {
        const float width = stripe % 2 ? 0.33f : 1.3f;
        mesh.At({0, 0, z + width / 2})
            .SetColor(stripe % 2 ? Color::Hex(0xE2D6BE) : Color::Hex(0x3A302A))
            .Extrude(section, width, 0, 20);
        // Four dark stripes of 1.3 and three pale ones of 0.33 add up to 6.19, so z ends at 3.09.
        // That is the front edge, where the door cloth is hung afterwards.
        z += width;
    }
    return mesh.At().SetColor(Color::Hex(0x8E2A22)).Box({0, 0.85f, z}, {1.5f, 1.7f, 0.06f}).Build("Tent");
}

MeshPtr FoodTruck() {
    const std::array<Vector2, 7> side = {
        {{-2.7f, 0.45f}, {-2.7f, 2.7f}, {1.4f, 2.7f}, {2.1f, 1.6f}, {2.7f, 1.35f}, {2.75f, 0.6f}, {2.6f, 0.45f}}};
    MeshBuilder mesh;
    // The side is drawn with its length along x; the turn of -90 degrees lays that along z with
    // the cab in front. The closing At() returns to the truck's own axes for the boxes.
    mesh.At({}, {0, -90, 0}).SetColor(Color::Hex(0x2FA39A)).Extrude(side, 2.1f, 0.1f).At();
    mesh.SetColor(Color::Hex(0x1C2630))
        .Box({0, 1.85f, -0.8f}, {2.14f, 0.9f, 2.6f})
        .Box({0, 1.9f, 1.15f}, {2.14f, 0.65f, 0.7f});
    // The windscreen lies on the profile's edge from (1.4, 2.7) to (2.1, 1.6), which leans by
    // atan(0.7 / 1.1), about 32.5 degrees. Changing those points means changing this angle too.
    mesh.At({0, 2.12f, 1.77f}, {-32.5f, 0, 0}).Box({}, {1.8f, 0.9f, 0.06f}).At();
    mesh.SetColor(OffWhite)
        .Box({0, 1.2f, -0.3f}, {2.13f, 0.25f, 4.6f})
        .SetColor(Color::Hex(0xFFB020))
        .Box({0, 2.42f, -0.8f}, {3, 0.07f, 2.9f});
    mesh.SetColor(Rubber);
    for (const float z : {-1.7f, 1.7f}) mesh.Cylinder({-1.08f, 0.42f, z}, {1.08f, 0.42f, z}, 0.42f, 0.42f, 10);
    return mesh.Build("FoodTruck");
}

MeshPtr Cabinet(Vector3 size, Color body, Color panel) {
    MeshBuilder mesh;
    mesh.SetColor(body)
        .Box(Axis::Up * size.y / 2.f, size)
        .Box(Axis::Up * size.y, {size.x + 0.08f, 0.06f, size.z + 0.08f});
    // The panel runs right through the body and is 0.02 deeper, so it shows by 0.01 at both the
    // front and the back.
    return mesh.SetColor(panel).Box(Axis::Up * size.y * 0.72f, {0.24f, 0.26f, size.z + 0.02f}).Build("Cabinet");
}

PropModel ParkedCar(const std::string& carId, Color paint) {
    // Cars bring their own materials; the other props leave the list empty.
    return {BakedCar(carId, paint, CarLodLevel::Level3).Whole(), PropsType::PropCars, 1400, BakedCar::Materials()};
}

}  // namespace

FixtureModel MakeFixtureModel(Fixture fixture) {
    // The values follow the order of FixtureModel's fields. Models without a far mesh give 0 as
    // their far distance, and those that leave out the last value can be driven through.
    switch (fixture) {
        case Fixture::TallPalm:
            return {Palm(10, true), Palm(10, false), true, 90, 520, 0.3f};
        case Fixture::ShortPalm:
            return {Palm(6, true), Palm(6, false), true, 90, 450, 0.3f};
        case Fixture::Acacia:
            return {Acacia(), {}, true, 0, 420, 0.2f};
        case Fixture::Shrub:
            return {Tuft({0.95f, 0.7f}, 0.35f, Foliage::Leaves, 3), {}, true, 0, 260};
        case Fixture::Grass:
            return {Tuft({0.55f, 0.4f}, 0.34f, Foliage::Grass, 2), {}, true, 0, 130};
        case Fixture::Stone:
            return {Rock({0.4f, 0.24f, 0.3f}, 6), {}, false, 0, 110};
        case Fixture::Boulder:
            return {Rock({2.6f, 1.9f, 2}, 10), Rock({2.6f, 1.9f, 2}, 6), false, 130, 420, 1.7f};
        case Fixture::LampPost:
            return {LampPost(true), LampPost(false), false, 130, 620, 0.2f};
        case Fixture::StreetLamp:
            return {StreetLamp(), {}, false, 0, 260, 0.15f};
        case Fixture::Floodlight:
            return {Floodlight(), {}, false, 0, 900, 0.4f};
        case Fixture::Pylon:
            return {Pylon(), {}, false, 0, 900, 2.6f};
        default:
            return {MarkerPost(), {}, false, 0, 200};
    }
}

PropModel MakePropModel(Prop prop) {
    switch (prop) {
        case Prop::Cone:
            // The cone's foot takes the colour of the last band, which is orange again because the
            // third band has an even index.
            return {Banded({{0.2f, 0.04f}, {0.13f, 0.34f}, {0.09f, 0.52f}, {0.02f, 0.78f}}, SafetyOrange, OffWhite)
                        .Box({0, 0.02f, 0}, {0.48f, 0.04f, 0.48f})
                        .Build("Cone"),
                    PropsType::OtherProps, 5};
        case Prop::Barrier:
            return {Barrier(), PropsType::Barrier, 35};
        case Prop::Barrel:
            return {Banded({{0.32f, 0}, {0.32f, 0.35f}, {0.32f, 0.6f}, {0.32f, 0.95f}, {0, 0.95f}},
                           Color::Hex(0x2A62A8), OffWhite)
                        .Build("Barrel"),
                    PropsType::OtherProps, 25};
        case Prop::TyreStack:
            return {TyreStack(), PropsType::Barrier, 30};
        case Prop::WhiteSedan:
            return ParkedCar("car-nasma", OffWhite);
        case Prop::SilverSedan:
            return ParkedCar("car-turath", Color::Hex(0x7C8794));
        case Prop::Pickup:
            return ParkedCar("car-hammal", Color::Hex(0xD9C9A3));
        case Prop::Tent:
            return {Tent(), PropsType::Tent, 120};
        case Prop::FoodTruck:
            return {FoodTruck(), PropsType::FoodTruck, 1800};
        case Prop::ElectricBox:
            return {Cabinet({1, 1.35f, 0.5f}, Color::Hex(0x7E8C7A), Color::Hex(0xF2C21B)), PropsType::ElectricBox, 70};
        // Takes ParkingMachine, and Count as well, so a model comes back for any value.
        default:
            return {Cabinet({0.42f, 1.6f, 0.34f}, Color::Hex(0x2A62A8), DarkSteel), PropsType::ParkingMachine, 50};
    }
}

}  // namespace NORV::Velkor
