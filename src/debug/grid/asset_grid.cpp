/*
 * Turns the camera's position into a grid cell and keeps the cells around it loaded or visible. On
 * a timer, the controller computes a wide square of cells and a narrower one for the most detailed
 * level, then passes load and unload requests through each cell to its levels. Each level tracks
 * its own asynchronous load, so repeated or contradictory requests are settled there. The cells of
 * the previous update are remembered, because only they can need unloading. The checker follows
 * the same pattern with renderers instead of meshes.
 */
#include "debug/grid/asset_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/render/lod_group.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {

// With a cell size of 512 and an addition of 1024, x = 700 gives 1724 / 512 = 3.37, so index 3,
// while x = -1100 gives -1 and is clamped to 0. In a grid of 8, a camera far beyond the end gets
// index 8, from which a radius of 2 still reaches columns 6 and 7 but a radius of 0 reaches none.
GridCoordinate GridCellOf(Vector3 position, int cellSize, GridCoordinate addition, GridCoordinate gridSize) {
    const auto index = [cellSize](float at, int add) {
        return static_cast<int>(std::floor((at + static_cast<float>(add)) / static_cast<float>(cellSize)));
    };
    return {std::clamp(index(position.x, addition.x), 0, gridSize.x),
            std::clamp(index(position.z, addition.z), 0, gridSize.z)};
}

// Cells outside the grid are dropped, not moved to its edge, so no cell appears twice: around {0,
// 0}, radius 1 gives {0,0}, {0,1}, {1,0}, {1,1}.
std::vector<GridCoordinate> NeighbourSquare(GridCoordinate cell, int radius, GridCoordinate gridSize) {
    std::vector<GridCoordinate> square;
    for (int x = cell.x - radius; x <= cell.x + radius; ++x) {
        for (int z = cell.z - radius; z <= cell.z + radius; ++z) {
            if (x >= 0 && x < gridSize.x && z >= 0 && z < gridSize.z) square.push_back({x, z});
        }
    }
    return square;
}

// A level of a cell

void CellMeshAssetReferences::Load(const Owner* owner) {
    // A level waiting in NeedToUnload is not revived here. Its load ends, it is released, and a
    // later grid update starts it afresh if the cell is still wanted.
    if (cellState != AssetCellState::Unloaded || m_Load.IsValid()) return;
    cellState = AssetCellState::Loading;
    m_Load = Catalogue::LoadAsync<Mesh>(owner, lod0MeshAsset);
    // The reference lives in its cell's list, which is not resized while the cell lives.
    m_Load.OnCompleted({owner, [this](const AssetHandle<Mesh>& load) { OnLoaded(load.Succeeded()); }});
}

void CellMeshAssetReferences::OnLoaded(bool succeeded) {
    // Back to Unloaded with an empty handle, the level can be loaded again by the next update. The
    // error is read from the handle before that is cleared.
    if (!succeeded) {
        cellState = AssetCellState::Unloaded;
        Log::Error("The cell mesh {} did not load: {}", lod0MeshAsset.key, m_Load.Error());
        m_Load = {};
        return;
    }
    // The state becomes Loaded before Unload is called, because Unload releases nothing in the
    // NeedToUnload state.
    const AssetCellState previous = std::exchange(cellState, AssetCellState::Loaded);
    if (previous == AssetCellState::NeedToUnload) return Unload();
    m_MeshAsset = m_Load.Result();
    if (targetMesh) targetMesh->mesh = m_MeshAsset;
    if (targetCollider && m_MeshAsset) targetCollider->SetMesh(CollisionMesh::Create(*m_MeshAsset));
}

void CellMeshAssetReferences::Unload() {
    if (cellState == AssetCellState::Loading) {
        // A running load is only marked; OnLoaded does the release when it ends.
        cellState = AssetCellState::NeedToUnload;
    } else if (cellState == AssetCellState::Loaded && m_Load.IsValid()) {
        // The renderer is emptied only if it still shows this level's mesh, so a mesh set by other
        // code stays.
        if (targetMesh && targetMesh->mesh == m_MeshAsset) targetMesh->mesh = {};
        m_MeshAsset = {};
        m_Load.Release();
        m_Load = {};
        cellState = AssetCellState::Unloaded;
    }
}

