/*
 * Builds the visible mesh and the obstacles of each kind of structure at the place where the
 * workshop stands. Buildings go through Block, which stacks façades on a footprint, round parts
 * through Turned, and mountains through RockSkin, which recolours a finished loft by height. The
 * colour set on shop.look stays until the next one, so a helper that sets its own colour changes
 * what its caller draws afterwards. What is drawn and what goes into shop.concrete, shop.metal or
 * Obstacle are separate calls, and the second shape is often simpler than the first. Variation is
 * drawn from shop.random, so adding, dropping or reordering a draw changes everything built later
 * from the same generator.
 */
#include "content/world/structures.h"

#include "platform/base/noise.h"
#include "platform/base/plane_geometry.h"

namespace NORV::Velkor::Structures {
namespace {

using Sections = std::vector<std::vector<Vector3>>;

constexpr float Storey = Workshop::StoreyHeight;

constexpr std::array MudColors = {Color::Hex(0xC9A274), Color::Hex(0xD8B88C), Color::Hex(0xB98E62),
                                  Color::Hex(0xE4D2B0)};
constexpr std::array TownColors = {Color::Hex(0xDCC39A), Color::Hex(0xE9DEC6), Color::Hex(0xC9A67C),
                                   Color::Hex(0xD9B28E), Color::Hex(0xC4B8A2), Color::Hex(0xE2CFA6)};
constexpr std::array AwningColors = {Color::Hex(0x9E3328), Color::Hex(0x226A5E), Color::Hex(0x2A4F80),
                                     Color::Hex(0xC98A22)};
constexpr Color Concrete = Color::Hex(0xBDB6A8);
constexpr Color Steel = Color::Hex(0xB4B9BD);
constexpr Color White = Color::Hex(0xEFEAE0);
constexpr Color Gold = Color::Hex(0xD9A638);
constexpr Color Teal = Color::Hex(0x0F7A6C);
constexpr Color Lawn = Color::Hex(0x6F8A3E);
constexpr Color KerbYellow = Color::Hex(0xE3B93A);
constexpr Color RockColor = Color::Hex(0xAC8260);
constexpr Color ScreeColor = Color::Hex(0xC49E70);
constexpr Color Lamp{1, 0.85f, 0.55f, 0};

/// Storeys and a parapet on a footprint. Returns the height of the roof.
float Block(Workshop& shop, Vector3 base, Vector2 footprint, int storeys, Facade ground, Facade upper, Facade parapet) {
    constexpr float ParapetHeight = 1.1f;
    // A shop floor is 1.35 storeys high, so three storeys over shops put the roof at 1.35 + 2 =
    // 3.35 storeys, and the result is that plus the parapet's 1.1.
    const float groundHeight = ground == Facade::Shops ? Storey * 1.35f : Storey;
    const float roof = groundHeight + (storeys - 1) * Storey;
    shop.Walls(base, AtHeight(footprint, groundHeight), ground);
    // With one storey the upper wall would have no height, so it is left out.
    if (storeys > 1)
        shop.Walls(base + Axis::Up * groundHeight, AtHeight(footprint, roof - groundHeight), upper, storeys - 1);
    shop.Walls(base + Axis::Up * roof, AtHeight(footprint, ParapetHeight), parapet);
    // The floor lies level with the parapet's top and not behind it, so whatever a caller sets on
    // the returned height stands on this surface. The height counts from base, not from the
    // ground.
    shop.Floor(base + Axis::Up * (roof + ParapetHeight), footprint);
    shop.Obstacle(base, AtHeight(footprint, roof + ParapetHeight));
    return roof + ParapetHeight;
}

/// A round thing, through (radius, height) points, standing at a point of the structure.
void Turned(Workshop& shop, Vector3 base, float scale, Color color, std::initializer_list<Vector2> profile,
            int segments = 12) {
    // The part is shaped in a builder of its own, then merged into shop.look alone. Callers that
    // want it to block anything add an obstacle themselves, as Mosque and WaterTower do.
    MeshBuilder part;
    part.At(base, {}, Vector3(scale)).Lathe(std::span(profile), segments, 50);
    shop.look.SetColor(color).Merge(part.Data());
}

void Dome(Workshop& shop, Vector3 base, float radius, Color color) {
    Turned(shop, base, radius, color,
           {{1, 0}, {1.06f, 0.35f}, {0.92f, 0.75f}, {0.58f, 1.1f}, {0.18f, 1.32f}, {0, 1.5f}});
    // The finial starts at 1.4 radii, a little under the dome's top at 1.5. The dome is still 0.1
    // radii wide there and the finial 0.07, so its open foot is hidden inside.
    Turned(shop, base + Axis::Up * radius * 1.4f, radius, Gold, {{0.07f, 0}, {0, 0.6f}}, 4);
}

void RoofTank(Workshop& shop, Vector3 base) {
    Turned(shop, base, 1, White, {{0.8f, 0}, {0.8f, 1.3f}, {0, 1.7f}}, 6);
}

/// A skin of rock, whose layers lie level and whose foot is buried in scree.
void RockSkin(Workshop& shop, const Sections& sections, LoftOptions options, float height) {
    constexpr float StrataHeight = 30;
    MeshBuilder rock;
    MeshData& data = rock.Loft(sections, options).Data();
    // The loft's own texture coordinates and colours are replaced, vertex by vertex, with values
    // taken from the position. As v depends on y alone, the layers stay level however rough the
    // rock is, and repeat every 30 metres of height.
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const Vector3 point = data.positions[i];
        data.uv[i] = {(point.x + point.z) / 40, FacadeUv(Facade::Strata, 1, 1).y + 1 + point.y / StrataHeight};
        // Scree turns to rock between 10% and 45% of the height: on a ridge of 100 metres the
        // blend starts at 10, is half way at 27.5 and ends at 45.
        data.colors[i] = ToColor32(Lerp(ScreeColor, RockColor, InverseLerp(0.1f, 0.45f, point.y / height)));
    }
    // White is set first so that a colour left over from an earlier part doesn't tint the vertex
    // colours just written.
    shop.look.SetColor(Colors::White).Merge(data);
    shop.concrete.Merge(data);
}

void FuelPumps(Workshop& shop, Vector3 at) {
    shop.Solid(at, {1.4f, 0.2f, 6}, KerbYellow);
    // The column is as tall as the underside of the canopy in FuelStation, which lies at 6, so the
    // two heights change together.
    shop.Solid(at, {0.6f, 6, 0.6f}, White);
    for (const float z : {-1.8f, 1.8f}) {
        shop.Solid(at + Vector3(0, 0.2f, z), {0.6f, 1.7f, 1}, Teal);
        // The panel is 0.04 wider than the pump, so it stands out 0.02 on both sides instead of
        // sharing the pump's faces.
        shop.Trim(at + Vector3(0, 1.15f, z), {0.64f, 0.5f, 0.7f}, White);
    }
}

void CoffeePot(Workshop& shop, Vector3 base, float size) {
    Turned(shop, base, size, Gold,
           {{0.3f, 0},
            {0.33f, 0.1f},
            {0.27f, 0.26f},
            {0.15f, 0.48f},
            {0.15f, 0.58f},
            {0.21f, 0.72f},
            {0.17f, 0.78f},
            {0.06f, 0.92f},
            {0.03f, 1},
            {0.05f, 1.04f},
            {0, 1.2f}},
           16);
    // Takes points in the pot's own units and returns a smooth path already scaled and moved to
    // base. The tube radii don't pass through it and are multiplied by size on their own.
    auto curve = [&](std::vector<Vector3> points) {
        for (Vector3& point : points) point = base + point * size;
        return SmoothPath(points, 2);
    };
    const std::array radii = {0.1f * size,   0.09f * size, 0.075f * size, 0.06f * size,
                              0.045f * size, 0.03f * size, 0.005f * size};
    shop.look.Tube(curve({{0.12f, 0.42f, 0}, {0.28f, 0.68f, 0}, {0.44f, 0.8f, 0}, {0.62f, 0.7f, 0}}), radii, 6);
    // The handle's ends lie inside the body, so no gap shows: the lower one is 0.28 from the axis
    // at height 0.18, where the body's radius is 0.3.
    shop.look.Tube(curve({{-0.17f, 0.7f, 0}, {-0.42f, 0.7f, 0}, {-0.42f, 0.4f, 0}, {-0.28f, 0.18f, 0}}), 0.028f * size,
                   5);
}

}  // namespace

