/*
 * Finds the kind of ground under a wheel. With `worldUV` set, the id comes from one table that
 * repeats across the world. Otherwise the position selects a terrain by its bounds, then a
 * registered piece, and the piece reads its own table. Pieces add themselves when created and
 * remove themselves when destroyed, so only those present can answer. The id is finally mapped to
 * the wheel's ground index.
 */
#include "world/terrain/terrain_material_manager.h"

#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace NORV::Velkor {

void TerrainMaterialHelper::OnCreate() {
    const Ref<TerrainMaterialManager> manager = GetManager<TerrainMaterialManager>();
    if (!manager) return;
    for (const Ref<MeshRenderer>& renderer : meshRenderers)
        renderer->SetMaterial(manager->GetTerrainMaterialAt(materialId));
    manager->AddPhysicsIds(this);
}

void TerrainMaterialHelper::OnDestroy() {
    // The manager may already be gone when a piece is destroyed, and then there is nothing to
    // leave.
    if (const Ref<TerrainMaterialManager> manager = GetManager<TerrainMaterialManager>())
        manager->RemovePhysicsIds(this);
}

Vector2Int TerrainMaterialHelper::ConvertToSplatMapCoordinate(const Bounds& bounds, Vector3 position, int dimension) {
    const Vector3 offset = position - bounds.center;
    return Vector2Int(RoundToInt(offset.x / bounds.Size().x * dimension),
                      RoundToInt(offset.z / bounds.Size().z * dimension)) +
           dimension / 2;
}

uint8_t TerrainMaterialHelper::GetPhysicsId(Vector3 position, const Bounds& controlTextureBounds,
                                            int controlTextureSize, int eachCellSize) const {
    if (physicsIds.empty()) return 0;
    // Texels are counted over the whole control texture, so the piece's start is subtracted to get
    // a place in its own table.
    const Vector2Int texel =
        ConvertToSplatMapCoordinate(controlTextureBounds, position, controlTextureSize) - textureCoordinateStart;
    return physicsIds[Clamp(texel.x + texel.y * (eachCellSize - 1), 0, int(physicsIds.size()) - 1)];
}

void TerrainMaterialManager::RemovePhysicsIds(Ref<TerrainMaterialHelper> piece) {
    const auto found = std::ranges::find(m_MaterialHelpers, piece);
    if (found != m_MaterialHelpers.end()) m_MaterialHelpers.erase(found);
}

void TerrainMaterialManager::SetGroundIdAtPosition(VehicleWheel& wheel) const {
    const int lastId = static_cast<int>(physicsMaterialIdMapping.size()) - 1;
    // An id beyond the mapping uses its last entry: with 5 entries, id 9 reads entry 4.
    wheel.groundIndex = physicsMaterialIdMapping.at(Clamp(GetGroundId(wheel.Object().Position()), 0, lastId));
}

int TerrainMaterialManager::GetGroundId(Vector3 position) const {
    if (worldUV) return GetPhysicsId_TiledByTileSize(position);
    const int terrain = GetTerrainIdFromPosition(position);
    // Outside all terrains there are no bounds to measure against, so the ground counts as id 0.
    if (terrain < 0) return 0;
    for (const Ref<TerrainMaterialHelper>& piece : m_MaterialHelpers) {
        // The first piece that contains the position answers. Its height counts too, since the
        // bounds are tested with the full position.
        if (!piece || !piece->bounds.Contains(position)) continue;
        return piece->GetPhysicsId(position, controlTextureBounds[terrain], controlTextureDimension,
                                   controlTextureDimension / controlTextureCellDivision);
    }
    return 0;
}

int TerrainMaterialManager::GetTerrainIdFromPosition(Vector3 position) const {
    const auto found =
        std::ranges::find_if(controlTextureBounds, [&](const Bounds& bounds) { return bounds.Contains(position); });
    return found == controlTextureBounds.end() ? -1 : static_cast<int>(found - controlTextureBounds.begin());
}

uint8_t TerrainMaterialManager::GetPhysicsId_TiledByTileSize(Vector3 position) const {
    const int division = controlTextureCellDivision;
    if (division <= 0 || controlTextureDimension <= 0) return 0;
    auto cellAlong = [&](float coordinate) {
        // The fraction makes the pattern repeat, also below zero. With a dimension of 1024 and a
        // division of 4, 1300 gives 0.27 and cell 1, while -100 gives 0.90 and cell 3. A tiny
        // negative coordinate can round up to a fraction of 1, which the remainder brings back to
        // cell 0.
        return FloorToInt(glm::fract(coordinate / controlTextureDimension) * division) % division;
    };
    const size_t index = cellAlong(position.x) + cellAlong(position.z) * division;
    // The table runs row by row along z. A table that is too short gives id 0 for the cells it
    // lacks.
    return index < materialIdsWorldUV.size() ? materialIdsWorldUV[index] : 0;
}

}  // namespace NORV::Velkor
