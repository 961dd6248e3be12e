#pragma once

// Prototypes of world streaming by a square grid around the camera, beside the game's real streaming: the controller
// loads and releases each cell's meshes by distance, with the most detailed level only close to the camera; the
// checker only switches cell renderers on and off.

#include <vector>

#include "platform/base/math.h"
#include "platform/render/mesh.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/component.h"

namespace NORV {
class LodGroup;
class MeshCollider;
class MeshRenderer;
}  // namespace NORV

namespace NORV::Velkor {

struct GridCoordinate {
    int x = 0, z = 0;
    bool operator==(const GridCoordinate&) const = default;
};

/// The cell of a world position: each index floors (position + addition) / cell size and is clamped to 0..size,
/// both ends included (the neighbour step then drops the index that is one too far).
GridCoordinate GridCellOf(Vector3 position, int cellSize, GridCoordinate addition, GridCoordinate gridSize);
/// The cells within `radius` of the cell that lie on the grid, x outer and z inner, both ascending.
std::vector<GridCoordinate> NeighbourSquare(GridCoordinate cell, int radius, GridCoordinate gridSize);

enum class AssetCellState { Unloaded = 0, Loaded = 1, Loading = 2, NeedToUnload = 3 };

/// One level of detail of a cell: its mesh, loaded from the catalogue, and what shows it.
struct CellMeshAssetReferences {
    AssetReference lod0MeshAsset;
    Ref<MeshRenderer> targetMesh;
    /// Optional.
    Ref<MeshCollider> targetCollider;
    AssetCellState cellState = AssetCellState::Unloaded;
    MeshPtr m_MeshAsset;
    AssetHandle<Mesh> m_Load;

    void Load(const Owner* owner);
    void Unload();
    /// The end of the load: shows the mesh, or releases it when the cell was let go meanwhile.
    void OnLoaded(bool succeeded);
};

class AssetCell : public Component {
public:
    /// Which of the levels shows, by the camera's distance.
    Ref<LodGroup> lodGroup;
    /// The first is the most detailed level.
    std::vector<CellMeshAssetReferences> lodAssetReferences;
    Vector3 cellCenter;

    void LoadCell(bool withMostDetailed);
    void UnloadCell(bool onlyMostDetailed);
    /// Leaves every loaded level showing.
    void DisableLODGroup();
};

class AssetGridController : public Component {
public:
    /// [x][z]; an entry may be empty.
    std::vector<std::vector<Ref<AssetCell>>> cells;
    GridCoordinate gridSize;
    int cellSize = 512;  ///< m
    GridCoordinate negativePreventionAddition;
    int adjacentCellsToBeShown = 2;
    int adjacentCellsOfMainLOD = 0;
    float updateTimeDuration = 0.25f;  ///< s
    Ref<SceneObject> targetCameraObject;
    std::vector<GridCoordinate> m_ActiveCells, m_LastActiveCells;

    /// One update, as the timed routine runs it.
    void UpdateGrid();

protected:
    void OnEnable() override;

private:
    Routine UpdateEvery();
    Ref<AssetCell> CellAt(GridCoordinate cell) const;
};

/// Switches on the renderers of the cells within two of the camera's, every physics step.
class SimpleGridChecker : public Component {
public:
    std::vector<std::vector<Ref<MeshRenderer>>> meshRenderers;
    GridCoordinate gridSize;
    int cellSize = 512;
    GridCoordinate negativePreventionAddition;
    Ref<SceneObject> cameraObject;
    std::vector<GridCoordinate> m_LastActiveRenders;

    static constexpr int Radius = 2;

protected:
    void OnPhysicsStep() override;
};

}  // namespace NORV::Velkor
