#pragma once

/// The shape of the desert: level near roads and places, dunes in between, and a high rim around the map.

#include "content/world/road_network.h"

namespace NORV::Velkor {

/// The ids in a terrain piece's map of ground kinds.
enum class GroundId : uint8_t { HardSand, Sand, Gravel };

class Landscape {
public:
    /// Metres between the vertices of the fine terrain, and between the texels of its ground kinds.
    static constexpr float Spacing = 8;
    /// Just under the paving.
    static constexpr float LevelHeight = -0.03f;

    Landscape(const MapDesign& design, const RoadNetwork& roads, float extent);

    float Height(Vector2 point) const;
    /// 0 on the level ground beside roads and places, 1 in the open desert.
    float Wildness(Vector2 point) const;
    GroundId GroundAt(Vector2 point) const;

    // Both kinds of terrain come in square sub-meshes, so that what is out of sight can be left out of a tile.
    /// The terrain that is seen from close by, and driven on.
    MeshPtr BuildFineMesh(Rect area) const;
    /// The terrain of the distance.
    MeshPtr BuildCoarseMesh(Rect area) const;
    /// Two rings of mountains, kilometres beyond any map, for the scaled skybox.
    MeshPtr BuildBackdrop() const;

private:
    template <class DistanceFrom>
    void Level(Rect area, DistanceFrom distanceFrom);
    float DistanceFromLevelGround(Vector2 point) const;
    float OpenDesertHeight(Vector2 point, float duneShare) const;
    float CoarseHeight(Vector2 point) const;
    MeshPtr BuildGrid(Rect area, float spacing, float (Landscape::*height)(Vector2) const, float sectionSize) const;
    Color SandColor(Vector2 point) const;

    float m_HalfSize;
    float m_DuneHeight;
    Vector2 m_NoiseOffset;
    /// Distances from level ground, on a square grid that is centred on the origin.
    int m_FieldSide;
    std::vector<float> m_Field;
};

}  // namespace NORV::Velkor
