#pragma once

#include "car/garage/data/visual_parts.h"
#include "content/car/generator/piece_stylist.h"

namespace NORV::Velkor {

/// The places of a car that its template needs before any mesh exists. Cheap to work out.
struct CarLayout {
    explicit CarLayout(const CarDesign& design);

    Bounds bounds;
    /// "engine", "spoiler", "roof", "nose", "tail", "mirror", "seat" (the right one's hip point), "steering", "dash"
    /// and, where the car has them, "rearSeat" and "bed".
    CarAnchors anchors;
    float floorHeight = 0;
    float cabinHalfWidth = 0;
};

/// Builds one car at one level of detail. Making it presses the body and cuts the blanks of the exchangeable pieces;
/// after that it does not change, and any thread may ask it for pieces. The design and the book must outlive it.
///
/// A model may be built on the surfaces of a coarser level than its own (`meshedLevel`, for a lower graphics
/// quality): it still carries the fittings of its own level, such as the instruments that the driver's view shows.
class CarGenerator {
public:
    CarGenerator(const CarDesign& design, const CarStyleBook& book, CarLodLevel level,
                 std::optional<CarLodLevel> meshedLevel = {});

    const CarPieceModel& Body() const { return m_Body; }
    /// An exchangeable piece other than a wheel, in the named style.
    CarPieceModel Piece(CarVisualPartType type, const std::string& styleName) const;

    Pose FrontPlate() const { return m_FrontPlate; }
    Pose RearPlate() const { return m_RearPlate; }

private:
    PieceStylist NewStylist() const;
    void FindPlates(const Panel& wall);
    void CutWheelArches(PieceStylist& stylist, Panel& wall, Panel& floor) const;
    void DrawDoors(PieceStylist& stylist, Panel& wall) const;
    void CutBumpers(PieceStylist& stylist, Panel& wall);
    void CutBonnet(PieceStylist& stylist, Panel& deck);
    void CutCockpit(PieceStylist& stylist, Panel& deck) const;
    void CutBoot(PieceStylist& stylist, Panel& deck) const;
    void CopyRoofBlanks(const Panel& wall, const Panel& cabin);
    void Glaze(PieceStylist& stylist, Panel& cabin) const;
    void GlazeSide(PieceStylist& stylist, Panel& cabin) const;
    void AddPane(PieceStylist& stylist, Panel& cabin, const PanelRegion& region, const std::string& frameFinish,
                 float frameWidth, std::span<const float> pillars = {}) const;
    bool IsDetailed() const { return m_Density.level <= static_cast<int>(CarLodLevel::Level1); }

    const CarDesign& m_Design;
    const CarStyleBook& m_Book;
    const CarMeshDensity& m_Density;
    CarLodLevel m_Level;
    BodySurface m_Surface;
    CarLayout m_Layout;
    std::map<CarVisualPartType, Panel> m_Blanks;
    CarPieceModel m_Body;
    Pose m_FrontPlate;
    Pose m_RearPlate;
};

/// The bare, closed skin of a car.
MeshPtr GenerateCarHull(const CarDesign& design, CarLodLevel level);
/// The few hundred triangles that a car collides with.
MeshPtr GenerateCarCollider(const CarDesign& design);

}  // namespace NORV::Velkor
