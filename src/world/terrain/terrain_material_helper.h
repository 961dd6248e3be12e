#pragma once

#include "car/driving/terrain_material_manager.h"

namespace NORV {
class MeshRenderer;
}  // namespace NORV

namespace NORV::Velkor {

/// One streamed piece of terrain, with its share of the map of ground ids.
class TerrainMaterialHelper : public TerrainIdMap {
public:
    Bounds PieceBounds() const override { return bounds; }
    uint8_t GetPhysicsId(Vector3 position, const Bounds& controlTextureBounds, int controlTextureSize,
                         int eachCellSize) const override;
    static Vector2Int ConvertToSplatMapCoordinate(const Bounds& bounds, Vector3 position, int dimension);

    int materialId = 0;
    std::vector<Ref<MeshRenderer>> meshRenderers;
    /// Row by row along z. A row is one texel shorter than the piece is wide.
    std::vector<uint8_t> physicsIds;
    Bounds bounds;
    Vector2Int textureCoordinateStart;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace NORV::Velkor