void House(Workshop& shop, float plotSize) {
    RandomGenerator& random = shop.random;
    const Color color = random.Pick(MudColors);
    const Vector2 main(plotSize * random.Range(0.45f, 0.62f), plotSize * random.Range(0.42f, 0.55f));
    // Puts the main building in the front left corner of the plot, 0.3 inside the side wall and
    // 0.3 out past the front one, so their faces don't coincide. With a plot of 20 and a building
    // of 10 by 9, the centre is (-4.7, 5.8): x runs from -9.7 to 0.3 and z from 1.3 to 10.3, while
    // the yard walls stand at 10.
    const Vector3 at((main.x - plotSize) / 2 + 0.3f, 0, (plotSize - main.y) / 2 + 0.3f);
    shop.look.SetColor(color);
    const float roof =
        Block(shop, at, main, random.Range(1, 4), Facade::HouseGround, Facade::HouseUpper, Facade::Frieze);
    Block(shop, {plotSize * 0.22f, 0, -plotSize * 0.2f}, Vector2(plotSize * 0.42f), random.Range(1, 3),
          Facade::HouseGround, Facade::HouseUpper, Facade::Frieze);
    // The yard is a closed block, 2.1 high, with a floor on top and an obstacle of the same size.
    // Both buildings rise through it.
    shop.Walls({}, {plotSize, 2.1f, plotSize}, Facade::Plain);
    shop.Floor(Axis::Up * 2.1f, Vector2(plotSize));
    shop.Obstacle({}, {plotSize, 2.1f, plotSize});
    if (random.Chance(0.6f)) RoofTank(shop, at + Axis::Up * roof);
}

