#pragma once

/// The short description from which a map is generated: assets/maps/<name>.json. Points are (x, z) in metres.

#include <optional>
#include <string>
#include <vector>

#include "online/data/selected_map_type_data.h"
#include "platform/base/math.h"

namespace NORV::Velkor {

struct RoadDesign {
    /// Corners, joined by straights.
    std::vector<Vector2> points;
    bool closed = false;
    /// How far before and after a corner the road curves.
    float bend = 0;
    /// Each way.
    int lanes = 1;
    bool lamps = false;
    bool rails = false;
    bool palms = false;
    bool signs = false;
    bool pylons = false;
    /// A street of the town, with kerbs and crossings.
    bool urban = false;
};

BOOST_DEFINE_ENUM_CLASS(PlaceKind, Roundabout, DriftSquare, FuelStation, CarPark, Site, Village, Oasis, Camp, Mesa,
                        Tunnel, Downtown, Park, Mosque)

struct PlaceDesign {
    Rect Area() const { return Rect::FromCorners(center - size / 2.f, center + size / 2.f); }
    bool IsPaved() const { return kind <= PlaceKind::Site; }
    float CornerRadius() const;

    /// A site is level, paved and empty, for something to be built on.
    PlaceKind kind = PlaceKind::Site;
    /// A place with an id becomes an object of that name under "Places".
    std::string id;
    Vector2 center;
    Vector2 size;
    /// Where its front faces.
    float heading = 0;
    float height = 0;
};

/// A square grid of streets around the origin.
struct TownDesign {
    float HalfSize() const { return blockSize * blocksFromCenter; }
    /// Of the street that many blocks from the centre.
    int LanesOf(int street) const { return street % avenueEvery == 0 ? 3 : 2; }

    float blockSize = 128;
    int blocksFromCenter = 0;
    int avenueEvery = 4;
};

struct MapDesign {
    /// The town's streets are added to the roads.
    static MapDesign Load(GameplayMapType map);

    int seed = 0;
    /// How far from the origin one can drive, along x and z.
    float halfSize = 0;
    float duneHeight = 0;
    std::optional<TownDesign> town;
    std::vector<RoadDesign> roads;
    std::vector<PlaceDesign> places;
    /// (x, z, heading)
    std::vector<Vector3> spawns;
    std::vector<Vector3> policeSpawns;
};

BOOST_DEFINE_ENUM_CLASS(SignKind, Direction, Notice, Fuel, Arena, Shop)

struct SignDesign {
    SignKind kind = SignKind::Notice;
    std::string arabic;
    std::string english;
    std::string icon;
    Color color;
};

/// assets/maps/signs.json
const std::vector<SignDesign>& SignDesigns();

}  // namespace NORV::Velkor
