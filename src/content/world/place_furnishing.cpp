// What stands in each kind of place.

#include "content/world/map_plan.h"
#include "content/world/structures.h"

namespace NORV::Velkor {
namespace {

// Headings run clockwise from +y, in degrees: 0 gives (0, 1) and 90 gives (1, 0).
Vector2 Towards(float heading) {
    return {std::sin(heading * DegToRad), std::cos(heading * DegToRad)};
}

// Adds one place's contents to the plan's lists of landmarks, props, fixtures and structures. The
// random numbers come from the seed alone, so adding, dropping or reordering a draw changes what
// follows it in the same place. The plan and the place are held by reference, and the place lies
// in the plan's own design, so the list of places must stay as it is meanwhile.
class PlaceFurnisher {
public:
    PlaceFurnisher(MapPlan& plan, const PlaceDesign& place, int seed) : m_Plan(plan), m_Place(place), m_Random(seed) {}

    void Furnish() {
        const PlaceDesign& place = m_Place;
        switch (place.kind) {
            case PlaceKind::Roundabout:
                return AddRoundabout();
            case PlaceKind::DriftSquare:
                return AddDriftSquare();
            case PlaceKind::FuelStation:
                return AddFuelStation();
            case PlaceKind::CarPark:
                return AddCarPark();
            case PlaceKind::Site:
                return AddFloodlights();
            case PlaceKind::Village:
                return AddVillage();
            case PlaceKind::Oasis:
                return AddPalmGrove(13, 0.62f);
            case PlaceKind::Park:
                return AddPalmGrove(19, 0.7f);
            case PlaceKind::Camp:
                return AddCamp();
            case PlaceKind::Mesa:
                // The lambda is kept in the plan and outlives this furnisher, so it captures a
                // copy of the place and not a reference.
                return AddLandmark({}, [place](Workshop& shop) { Structures::Mesa(shop, place.size, place.height); });
            case PlaceKind::Tunnel:
                // The half width handed over is that of a road with three lanes each way: 3 * 3.7
                // + 1.8 = 12.9 m.
                return AddLandmark({}, [place](Workshop& shop) {
                    Structures::Tunnel(shop, place.size, place.height, Road::HalfWidthOf(3));
                });
            case PlaceKind::Mosque:
                AddLandmark({}, [](Workshop& shop) { Structures::Mosque(shop, 1.7f); }, 180);
                return AddPalmRing(44, 16);
            case PlaceKind::Downtown:
                return;  // its blocks are built with the town
        }
    }

private:
    // Offsets are from the place's centre.
    void AddLandmark(Vector2 offset, std::function<void(Workshop&)> build, float heading = 0) {
        m_Plan.landmarks.push_back({m_Place.center + offset, heading, std::move(build)});
    }
    void AddProp(Prop kind, Vector2 offset, float heading = 0) {
        m_Plan.props.push_back({kind, m_Place.center + offset, heading});
    }
    void AddParkedCar(Vector2 offset, float heading) {
        // The white sedan is listed twice to give it more weight in the draw.
        constexpr std::array Cars = {Prop::WhiteSedan, Prop::WhiteSedan, Prop::SilverSedan, Prop::Pickup};
        AddProp(m_Random.Pick(Cars), offset, heading + m_Random.Range(-5.f, 5.f));
    }
    void AddPalm(Vector2 offset) {
        // A braced list is evaluated from left to right, which keeps these draws in a fixed order.
        m_Plan.fixtures.push_back({m_Random.Chance(0.6f) ? Fixture::TallPalm : Fixture::ShortPalm,
                                   m_Place.center + offset, m_Random.Range(0.f, 360.f), m_Random.Range(0.8f, 1.2f)});
    }
    /// From the place's own directions, in which its front is +y.
    Vector2 Turned(Vector2 offset) const {
        // The first term is the place's right and the second its front. At heading 90 the offset
        // (0, 43) becomes (43, 0).
        return Towards(m_Place.heading + 90) * offset.x + Towards(m_Place.heading) * offset.y;
    }
    // Measures to the middle lines of the roads and leaves squares out. Clearance would not do
    // here, because it also counts the paved square that is being furnished.
    bool IsOnRoad(Vector2 offset, float room) const {
        return std::ranges::any_of(m_Plan.roads.Roads(), [&](const Road& road) {
            return std::ranges::adjacent_find(road.Line(), [&](Vector2 from, Vector2 to) {
                       return DistanceToSegment(m_Place.center + offset, from, to) < road.HalfWidth() + room;
                   }) != road.Line().end();
        });
    }

