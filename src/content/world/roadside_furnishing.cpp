// What lines the roads, so that something is always passing close to the car.

#include "content/world/map_plan.h"
#include "content/world/structures.h"
#include "platform/base/noise.h"

namespace NORV::Velkor {
namespace {

constexpr float RailPostSpacing = 4;
// Counts the gaps, so a piece is 64 m long and has 17 posts.
constexpr int RailPostsPerPiece = 16;
/// Degrees that a road turns over a piece of rail for it to count as a bend.
constexpr float BendAngle = 3.5f;
constexpr float GantrySpacing = 640;

// Lines one road by adding fixtures and structures to the plan. Palms alone draw from m_Random;
// stretches come from noise on m_Seed, so they can be asked for in any order and give the same
// answer.
class Roadside {
public:
    Roadside(MapPlan& plan, const Road& road, int seed) : m_Plan(plan), m_Road(road), m_Seed(seed), m_Random(seed) {}

    void Furnish() {
        const RoadDesign& design = m_Road.design;
        if (design.lamps) AddLamps();
        if (design.palms) AddPalms();
        if (design.signs) AddSigns();
        if (design.pylons) AddPylons();
        if (design.rails) AddRails();
        if (!design.urban) AddMarkerPosts();
    }

private:
    /// Off the edge of the road by `gap`, on the right for side 1 and on the left for -1.
    Vector2 Beside(float distance, int side, float gap) const {
        // With two lanes the half width is 9.2 m, so a gap of 0.8 lies 10 m from the middle.
        return m_Road.At(distance).Beside(side * (m_Road.HalfWidth() + gap));
    }

    // The road being lined is ignored, since things stand closer to it than the room asked for.
    // That works by address, so m_Road must be the plan's own road. The room must stay below
    // RoadNetwork::MaxClearance.
    bool IsFree(Vector2 point, float room) const {
        auto isTunnelHere = [&](const PlaceDesign& place) {
            return place.kind == PlaceKind::Tunnel && place.Area().Contains(point);
        };
        return m_Plan.roads.Clearance(point, &m_Road) > room &&
               std::ranges::none_of(m_Plan.design.places, isTunnelHere);
    }

    /// Calls visit(distance, side, point) for the free places at that spacing along both sides.
    template <class Visit>
    void Along(float first, float spacing, float gap, Visit visit) {
        constexpr float Room = 5;
        for (float distance = first; distance < m_Road.Length(); distance += spacing) {
            for (const int side : {-1, 1}) {
                // The sides are tested apart, and a blocked spot is left out without shifting the
                // ones after it.
                if (const Vector2 point = Beside(distance, side, gap); IsFree(point, Room))
                    visit(distance, side, point);
            }
        }
    }

    /// True along some stretches of a few hundred metres, and false along others.
    bool IsInStretch(float distance, int side, float share) const {
        // The seed and the side choose a row of the noise, so roads and sides differ. Side 0 gives
        // both sides the same stretches.
        return PerlinNoise(distance / 330 + 0.5f, m_Seed * 3.7f + side * 0.21f) < share;
    }

    void AddLamps() {
        const bool isUrban = m_Road.design.urban;
        // Taking off side * 90 turns the lamps across the road from either side.
        Along(isUrban ? 32 : 24, isUrban ? 64 : 48, isUrban ? 0.9f : 2.2f,
              [&](float distance, int side, Vector2 point) {
                  m_Plan.fixtures.push_back({isUrban ? Fixture::StreetLamp : Fixture::LampPost, point,
                                             m_Road.At(distance).Heading() - side * 90});
              });
    }

    void AddPalms() {
        const bool isUrban = m_Road.design.urban;
        // The spacings are a third and a half of those of the lamps, with starts that put a lamp
        // about midway between two palms: in town palms at 21 and 42.33 m, a lamp at 32.
        Along(isUrban ? 21 : 12, isUrban ? 21.33f : 24, isUrban ? 2.4f : 8, [&](float distance, int, Vector2 point) {
            if (!isUrban && !IsInStretch(distance, 0, 0.56f)) return;
            m_Plan.fixtures.push_back({m_Random.Chance(0.7f) ? Fixture::TallPalm : Fixture::ShortPalm, point,
                                       m_Random.Range(0.f, 360.f), m_Random.Range(0.85f, 1.1f)});
        });
    }

