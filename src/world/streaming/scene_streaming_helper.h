#pragma once

/// The simpler of the two streamers, for small maps: no queues and no budget.

#include "world/map/world_focus.h"
#include "world/streaming/streaming_cells.h"

namespace NORV::Velkor {

/// The vegetation of each cell, which is shown while the cell is near.
class VegetationScenesConfig : public Component {
public:
    /// Shows the cells that are new in the list, and hides those that have left it.
    void ShowOnly(const std::vector<CellId>& cells);

    OrderedMap<CellId, Ref<SceneObject>> scenesConfig;
    std::vector<CellId> activeCells;

protected:
    void OnStart() override { StartRoutine(WarmUp()); }

private:
    Routine WarmUp();
};

/// The scene of one cell.
using SceneStreamController = AddressableSceneStreamingCell;

class SceneStreamingHelper : public WorldFocusFollower {
public:
    /// Held to the grid.
    CellId GetCellIdFromPosition(Vector3 position) const;

    Vector2Int sceneSize{4096, 16384};
    int cellSize = 1024;
    /// Added to x and z, so that the grid can start at cell (0, 0).
    Vector2Int negativePreventionAddition;
    int adjacentCellsToLoad = 1;
    bool enableStreaming = true;
    OrderedMap<CellId, AssetReference> sceneReferences;
    Ref<VegetationScenesConfig> vegetationScenesConfig;
    /// Of the cells in the neighbourhood, and those still leaving it.
    OrderedMap<CellId, std::unique_ptr<SceneStreamController>> currentScenes;

protected:
    void OnFollowerCreate() override;
    void OnDestroy() override;

private:
    void OnFrame() override;
    void OnCutSequenceMessage(const std::string& message);
    void UpdateNeighbourhood(CellId center);
    void ControlStreamingScenes();

    /// Nothing while the neighbourhood is to be worked out again.
    std::optional<CellId> m_CurrentCellId;
    std::vector<CellId> m_CurrentCellsToLoad;
};

/// Keeps one hidden instance of some templates, so that what they are made of stays ready for later ones.
class DefaultAddressableLoader : public Component {
public:
    std::vector<AssetReference> assetReferences;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<InstanceHandle> m_OperationHandles;
};

}  // namespace NORV::Velkor