void TownBuilding(Workshop& shop, Vector2 footprint, int storeys) {
    RandomGenerator& random = shop.random;
    const Color color = random.Pick(TownColors);
    // The draw is made for buildings over five storeys only, so a lower building takes one number
    // fewer from the generator.
    const bool isOffice = storeys > 5 && random.Chance(0.6f);
    const bool hasShops = random.Chance(0.7f);
    shop.look.SetColor(color);
    const float roof = Block(shop, {}, footprint, storeys, hasShops ? Facade::Shops : Facade::Arcade,
                             isOffice ? Facade::Offices : Facade::Flats, isOffice ? Facade::Plain : Facade::Frieze);
    // The hut over the stairs stands on the height that Block returned, moved sideways by up to a
    // quarter of the footprint.
    const Vector3 stairs(footprint.x * random.Range(-0.25f, 0.25f), roof, footprint.y * 0.2f);
    shop.Walls(stairs, {6, 2.8f, 5}, Facade::Plain);
    shop.Floor(stairs + Axis::Up * 2.8f, {6, 5});
    if (!hasShops) return;
    // The awning stops one metre short of both ends of the front, and the sign's centre stays
    // within 0.4 of that half width.
    const float front = footprint.y / 2, half = footprint.x / 2 - 1;
    shop.Sign({random.Range(-0.4f, 0.4f) * half, 5.1f, front + 0.1f}, 7.5f, SignKind::Shop);
    const Vector3 awning[] = {
        {half, 3.1f, front + 1.7f}, {half, 3.8f, front}, {-half, 3.8f, front}, {-half, 3.1f, front + 1.7f}};
    // The awning is a single sheet sloping from 3.8 at the wall to 3.1 at its edge. It is drawn
    // twice with opposite winding so that it shows from the street below as well as from above.
    shop.look.SetColor(random.Pick(AwningColors))
        .Quad(awning[0], awning[1], awning[2], awning[3])
        .Quad(awning[3], awning[2], awning[1], awning[0]);
}