    void AddMarkerPosts() {
        Along(8, 16, 1.1f, [&](float, int, Vector2 point) { m_Plan.fixtures.push_back({Fixture::MarkerPost, point}); });
    }

    void AddPylons() {
        // Drops the left side, so that a single line runs along the road, and asks for more room
        // than the 5 m Along has tested.
        Along(100, 230, 48, [&](float distance, int side, Vector2 point) {
            if (side < 0 || !IsFree(point, 15)) return;
            m_Plan.fixtures.push_back({Fixture::Pylon, point, m_Road.At(distance).Heading()});
        });
    }

    void AddSigns() {
        constexpr float GantryGap = 1.9f;
        // A gantry spans the road, so it is added on the right-hand visit alone, after its left
        // foot is tested too. It is placed at the middle of the road.
        Along(GantrySpacing / 2 + 10, GantrySpacing, GantryGap, [&](float distance, int side, Vector2) {
            if (side < 0 || !IsFree(Beside(distance, -1, GantryGap), 5)) return;
            const RoadPoint point = m_Road.At(distance);
            const float halfSpan = m_Road.HalfWidth() + GantryGap;
            m_Plan.structures.push_back({point.position, point.Heading(), [=](Workshop& shop) {
                                             Structures::Gantry(shop, halfSpan, SignKind::Direction);
                                         }});
        });
        if (m_Road.design.urban) return;
        // Signs on the right are turned against the road's direction and those on the left along
        // it, to suit traffic that keeps right.
        Along(130, GantrySpacing * 0.7f, 5.5f, [&](float distance, int side, Vector2 point) {
            m_Plan.structures.push_back({point, m_Road.At(distance).Heading() + (side > 0 ? 180 : 0),
                                         [](Workshop& shop) { Structures::RoadsideSign(shop, SignKind::Notice); }});
        });
    }

    /// On the outside of bends and along some straights; elsewhere the dunes are open.
    void AddRails() {
        constexpr float PieceLength = RailPostSpacing * RailPostsPerPiece;
        // Whole pieces only: a road of 200 m gets room for three, and its last 8 m stay bare.
        for (float start = 0; start + PieceLength < m_Road.Length(); start += PieceLength) {
            const float turn = DeltaAngle(m_Road.At(start).Heading(), m_Road.At(start + PieceLength).Heading());
            for (const int side : {-1, 1}) {
                // A right-hand bend turns by a positive angle, so its outside is side -1: a turn
                // of 10 gives -10, which passes. The added 700 reads the noise away from where the
                // palms read it.
                if (turn * side < -BendAngle || IsInStretch(start + 700, side, 0.5f)) AddRailPiece(start, side);
            }
        }
    }

    void AddRailPiece(float start, int side) {
        constexpr float Gap = 0.8f, RoomAtJunctions = 14;
        std::vector<Vector2> line;
        for (int post = 0; post <= RailPostsPerPiece; ++post)
            line.push_back(Beside(start + post * RailPostSpacing, side, Gap));
        // One post too near a junction or in a tunnel drops the whole piece.
        if (!std::ranges::all_of(line, [&](Vector2 point) { return IsFree(point, RoomAtJunctions); })) return;
        // Reversed on the left so that the road lies to the left of the line for both sides.
        if (side < 0) std::ranges::reverse(line);
        m_Plan.structures.push_back(
            {line[RailPostsPerPiece / 2], 0, [line](Workshop& shop) { Structures::GuardRail(shop, line); }});
    }

    MapPlan& m_Plan;
    const Road& m_Road;
    int m_Seed;
    RandomGenerator m_Random;
};

}  // namespace

// The loop variable is a reference because IsFree recognises the road by its address.
void FurnishRoads(MapPlan& plan) {
    int seed = plan.design.seed;
    for (const Road& road : plan.roads.Roads()) Roadside(plan, road, seed++).Furnish();
}

}  // namespace NORV::Velkor
