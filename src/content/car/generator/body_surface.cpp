/*
 * Generates the body's outer surface, for the half of the car with x of zero or more; z points
 * forwards with the axles at equal distances from zero. The constructor lays out stations along
 * the plan outline from nose to tail, and a roof line from cowl to cabin end. Wall, Deck and Floor
 * take one column from each station and their edges from WallSection, while Cabin sweeps ribs
 * along the roof line and stands on DeckHeight. Besides positions and normals, points carry
 * distances measured along the surface, which continue from one panel to the next.
 */
#include "content/car/generator/body_surface.h"

#include <algorithm>

namespace NORV::Velkor {
namespace {

constexpr float QuarterTurn = Pi / 2;

// Sections through the wall as (fraction of its height, inset from the plan outline). All three have as many controls,
// so that a crease of the flank flows into a bumper's edge round each corner.
using WallProfile = std::array<Vector2, 11>;
// A negative inset stands outside the plan outline: the control at .845 of the height pushes the
// flank out by 6 mm when the sculpt is full.
constexpr WallProfile FlankProfile{{{0, .07f},
                                    {.03f, .026f},
                                    {.13f, .012f},
                                    {.17f, .018f},
                                    {.23f, .05f},
                                    {.42f, .028f},
                                    {.62f, .006f},
                                    {.80f, .008f},
                                    {.845f, -.006f},
                                    {.87f, .014f},
                                    {1, .034f}}};
// The nose's insets are multiplied by its rake, so a rake of 0 would make it upright.
constexpr WallProfile NoseProfile{{{0, .07f},
                                   {.02f, 0},
                                   {.10f, 0},
                                   {.14f, .025f},
                                   {.28f, .022f},
                                   {.45f, .004f},
                                   {.55f, 0},
                                   {.62f, .006f},
                                   {.75f, .022f},
                                   {.87f, .04f},
                                   {1, .065f}}};
constexpr WallProfile TailProfile{{{0, .16f},
                                   {.04f, .08f},
                                   {.15f, .04f},
                                   {.25f, .012f},
                                   {.36f, 0},
                                   {.45f, 0},
                                   {.49f, .04f},
                                   {.60f, .056f},
                                   {.78f, .052f},
                                   {.90f, .074f},
                                   {1, .062f}}};
/// The shoulder's reach (inward, down) at the flank, the nose and the tail.
constexpr Vector2 FlankFillet{0.075f, 0.055f};
constexpr Vector2 NoseFillet{0.09f, 0.06f};
constexpr Vector2 TailFillet{0.05f, 0.03f};
constexpr float RailRadius = 0.065f;
/// The cabin starts this far inside the deck, so that no gap shows where they meet.
constexpr float CabinSink = 0.02f;

/// Blends a flank, a nose and a tail value by the way the wall faces.
template <typename Value>
Value ByFacing(Vector2 outward, Value flank, Value nose, Value tail) {
    // The y of `outward` is the car's z. Up to 0.1 the flank's value holds, from 0.95 on the
    // nose's or the tail's, and 0.525 gives an even mix. The choice between nose and tail flips at
    // 0, where its weight is nothing, so there is no jump.
    return glm::mix(flank, outward.y > 0 ? nose : tail, glm::smoothstep(0.1f, 0.95f, std::abs(outward.y)));
}

/// A point of the unit superellipse, from (0, 1) at t = 0 to (1, 0) at t = 1.
Vector2 Superellipse(float t, float squareness) {
    // In floats the cosine of a quarter turn comes out slightly below zero, and a negative base
    // with a fractional power would give NaN.
    const Vector2 direction{std::sin(t * QuarterTurn), std::max(std::cos(t * QuarterTurn), 0.f)};
    // Stretches the direction until it meets the curve. Halfway, a squareness of 2 gives the
    // circle's (0.707, 0.707), and 4 gives (0.841, 0.841), a fuller corner.
    return direction / std::pow(std::pow(direction.x, squareness) + std::pow(direction.y, squareness), 1 / squareness);
}

// Is 1 at zero distance, a half at half the reach and 0 from the reach on, on both sides and
// without a kink.
float Bump(float distance, float reach) {
    return 1 - glm::smoothstep(0.f, reach, std::abs(distance));
}

// The count must not be zero. The cast keeps the division out of whole numbers.
float Fraction(int index, int count) {
    return static_cast<float>(index) / count;
}

}  // namespace

// Takes levels 0 to 3, from the finest to the coarsest; another level makes at() throw. The table
// is static, so the returned reference stays valid.
const CarMeshDensity& CarMeshDensity::ForLevel(int level) {
    static constexpr std::array<CarMeshDensity, 4> Densities{{{0, 18, 26, 18, 4, 6, 28, 3, 3, 16},
                                                              {1, 12, 18, 9, 3, 4, 21, 2, 2, 12},
                                                              {2, 7, 8, 5, 2, 2, 14, 1, 1, 8},
                                                              {3, 4, 3, 2, 1, 1, 7, 1, 0, 6}}};
    return Densities.at(level);
}

BodySurface::BodySurface(const CarDesign& design, const CarMeshDensity& density)
    : m_Hull(design.hull), m_Cabin(design.cabin), m_WheelRadius(design.wheelRadius), m_Density(density) {
    LayOutStations();
    LayOutRoofLine();
}

// Goes round the half outline from the middle of the nose, along the flank, to the middle of the
// tail. The two corners give planCorner + 1 stations each and the flank planSide - 1, as its ends
// are the corners' last ones: 4 and 3 make 5 + 2 + 5 = 12.
void BodySurface::LayOutStations() {
    constexpr float Waist = 0.014f;
    const float halfWidth = m_Hull.width / 2;
    const auto addCorner = [&](float t, float squareness, float overhang, float sign) {
        const Vector2 unit = Superellipse(t, squareness);
        // The outline's normal is the gradient of the superellipse, with each part divided by its
        // half axis. At the middle of the nose it points straight ahead and at the axle straight
        // sideways, which matches the flank.
        const Vector2 gradient{std::pow(unit.x, squareness - 1) / halfWidth,
                               std::pow(unit.y, squareness - 1) / overhang};
        m_Stations.push_back({{unit.x * halfWidth, sign * (FrontAxle() + unit.y * overhang)},
                              glm::normalize(gradient) * Vector2{1, sign},
                              0});
    };
    for (int i = 0; i <= m_Density.planCorner; ++i) {
        addCorner(Fraction(i, m_Density.planCorner), m_Hull.noseSquareness, m_Hull.frontOverhang, 1);
    }
    // The flank between the wheels is nearly flat; its strips crowd towards the arches, whose flares need them.
    constexpr float Crowding = 0.5f;
    for (int i = 1; i < m_Density.planSide; ++i) {
        const float u = Fraction(i, m_Density.planSide);
        // The sine makes the steps half as long as the average at the axles and one and a half
        // times as long in the middle. With a wheelbase of 2.7, u = 0.25 lands 0.46 behind the
        // front axle instead of 0.675. A crowding below 1 keeps the stations in order.
        const float z = FrontAxle() - m_Hull.wheelbase * (u - Crowding * std::sin(2 * Pi * u) / (2 * Pi));
        // The waist is deepest at z = 0, 14 mm at full sculpt, and fades to nothing at the axles,
        // where the flank must meet the corners.
        m_Stations.push_back({{halfWidth - Waist * m_Hull.sculpt * Bump(z, FrontAxle()), z}, {1, 0}, 0});
    }
    for (int i = m_Density.planCorner; i >= 0; --i) {
        addCorner(Fraction(i, m_Density.planCorner), m_Hull.tailSquareness, m_Hull.rearOverhang, -1);
    }
    // Adds up the length along the outline, so it needs the stations in their final order.
    for (size_t i = 1; i < m_Stations.size(); ++i) {
        m_Stations[i].fromNose = m_Stations[i - 1].fromNose + glm::distance(m_Stations[i - 1].plan, m_Stations[i].plan);
    }
}

// Points here are (z, height). With a cornerSoftness of 0 the controls beside a header fall onto
// it and make a tight corner; a higher value draws them away and rounds it.
void BodySurface::LayOutRoofLine() {
    const Vector2 cowl{m_Cabin.cowl, DeckHeight(0, m_Cabin.cowl) - CabinSink};
    const Vector2 end{m_Cabin.end, DeckHeight(0, m_Cabin.end) - CabinSink};
    const Vector2 header{m_Cabin.header, m_Cabin.height - m_Cabin.headerDrop};
    const Vector2 rearHeader{m_Cabin.rearHeader, m_Cabin.height - m_Cabin.rearHeaderDrop};
    const Vector2 peak{glm::mix(header.x, rearHeader.x, 0.45f), m_Cabin.height};
    const float bend = m_Cabin.cornerSoftness;
    const Vector2 swell{0, 0.03f * bend};
    // The order matters: the cowl is at 0, the header at 2, the peak at 4, the rear header at 6
    // and the end at 8, and the window lengths read these indices. The square root lifts the roof
    // early: a bend of 0.25 goes a quarter of the way to the peak but half of the way up.
    m_RoofLine = {
        cowl,       glm::mix(header, cowl, bend) + swell,
        header,     Vector2{glm::mix(header.x, peak.x, bend), glm::mix(header.y, peak.y, std::sqrt(bend))},
        peak,       Vector2{glm::mix(rearHeader.x, peak.x, bend), glm::mix(rearHeader.y, peak.y, std::sqrt(bend))},
        rearHeader, glm::mix(rearHeader, end, bend) + swell,
        end};
}

// The straight distance from cowl to header; the curve of the glass is left out.
float BodySurface::WindscreenLength() const {
    return glm::distance(m_RoofLine[0], m_RoofLine[2]);
}

float BodySurface::RearWindowLength() const {
    return glm::distance(m_RoofLine[8], m_RoofLine[6]);
}

float BodySurface::PlanHalfWidth(float z) const {
    const float overhang = z > 0 ? m_Hull.frontOverhang : m_Hull.rearOverhang;
    const float squareness = z > 0 ? m_Hull.noseSquareness : m_Hull.tailSquareness;
    const float along = std::clamp((std::abs(z) - FrontAxle()) / overhang, 0.f, 1.f);
    return m_Hull.width / 2 * std::pow(1 - std::pow(along, squareness), 1 / squareness);
}

float BodySurface::ShoulderHeight(float z) const {
    const float rearAxle = -FrontAxle();
    const float slope = (m_Hull.cowlHeight - m_Hull.deckHeight) / (m_Cabin.cowl - rearAxle);
    // A straight line through the deck height at the rear axle and the cowl height at the cowl,
    // carried on to both ends of the car.
    const auto belt = [&](float at) { return m_Hull.deckHeight + slope * (at - rearAxle); };
    const float nose = std::max((z - m_Cabin.cowl) / (Nose() - m_Cabin.cowl), 0.f);
    const float tail = std::max((z - rearAxle) / (Tail() - rearAxle), 0.f);
    // Beyond the cowl and the rear axle the difference to the wanted end height is blended in, so
    // that the nose and tail heights are met exactly at the ends. The powers above 1 start with no
    // slope and leave no crease. With a difference of -0.3, half of the bonnet's length lowers the
    // line by about 0.06.
    return belt(z) + (m_Hull.noseHeight - belt(Nose())) * std::pow(nose, 2.4f) +
           (m_Hull.tailHeight - belt(Tail())) * tail * tail;
}

float BodySurface::DeckHeight(float x, float z) const {
    constexpr float HaunchReach = 1.1f;
    // Squared, so that the crown, which is full in the middle, and the haunches, which are full at
    // the flank, change places smoothly.
    const float across = std::pow(std::abs(x) / (m_Hull.width / 2), 2.f);
    const float haunch = m_Hull.frontHaunch * Bump(z - FrontAxle(), HaunchReach) +
                         m_Hull.rearHaunch * Bump(z + FrontAxle(), HaunchReach);

    // Is 0 at the cowl and 1 at the nose.
    const float alongBonnet = (z - m_Cabin.cowl) / (Nose() - m_Cabin.cowl);
    // The width shrinks to 0 at the tips; the lower limit keeps this from dividing by it.
    const float bulgeEdge = std::abs(x) / std::max(PlanHalfWidth(z), 0.1f);
    // The bulge is full up to 36% of the local half width and gone at 62%. Lengthwise it begins
    // behind the cowl, under the windscreen's foot, and dies out between 45% and 90% of the
    // bonnet.
    const float bulge = m_Hull.bonnetBulge * (1 - glm::smoothstep(0.36f, 0.62f, bulgeEdge)) *
                        glm::smoothstep(-0.3f, 0.f, alongBonnet) * (1 - glm::smoothstep(0.45f, 0.9f, alongBonnet));
    return ShoulderHeight(z) + m_Hull.crown * (1 - across) + haunch * across + bulge;
}

// Takes the slopes from heights a step to either side. DeckHeight is the same for x and -x, so at
// x = 0 the sideways part is 0 and the two halves of the car shade as one.
Vector3 BodySurface::DeckNormal(float x, float z) const {
    constexpr float Step = 0.01f;
    return glm::normalize(Vector3{DeckHeight(x - Step, z) - DeckHeight(x + Step, z), 2 * Step,
                                  DeckHeight(x, z - Step) - DeckHeight(x, z + Step)});
}

float BodySurface::BottomHeight(float z) const {
    // The rise begins 0.4 before the axle and is complete 0.9 past it; at the axle itself it has
    // reached about 23%.
    const float beyondAxle = glm::smoothstep(-0.4f, 0.9f, std::abs(z) - FrontAxle());
    return glm::mix(m_Hull.sillBottom, z > 0 ? m_Hull.noseBottom : m_Hull.tailBottom, beyondAxle);
}

// `t` is the fraction of the wall's rows and steers the profiles, while `y` is the real height and
// is needed for the distance to the wheel. A negative result lies outside the plan outline.
float BodySurface::WallInset(const Station& station, float t, float y) const {
    // A fuller flare is spread wider, so that the flank's strips follow its curve.
    const float flareReach = 0.22f + 8 * std::max(m_Hull.archFlare - 0.012f, 0.f);
    // The flank without sculpt: a shallow curve that is widest at t = 0.55 and drawn in by about
    // 36 mm at the bottom and 24 mm at the top.
    const float plainFlank = 0.03f * std::pow(2 * t - 1.1f, 2.f);
    const float flank = glm::mix(plainFlank, SplinePoint(FlankProfile, t).y, m_Hull.sculpt);
    const float inset = ByFacing(station.outward, flank, SplinePoint(NoseProfile, t).y * m_Hull.noseRake,
                                 SplinePoint(TailProfile, t).y * m_Hull.tailRake);

    // Round each wheel the flank swells into a smooth flare that swallows its creases.
    const Vector2 fromHub{std::abs(station.plan.y) - FrontAxle(), std::max(y - m_WheelRadius, 0.f)};
    // The absolute value lets one formula serve both axles. Heights below the hub count as level
    // with it, so the flare runs straight down there. It is full within the arch radius and fades
    // over flareReach outside it.
    const float flare = Bump(std::max(glm::length(fromHub) - m_Hull.archRadius, 0.f), flareReach);
    // Fades the flare towards the shoulder, where about a third of it is left.
    return glm::mix(inset, -m_Hull.archFlare, flare * (1 - glm::smoothstep(0.75f, 1.15f, t)));
}

// Runs from the bottom edge up the wall and over the shoulder. Floor starts from its first point
// and Deck from its last, so a change to either end moves those panels too.
std::vector<Vector3> BodySurface::WallSection(const Station& station) const {
    const auto at = [&](float inset, float y) {
        const Vector2 plan = station.plan - station.outward * inset;
        return Vector3{plan.x, y, plan.y};
    };
    // Finds the place in plan first, because the deck's height depends on it.
    const auto onDeck = [&](float inset) {
        const Vector3 point = at(inset, 0);
        return at(inset, DeckHeight(point.x, point.z));
    };
    const Vector2 fillet = ByFacing(station.outward, FlankFillet, NoseFillet, TailFillet) * m_Hull.softness;
    const float bottom = BottomHeight(station.plan.y);
    // The real top depends on this inset, so the inset is taken at an estimate, the shoulder's
    // height less the fillet.
    const float topInset = WallInset(station, 1, ShoulderHeight(station.plan.y) - fillet.y);
    const float top = onDeck(topInset).y - fillet.y;

    std::vector<Vector3> section;
    for (int row = 0; row <= m_Density.wallRows; ++row) {
        const float t = Fraction(row, m_Density.wallRows);
        // The heights are blended as well as the insets, so that a row can follow a crease from
        // its level on the flank to another level on the bumper.
        const float height = ByFacing(station.outward, SplinePoint(FlankProfile, t).x, SplinePoint(NoseProfile, t).x,
                                      SplinePoint(TailProfile, t).x);
        const float y = glm::mix(bottom, top, height);
        section.push_back(at(WallInset(station, t, y), y));
    }
    const Vector3 wallTop = section.back();
    // Moves the curve's middle control inwards, further for a raked nose; at the tail it moves
    // outwards and gives a sharper edge.
    const float lean = fillet.y * ByFacing(station.outward, 0.3f, 0.45f * m_Hull.noseRake, -0.1f);
    // Starts at 1, because the wall's top is already in the section. From a filletRows of 1 up,
    // the last point lies on the deck.
    for (int row = 1; row <= m_Density.filletRows; ++row) {
        section.push_back(QuadraticBezier(wallTop, onDeck(topInset + lean), onDeck(topInset + lean + fillet.x),
                                          Fraction(row, m_Density.filletRows)));
    }
    return section;
}

Panel BodySurface::Wall() const {
    const int columns = static_cast<int>(m_Stations.size());
    // Must equal the length of what WallSection returns: wallRows + 1 points and then filletRows
    // more.
    const int rows = m_Density.wallRows + m_Density.filletRows + 1;
    PointGrid grid(rows, columns);
    for (int column = 0; column < columns; ++column) {
        const Station& station = m_Stations[column];
        const std::vector<Vector3> section = WallSection(station);
        float drop = 0;
        // Goes from the top down, so that the drop is the distance along the surface from the
        // shoulder. For the top row the index is held back, which makes its distance 0.
        for (int row = rows - 1; row >= 0; --row) {
            drop += glm::distance(section[row], section[std::min(row + 1, rows - 1)]);
            SurfacePoint& point = grid.At(row, column);
            point.SetPosition(section[row]);
            point[Measure::FromNose] = station.fromNose;
            point[Measure::FromTail] = m_Stations.back().fromNose - station.fromNose;
            point[Measure::Drop] = drop;
            point[Measure::Rise] = section[row].y - section.front().y;
        }
    }
    // Must come before the corrections below, which overwrite some of the smoothed normals.
    grid.SmoothNormals();
    for (int row = 0; row < rows; ++row) {
        // The first and last columns lie on the car's middle plane. Without a sideways part their
        // normals match those of the mirrored half.
        grid.At(row, 0).normal.x = grid.At(row, columns - 1).normal.x = 0;
    }
    for (int column = 0; column < columns; ++column) {
        SurfacePoint& edge = grid.At(rows - 1, column);
        // The wall's top edge borrows the deck's normal, so that light runs over the joint without
        // a seam.
        edge.normal = DeckNormal(edge[Measure::X], edge[Measure::Z]);
    }
    return grid.Skin();
}

Panel BodySurface::Deck() const {
    const int columns = static_cast<int>(m_Stations.size());
    const float front = WallSection(m_Stations.front()).back().z;
    const float back = WallSection(m_Stations.back()).back().z;
    PointGrid grid(m_Density.topColumns + 1, columns);
    for (int column = 0; column < columns; ++column) {
        const Vector3 edge = WallSection(m_Stations[column]).back();
        for (int row = 0; row <= m_Density.topColumns; ++row) {
            // The first row is the wall's edge and the last one the middle line, where x is 0.
            const float x = edge.x * (1 - Fraction(row, m_Density.topColumns));
            SurfacePoint& point = grid.At(row, column);
            point.SetPosition({x, DeckHeight(x, edge.z), edge.z});
            point.normal = DeckNormal(x, edge.z);
            // The drop goes on below zero from the edge inwards and counts the nearest of side,
            // front and back: a point 0.3 from the side and 0.5 from the front gets -0.3.
            point[Measure::Drop] = -std::min({edge.x - x, front - edge.z, edge.z - back});
            point[Measure::FromNose] = front - edge.z;
            point[Measure::FromTail] = edge.z - back;
        }
    }
    return grid.Skin();
}

// A flat strip from the wall's lowest edge to the middle line at the same height, facing down.
Panel BodySurface::Floor() const {
    const int columns = static_cast<int>(m_Stations.size());
    PointGrid grid(2, columns);
    for (int column = 0; column < columns; ++column) {
        const Vector3 edge = WallSection(m_Stations[column]).front();
        grid.At(0, column).SetPosition(edge);
        grid.At(1, column).SetPosition({0, edge.y, edge.z});
        grid.At(0, column).normal = grid.At(1, column).normal = {0, -1, 0};
    }
    return grid.Skin();
}

float BodySurface::CabinHalfWidth(float z) const {
    const float towardEnd = std::clamp(z / m_Cabin.end, 0.f, 1.f);
    // Stays inside the shoulder: 0.075 equals the flank fillet's inward reach and scales with the
    // softness as it does. The taper grows with the square, so halfway to the end a quarter of it
    // applies.
    return PlanHalfWidth(z) - 0.04f - 0.075f * m_Hull.softness - m_Cabin.rearTaper * towardEnd * towardEnd;
}

// Gives the three points that shape the cabin at t, from 0 at the cowl to 1 at its end: the ridge
// on the middle line, the rail at the roof's edge and the foot on the deck.
BodySurface::Rib BodySurface::RibAt(float t) const {
    const Vector2 ridge = SplinePoint(m_RoofLine, t);
    // The glass is bowed in plan, most at its foot, so the rail trails the ridge at both ends.
    const float ahead = 1 - 2 * glm::smoothstep(0.f, 1.f, (m_Cabin.cowl - ridge.x) / (m_Cabin.cowl - m_Cabin.end));
    // `ahead` goes from 1 at the cowl to -1 at the end, and its signed square draws the rail
    // towards the middle of the cabin. A front bow of 0.2 sets it back by 0.2 at the cowl and by
    // 0.05 where `ahead` is 0.5.
    const float z = ridge.x - ahead * std::abs(ahead) * (ahead > 0 ? m_Cabin.frontBow : m_Cabin.rearBow);
    const float footX = CabinHalfWidth(z);
    const Vector3 foot{footX, DeckHeight(footX, z) - CabinSink, z};
    // The rail is lower than the ridge by the crown. At the ends the roof line dips into the deck,
    // and the limit of 5 mm keeps the height above zero, since CabinSection divides by it.
    const float height = std::max(ridge.y - m_Hull.crown - foot.y, 0.005f);
    return {{0, ridge.y, ridge.x}, {footX - m_Cabin.tumblehome * height, foot.y + height, z}, foot};
}

std::vector<Vector3> BodySurface::CabinSection(const Rib& rib) const {
    constexpr float GlassCurve = 0.16f;
    const float height = rib.rail.y - rib.foot.y;
    const auto onSide = [&](float t) {
        // The side bulges outwards most at half height, by 4% of the height: 2 cm on a side of
        // 0.5.
        return glm::mix(rib.foot, rib.rail, t) + Vector3{GlassCurve * height * t * (1 - t), 0, 0};
    };
    const auto onTop = [&](float t) {
        // Squaring t makes the roof level at the ridge, so the two halves meet without an edge.
        const Vector3 curved = glm::mix(rib.ridge, rib.rail, t * t);
        return Vector3{rib.rail.x * t, curved.y, curved.z};
    };
    const float radius = RailRadius * std::sqrt(m_Hull.softness);
    // Near the cabin's ends the side is lower than the radius; the limit leaves at least half of
    // it straight.
    const float sideEnd = 1 - std::min(radius / height, 0.5f);
    const float topEnd = 1 - radius / rib.rail.x;

    std::vector<Vector3> section;
    // This loop and the next stop short of their last point, which the following part begins with,
    // so no point is doubled. The section has cabinRows + filletRows + topColumns + 1 points, the
    // row count that Cabin uses.
    for (int row = 0; row < m_Density.cabinRows; ++row) {
        section.push_back(onSide(sideEnd * Fraction(row, m_Density.cabinRows)));
    }
    for (int row = 0; row < m_Density.filletRows; ++row) {
        section.push_back(
            QuadraticBezier(onSide(sideEnd), rib.rail, onTop(topEnd), Fraction(row, m_Density.filletRows)));
    }
    for (int row = m_Density.topColumns; row >= 0; --row) {
        section.push_back(onTop(topEnd * Fraction(row, m_Density.topColumns)));
    }
    return section;
}

Panel BodySurface::Cabin() const {
    const int columns = m_Density.cabinStations + 1;
    const int rows = m_Density.cabinRows + m_Density.filletRows + m_Density.topColumns + 1;
    std::vector<Rib> ribs;
    std::vector<float> along;
    for (int column = 0; column < columns; ++column) {
        ribs.push_back(RibAt(Fraction(column, m_Density.cabinStations)));
        along.push_back(column == 0 ? 0 : along.back() + glm::distance(ribs[column - 1].ridge, ribs[column].ridge));
    }

    PointGrid grid(rows, columns);
    for (int column = 0; column < columns; ++column) {
        const Rib& rib = ribs[column];
        const std::vector<Vector3> section = CabinSection(rib);
        // Measured square to the rail, so that a raked pillar is as thick as the roof's edge.
        const Vector3 railDirection =
            glm::normalize(ribs[std::min(column + 1, columns - 1)].rail - ribs[std::max(column - 1, 0)].rail);
        // Has a floor of 0.5, so that a steep pillar's distances are at most halved.
        const float squareness = std::max(std::abs(railDirection.z), 0.5f);
        for (int row = 0; row < rows; ++row) {
            // Splits the rounded corner in the middle, doubled to stay in whole numbers: with 3
            // cabin rows and 4 fillet rows, rows 0 to 5 belong to the side.
            const bool isSide = 2 * row <= 2 * m_Density.cabinRows + m_Density.filletRows;
            SurfacePoint& point = grid.At(row, column);
            point.SetPosition(section[row]);
            point[Measure::FromNose] = along[column];
            point[Measure::FromTail] = along.back() - along[column];
            // Positive down the side and negative across the roof, the same convention as on the
            // wall and the deck.
            point[Measure::Drop] = isSide ? (rib.rail.y - section[row].y) * squareness : section[row].x - rib.rail.x;
            // Counted from the deck, so the strip sunk into it has negative values.
            point[Measure::Rise] = section[row].y - rib.foot.y - CabinSink;
        }
    }
    grid.SmoothNormals();
    // The last row is the ridge on the middle plane, where the mirrored half must meet the same
    // normal.
    for (int column = 0; column < columns; ++column) grid.At(rows - 1, column).normal.x = 0;
    return grid.Skin();
}

// The cabin's outline on the deck as (x, z), from the middle of the front along the side to the
// middle of the back: 5 + 2 + 5 = 12 points.
std::vector<Vector2> BodySurface::CabinFootprint() const {
    constexpr int Segments = 4;
    std::vector<Vector2> footprint;
    const auto addEnd = [&](const Rib& rib, int from, int step) {
        // The test covers both ends because the loop counts up for the front and down for the
        // back.
        for (int i = from; i >= 0 && i <= Segments; i += step) {
            const float t = Fraction(i, Segments);
            // Follows the same squared curve from ridge to rail as the roof. The end points reach
            // 0.1 across the middle line, so that the outline takes in the seam instead of ending
            // on it.
            footprint.emplace_back(i == 0 ? -0.1f : rib.foot.x * t, glm::mix(rib.ridge.z, rib.foot.z, t * t));
        }
    };
    addEnd(RibAt(0), 0, 1);
    for (const float t : {0.5f, 0.75f}) footprint.emplace_back(RibAt(t).foot.x, RibAt(t).foot.z);
    addEnd(RibAt(1), Segments, -1);
    return footprint;
}

}  // namespace NORV::Velkor