void Pavement(Workshop& shop, Vector2 size) {
    constexpr float KerbHeight = 0.13f;
    shop.look.SetColor(KerbYellow);
    shop.Walls({}, AtHeight(size, KerbHeight), Facade::Kerb);
    shop.look.SetColor(Color::Hex(0xC7B79E));
    shop.Floor(Axis::Up * KerbHeight, size, Facade::Paving);
    // The obstacle starts one metre below the ground and is 1.13 high, so its top meets the paving
    // at 0.13 while its body is far thicker than the kerb.
    shop.Obstacle(Axis::Down, AtHeight(size, 1 + KerbHeight));
}

void Tower(Workshop& shop, float width, float height) {
    constexpr int Tiers = 6;
    RandomGenerator& random = shop.random;
    const Color frame = random.Pick(TownColors);
    shop.look.SetColor(frame);
    const float podium = Block(shop, {}, Vector2(width + 8), 2, Facade::Shops, Facade::Offices, Facade::Plain);

    // The number of sides is even and at least four: a draw of 1 gives 2, which is raised to 4, so
    // draws of 1 and 2 both make a square tower.
    const int sides = std::max(2 * random.Range(1, 5), 4);
    // Square towers don't twist. Others may turn by 50 degrees from foot to top.
    const float twist = sides > 4 && random.Chance(0.6f) ? 50 : 0, taper = random.Range(0.f, 0.55f);
    const Facade facade = random.Chance(0.7f) ? Facade::Glass : Facade::Offices;
    // Gives a corner of the outline at a tier, from the podium's roof at tier 0 to height at the
    // last. The taper grows with the square of the share, so the walls stay nearly upright low
    // down: with a taper of 0.5 the radius is 87.5% half way up and 50% at the top. A side equal
    // to sides falls on corner 0 again, which closes the ring.
    auto corner = [&](int tier, int side) {
        const float share = float(tier) / Tiers;
        // The radius reaches to the corners. A square needs 0.68 of the width for sides about 0.96
        // of it, while a shape with more sides fills its circle better and takes 0.56.
        const float radius = width * (sides == 4 ? 0.68f : 0.56f) * (1 - taper * share * share);
        return Euler(0, 45 - 360.f * side / sides + twist * share, 0) * Axis::Forward * radius +
               Axis::Up * Lerp(podium, height, share);
    };
    // Window columns and rows are counted once, from the lowest side and one tier's share of the
    // height, and used for the whole tower. Windows therefore get narrower as it tapers, but their
    // number stays whole.
    const Rect uv = FacadeUv(facade, std::round(Distance(corner(0, 0), corner(0, 1)) / Storey),
                             std::round(height / Tiers / Storey));
    const Vector3 apex = Axis::Up * (height + width * random.Range(0.1f, 0.8f));
    for (int side = 0; side < sides; ++side) {
        for (int tier = 0; tier < Tiers; ++tier) {
            shop.look.Quad(corner(tier, side), corner(tier + 1, side), corner(tier + 1, side + 1),
                           corner(tier, side + 1), uv);
        }
        shop.look.Triangle(corner(Tiers, side), apex, corner(Tiers, side + 1));
    }
    // The mast's foot is sunk two metres below the tip of the crown so that the two join.
    Turned(shop, apex + Axis::Down * 2.f, 1, Steel, {{0.6f, 0}, {0, height * 0.13f}}, 4);
}

void Mosque(Workshop& shop, float scale) {
    const Vector2 hall = Vector2(24, 20) * scale;
    shop.look.SetColor(White);
    // The hall has two storeys at any scale. Only its footprint grows, so the drum has to start
    // from the returned roof height.
    const float roof = Block(shop, {}, hall, 2, Facade::Arcade, Facade::Arcade, Facade::Frieze);
    Turned(shop, Axis::Up * roof, scale, White, {{6.2f, 0}, {6.2f, 2}, {0, 2}});
    // The dome bulges to 1.06 × 5.8 = 6.15 times the scale, just inside the drum's 6.2.
    Dome(shop, Axis::Up * (roof + 2 * scale), 5.8f * scale, Color::Hex(0x2E8F86));
    for (const float side : {-1, 1}) {
        // A mosque of scale 1 or less has one minaret, on the +x side. A larger one has two.
        if (side < 0 && scale <= 1) continue;
        const Vector3 foot(side * (hall.x / 2 + 2.5f * scale), 0, hall.y / 2);
        Turned(shop, foot, scale, White,
               {{1.9f, 0},
                {1.6f, 17},
                {2.7f, 18.2f},
                {2.7f, 19.3f},
                {1.3f, 19.3f},
                {1.2f, 26},
                {2, 26.8f},
                {2, 27.6f},
                {0.9f, 27.6f},
                {0.9f, 31}},
               8);
        Dome(shop, foot + Axis::Up * 31.f * scale, 1.15f * scale, Color::Hex(0x2E8F86));
        // Only the shaft below the first gallery, 17 times the scale high, is an obstacle.
        shop.Obstacle(foot, Vector3(3, 17, 3) * scale);
    }
}

