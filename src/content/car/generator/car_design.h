#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/math.h"

/// What the car generator works from, as read from assets/cars/. Lengths are metres in the car's own space: the
/// origin lies on the ground midway between the axles, +z is the nose and +x the right side. Only the right half of a
/// car is described; the generator mirrors it.
namespace NORV::Velkor {

/// The materials a car is drawn with. Colours ride on the vertices, so a piece costs one draw per kind it uses.
enum class CarSurface { Paint, Glass, Matte, Gloss, Metal, Glow };
BOOST_DESCRIBE_ENUM(CarSurface, Paint, Glass, Matte, Gloss, Metal, Glow)
inline constexpr int CarSurfaceCount = 6;

struct CarFinish {
    CarSurface surface = CarSurface::Matte;
    Color color = Colors::White;
};
DECLARE_JSON(CarFinish);

/// The flat view of the bodywork in which an outline is drawn. The nose and tail charts are unrolled: their first
/// coordinate is the distance round the car from its centre line, so a lamp wraps the corner by itself.
enum class BodyChart {
    Side,      ///< z, y
    Sill,      ///< z, above the lower edge
    Bonnet,    ///< x, behind the front edge of the bonnet or the roof
    NoseBrow,  ///< from the nose, below the bonnet's edge
    NoseChin,  ///< from the nose, above the lower edge
    TailBrow,  ///< from the tail, below the boot's edge
    TailChin,  ///< from the tail, above the lower edge
};
BOOST_DESCRIBE_ENUM(BodyChart, Side, Sill, Bonnet, NoseBrow, NoseChin, TailBrow, TailChin)

/// A lamp, intake, vent, line or lip: a patch of a panel that is sunk into it or raised from it.
struct SurfaceFeature {
    std::optional<BodyChart> chart;  ///< the enclosing feature's when absent
    std::vector<Vector2> outline;    ///< a convex polygon, or
    std::optional<Vector4> rect;     ///< least and greatest corner, or
    std::optional<Vector3> circle;   ///< centre and radius, or
    std::vector<Vector2> path;       ///< a line of the given width, or
    bool shutLine = false;           ///< with a path: the line where two panels meet, scored into the host's paint
    float width = 0.01f;
    float rounding = 0;
    float height = 0.002f;              ///< negative sinks the patch
    std::optional<float> heightAtEnd;   ///< the height at the outline's greatest second coordinate: a ramp
    std::optional<float> heightAtSide;  ///< the height at its greatest first coordinate: an arc
    std::optional<Vector3> push;        ///< the direction of the height; the surface normal when absent
    int count = 1;                      ///< copies, each one step further
    Vector2 step{0};
    std::string finish = "paint";
    std::string edgeFinish;  ///< of the patch's walls; the patch's own when empty
    std::string lamp;        ///< the lamp that lights this patch up, in the finish of the same name
    int coarsestLevel = 1;
    std::vector<SurfaceFeature> details;
};
DECLARE_JSON(SurfaceFeature);

/// A free-standing piece: a rounded block, a turned shape or a bent tube, placed from a named point of the car.
struct CarSolid {
    std::string anchor;
    Vector3 position{0};
    Vector3 rotation{0};
    Vector3 size{0};               ///< a block of this size, or
    std::vector<Vector2> profile;  ///< (radius, y) from the bottom up, turned about y, or
    std::vector<Vector3> path;     ///< a tube of the given radius
    float radius = 0.02f;
    float roundness = 0.3f;  ///< 0 is a box and 1 an ellipsoid
    Vector2 taper{1};        ///< a block's width and length at its top, relative to its base
    int count = 1;
    Vector3 step{0};
    bool fine = false;     ///< a block or turned shape that is looked at closely
    bool mirrored = true;  ///< only what stands right of the centre line is
    std::string finish = "trim";
    std::string group;  ///< a part that moves or lights on its own gets its own mesh under this name
    Vector3 pivotRotation{0};
    bool exhaust = false;  ///< flames leave the car here
    int coarsestLevel = 1;
};
DECLARE_JSON(CarSolid);

/// One look of one piece of a car.
struct PieceStyle {
    std::string finish = "paint";  ///< of the piece's own panel
    std::vector<std::string> include;
    std::vector<SurfaceFeature> features;
    std::vector<CarSolid> solids;
};
DECLARE_JSON(PieceStyle);

/// The body below the windows. Heights are those of its shoulder line.
struct HullDesign {
    float width = 1.84f;
    float wheelbase = 2.8f;
    float frontOverhang = 0.92f;
    float rearOverhang = 1.05f;
    float noseSquareness = 3.2f;  ///< of the plan: 2 is an ellipse, 8 nearly a box
    float tailSquareness = 4.2f;
    float noseBottom = 0.19f;
    float sillBottom = 0.18f;
    float tailBottom = 0.25f;
    float noseHeight = 0.7f;
    float cowlHeight = 0.92f;
    float deckHeight = 1.0f;  ///< over the rear axle
    float tailHeight = 0.98f;
    float crown = 0.06f;
    float frontHaunch = 0;  ///< how far the wings swell over the wheels
    float rearHaunch = 0;
    float bonnetBulge = 0.015f;
    float softness = 1;  ///< scales the radius of the shoulder
    float sculpt = 1;    ///< scales the hollows and creases of the flanks
    float noseRake = 1;
    float tailRake = 1;
    float archRadius = 0.385f;
    float archSquareness = 2;
    float archFlare = 0.012f;
    float archTrimWidth = 0.028f;
    float archTrimHeight = 0.005f;
    std::string archFinish = "paint";
    float bumperHeight = 0.3f;
};
DECLARE_JSON(HullDesign);

/// The windows and the roof. Positions along the car are those of the centre line.
struct CabinDesign {
    float cowl = 1.05f;   ///< foot of the windscreen
    float header = 0.2f;  ///< top of the windscreen
    float rearHeader = -1.1f;
    float end = -1.95f;  ///< foot of the rear window
    float height = 1.44f;
    float headerDrop = 0.03f;
    float rearHeaderDrop = 0.05f;
    float cornerSoftness = 0.5f;  ///< 0 to 1: how much of the windscreen and roof the bend between them takes
    float tumblehome = 0.45f;     ///< inward lean of the side glass, per metre of height
    float rearTaper = 0.06f;
    float frontBow = 0.24f;
    float rearBow = 0.16f;
    float sideGlassEnd = -1.5f;
    float sideGlassLean = 0.6f;  ///< forward lean of the side glass's rear edge, per metre of height
    float rearGlassSill = 0.1f;
    std::vector<float> pillars;
    std::vector<float> doorEnds;  ///< the rear edge of each door, front door first
    std::string trimFinish = "chrome";
    std::string handleFinish = "paint";
    std::string roofFinish = "paint";
    float driverSeat = -0.1f;
    float rearSeat = 0;  ///< 0 without a rear bench
};
DECLARE_JSON(CabinDesign);

struct CarDesign {
    HullDesign hull;
    CabinDesign cabin;
    float wheelRadius = 0.335f;
    float bedDepth = 0;  ///< of an open load bed behind the cabin
    bool spoilerOnRoof = false;
    float frontPlateRise = 0.2f;
    float rearPlateDrop = 0.3f;
    std::string grille;  ///< the style whose one feature is the opening that the grille piece fills
    PieceStyle body;
    std::map<std::string, std::string> stock;  ///< part type name to style name
};
DECLARE_JSON(CarDesign);

/// Radii are fractions of the rim's radius, angles are degrees.
struct RimDesign {
    int spokes = 5;
    int branches = 1;     ///< 2 splits each spoke into a pair
    float forkAt = 0.2f;  ///< where a pair starts to part
    float spread = 0;     ///< between a pair's ends
    float twist = 0;
    float hubSpokeWidth = 0.2f;
    float tipSpokeWidth = 0.12f;
    float concavity = 0.035f;  ///< metres the hub lies behind the spokes' tips
    float dish = 0.006f;       ///< metres the tips lie behind the lip
    float lipWidth = 0.05f;
    std::string faceFinish = "alloy";
    std::string edgeFinish = "gunmetal";
    std::string lipFinish = "alloy";
};
DECLARE_JSON(RimDesign);

/// What all cars share: the finishes, and the styles that a car, a shop part or another style refers to by name.
struct CarStyleBook {
    std::map<std::string, CarFinish> finishes;
    std::map<std::string, PieceStyle> styles;
    std::map<std::string, RimDesign> rims;
};
DECLARE_JSON(CarStyleBook);

/// Joins the files of assets/cars/styles/.
CarStyleBook LoadCarStyleBook();

}  // namespace NORV::Velkor
