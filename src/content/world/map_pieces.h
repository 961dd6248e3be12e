#pragma once

/// Turns parts of a plan into objects. Each Prepare… does the heavy work, on any thread, and returns the builder that
/// then only has to attach the results.

#include "content/world/map_plan.h"

namespace NORV::Velkor {

using MapPlanPtr = std::shared_ptr<const MapPlan>;

/// The fine terrain of one cell, with its collider and ground kinds.
ObjectBuilder PrepareTerrain(const MapPlanPtr& plan, Rect cell);
ObjectBuilder PrepareStructures(const MapPlanPtr& plan, Rect area);
/// Trees, posts and stones.
ObjectBuilder PrepareFixtures(const MapPlanPtr& plan, Rect area);
/// The things that a car can knock over.
ObjectBuilder PrepareProps(const MapPlanPtr& plan, Rect area);

/// What is always there: roads, landmarks, the terrain of the distance and the walls around the map.
ObjectBuilder PrepareBackbone(const MapPlanPtr& plan, const MeshPtr& paving);

}  // namespace NORV::Velkor