void WaterTower(Workshop& shop) {
    // The three parts meet at equal points, (8, 27) and (8.6, 30), and have 14 segments each.
    // Changing one alone would open a seam.
    Turned(shop, {}, 1, White, {{2.6f, 0}, {1.8f, 18}, {3, 23}, {8, 27}}, 14);
    Turned(shop, {}, 1, Color::Hex(0x3F86B5), {{8, 27}, {9, 28.5f}, {8.6f, 30}}, 14);
    Turned(shop, {}, 1, White, {{8.6f, 30}, {4, 32}, {0, 32.6f}}, 14);
    shop.Obstacle({}, {4, 18, 4});
}

void FuelStation(Workshop& shop) {
    shop.Trim({0, 6, 8}, {40, 0.3f, 18}, White);
    // Each band is a little larger than the one it covers, by 0.6 and then by 0.1, so the colours
    // don't fight for the same plane.
    shop.Trim({0, 6.3f, 8}, {40.6f, 1.1f, 18.6f}, Teal);
    shop.Trim({0, 6.45f, 8}, {40.7f, 0.2f, 18.7f}, Color::Hex(0xFFB020));
    shop.Sign({0, 8.4f, 17.3f}, 9, SignKind::Fuel);
    for (const float x : {-15, -5, 5, 15}) {
        FuelPumps(shop, {x, 0, 8});
        // The lamps are 0.08 thick and start at 5.92, which brings them up flush against the
        // canopy at 6.
        shop.Trim({x + 2.5f, 5.92f, 8}, {0.5f, 0.08f, 9}, Lamp);
    }
    for (const float x : {-18, 0, 18}) {
        shop.look.SetColor(shop.random.Pick(TownColors));
        Block(shop, {x, 0, -24}, {17.6f, 12}, 1, Facade::Shops, Facade::Plain, Facade::Frieze);
        shop.Sign({x, 4.8f, -17.9f}, 6.6f, SignKind::Shop);
    }
    // The tank's height is a fixed number, not the one Block returns, so it has to follow if the
    // storey height or the parapet changes.
    RoofTank(shop, {20, 5.7f, -25});
}

void Grandstand(Workshop& shop) {
    constexpr float Width = 44;
    constexpr int Rows = 6;
    for (int row = 0; row < Rows; ++row) {
        // Rows climb towards the back: row 0 is 0.9 high at z 0, and row 5 is 4.4 high at z -6.
        shop.Trim({0, 0, -1.2f * row}, {Width, 0.9f + 0.7f * row, 1.2f}, Concrete);
        shop.Trim({0, 0.9f + 0.7f * row, -1.2f * row - 0.2f}, {Width - 2, 0.3f, 0.5f},
                  row % 2 ? White : Color::Hex(0xE2552F));
    }
    // One box covers the depth of all six rows, from z 0.6 back to -6.6, without following their
    // steps.
    shop.Obstacle({0, 0, -3}, {Width, 3, 7.2f});
    for (int bay = 0; bay <= 4; ++bay) {
        const float x = Width * (bay / 4.f - 0.5f);
        shop.Trim({x, 0, -6.9f}, {0.35f, 8.2f, 0.35f}, Steel);
        // Four bays need five posts, so the last pass sets a post and no sunshade.
        if (bay == 4) break;
        // A tented sunshade, seen from above and from below.
        const Vector3 rim[] = {
            {x, 8.2f, -7.2f}, {x, 8.8f, 1.5f}, {x + Width / 4, 8.8f, 1.5f}, {x + Width / 4, 8.2f, -7.2f}};
        const Vector3 peak(x + Width / 8, 11, -3);
        shop.look.SetColor(White);
        for (int side = 0; side < 4; ++side)
            shop.look.Triangle(rim[side], rim[(side + 1) % 4], peak).Triangle(rim[side], peak, rim[(side + 1) % 4]);
    }
    shop.Sign({0, 6.4f, -6.6f}, 9, SignKind::Arena);
}

