#pragma once

/// Everything about one map that follows from its design: roads, landscape, and lists of what stands where. Cells
/// are generated from it, on workers, so it does not change once it is made.

#include <functional>

#include "content/world/landscape.h"
#include "content/world/scenery_models.h"

namespace NORV::Velkor {

class Workshop;

/// The materials and models that all cells share.
struct WorldArt {
    WorldArt();

    MaterialPtr sand, farSand, backdrop, asphalt, structure, foliage;
    /// Gets its picture on the main thread, when the map's scene is built.
    MaterialPtr signs;
    std::vector<FixtureModel> fixtures;
    std::vector<PropModel> props;
};

template <class Kind>
struct Placed {
    Kind kind;
    Vector2 position;
    float heading = 0;
    float scale = 1;
};

struct PlannedStructure {
    Vector2 position;
    float heading = 0;
    std::function<void(Workshop&)> build;
};

struct MapPlan {
    static constexpr int CellSize = 512;

    /// Any thread. The plan asked for last is kept.
    static std::shared_ptr<const MapPlan> Of(GameplayMapType map);

    explicit MapPlan(GameplayMapType map);

    /// Plants and stones, which are not listed: they follow from the seed.
    std::vector<Placed<Fixture>> WildGrowthIn(Rect area) const;

    GameplayMapType type;
    MapDesign design;
    /// Cells reach this far from the origin, well beyond where one can drive.
    int extent;
    RoadNetwork roads;
    Landscape landscape;
    WorldArt art;

    std::vector<PlannedStructure> structures;
    /// Structures that are seen from afar, and so are always loaded.
    std::vector<PlannedStructure> landmarks;
    std::vector<Placed<Fixture>> fixtures;
    std::vector<Placed<Prop>> props;
};

/// Fill the lists of a plan.
void FurnishRoads(MapPlan& plan);
void FurnishPlaces(MapPlan& plan);
void FurnishTown(MapPlan& plan);

}  // namespace NORV::Velkor
