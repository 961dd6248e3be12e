#pragma once

#include "content/car/generator/car_design.h"
#include "content/car/generator/panel.h"

namespace NORV::Velkor {

/// How finely one level of detail is built. Counts are segments on one half of the car.
struct CarMeshDensity {
    int level;
    int planCorner;
    int planSide;
    int wallRows;
    int filletRows;
    int topColumns;
    int cabinStations;
    int cabinRows;
    int cornerSegments;  ///< of an outline's rounded corner
    int roundSegments;   ///< of a full circle

    static const CarMeshDensity& ForLevel(int level);
};

/// The smooth, uncut right half of a car's body.
///
/// The hull is a wall that runs round the plan outline and rolls over into the deck (bonnet, shoulders and boot). The
/// cabin stands on the deck: cross-sections along the roof line, each a leaning side, a rail and a crowned top.
/// `Drop` is the distance below the wall's upper edge or the rail and is negative across the top; `Rise` is the height
/// above the lower edge; on the cabin `FromNose` and `FromTail` run along the roof line.
class BodySurface {
public:
    BodySurface(const CarDesign& design, const CarMeshDensity& density);

    Panel Wall() const;
    Panel Deck() const;
    Panel Floor() const;
    Panel Cabin() const;
    /// Where the cabin meets the deck, as (x, z).
    std::vector<Vector2> CabinFootprint() const;

    float DeckHeight(float x, float z) const;
    float FrontAxle() const { return m_Hull.wheelbase / 2; }
    float Nose() const { return FrontAxle() + m_Hull.frontOverhang; }
    float Tail() const { return -FrontAxle() - m_Hull.rearOverhang; }
    float CabinHalfWidth(float z) const;
    /// Lengths of the roof line from the cowl to the header and from its end to the rear header.
    float WindscreenLength() const;
    float RearWindowLength() const;

private:
    /// One upright strip of the wall.
    struct Station {
        Vector2 plan;
        Vector2 outward;
        float fromNose;
    };
    /// The line over the car on which one cross-section of the cabin lies.
    struct Rib {
        Vector3 ridge;
        Vector3 rail;
        Vector3 foot;
    };

    void LayOutStations();
    void LayOutRoofLine();
    float PlanHalfWidth(float z) const;
    float ShoulderHeight(float z) const;
    float BottomHeight(float z) const;
    float WallInset(const Station& station, float t, float y) const;
    std::vector<Vector3> WallSection(const Station& station) const;
    Vector3 DeckNormal(float x, float z) const;
    Rib RibAt(float t) const;
    std::vector<Vector3> CabinSection(const Rib& rib) const;

    HullDesign m_Hull;
    CabinDesign m_Cabin;
    float m_WheelRadius;
    CarMeshDensity m_Density;
    std::vector<Station> m_Stations;
    std::vector<Vector2> m_RoofLine;  ///< spline controls, as (z, y)
};

}  // namespace NORV::Velkor