// A cell

void AssetCell::LoadCell(bool withMostDetailed) {
    for (size_t level = 0; level < lodAssetReferences.size(); ++level) {
        // The less detailed levels load in either case: of three levels, false loads 1 and 2.
        if (level > 0 || withMostDetailed) lodAssetReferences[level].Load(this);
    }
}

void AssetCell::DisableLODGroup() {
    if (lodGroup) lodGroup->SetEnabled(false);
}

void AssetCell::UnloadCell(bool onlyMostDetailed) {
    for (size_t level = 0; level < lodAssetReferences.size(); ++level) {
        if (level == 0 || !onlyMostDetailed) lodAssetReferences[level].Unload();
    }
}

// The grid

void AssetGridController::OnEnable() {
    StartRoutine(UpdateEvery());
}

Routine AssetGridController::UpdateEvery() {
    while (true) {
        UpdateGrid();
        co_await Seconds(updateTimeDuration);
    }
}

Ref<AssetCell> AssetGridController::CellAt(GridCoordinate cell) const {
    // Checked against the lists themselves, since gridSize is set separately and columns may
    // differ in length.
    if (cell.x < 0 || cell.x >= static_cast<int>(cells.size())) return {};
    const auto& column = cells[cell.x];
    return cell.z >= 0 && cell.z < static_cast<int>(column.size()) ? column[cell.z] : Ref<AssetCell>{};
}

void AssetGridController::UpdateGrid() {
    if (!targetCameraObject) return;
    const GridCoordinate camera =
        GridCellOf(targetCameraObject->Position(), cellSize, negativePreventionAddition, gridSize);
    m_ActiveCells = NeighbourSquare(camera, adjacentCellsToBeShown, gridSize);
    // With the default radii of 2 and 0, up to 25 cells are active and only the camera's own cell
    // gets its most detailed level.
    const std::vector<GridCoordinate> mainLevel = NeighbourSquare(camera, adjacentCellsOfMainLOD, gridSize);
    const auto contains = [](const std::vector<GridCoordinate>& list, GridCoordinate cell) {
        return std::ranges::find(list, cell) != list.end();
    };
    for (const GridCoordinate cell : m_ActiveCells) {
        if (const Ref<AssetCell> found = CellAt(cell)) found->LoadCell(contains(mainLevel, cell));
    }
    // When the camera goes from {5,5} to {6,5} with the default radii, the cells at x = 3 unload
    // completely, while {5,5} loses just its most detailed level.
    for (const GridCoordinate cell : m_LastActiveCells) {
        const Ref<AssetCell> found = CellAt(cell);
        if (!found) continue;
        if (!contains(m_ActiveCells, cell)) {
            found->UnloadCell(false);
        } else if (!contains(mainLevel, cell)) {
            found->UnloadCell(true);
        }
    }
    m_LastActiveCells = m_ActiveCells;
}

void SimpleGridChecker::OnPhysicsStep() {
    if (!cameraObject) return;
    const GridCoordinate camera = GridCellOf(cameraObject->Position(), cellSize, negativePreventionAddition, gridSize);
    const std::vector<GridCoordinate> active = NeighbourSquare(camera, Radius, gridSize);
    const auto rendererAt = [this](GridCoordinate cell) -> Ref<MeshRenderer> {
        // Only the upper bounds need a test, as NeighbourSquare yields no negative index.
        if (cell.x >= static_cast<int>(meshRenderers.size())) return {};
        const auto& column = meshRenderers[cell.x];
        return cell.z < static_cast<int>(column.size()) ? column[cell.z] : Ref<MeshRenderer>{};
    };
    for (const GridCoordinate cell : active) {
        if (const Ref<MeshRenderer> renderer = rendererAt(cell)) renderer->SetEnabled(true);
    }
    // Renderers that have never been in the square keep the state they started with.
    for (const GridCoordinate cell : m_LastActiveRenders) {
        if (std::ranges::find(active, cell) != active.end()) continue;
        if (const Ref<MeshRenderer> renderer = rendererAt(cell)) renderer->SetEnabled(false);
    }
    m_LastActiveRenders = active;
}

}  // namespace NORV::Velkor