void RoundaboutIsland(Workshop& shop, float radius) {
    constexpr int Segments = 28;
    constexpr float KerbHeight = 0.45f;
    shop.look.SetColor(KerbYellow);
    for (int step = 0; step < Segments; ++step) {
        auto rim = [&](int i) {
            return Vector3(std::cos(2 * Pi * i / Segments), 0, std::sin(2 * Pi * i / Segments)) * radius;
        };
        shop.Wall(rim(step), rim(step + 1), KerbHeight, Facade::Kerb, 1, 2.5f);
    }
    // The lawn has as many segments as the kerb, so their edges meet all round. It slopes inwards
    // to a radius of 7, so the island's radius must be larger than that.
    Turned(shop, {}, 1, Lawn, {{radius, KerbHeight}, {7, 1.3f}}, Segments);
    // The plinth starts at 1, below the lawn's inner edge at 1.3, which hides the joint. Its top
    // at 3.2 is where the pot stands.
    Turned(shop, {}, 1, White, {{7, 1}, {7, 2}, {5.5f, 2}, {5.2f, 3.2f}, {0, 3.2f}}, 16);
    // A plain outline stands in for the pot: over the kerb and lawn, then a blunt cone up to 8,
    // though the pot reaches 3.2 + 1.2 × 13 = 18.8.
    shop.concrete.Lathe(std::array<Vector2, 5>{{{radius, -1}, {radius, KerbHeight}, {7, 1.3f}, {5, 8}, {0, 8}}},
                        Segments);
    CoffeePot(shop, Axis::Up * 3.2f, 13);
}

void Gantry(Workshop& shop, float halfSpan, SignKind kind) {
    for (const float side : {-1, 1}) {
        shop.Trim({side * halfSpan, 0, 0}, {0.45f, 9.2f, 0.45f}, Steel);
        shop.Solid({side * halfSpan, 0, 0}, {1, 0.9f, 1.6f}, Concrete);
    }
    for (const float y : {7.4f, 8.9f}) shop.Trim({0, y, 0}, {2 * halfSpan, 0.22f, 0.22f}, Steel);
    // The sign keeps to one half of the span: with a half span of 15 it is 9.3 wide and runs from
    // 2.55 to 11.85 off the middle. From a half span of about 17 its width stays at 10.5.
    const float width = std::min(halfSpan * 0.62f, 10.5f);
    shop.Sign({-halfSpan * 0.48f, 8.3f, 0.15f}, width, kind);

    // The other direction's sign is built facing this way, and turned round.
    Workshop other;
    // The second workshop is seeded from the first, so the sign's variation follows from the map's
    // seed and costs shop.random one draw.
    other.random = RandomGenerator(shop.random.NextBits());
    other.StandAt({}, 180);
    other.Sign({-halfSpan * 0.48f, 8.3f, 0.15f}, width, kind);
    // Half a turn takes the sign to the other half of the span, facing -z. Only the look is
    // carried over, and anything else the second workshop holds is dropped.
    shop.look.SetColor(Colors::White).Merge(other.look.Data());
}

void RoadsideSign(Workshop& shop, SignKind kind) {
    constexpr float Width = 6;
    for (const float x : {-2, 2}) {
        shop.Trim({x, 0, -0.1f}, {0.16f, 4.6f, 0.16f}, Steel);
        // The metal post is a little thicker than the visible one, 0.2 against 0.16.
        shop.metal.Box({x, 2, -0.1f}, {0.2f, 4, 0.2f});
    }
    shop.Sign({0, 3.8f, 0}, Width, kind);
}

