#pragma once

#include "content/car/generator/body_surface.h"
#include "content/car/generator/piece_mesher.h"

#include <optional>

namespace NORV::Velkor {

using CarAnchors = std::map<std::string, Vector3>;

/// Works styles into panels: presses their features and sets their solids, at one level of detail.
class PieceStylist {
public:
    /// `fittingsLevel` is the coarsest level of the solids that are placed (a solid's `coarsestLevel`); by default
    /// that of the density, whose surfaces the features are pressed into.
    PieceStylist(const CarStyleBook& book, const CarMeshDensity& density, const CarAnchors& anchors,
                 CarCanvasFrame frame, std::optional<int> fittingsLevel = {})
        : m_Book(book),
          m_Density(density),
          m_Anchors(anchors),
          m_Mesher(frame),
          m_FittingsLevel(fittingsLevel.value_or(density.level)) {}

    /// Features of the bonnet chart go into `top`, all others into `wall`; the two may be one panel.
    void Apply(const PieceStyle& style, Panel& wall, Panel& top);
    void Press(const SurfaceFeature& feature, Panel& host, BodyChart enclosingChart = BodyChart::Side);
    /// Presses the feature's outline alone and hands back its face, still to be finished.
    Panel PressOpening(const SurfaceFeature& feature, Panel& host);
    /// Cuts the region out, moves it by `shift` and lines the hole. Returns the hole's bottom.
    Panel Sink(Panel& host, const PanelRegion& region, Vector3 shift, const std::string& wallFinish);
    void Add(const Panel& panel, const std::string& finish, const std::string& group = {});

    CarPieceModel Build() { return m_Mesher.Build(); }

private:
    std::vector<Vector2> Outline(const SurfaceFeature& feature) const;
    std::vector<std::vector<Vector2>> Shapes(const SurfaceFeature& feature) const;
    Panel PressShape(const SurfaceFeature& feature, const std::vector<Vector2>& shape, BodyChart chart, Panel& host);
    Panel Shape(const CarSolid& solid) const;
    void Place(const CarSolid& solid);

    const CarStyleBook& m_Book;
    const CarMeshDensity& m_Density;
    const CarAnchors& m_Anchors;
    PieceMesher m_Mesher;
    int m_FittingsLevel;
};

MeasurePair ChartMeasures(BodyChart chart);

/// The entry of that name. Throws, naming it, when the book has none.
const CarFinish& FindFinish(const CarStyleBook& book, const std::string& name);
const PieceStyle& FindStyle(const CarStyleBook& book, const std::string& name);

}  // namespace NORV::Velkor