    /// Calls visit(offset) for the points of a grid over the place.
    template <class Visit>
    void OverGrid(float spacing, Visit visit) const {
        // Counts grid steps to either side of the centre and keeps the outermost points half a
        // spacing inside the edge. A size of 100 with a spacing of 13 gives 3.35, so 3 steps: 7
        // points, the last at 39 of 50.
        const Vector2Int half(m_Place.size / spacing / 2.f - 0.5f);
        for (int x = -half.x; x <= half.x; ++x) {
            for (int y = -half.y; y <= half.y; ++y) visit(Vector2(x, y) * spacing);
        }
    }

    void AddPalmRing(float radius, int count) {
        // The half step turns the ring off the +y axis: 8 palms stand at 22.5, 67.5 and so on.
        for (int palm = 0; palm < count; ++palm) AddPalm(Towards(360.f * (palm + 0.5f) / count) * radius);
    }

    // In an oasis the grove thins out towards an elliptical rim: at density 0.62 the chance is
    // 0.775 in the middle and 0.155 at the rim. Elsewhere towardsRim stays 0 and the chance is
    // even, 0.875 for a density of 0.7.
    void AddPalmGrove(float spacing, float density) {
        OverGrid(spacing, [&](Vector2 offset) {
            // Two neighbours can each move 0.4 of the spacing towards one another, which still
            // leaves a fifth of it between them.
            offset += m_Random.InsideUnitCircle() * spacing * 0.4f;
            const float towardsRim = m_Place.kind == PlaceKind::Oasis ? Length(offset / m_Place.size * 2.f) : 0;
            if (!m_Random.Chance(density * (1.25f - towardsRim)) || m_Plan.roads.Clearance(m_Place.center + offset) < 7)
                return;
            AddPalm(offset);
            m_Plan.fixtures.push_back(
                {Fixture::Shrub, m_Place.center + offset + m_Random.InsideUnitCircle() * 4.f, 0, 1.6f});
        });
    }

    // The sign of each diagonal heading picks a corner: 135 gives (1, -1). In a town the lights
    // stand 13 m inside the edges, elsewhere 2 m outside them. Adding 180 turns them back inwards.
    void AddFloodlights() {
        constexpr float Inset = 13;
        for (const float heading : {45, 135, 225, 315}) {
            const Vector2 corner =
                glm::sign(Towards(heading)) * (m_Place.size / 2.f - (m_Plan.design.town ? Inset : -2));
            m_Plan.fixtures.push_back({Fixture::Floodlight, m_Place.center + corner, heading + 180});
        }
    }

    void AddRoundabout() {
        // The same share of the size as the green circle on the minimap; change both together.
        const float radius = m_Place.size.x * 0.2f;
        AddLandmark({}, [radius](Workshop& shop) { Structures::RoundaboutIsland(shop, radius); });
        AddPalmRing(radius - 5, 8);
    }

