/*
 * Loads what maps are generated from: one MapDesign per map, and one list of signs for all. The
 * field lists name the members that JSON can hold, and Load turns a town's grid into ordinary
 * roads, so that its callers get a single list.
 */
#include "content/world/map_design.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

// The urban flag is not in this list; AddStreets sets it.
DEFINE_JSON(RoadDesign, (), (points, closed, bend, lanes, lamps, rails, palms, signs, pylons));
DEFINE_JSON(PlaceDesign, (), (kind, id, center, size, heading, height));
DEFINE_JSON(TownDesign, (), (blockSize, blocksFromCenter, avenueEvery));
DEFINE_JSON(MapDesign, (), (seed, halfSize, duneHeight, town, roads, places, spawns, policeSpawns));
DEFINE_JSON(SignDesign, (), (kind, arabic, english, icon, color));

namespace {

void AddStreets(const TownDesign& town, std::vector<RoadDesign>& roads) {
    const float end = town.HalfSize();
    // Each offset yields two roads, one along each axis, so 2 blocks from the centre make 5
    // offsets and 10 roads. Negative streets match their mirror images, since -4 % 4 is 0 too.
    for (int street = -town.blocksFromCenter; street <= town.blocksFromCenter; ++street) {
        const float offset = street * town.blockSize;
        RoadDesign road{.lanes = town.LanesOf(street), .lamps = true, .urban = true};
        road.palms = road.signs = street % town.avenueEvery == 0;
        road.points = {{offset, -end}, {offset, end}};
        roads.push_back(road);
        road.points = {{-end, offset}, {end, offset}};
        roads.push_back(road);
    }
}

}  // namespace

float PlaceDesign::CornerRadius() const {
    constexpr float UsualRadius = 6;
    return kind == PlaceKind::Roundabout ? size.x / 2 : UsualRadius;
}

MapDesign MapDesign::Load(GameplayMapType map) {
    auto design = LoadTuning<MapDesign>(fmt::format("maps/{}.json", EnumName(map)));
    if (design.town) AddStreets(*design.town, design.roads);
    return design;
}

const std::vector<SignDesign>& SignDesigns() {
    // Read once, on the first call, so the returned reference stays valid.
    static const auto signs = LoadTuning<std::vector<SignDesign>>("maps/signs.json");
    return signs;
}

}  // namespace NORV::Velkor
