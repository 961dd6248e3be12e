#pragma once

/// What kind of ground lies under a point of the terrain, whose collider carries no material.

#include "core/base/manager.h"
#include "platform/render/render_types.h"

namespace NORV {
class MeshRenderer;
class VehicleWheel;
}  // namespace NORV

namespace NORV::Velkor {

/// One streamed piece of terrain, with its share of the map of ground ids.
class TerrainMaterialHelper : public Component {
public:
    uint8_t GetPhysicsId(Vector3 position, const Bounds& controlTextureBounds, int controlTextureSize,
                         int eachCellSize) const;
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

class TerrainMaterialManager : public VelkorManager {
public:
    void SetGroundIdAtPosition(VehicleWheel& wheel) const;
    /// 0 wherever nothing is known.
    int GetGroundId(Vector3 position) const;
    /// -1 outside every terrain.
    int GetTerrainIdFromPosition(Vector3 position) const;
    uint8_t GetPhysicsId_TiledByTileSize(Vector3 position) const;
    MaterialPtr GetTerrainMaterialAt(int index) const { return meshTerrain.at(index); }

    void AddPhysicsIds(Ref<TerrainMaterialHelper> piece) { m_MaterialHelpers.push_back(piece); }
    void RemovePhysicsIds(Ref<TerrainMaterialHelper> piece);

    std::vector<MaterialPtr> meshTerrain;
    /// Texels along a side of a terrain's map of ids; with `worldUV`, metres along a side of the repeating tile.
    int controlTextureDimension = 1024;
    int controlTextureCellDivision = 8;
    std::vector<Bounds> controlTextureBounds;
    /// For each ground id, its index in the table of ground materials.
    std::vector<int> physicsMaterialIdMapping;
    /// Reads one small grid that repeats over the world, instead of the pieces.
    bool worldUV = false;
    std::vector<uint8_t> materialIdsWorldUV;

private:
    std::vector<Ref<TerrainMaterialHelper>> m_MaterialHelpers;
};

}  // namespace NORV::Velkor