    void AddDriftSquare() {
        const Vector2 half = m_Place.size / 2.f;
        // How far beyond the edge the stands go. In a town it is negative, which brings them 22 m
        // inside the square.
        const float rim = m_Plan.design.town ? -22 : 4;
        AddFloodlights();
        for (const float x : {-0.5f, 0.f, 0.5f}) {
            const Vector2 offset(half.x * x, half.y + rim);
            // A stand is left out where a road passes within 8 m of its middle.
            if (!IsOnRoad(offset, 8))
                m_Plan.structures.push_back({m_Place.center + offset, 180, Structures::Grandstand});
        }
        // Eleven of each, centred on the two quarter points of the side and 9 m in front of the
        // stands.
        for (int i = -5; i <= 5; ++i) {
            AddProp(Prop::Barrier, {half.x * 0.5f + i * 3.2f, half.y + rim - 9}, 90);
            AddProp(Prop::TyreStack, {-half.x * 0.5f + i * 2.5f, half.y + rim - 9});
        }
        for (const float x : {-0.3f, -0.27f, -0.22f, 0.2f, 0.24f, 0.3f})
            AddParkedCar({half.x * x, half.y + rim - 8}, 180);
        // Two islands to circle, and a slalom.
        for (const float side : {-1, 1}) {
            const Vector2 island(side * half.x * 0.4f, half.y * 0.15f);
            AddProp(Prop::Barrel, island);
            for (int cone = 0; cone < 8; ++cone) AddProp(Prop::Cone, island + Towards(cone * 45) * 4.f);
        }
        for (int cone = -4; cone <= 4; ++cone) AddProp(Prop::Cone, {cone * 20.f + 10, -half.y * 0.5f});
        // The far side mirrors the stands: with a rim of 4 these are 4 m beyond the opposite edge,
        // and in a town 22 m inside it.
        for (const float x : {-0.62f, -0.45f, 0.4f})
            AddProp(x < -0.5f ? Prop::Tent : Prop::FoodTruck, {half.x * x, -half.y - rim}, 90);
        if (m_Plan.design.town) return;
        for (float x = -half.x; x <= half.x; x += 22) AddPalm({x, -half.y - 14});
    }

    // A station may face any way, so offsets go through Turned and headings start from the place's
    // own. An offset added without Turned would stay behind when the place is rotated.
    void AddFuelStation() {
        m_Plan.structures.push_back({m_Place.center, m_Place.heading, Structures::FuelStation});
        for (const float side : {-1, 1}) {
            // Two signs stand back to back, 0.6 m apart, one for either direction along the front.
            m_Plan.structures.push_back({m_Place.center + Turned({side * 0.3f, 43}), m_Place.heading + side * 90,
                                         [](Workshop& shop) { Structures::RoadsideSign(shop, SignKind::Fuel); }});
            for (int palm = 0; palm < 3; ++palm) AddPalm(Turned({side * (32.f + palm * 6), -32.f + palm * 2}));
        }
        for (int barrel = 0; barrel < 3; ++barrel) AddProp(Prop::Barrel, Turned({29 + barrel * 0.9f, -19}));
        AddParkedCar(Turned({-7.5f, 8}), m_Place.heading);
        AddParkedCar(Turned({12, -13}), m_Place.heading + 180);
        AddProp(Prop::TyreStack, Turned({-29, -18}));
        AddProp(Prop::ElectricBox, Turned({-29, -23}), m_Place.heading);
    }

