/*
 * Builds a car's body and its exchangeable pieces by cutting, sinking and scoring the smooth
 * half-body that BodySurface supplies. The CarGenerator constructor does the whole body once and
 * keeps, per part type, the blank panel that was cut or copied from it; Piece later dresses a copy
 * of such a blank in a named style. The cutting steps share the wall, deck, floor and cabin panels
 * and change them in place, so their order matters, and what is left of those panels is added
 * last. CarLayout supplies the anchors and interior heights, while the collider and the plain hull
 * skip the cutting altogether.
 */
#include "content/car/generator/car_generator.h"

namespace NORV::Velkor {
namespace {

constexpr MeasurePair SideView{Measure::Z, Measure::Y};
constexpr MeasurePair TopView{Measure::X, Measure::Z};
constexpr int CoarsestLevel = static_cast<int>(CarLodLevel::Level3);
/// The wheel wells reach in to this distance from the centre line.
constexpr float ChassisHalfWidth = 0.44f;
constexpr float SeatOffset = 0.37f;
/// From the windscreen's foot to the face of the dashboard.

/// The outline of a wheel opening, as (z, y): a rounded arch that is open at the bottom.
std::vector<Vector2> ArchOutline(Vector2 hub, float radius, float squareness, int segments) {
    std::vector<Vector2> outline{{hub.x + radius, -1}};
    for (int i = 0; i <= segments; ++i) {
        const Vector2 direction{std::cos(Pi * i / segments), std::sin(Pi * i / segments)};
        // The absolute value is needed because the cosine turns negative past the top of the arch,
        // and a negative base with a fractional squareness would give NaN.
        const Vector2 power = glm::pow(glm::abs(direction), Vector2{squareness});
        outline.push_back(hub + direction * radius / std::pow(power.x + power.y, 1 / squareness));
    }
    outline.emplace_back(hub.x - radius, -1);
    return outline;
}

SurfaceFeature ShutLine(BodyChart chart, std::vector<Vector2> path, float rounding = 0) {
    return {.chart = chart, .path = std::move(path), .shutLine = true, .rounding = rounding, .coarsestLevel = 0};
}

/// It holds the dealer's card, a chevron between two rules, which a licence plate covers.
SurfaceFeature PlateRecess(float drop) {
    const SurfaceFeature chevron{
        .path = {{-0.008f, drop + 0.028f}, {0.045f, drop - 0.03f}}, .width = 0.02f, .height = 0.001f, .finish = "trim"};
    const SurfaceFeature rule{
        .rect = Vector4{0.08f, drop - 0.006f, 0.21f, drop + 0.006f}, .height = 0.001f, .finish = "amber"};
    const SurfaceFeature card{
        .rect = Vector4{-0.1f, drop - 0.05f, 0.245f, drop + 0.05f}, .finish = "white", .details = {chevron, rule}};
    return {.chart = BodyChart::TailBrow,
            .rect = Vector4{-0.1f, drop - 0.068f, 0.275f, drop + 0.068f},
            .rounding = 0.02f,
            .height = -0.008f,
            .finish = "gloss",
            .edgeFinish = "paint",
            .details = {card}};
}

/// Only these pieces are cut out of the body; the others merely stand on a copy of it.
bool OwnsItsPanel(CarVisualPartType type) {
    using enum CarVisualPartType;
    return type == Hood || type == FrontBumper || type == RearBumper || type == Grill;
}

}  // namespace

// The surface is always the coarsest one, whatever level the generator meshes, so anchors and
// heights are the same for every level of detail of a car.
CarLayout::CarLayout(const CarDesign& design) {
    const BodySurface surface(design, CarMeshDensity::ForLevel(CoarsestLevel));
    const HullDesign& hull = design.hull;
    const CabinDesign& cabin = design.cabin;
    const auto onDeck = [&](float x, float z) { return Vector3{x, surface.DeckHeight(x, z), z}; };

    bounds = Bounds::FromCorners({-hull.width / 2, 0, surface.Tail()}, {hull.width / 2, cabin.height, surface.Nose()});
    // Hips sit a metre below the roof, but at least 0.12 above the sill. With the default design
    // that is max(0.44, 0.30) = 0.44, and the floor becomes max(0.20, 0.22) = 0.22: here the sill
    // decides, not the seat.
    const float hipHeight = std::max(cabin.height - 1.0f, hull.sillBottom + 0.12f);
    floorHeight = std::max(hipHeight - 0.24f, hull.sillBottom + 0.04f);
    cabinHalfWidth = surface.CabinHalfWidth(cabin.driverSeat);

    const float mirrorZ = cabin.cowl - cabin.frontBow - 0.26f;
    const Vector3 roofEnd{0, cabin.height - cabin.rearHeaderDrop - 0.03f, cabin.rearHeader + 0.1f};
    // Solids right of the centre line are mirrored, so the seat's positive x yields a pair, while
    // the steering anchor lies at negative x and what stands there stays single.
    anchors = {
        {"origin", {}},
        {"engine", onDeck(0, surface.FrontAxle() + 0.1f) - Vector3{0, 0.24f, 0}},
        {"spoiler", design.spoilerOnRoof ? roofEnd : onDeck(0, surface.Tail() + 0.26f)},
        {"roof", {0, cabin.height - 0.008f, Lerp(cabin.header, cabin.rearHeader, 0.45f)}},
        {"nose", {0, hull.noseBottom, surface.Nose()}},
        {"tail", {0, hull.tailBottom, surface.Tail()}},
        {"mirror", onDeck(surface.CabinHalfWidth(mirrorZ), mirrorZ)},
        {"seat", {SeatOffset, hipHeight, cabin.driverSeat}},
        {"steering", {-SeatOffset, hipHeight + 0.42f, cabin.driverSeat + 0.5f}},
        {"dash", {0, hull.cowlHeight, cabin.driverSeat + 0.72f}},
    };
    // Zero means that there is no rear bench, so neither this anchor nor the one for the bed
    // exists on every car.
    if (cabin.rearSeat != 0) anchors["rearSeat"] = {SeatOffset, hipHeight + 0.02f, cabin.rearSeat};
    if (design.bedDepth > 0) anchors["bed"] = {0, hull.deckHeight, cabin.end};
}

// The meshed level, when given, sets only how finely the surfaces are built; the stylist still
// works to the requested level. Members are initialised in the order of their declaration, so the
// density has to be declared before the surface that is built from it.
CarGenerator::CarGenerator(const CarDesign& design, const CarStyleBook& book, CarLodLevel level,
                           std::optional<CarLodLevel> meshedLevel)
    : m_Design(design),
      m_Book(book),
      m_Density(CarMeshDensity::ForLevel(static_cast<int>(meshedLevel.value_or(level)))),
      m_Level(level),
      m_Surface(design, m_Density),
      m_Layout(design) {
    PieceStylist stylist = NewStylist();
    Panel wall = m_Surface.Wall();
    Panel deck = m_Surface.Deck();
    Panel cabin = m_Surface.Cabin();
    Panel floor = BodySurface(design, CarMeshDensity::ForLevel(IsDetailed() ? 2 : CoarsestLevel)).Floor();

    // Plates and roof blanks come first because they need the wall and cabin while nothing has
    // been cut from them.
    FindPlates(wall);
    CopyRoofBlanks(wall, cabin);
    CutWheelArches(stylist, wall, floor);
    // The opening is taken from the first feature of the grille style; a style without features
    // makes at() throw.
    m_Blanks[CarVisualPartType::Grill] = stylist.PressOpening(FindStyle(book, design.grille).features.at(0), wall);
    stylist.Apply(design.body, wall, deck);
    stylist.Press(PlateRecess(design.rearPlateDrop), wall);
    DrawDoors(stylist, wall);
    // Bumpers are cut only after the body's features, the plate recess and the doors, so whatever
    // those did to the wall within the bumper's region goes with the bumper.
    CutBumpers(stylist, wall);
    CutBonnet(stylist, deck);
    CutCockpit(stylist, deck);
    CutBoot(stylist, deck);
    Glaze(stylist, cabin);

    stylist.Add(wall, "paint");
    stylist.Add(deck, "paint");
    stylist.Add(floor, "well");
    stylist.Add(cabin, design.cabin.roofFinish);
    m_Body = stylist.Build();
}

PieceStylist CarGenerator::NewStylist() const {
    return {m_Book,
            m_Density,
            m_Layout.anchors,
            {m_Layout.bounds, m_Design.cabin.cowl, m_Design.hull.noseHeight},
            static_cast<int>(m_Level)};
}

// Works on a copy of the blank, so any number of styles can be tried on one generator. A type
// without a blank starts from an empty panel and shows just what its style adds. The one panel
// serves as both wall and deck, which lets a style use the charts of either.
CarPieceModel CarGenerator::Piece(CarVisualPartType type, const std::string& styleName) const {
    const PieceStyle& style = FindStyle(m_Book, styleName);
    const auto blank = m_Blanks.find(type);
    Panel panel = blank != m_Blanks.end() ? blank->second : Panel{};

    PieceStylist stylist = NewStylist();
    stylist.Apply(style, panel, panel);
    if (OwnsItsPanel(type)) stylist.Add(panel, style.finish);
    return stylist.Build();
}

void CarGenerator::FindPlates(const Panel& wall) {
    const auto find = [&](BodyChart chart, float at, float standOff, float yaw) {
        // The probe goes in 2 mm beside the centre line, just inside the edge of the half-body. If
        // it misses, the pose falls back to a default surface point.
        const SurfacePoint point = Probe(wall, ChartMeasures(chart), {0.002f, at}).value_or(SurfacePoint{});
        const Quaternion facing = Euler(0, yaw, 0);
        // The yaw turns Back into the outward direction at either end, 180 degrees for the nose
        // and 0 for the tail. The rear plate is measured from the wall before its recess is sunk,
        // so its 12 mm count from the original skin.
        return Pose{point.Position() + facing * Axis::Back * standOff, facing};
    };
    m_FrontPlate = find(BodyChart::NoseChin, m_Design.frontPlateRise, 0.025f, 180);
    m_RearPlate = find(BodyChart::TailBrow, m_Design.rearPlateDrop, 0.012f, 0);
}

void CarGenerator::CopyRoofBlanks(const Panel& wall, const Panel& cabin) {
    // The roof is measured anew, so that one style fits a bonnet and a roof, and another a boot lid and a roof's end.
    const float rearWindow = m_Surface.RearWindowLength();
    Panel roof = CopyPatch(cabin, PanelRegion{}.Below(Measure::Drop, 0));
    for (Facet& facet : roof) {
        for (SurfacePoint& point : facet) {
            // FromNose now starts at the header, where a bonnet's would start at its front edge:
            // with a windscreen of 0.9, a point at 1.1 becomes 0.2.
            point[Measure::FromNose] -= m_Surface.WindscreenLength();
            // The upper end of the rear window takes the part of the boot's edge: with a window of
            // 1.0, a point at 1.2 from the tail gets a drop of -0.2 and lies on top. This has to
            // read FromTail before the next line overwrites it with a distance from the centre
            // line.
            point[Measure::Drop] = rearWindow - point[Measure::FromTail];
            point[Measure::FromTail] = point[Measure::X] * 1.2f;
        }
    }
    m_Blanks[CarVisualPartType::Spoiler] =
        m_Design.spoilerOnRoof ? roof
                               : CopyPatch(wall, PanelRegion{}.Below(Measure::FromTail, 1).Below(Measure::Drop, 0.1f));
    // The roof is moved away here, so the spoiler's copy must be made before.
    m_Blanks[CarVisualPartType::RoofPart] = std::move(roof);
}

void CarGenerator::CutWheelArches(PieceStylist& stylist, Panel& wall, Panel& floor) const {
    const HullDesign& hull = m_Design.hull;
    const int segments = m_Density.level == CoarsestLevel ? 4 : m_Density.roundSegments + 2;
    for (const float axle : {m_Surface.FrontAxle(), -m_Surface.FrontAxle()}) {
        const auto arch = [&](float radius) {
            return PanelRegion::Polygon(
                SideView, ArchOutline({axle, m_Design.wheelRadius}, radius, hull.archSquareness, segments));
        };
        const PanelRegion opening = arch(hull.archRadius);
        // Painted lips are made only for detailed cars, but cladding in another finish is kept on
        // every level except the coarsest, as its colour shows from afar.
        if (IsDetailed() || (hull.archFinish != "paint" && m_Density.level < CoarsestLevel)) {
            const PanelRegion edge = arch(hull.archRadius + hull.archTrimWidth);
            // Cladding stands proud of the wing. A painted lip rolls out of it instead: the few millimetres of a
            // step would only catch the light in broken glints.
            const bool isRolled = hull.archFinish == "paint";
            const Displacement outward = [&](const SurfacePoint& point) {
                if (!isRolled) return Axis::Right * hull.archTrimHeight;
                const Vector2 fromHub = glm::abs(
                    Vector2{point[Measure::Z] - axle, std::max(point[Measure::Y] - m_Design.wheelRadius, 0.f)});
                const Vector2 power = glm::pow(fromHub, Vector2{hull.archSquareness});
                // The same superellipse as in ArchOutline, solved for the radius whose outline
                // passes through the point. Heights below the hub count as zero, so the arch's
                // straight legs are measured along z alone. With the default sizes the lip stands
                // out fully at 0.385, half at 0.399 and not at all at 0.413.
                const float reach = std::pow(power.x + power.y, 1 / hull.archSquareness);
                const float rise = Clamp01((hull.archRadius + hull.archTrimWidth - reach) / hull.archTrimWidth);
                return Axis::Right * hull.archTrimHeight * glm::smoothstep(0.f, 1.f, rise);
            };
            // This takes out the ring together with the opening inside it. Both sets of walls are
            // made from the undisplaced skin, so they have to come before the ring is moved. A
            // rolled lip has no height at its outer edge and needs no wall there.
            Panel trim = CutPatch(wall, edge);
            Panel lip = CopyPatch(trim, opening);
            if (!isRolled) stylist.Add(PatchWalls(trim, edge, outward), hull.archFinish);
            stylist.Add(Flipped(PatchWalls(lip, opening, outward)), hull.archFinish);
            // The opening's skin goes back into the wall unmoved, since the sinking below needs it
            // there; only the ring remains in the trim.
            Append(wall, CutPatch(trim, opening));
            Displace(trim, outward);
            stylist.Add(trim, hull.archFinish);
        }
        // For a width of 1.84 the wall moves in by 0.92 - 0.44 = 0.48. The sunken patch that Sink
        // returns is not used, because the quad below closes the well.
        stylist.Sink(wall, opening, Axis::Left * (hull.width / 2 - ChassisHalfWidth), "well");
        // The result is dropped on purpose: this simply removes the floor that would run through
        // the well.
        CutPatch(floor, PanelRegion{}
                            .Between(Measure::Z, axle - hull.archRadius, axle + hull.archRadius)
                            .Above(Measure::X, ChassisHalfWidth));

        // One quad behind the wheel, in place of the many triangles that were cut away.
        PointGrid back(2, 2);
        for (const int row : {0, 1}) {
            for (const int column : {0, 1}) {
                back.At(row, column)
                    .SetPosition({ChassisHalfWidth + 0.04f,
                                  row == 0 ? hull.sillBottom : m_Design.wheelRadius + hull.archRadius,
                                  axle + (column == 0 ? 1 : -1) * hull.archRadius});
            }
        }
        back.SmoothNormals();
        stylist.Add(back.Skin(), "well");
    }
}

void CarGenerator::DrawDoors(PieceStylist& stylist, Panel& wall) const {
    const HullDesign& hull = m_Design.hull;
    const float sill = hull.sillBottom + 0.1f;
    const float top = hull.deckHeight + 0.2f;
    // The front edge keeps behind both the windscreen's foot at the side and the front wheel arch.
    // By default that is min(0.81, 0.845) = 0.81.
    const float hinge =
        std::min(m_Design.cabin.cowl - m_Design.cabin.frontBow, m_Surface.FrontAxle() - hull.archRadius - 0.17f);
    const float clearOfRearWheel = -m_Surface.FrontAxle() + hull.archRadius + 0.09f;
    const float archTop = m_Design.wheelRadius + hull.archRadius;

    std::vector<Vector2> frame{{hinge - 0.04f, top}, {hinge + 0.05f, hull.cowlHeight - 0.25f}, {hinge + 0.03f, sill}};
    for (const float end : m_Design.cabin.doorEnds) {
        // Every door but the last gets a line of its own, and the last one closes the frame begun
        // at the hinge. Without doors the loop does not run, and only the front line is drawn.
        if (end != m_Design.cabin.doorEnds.back()) {
            stylist.Press(
                ShutLine(BodyChart::Side, {{end - 0.05f, top}, {end + 0.02f, archTop}, {end + 0.04f, sill}}, 0.3f),
                wall);
        } else if (end < clearOfRearWheel) {
            frame.insert(frame.end(), {{clearOfRearWheel, sill},
                                       {clearOfRearWheel - 0.08f, archTop - 0.06f},
                                       {end, archTop + 0.12f},
                                       {end - 0.02f, top}});
        } else {
            frame.insert(frame.end(), {{end + 0.12f, sill}, {end, archTop - 0.1f}, {end - 0.02f, top}});
        }

        const Vector2 grip{end + 0.19f, m_Surface.DeckHeight(hull.width / 2, end) - 0.135f};
        const auto bar = [&](Vector2 half) { return Vector4{grip - half, grip + half}; };
        stylist.Press({.rect = bar({0.055f, 0.028f}), .rounding = 0.025f, .finish = "shade", .coarsestLevel = 0}, wall);
        stylist.Press(
            {.rect = bar({0.095f, 0.012f}), .rounding = 0.012f, .height = 0.02f, .finish = m_Design.cabin.handleFinish},
            wall);
    }
    stylist.Press(ShutLine(BodyChart::Side, frame, 0.12f), wall);
}

void CarGenerator::CutBumpers(PieceStylist& stylist, Panel& wall) {
    // A fresh wall, because the one being worked on already has openings that would show in the
    // beam.
    const Panel backing = BodySurface(m_Design, CarMeshDensity::ForLevel(CoarsestLevel)).Wall();
    for (const auto [type, sign] :
         {std::pair{CarVisualPartType::FrontBumper, 1.f}, {CarVisualPartType::RearBumper, -1.f}}) {
        const auto beyondAxle = [&](float distance) {
            return PanelRegion{}.Facing(SideView, {sign * (m_Surface.FrontAxle() + distance), 0}, {sign, 0});
        };
        const PanelRegion region = beyondAxle(0).Below(Measure::Rise, m_Design.hull.bumperHeight);
        // Its other edge lies in the wheel's arch, where the wall has been cut away.
        if (m_Density.level == 0) ScoreOutline(wall, region);
        m_Blanks[type] = CutPatch(wall, region);
        if (m_Density.level == CoarsestLevel) continue;

        // What shows once the bumper has been knocked or taken off.
        Panel beam = CopyPatch(
            backing, beyondAxle(m_Design.hull.archRadius).Below(Measure::Rise, m_Design.hull.bumperHeight + 0.1f));
        Displace(beam, [](const SurfacePoint& point) { return point.normal * Vector3{-0.07f, 0, -0.07f}; });
        stylist.Add(beam, "well");
    }
}

void CarGenerator::CutBonnet(PieceStylist& stylist, Panel& deck) {
    const PanelRegion opening =
        PanelRegion{}.Above(Measure::Z, m_Design.cabin.cowl + 0.03f).Below(Measure::Drop, -0.03f);
    Panel& bonnet = m_Blanks[CarVisualPartType::Hood];
    // Simpler levels give the bonnet the whole deck ahead of the cowl, out to the shoulders, and
    // have no engine bay under it.
    if (!IsDetailed()) {
        bonnet = CutPatch(deck, PanelRegion{}.Above(Measure::Z, m_Design.cabin.cowl + 0.03f));
        return;
    }
    // The bonnet fills its opening; the paint draws the gap, which stays one fine line from near and far.
    if (m_Density.level == 0) ScoreOutline(deck, opening);
    // A copy, not a cut: the deck's own skin is still needed to be sunk into the bay.
    bonnet = CopyPatch(deck, opening);
    // The bay is deep only between the wheels.
    Panel bay = stylist.Sink(deck, opening, Axis::Down * 0.05f, "well");
    // The pit goes another 0.34 down from the bay, 0.39 below the deck in all, and keeps within
    // the 0.44 at which the wheel wells end.
    const PanelRegion pit = PanelRegion{opening.Shrunk(0.08f)}.Below(Measure::X, ChassisHalfWidth);
    stylist.Add(stylist.Sink(bay, pit, Axis::Down * 0.34f, "well"), "well");
    stylist.Add(bay, "trim");
}

void CarGenerator::CutCockpit(PieceStylist& stylist, Panel& deck) const {
    const PanelRegion footprint = PanelRegion::Polygon(TopView, m_Surface.CabinFootprint()).Shrunk(0.03f);
    if (!IsDetailed()) return;

    Panel shelf = stylist.Sink(deck, footprint, Axis::Down * 0.04f, "cabin");
    // The tub must end ahead of the rear wheel wells and of the cabin's own end, whichever lies
    // further forward: by default max(-1.015, -1.85) = -1.015.
    const float back = std::max(-m_Surface.FrontAxle() + m_Design.hull.archRadius, m_Design.cabin.end + 0.1f);
    const float front = m_Layout.anchors.at("dash").z + 0.1f;
    const PanelRegion tub = footprint.Shrunk(0.03f).Between(Measure::Z, back, front);
    // Counts from the shelf, already 0.04 down, to the layout's floor: 0.92 - 0.04 - 0.22 = 0.66
    // by default. It meets that floor exactly where the deck is at cowl height.
    const float depth = m_Design.hull.cowlHeight - 0.04f - m_Layout.floorHeight;
    stylist.Add(stylist.Sink(shelf, tub, Axis::Down * depth, "upholstery"), "cabin");
    stylist.Add(shelf, "cabin");
}

void CarGenerator::CutBoot(PieceStylist& stylist, Panel& deck) const {
    const float front = m_Design.cabin.end - 0.08f;
    const PanelRegion lid = PanelRegion{}.Below(Measure::Z, front).Below(Measure::Drop, -0.02f);
    if (m_Design.bedDepth > 0) {
        Panel bed = stylist.Sink(deck, lid, Axis::Down * m_Design.bedDepth, "trim");
        // Five ribs, the last from x = 0.55 to 0.61. The length of 9 is more than any bed needs,
        // so they run to its end.
        stylist.Press({.rect = Vector4{0.03f, 0, 0.09f, 9},
                       .height = 0.012f,
                       .count = 5,
                       .step = {0.13f, 0},
                       .finish = "trim",
                       .coarsestLevel = 0},
                      bed, BodyChart::Bonnet);
        stylist.Add(bed, "trim");
    } else if (m_Density.level == 0) {
        ScoreOutline(deck, lid);
    }
}

void CarGenerator::AddPane(PieceStylist& stylist, Panel& cabin, const PanelRegion& region,
                           const std::string& frameFinish, float frameWidth, std::span<const float> pillars) const {
    // Simpler levels leave the cabin whole and lay dark glass 8 mm above it, so there is no view
    // inside and no interior is needed.
    if (!IsDetailed()) {
        Panel pane = CopyPatch(cabin, region);
        Displace(pane, AlongNormal(0.008f));
        stylist.Add(pane, "darkGlass");
        return;
    }

    constexpr float PillarHalfWidth = 0.045f;
    constexpr float PillarLean = 0.22f;
    // Each cut takes from the one before: the region from the cabin, the pane from the frame, the
    // posts from the pane. The frame is thus left as a ring, and glass and posts never overlap.
    Panel frame = CutPatch(cabin, region);
    Panel pane = CutPatch(frame, region.Shrunk(frameWidth));
    Panel posts;
    // The two limits are parallel, so a post is 0.09 long at every height. It leans back 0.22 per
    // metre: 0.3 above the cowl its middle lies 0.066 further to the rear.
    for (const float z : pillars) {
        const Vector2 foot{z, m_Design.hull.cowlHeight};
        const Vector2 half{PillarHalfWidth, 0};
        Append(posts, CutPatch(pane, PanelRegion{}
                                         .Facing(SideView, foot - half, {1, PillarLean})
                                         .Facing(SideView, foot + half, {-1, -PillarLean})));
    }
    stylist.Add(frame, frameFinish);
    stylist.Add(posts, "gloss");
    stylist.Add(pane, "glass");
    if (m_Density.level == 0) stylist.Add(Flipped(posts), "cabin");
}

void CarGenerator::GlazeSide(PieceStylist& stylist, Panel& cabin) const {
    constexpr float Kick = 0.09f;
    const CabinDesign& design = m_Design.cabin;
    const Vector2 rearFoot{design.sideGlassEnd, m_Surface.DeckHeight(m_Layout.cabinHalfWidth, design.sideGlassEnd)};
    // The third limit leans the rear edge forwards with height. The fourth cuts off the sharp
    // corner at its foot: it starts 0.063 up, directly above the rear foot, and comes down to foot
    // height 0.09 further forward.
    const PanelRegion region = PanelRegion{}
                                   .Above(Measure::Drop, 0.036f)
                                   .Above(Measure::Rise, 0.012f)
                                   .Facing(SideView, rearFoot, {1, -design.sideGlassLean})
                                   .Facing(SideView, rearFoot + Vector2{Kick, 0}, {0.7f, 1});
    AddPane(stylist, cabin, region, design.trimFinish, 0.016f, design.pillars);
}

void CarGenerator::Glaze(PieceStylist& stylist, Panel& cabin) const {
    const auto screen = [&](Measure along, float from, float to, float margin) {
        // Drop is negative across the top, so the pane begins a margin inside the rail. The far
        // side at -2 lies beyond the centre line, which keeps the rounded corners there off the
        // car.
        const std::vector<Vector2> corners{{from, -margin}, {to, -margin}, {to, -2}, {from, -2}};
        return PanelRegion::Polygon({along, Measure::Drop},
                                    RoundCorners(corners, 0.06f, m_Density.cornerSegments, true));
    };
    // Keeps the glass clear of the bend into the roof; a softness of 0.5 leaves 0.08 free.
    const float bend = 0.05f + 0.06f * m_Design.cabin.cornerSoftness;
    AddPane(stylist, cabin, screen(Measure::FromNose, -1, m_Surface.WindscreenLength() - bend, 0.04f), "gloss", 0.025f);
    AddPane(stylist, cabin,
            screen(Measure::FromTail, m_Design.cabin.rearGlassSill, m_Surface.RearWindowLength() - bend, 0.08f),
            "gloss", 0.025f);
    GlazeSide(stylist, cabin);
    if (!IsDetailed()) return;

    // Made after all the panes have been cut, so the lining has the same window openings as the
    // skin. The 4 mm keep the two from lying in the same place.
    Panel lining = Flipped(cabin);
    Displace(lining, AlongNormal(0.004f));
    stylist.Add(lining, "cabin");
}

MeshPtr GenerateCarCollider(const CarDesign& design) {
    // A low car would scrape on every kerb and crest.
    constexpr float Clearance = 0.24f;
    // Only the copy is raised, and only where it is too low: the default nose and sill go from
    // 0.19 and 0.18 to 0.24, while the tail keeps its 0.25.
    CarDesign raised = design;
    for (float* bottom : {&raised.hull.noseBottom, &raised.hull.sillBottom, &raised.hull.tailBottom}) {
        *bottom = std::max(*bottom, Clearance);
    }
    return GenerateCarHull(raised, CarLodLevel::Level3);
}

// Uses the surfaces as they come, with no arches, windows or pieces cut, so the body stays closed
// over the wheels and the cabin. Only the mesher's first mesh is returned.
MeshPtr GenerateCarHull(const CarDesign& design, CarLodLevel level) {
    const BodySurface surface(design, CarMeshDensity::ForLevel(static_cast<int>(level)));
    PieceMesher mesher;
    for (const Panel& panel : {surface.Wall(), surface.Deck(), surface.Floor(), surface.Cabin()})
        mesher.AddPair(panel, {});
    return mesher.Build().meshes.at(0).mesh;
}

}  // namespace NORV::Velkor
