#pragma once

#include <vector>

#include "core/base/manager.h"
#include "platform/render/render_types.h"

namespace NORV {
class Collider;
class VehicleWheel;
}  // namespace NORV

namespace NORV::Velkor {

/// A piece of terrain that carries its share of the painted ground ids.
class TerrainIdMap : public Component {
public:
    virtual Bounds PieceBounds() const = 0;
    virtual uint8_t GetPhysicsId(Vector3 position, const Bounds& terrainBounds, int controlTextureSize,
                                 int eachCellSize) const = 0;
};

/// Tells the kind of ground where a collider's material does not: on terrain, from painted id maps.
class TerrainMaterialManager : public VelkorManager {
public:
    /// The drawn material of each terrain.
    std::vector<MaterialPtr> meshTerrain;
    /// The side of a control texture in texels; with `worldUV`, the side of a tile in metres.
    int controlTextureDimension = 1024;
    int controlTextureCellDivision = 8;
    /// One for each terrain.
    std::vector<Bounds> controlTextureBounds;
    /// The index into the table of ground materials for each ground id.
    std::vector<int> physicsMaterialIdMapping{0, 1, 2, 3, 4, 5, 6};
    /// Repeats one grid over the whole world instead of asking the pieces.
    bool worldUV = false;
    /// Row by row along z.
    std::vector<uint8_t> materialIdsWorldUV;

    void SetGroundIdAtPosition(VehicleWheel& wheel) const;
    /// 0 where nothing is painted.
    int GetGroundId(Vector3 position) const;
    /// -1 outside all terrains.
    int GetTerrainIdFromPosition(Vector3 position) const;
    uint8_t GetPhysicsId_TiledByTileSize(Vector3 position) const;
    MaterialPtr GetTerrainMaterialAt(int index) const { return meshTerrain.at(index); }

    void AddPhysicsIds(TerrainIdMap& piece) { m_MaterialHelpers.push_back(&piece); }
    void RemovePhysicsIds(TerrainIdMap& piece);

private:
    std::vector<Ref<TerrainIdMap>> m_MaterialHelpers;
};

/// Gives colliders the physics material of one entry of the table of ground materials.
class RuntimeAssignPhysicsMaterials : public Component {
public:
    int materialIndex = 0;
    std::vector<Ref<Collider>> colliders;

private:
    void OnStart() override;
};

}  // namespace NORV::Velkor
