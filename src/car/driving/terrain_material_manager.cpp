/*
 * Finds the painted ground under a wheel from its position and stores the matching ground index in
 * the wheel. The id comes either from one grid repeated over the world or from the first
 * registered piece whose bounds hold the position, and the mapping then turns it into an index. A
 * separate component gives colliders their material once, at the start.
 */
#include "car/driving/terrain_material_manager.h"

#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace NORV::Velkor {

void TerrainMaterialManager::SetGroundIdAtPosition(VehicleWheel& wheel) const {
    if (physicsMaterialIdMapping.empty()) return;
    // An id beyond the mapping takes its last entry: with the seven default entries, id 9 gives 6.
    const int lastId = static_cast<int>(physicsMaterialIdMapping.size()) - 1;
    wheel.groundIndex = physicsMaterialIdMapping[Clamp(GetGroundId(wheel.Object().Position()), 0, lastId)];
}

int TerrainMaterialManager::GetGroundId(Vector3 position) const {
    if (worldUV) return GetPhysicsId_TiledByTileSize(position);
    const int terrain = GetTerrainIdFromPosition(position);
    if (terrain < 0 || controlTextureCellDivision <= 0) return 0;
    for (const Ref<TerrainIdMap>& piece : m_MaterialHelpers) {
        if (!piece || !piece->PieceBounds().Contains(position)) continue;
        return piece->GetPhysicsId(position, controlTextureBounds[terrain], controlTextureDimension,
                                   controlTextureDimension / controlTextureCellDivision);
    }
    return 0;
}

int TerrainMaterialManager::GetTerrainIdFromPosition(Vector3 position) const {
    for (size_t index = 0; index < controlTextureBounds.size(); ++index) {
        if (controlTextureBounds[index].Contains(position)) return static_cast<int>(index);
    }
    return -1;
}

uint8_t TerrainMaterialManager::GetPhysicsId_TiledByTileSize(Vector3 position) const {
    const int cells = controlTextureCellDivision;
    if (cells <= 0 || controlTextureDimension <= 0) return 0;
    // The fraction keeps cells positive below zero, and the remainder catches a fraction rounded
    // up to 1. With 8 cells over 1024, x = -100 gives 0.902 and cell 7, z = 300 gives cell 2, and
    // the index is 7 + 2 * 8 = 23.
    const auto cellOf = [&](float coordinate) {
        return FloorToInt(glm::fract(coordinate / controlTextureDimension) * cells) % cells;
    };
    const size_t index = cellOf(position.x) + cellOf(position.z) * cells;
    return index < materialIdsWorldUV.size() ? materialIdsWorldUV[index] : 0;
}

void TerrainMaterialManager::RemovePhysicsIds(TerrainIdMap& piece) {
    // Removes one entry only, so a piece added twice must be removed twice.
    const auto found = std::ranges::find(m_MaterialHelpers, Ref(&piece));
    if (found != m_MaterialHelpers.end()) m_MaterialHelpers.erase(found);
}

void RuntimeAssignPhysicsMaterials::OnStart() {
    const Asset<GroundMaterials> table;
    if (table->entries.empty()) return;
    const PhysicsMaterialPtr material = PhysicsMaterial::Named(table->At(materialIndex).name);
    for (const Ref<Collider>& collider : colliders) collider->material = material;
}

}  // namespace NORV::Velkor