    void AddCarPark() {
        constexpr float BayWidth = 3, BayDepth = 11, RowSpacing = 26;
        AddFloodlights();
        // Bays on one side of the middle. A car park 120 m wide has 120 * 0.33 / 3 = 13.2, so 13
        // on either side and 26 in a row.
        const int bays = int(m_Place.size.x * 0.33f / BayWidth);
        for (const float row : {-RowSpacing, 0.f, RowSpacing}) {
            // The lambda runs after this function has returned, so it takes its values by copy.
            m_Plan.structures.push_back({m_Place.center + Vector2(0, row), 0, [=](Workshop& shop) {
                                             shop.look.SetColor(Color::Hex(0xD5D2CA));
                                             // One long line splits the row into front and back
                                             // bays, and 2 * bays + 1 short ones separate them.
                                             // They lie 1 cm up, clear of the paving at height 0.
                                             shop.Floor(Axis::Up * 0.01f, {2 * bays * BayWidth, 0.15f});
                                             for (int bay = -bays; bay <= bays; ++bay)
                                                 shop.Floor({bay * BayWidth, 0.01f, 0}, {0.15f, BayDepth});
                                         }});
            // Steps of 3 or more mean that no two cars share a bay. Half a bay is added to stand
            // between two lines, and a quarter of the depth to stand in the middle of the +y half.
            for (int bay = m_Random.Range(0, 5) - bays; bay < bays; bay += m_Random.Range(3, 11)) {
                AddParkedCar({(bay + 0.5f) * BayWidth, row + BayDepth / 4}, 180);
            }
            AddProp(Prop::ParkingMachine, {bays * BayWidth + 1.5f, row}, 90);
            AddProp(Prop::Cone, {-bays * BayWidth - 1.5f, row});
        }
    }

    void AddVillage() {
        constexpr float PlotSpacing = 27, MosqueRoom = 34;
        // These two spots also keep the houses away below, so they are settled before the grid is
        // walked.
        const Vector2 mosque(m_Place.size.x * 0.13f + 18, 52),
            waterTower(-m_Place.size.x * 0.36f, -m_Place.size.y * 0.3f);
        AddLandmark(mosque, [](Workshop& shop) { Structures::Mosque(shop, 1); }, 180);
        AddLandmark(waterTower, Structures::WaterTower);
        OverGrid(PlotSpacing, [&](Vector2 offset) {
            const float plot = m_Random.Range(15.f, 21.f);
            offset += m_Random.InsideUnitCircle() * 2.f;
            if (Distance(offset, mosque) < MosqueRoom || Distance(offset, waterTower) < PlotSpacing * 0.7f) return;
            // Half a spacing on both axes is the point between four plots, so a palm can stand
            // there even when the plot itself stays empty.
            const Vector2 corner = offset + PlotSpacing / 2;
            if (m_Random.Chance(0.45f) && m_Plan.roads.Clearance(m_Place.center + corner) > 4) AddPalm(corner);
            // Half the diagonal of a square is about 0.71 of its side, so a house clears the
            // paving by some 2 m whichever way it is turned. A plot of 20 needs 16.4 m.
            if (m_Plan.roads.Clearance(m_Place.center + offset) < plot * 0.72f + 2) return;
            // Houses are certain up to 0.45 of the way to the rim and fall to a chance of 0.45 at
            // it.
            if (!m_Random.Chance(1.45f - Length(offset / m_Place.size * 2.f))) return;
            m_Plan.structures.push_back({m_Place.center + offset, 90.f * m_Random.Range(0, 4),
                                         [plot](Workshop& shop) { Structures::House(shop, plot); }});
        });
    }

    void AddCamp() {
        // The tents stand at headings 160, 230, 300 and 10, each turned to face the middle. The
        // pickup takes the gap that is left, at 95.
        for (int tent = 0; tent < 4; ++tent) AddProp(Prop::Tent, Towards(tent * 70 + 160) * 15.f, tent * 70 - 20);
        AddProp(Prop::Pickup, Towards(95) * 20.f, 15);
        for (int barrel = 0; barrel < 2; ++barrel) AddProp(Prop::Barrel, {barrel - 3.f, 5});
        AddPalmRing(29, 5);
    }

    MapPlan& m_Plan;
    const PlaceDesign& m_Place;
    RandomGenerator m_Random;
};

}  // namespace

// Each place has a seed of its own, so a change in how one is furnished leaves the others alone.
// Inserting a place in the list does shift the seeds of those after it.
void FurnishPlaces(MapPlan& plan) {
    int seed = plan.design.seed;
    for (const PlaceDesign& place : plan.design.places) PlaceFurnisher(plan, place, seed++).Furnish();
}

}  // namespace NORV::Velkor
