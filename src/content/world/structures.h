#pragma once

/// The buildings and other structures of the maps. Each is built where the workshop stands, with its front to +z.

#include "content/world/workshop.h"

namespace NORV::Velkor::Structures {

/// Of mud brick, in its own walled yard.
void House(Workshop& shop, float plotSize);
/// Shops under flats or offices.
void TownBuilding(Workshop& shop, Vector2 footprint, int storeys);
/// The raised pavement of a block, with painted kerbs.
void Pavement(Workshop& shop, Vector2 size);
void Tower(Workshop& shop, float width, float height);
/// About 30 metres wide at scale 1.
void Mosque(Workshop& shop, float scale);
void WaterTower(Workshop& shop);
void FuelStation(Workshop& shop);
void Grandstand(Workshop& shop);
/// The island of a roundabout, with a giant coffee pot on it.
void RoundaboutIsland(Workshop& shop, float radius);
/// Spans a road, with signs for both directions.
void Gantry(Workshop& shop, float halfSpan, SignKind kind);
void RoadsideSign(Workshop& shop, SignKind kind);
/// Follows points of the world; the road is on its left.
void GuardRail(Workshop& shop, std::span<const Vector2> line);
void Mesa(Workshop& shop, Vector2 size, float height);
/// A ridge of rock with a road through it along z.
void Tunnel(Workshop& shop, Vector2 size, float height, float roadHalfWidth);

}  // namespace NORV::Velkor::Structures