void GuardRail(Workshop& shop, std::span<const Vector2> line) {
    // (towards the road, height) around the beam
    constexpr Vector2 Beam[] = {{0, 0.45f}, {0.09f, 0.54f}, {0.02f, 0.62f}, {0.09f, 0.7f}, {0, 0.8f}, {0, 0.45f}};
    constexpr size_t PointsPerLength = 2;
    // Gives the direction to the left of the line at a point, from its two neighbours, or from the
    // point itself and one neighbour at the ends. A line running along +z gives -x. Points next to
    // each other must differ, or there is no direction to normalize.
    auto towardsRoad = [&](size_t i) {
        const Vector2 along = Normalized(line[std::min(i + 1, line.size() - 1)] - line[i > 0 ? i - 1 : 0]);
        return Vector3(-along.y, 0, along.x);
    };
    // The line is in world coordinates, so the workshop is put back at the origin first. It stays
    // there afterwards.
    shop.StandAt({});
    // A length of beam spans two steps of the line, and the last may be shorter: six points give 0
    // to 2, 2 to 4 and 4 to 5. A line of fewer than two points builds nothing.
    for (size_t i = 0; i + 1 < line.size(); i += PointsPerLength) {
        const size_t next = std::min(i + PointsPerLength, line.size() - 1);
        auto at = [&](size_t point, Vector2 offset) {
            return AtHeight(line[point], offset.y) + towardsRoad(point) * offset.x;
        };
        shop.look.SetColor(Steel);
        for (size_t face = 0; face + 1 < std::size(Beam); ++face) {
            shop.look.Quad(at(next, Beam[face]), at(next, Beam[face + 1]), at(i, Beam[face + 1]), at(i, Beam[face]));
        }
        // The metal is one upright sheet on the line, from half a metre below the ground to 1
        // above it, without the beam's folds.
        shop.metal.Quad(at(i, {0, -0.5f}), at(i, {0, 1}), at(next, {0, 1}), at(next, {0, -0.5f}));
    }
    shop.look.SetColor(Color::Hex(0x84888C));
    // Posts stand at every point but the last, on the side of the beam away from the road.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        // A post is a wedge, which shows a face from every side.
        const Vector3 foot = AtHeight(line[i], -0.1f), back = towardsRoad(i) * -0.16f,
                      along = Cross(Axis::Up, towardsRoad(i)) * 0.08f;
        const Vector3 corners[] = {foot + along, foot - along, foot + back};
        for (int side = 0; side < 3; ++side) shop.Wall(corners[side], corners[(side + 1) % 3], 0.85f, Facade::Plain);
    }
}

void Mesa(Workshop& shop, Vector2 size, float height) {
    constexpr int Segments = 30;
    // (share of the radius, share of the height)
    constexpr Vector2 Profile[] = {{1.1f, -0.05f}, {0.72f, 0.42f}, {0.69f, 0.72f}, {0.63f, 0.76f},
                                   {0.6f, 0.97f},  {0.3f, 1},      {0, 1}};
    const float seed = shop.random.Range(0.f, 50.f);
    Sections rings;
    for (const Vector2& level : Profile) {
        auto& ring = rings.emplace_back();
        for (int step = 0; step < Segments; ++step) {
            const Vector2 out(std::sin(2 * Pi * step / Segments), std::cos(2 * Pi * step / Segments));
            // The Perlin noise is read at points on a circle, so the outline closes without a
            // jump. The first cell noise depends on the step alone and makes ribs that run up
            // through all levels. The second changes with the ring and adds a finer roughness.
            const float bulge = 0.6f + 0.8f * PerlinNoise(out.x * 1.3f + seed, out.y * 1.3f) +
                                0.16f * (CellNoise(step, int(seed)) - 0.5f) +
                                0.05f * (CellNoise(step, int(rings.size())) - 0.5f);
            // Raises and lowers a level around the mesa, so its ledges aren't flat. At the last
            // level the radius is 0, so all points read the same noise and meet in one tip.
            const float tilt = 0.85f + 0.3f * PerlinNoise(out.x * level.x + seed, out.y * level.x + 7);
            ring.push_back(AtHeight(out * size / 2.f * level.x * bulge, level.y * height * tilt));
        }
    }
    // The first level lies below the ground and wider than the rest, which buries the foot.
    RockSkin(shop, rings, {.creaseAngle = 20}, height);
}

