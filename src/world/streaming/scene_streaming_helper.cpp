/*
 * Follows a target over a bounded grid and keeps the scenes around its cell loaded. The
 * neighbourhood is worked out again only when the cell changes or has been reset, but
 * ControlStreamingScenes compares it with the current scenes in each frame, which lets it retry
 * cells that were still loading. The same list of cells decides which vegetation is shown. A
 * separate component holds hidden instances of some templates until it is destroyed.
 */
#include "world/streaming/scene_streaming_helper.h"

#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {
namespace {

constexpr int WarmUpFrames = 4;
constexpr int CutSceneAdjacentCells = 4;

bool Holds(const std::vector<CellId>& cells, CellId id) {
    return std::ranges::find(cells, id) != cells.end();
}

}  // namespace

void VegetationScenesConfig::ShowOnly(const std::vector<CellId>& cells) {
    for (const auto& [id, object] : scenesConfig) {
        // Only objects whose visibility changes are touched. The old list is needed for that, so
        // it is replaced after the loop.
        if (Holds(cells, id) != Holds(activeCells, id)) object->SetActive(Holds(cells, id));
    }
    activeCells = cells;
}

/// Everything is shown for a moment behind the loading screen, so that nothing is first prepared while driving.
Routine VegetationScenesConfig::WarmUp() {
    for (const auto& [id, object] : scenesConfig) object->SetActive(true);
    co_await Frames(WarmUpFrames);
    // ShowOnly may have run during the waiting frames, so the list is read now and not before the
    // wait.
    for (const auto& [id, object] : scenesConfig) object->SetActive(Holds(activeCells, id));
}

void SceneStreamingHelper::OnFollowerCreate() {
    Asset(Events::CutSequenceMessage)->AddListener(this, &SceneStreamingHelper::OnCutSequenceMessage);
}

void SceneStreamingHelper::OnDestroy() {
    // Forced, because Unload would pass over a scene that is still loading.
    for (const auto& [id, scene] : currentScenes) scene->ForceUnload();
}

void SceneStreamingHelper::OnCutSequenceMessage(const std::string& message) {
    if (message != CutSequenceMessages::StreamingDistanceChanged) return;
    adjacentCellsToLoad = CutSceneAdjacentCells;
    // An empty value differs from every cell, so the next frame rebuilds the neighbourhood with
    // the new distance even if the target has not moved. A distance of 4 means up to 9 x 9 cells.
    m_CurrentCellId.reset();
}

CellId SceneStreamingHelper::GetCellIdFromPosition(Vector3 position) const {
    const Vector3 offset(negativePreventionAddition.x, 0, negativePreventionAddition.y);
    const CellId cell = GridUtility::GetGridCell(position + offset, cellSize);
    // With the default sizes the grid has 4 x 16 cells, so the last one is (3, 15). A position
    // beyond the edge counts as the nearest edge cell.
    const Vector2Int last = sceneSize / cellSize - 1;
    return {Clamp(cell.x, 0, last.x), Clamp(cell.y, 0, last.y)};
}

void SceneStreamingHelper::OnFrame() {
    if (!enableStreaming || !m_Target) return;
    if (const CellId cell = GetCellIdFromPosition(m_Target->Position()); cell != m_CurrentCellId)
        UpdateNeighbourhood(cell);
    ControlStreamingScenes();
}

void SceneStreamingHelper::UpdateNeighbourhood(CellId center) {
    const Vector2Int gridSize = sceneSize / cellSize;
    m_CurrentCellId = center;
    m_CurrentCellsToLoad = GridUtility::GetAdjacentCells(center, adjacentCellsToLoad);
    // At a corner such as (0, 0) with a distance of 1, four of the nine cells remain.
    std::erase_if(m_CurrentCellsToLoad,
                  [&](CellId id) { return id.x < 0 || id.y < 0 || id.x >= gridSize.x || id.y >= gridSize.y; });
    if (vegetationScenesConfig) vegetationScenesConfig->ShowOnly(m_CurrentCellsToLoad);
}

void SceneStreamingHelper::ControlStreamingScenes() {
    std::vector<CellId> gone;
    for (const auto& [id, scene] : currentScenes) {
        if (Holds(m_CurrentCellsToLoad, id)) continue;
        // One that is still loading ignores this, and is asked again in the next frame.
        scene->Unload();
        // Ids are collected first, since erasing from the map while walking through it could upset
        // the loop.
        if (scene->GetLoadingState() == LoadingState::Unloaded) gone.push_back(id);
    }
    for (const CellId id : gone) currentScenes.erase(id);

    for (const CellId id : m_CurrentCellsToLoad) {
        // Creates an empty entry for a new cell, which is filled just below. A cell without a
        // scene gets an unset reference, and its Load does nothing.
        auto& scene = currentScenes[id];
        if (!scene)
            scene = std::make_unique<SceneStreamController>(id, IGridStreamingCell::Callbacks(),
                                                            sceneReferences.ValueOr(id, {}));
        // Called in each frame, but it returns at once unless the cell is unloaded.
        scene->Load();
    }
}

void DefaultAddressableLoader::OnCreate() {
    for (const AssetReference& reference : assetReferences) {
        m_OperationHandles.push_back(
            Catalogue::InstantiateAsync(this, reference).OnCompleted({this, [](const InstanceHandle& load) {
                                                                          if (load.Result())
                                                                              load.Result()->SetActive(false);
                                                                      }}));
    }
}

void DefaultAddressableLoader::OnDestroy() {
    // The handles are kept until here so that the instances last as long as this component.
    for (const InstanceHandle& load : m_OperationHandles) load.Release();
}

}  // namespace NORV::Velkor
