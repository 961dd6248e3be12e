// The blocks between a town's streets.

#include "content/world/map_plan.h"
#include "content/world/structures.h"

namespace NORV::Velkor {
namespace {

// Width of the strip left free between the kerb and the building line, on all four sides of a
// block.
constexpr float PavementWidth = 5.5f;
constexpr float BuildingDepth = 22;
constexpr int FewestStoreys = 3;

/// The land between the kerbs.
Rect BlockArea(const TownDesign& town, int x, int y) {
    // Block (x, y) lies between streets x and x + 1, and y and y + 1, and half of each street's
    // width is taken off. With blocks of 100 and half widths of 8 and 5, block 0 runs from 8 to
    // 95.
    auto halfWidth = [&](int street) { return Road::HalfWidthOf(town.LanesOf(street)); };
    return Rect::FromCorners(Vector2(x, y) * town.blockSize + Vector2(halfWidth(x), halfWidth(y)),
                             Vector2(x + 1, y + 1) * town.blockSize - Vector2(halfWidth(x + 1), halfWidth(y + 1)));
}

/// A ring of buildings that face the streets, around a plain core that also stands in for the block from afar.
void AddBuildings(MapPlan& plan, Rect block, RandomGenerator& random) {
    const Vector2 size = block.Size() - 2 * PavementWidth;
    // The limit falls with the distance from the town's centre: 10 storeys in the middle, 7 half
    // way out and 4 at HalfSize.
    const int mostStoreys = RoundToInt(Lerp(10.f, 4.f, Length(block.Center()) / plan.design.town->HalfSize()));
    for (int side = 0; side < 4; ++side) {
        const Quaternion facing = Euler(0, side * 90, 0);
        // Odd sides look along x, so width and depth change places in their own frame.
        const Vector2 own = side % 2 ? Vector2(size.y, size.x) : size;
        // Each side leaves one corner to the next.
        constexpr int Buildings = 3;
        // With 88 metres between building lines a frontage is (88 - 22) / 3 = 22. The three
        // buildings fill -44 to 22, and the last 22 metres belong to the end building of the
        // neighbouring side.
        const float frontage = (own.x - BuildingDepth) / Buildings;
        for (int i = 0; i < Buildings; ++i) {
            // The first building, which holds the corner, stays on the building line and draws no
            // number. The others step back by up to 1.5.
            const Vector3 offset(-own.x / 2 + (i + 0.5f) * frontage, 0,
                                 (own.y - BuildingDepth) / 2 - (i > 0 ? random.Range(0.f, 1.5f) : 0));
            const int storeys = random.Range(FewestStoreys, mostStoreys + 1);
            // The builder runs after this loop has moved on, so it captures its values by copy.
            plan.structures.push_back({block.Center() + OnGround(facing * offset), side * 90.f, [=](Workshop& shop) {
                                           Structures::TownBuilding(shop, {frontage - 0.4f, BuildingDepth}, storeys);
                                       }});
        }
    }
    plan.landmarks.push_back({block.Center(), 0, [size](Workshop& shop) {
                                  // The core has the fewest storeys and no parapet, and lies 2.5
                                  // behind the building line, more than the largest step back, so
                                  // the ring hides it.
                                  const Vector3 core = AtHeight(size - 5.f, FewestStoreys * Workshop::StoreyHeight);
                                  shop.look.SetColor(Color::Hex(0xD6BF9A));
                                  shop.Walls({}, core, Facade::Flats, FewestStoreys);
                                  shop.Floor(Axis::Up * core.y, OnGround(core));
                              }});
    if (random.Chance(0.3f))
        plan.props.push_back({Prop::ElectricBox, block.Min() + Vector2(PavementWidth + 6, PavementWidth - 1), 180});
}

void AddTowers(MapPlan& plan, Rect block, RandomGenerator& random) {
    // The towers take two opposite corners of the block, and the palms stand towards the other
    // two.
    const float diagonal = random.Chance(0.5f) ? 1 : -1;
    for (const float side : {-1, 1}) {
        const float height = random.Range(90.f, 230.f);
        plan.landmarks.push_back({block.Center() + Vector2(side, side * diagonal) * 24.f, 0,
                                  [height](Workshop& shop) { Structures::Tower(shop, 34, height); }});
        for (const float spread : {14, 34})
            plan.fixtures.push_back(
                {Fixture::TallPalm, block.Center() + Vector2(side * spread, -side * diagonal * 28), height});
    }
}

void AddLawn(MapPlan& plan, Rect block, float height) {
    plan.structures.push_back({block.Center(), 0, [=](Workshop& shop) {
                                   // The lawn lies at the given height, 0.2 for a park, just above
                                   // the paving's 0.13 that would otherwise cover it.
                                   shop.look.SetColor(Color::Hex(0x76903F));
                                   shop.Floor(Axis::Up * height, block.Size() - 2 * PavementWidth);
                               }});
}

void FurnishBlock(MapPlan& plan, Rect block, RandomGenerator& random) {
    auto has = [&](auto isWanted) {
        return std::ranges::any_of(plan.design.places, [&](const PlaceDesign& place) {
            return isWanted(place) && place.Area().Overlaps(block);
        });
    };
    auto hasKind = [&](PlaceKind kind) { return has([&](const PlaceDesign& place) { return place.kind == kind; }); };
    // A roundabout cuts into the blocks around it, which therefore stay level and open.
    if (has([](const PlaceDesign& place) { return place.IsPaved(); })) return;

    plan.structures.push_back(
        {block.Center(), 0, [block](Workshop& shop) { Structures::Pavement(shop, block.Size()); }});
    // The first match wins, so a block that touches both a downtown and a park gets towers. A
    // mosque's block keeps its bare pavement.
    if (hasKind(PlaceKind::Downtown)) return AddTowers(plan, block, random);
    if (hasKind(PlaceKind::Park)) return AddLawn(plan, block, 0.2f);
    if (!hasKind(PlaceKind::Mosque)) AddBuildings(plan, block, random);
}

}  // namespace

void FurnishTown(MapPlan& plan) {
    // The plan must have a town. One generator serves all blocks in turn, so an extra draw in one
    // block changes every block after it.
    const TownDesign& town = *plan.design.town;
    RandomGenerator random(plan.design.seed);
    for (int x = -town.blocksFromCenter; x < town.blocksFromCenter; ++x) {
        for (int y = -town.blocksFromCenter; y < town.blocksFromCenter; ++y)
            FurnishBlock(plan, BlockArea(town, x, y), random);
    }
}

}  // namespace NORV::Velkor