void Tunnel(Workshop& shop, Vector2 size, float height, float roadHalfWidth) {
    constexpr int Slices = 12, ArchPoints = 11;
    constexpr float ArchHeight = 9;
    const float half = roadHalfWidth + 1.5f;
    // Gives the bore's outline at z, widened by grown, from one foot over the top to the other.
    // The power of 0.55 makes the walls steep and the roof flat: one step from the foot the sine
    // is 0.31, which becomes 0.52, so the wall is already about 4.6 high.
    auto arch = [&](float z, float grown) {
        std::vector<Vector3> points;
        for (int i = 0; i < ArchPoints; ++i) {
            const float turn = Pi * i / (ArchPoints - 1);
            points.emplace_back(std::cos(turn) * (half + grown),
                                std::pow(std::max(std::sin(turn), 0.f), 0.55f) * (ArchHeight + grown) - 0.1f, z);
        }
        return points;
    };
    const float end = size.y / 2;
    // The skin starts and ends as an arch one metre outside the bore and swells to the full ridge
    // between. All sections have ArchPoints points so that the loft can join them. With a length
    // of 100 the mouths lie at -48 and 48 and the rough slices run from -40 to 40; the length must
    // exceed 20 to keep that order.
    Sections ridge = {arch(-end + 2, 1)};
    for (int slice = 0; slice <= Slices; ++slice) {
        const float z = Lerp(-end + 10, end - 10, float(slice) / Slices),
                    rise = 0.55f + 0.45f * std::sin(Pi * slice / Slices);
        auto& section = ridge.emplace_back();
        for (int i = 0; i < ArchPoints; ++i) {
            const float turn = Pi * i / (ArchPoints - 1), rough = 0.8f + 0.35f * CellNoise(slice, i);
            section.emplace_back(std::cos(turn) * size.x / 2 * rough, std::sin(turn) * height * rise * rough - 1, z);
        }
    }
    ridge.push_back(arch(end - 2, 1));
    RockSkin(shop, ridge, {.closedSections = false, .creaseAngle = 20}, height);

    const Sections bore = {arch(-end, 0), arch(end, 0)};
    // The bore is seen from inside, so its visible faces are flipped.
    shop.look.SetColor(Color::Hex(0xC2AE8C, 0.95f)).Loft(bore, {.closedSections = false, .flip = true});
    shop.concrete.Loft(bore, {.closedSections = false});
    // The portal's collar is 1.6 outside the bore and reaches four metres in, so it covers the
    // edge of the skin, which starts two metres in and only 1 outside. The far collar lists its
    // sections in reverse, so both run towards +z and face outwards.
    shop.look.SetColor(Concrete).Loft({arch(-end, 0), arch(-end, 1.6f), arch(-end + 4, 1.6f)},
                                      {.closedSections = false, .creaseAngle = 50});
    shop.look.Loft({arch(end - 4, 1.6f), arch(end, 1.6f), arch(end, 0)}, {.closedSections = false, .creaseAngle = 50});
    // Every 14 metres comes a rib that stands 0.35 into the bore, then a pair of side strips and
    // two ceiling lamps. In a tunnel of 100 metres z runs from -42 to 42, which makes seven sets.
    for (float z = -end + 8; z < end; z += 14) {
        shop.look.SetColor(Color::Hex(0xD8CDB8))
            .Loft({arch(z - 5, 0), arch(z - 4.5f, -0.35f), arch(z - 4, 0)},
                  {.closedSections = false, .flip = true, .creaseAngle = 50});
        shop.look.SetColor(Color::Hex(0xFF9A30, 0.4f));
        for (const float side : {-1, 1}) shop.look.Box({side * (half - 0.3f), 1.1f, z + 2}, {0.1f, 0.16f, 5});
        for (const float x : {-5, 5})
            shop.look.SetColor(Lamp).Quad({x - 0.3f, 8.2f, z}, {x + 0.3f, 8.2f, z}, {x + 0.3f, 8.2f, z + 5},
                                          {x - 0.3f, 8.2f, z + 5});
    }
}

}  // namespace NORV::Velkor::Structures
