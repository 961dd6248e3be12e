/*
 * Gives a piece of terrain its material from the manager and registers the piece for ground
 * lookups until it is destroyed. A lookup goes from a world position to a texel of the control
 * texture, and from there to an entry in the piece's own table of ids.
 */
#include "world/terrain/terrain_material_helper.h"

#include "platform/render/renderer.h"

namespace NORV::Velkor {

void TerrainMaterialHelper::OnCreate() {
    const Ref<TerrainMaterialManager> manager = GetManager<TerrainMaterialManager>();
    if (!manager) return;
    for (const Ref<MeshRenderer>& renderer : meshRenderers)
        renderer->SetMaterial(manager->GetTerrainMaterialAt(materialId));
    manager->AddPhysicsIds(*this);
}

void TerrainMaterialHelper::OnDestroy() {
    if (const Ref<TerrainMaterialManager> manager = GetManager<TerrainMaterialManager>())
        manager->RemovePhysicsIds(*this);
}

Vector2Int TerrainMaterialHelper::ConvertToSplatMapCoordinate(const Bounds& bounds, Vector3 position, int dimension) {
    const Vector3 offset = position - bounds.center;
    // With bounds 100 wide and a dimension of 1024, a point 25 right of the centre gives 256, and
    // adding half the dimension makes it 768.
    return Vector2Int(RoundToInt(offset.x / bounds.Size().x * dimension),
                      RoundToInt(offset.z / bounds.Size().z * dimension)) +
           dimension / 2;
}

uint8_t TerrainMaterialHelper::GetPhysicsId(Vector3 position, const Bounds& controlTextureBounds,
                                            int controlTextureSize, int eachCellSize) const {
    if (physicsIds.empty()) return 0;
    const Vector2Int texel =
        ConvertToSplatMapCoordinate(controlTextureBounds, position, controlTextureSize) - textureCoordinateStart;
    // Rows are `eachCellSize - 1` long: with 65, texel (3, 2) is entry 3 + 2 * 64 = 131.
    return physicsIds[Clamp(texel.x + texel.y * (eachCellSize - 1), 0, int(physicsIds.size()) - 1)];
}

}  // namespace NORV::Velkor
