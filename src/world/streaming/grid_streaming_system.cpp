/*
 * Turns a position into a grid cell and works out which cells around it should be loaded. The
 * first Update starts those loads directly; later ones put ids into a load and an unload queue,
 * which TryProcessQueues works off at intervals and within a budget. Cells report through
 * callbacks, which keep the list of loaded ids current. The queues hold ids only, so the state of
 * a cell is looked up again when its turn comes.
 */
#include "world/streaming/grid_streaming_system.h"

namespace NORV::Velkor {
namespace {

template <class List>
bool Holds(const List& list, CellId id) {
    return std::ranges::find(list, id) != list.end();
}

/// A cell is never in both queues, and never twice in one.
void MoveToQueue(CellId id, std::deque<CellId>& to, std::deque<CellId>& from) {
    // An id that is already waiting keeps its place, so the repeated calls from Update do not push
    // it back.
    if (!Holds(to, id)) to.push_back(id);
    std::erase(from, id);
}

CellId Dequeue(std::deque<CellId>& queue) {
    const CellId first = queue.front();
    queue.pop_front();
    return first;
}

}  // namespace

CellId GridUtility::GetGridCell(Vector3 position, int cellSize) {
    // Rounds down rather than towards zero, so that cells left of the origin get their own ids:
    // with a size of 100, x = -30 gives -1 and x = 30 gives 0. The world's z becomes the cell's y.
    return {FloorToInt(position.x / cellSize), FloorToInt(position.z / cellSize)};
}

std::vector<CellId> GridUtility::GetAdjacentCells(CellId center, int adjacentRange) {
    std::vector<CellId> cells;
    for (int dx = -adjacentRange; dx <= adjacentRange; ++dx) {
        for (int dy = -adjacentRange; dy <= adjacentRange; ++dy) cells.push_back({center.x + dx, center.y + dy});
    }
    return cells;
}

void IGridStreamingCell::BeginLoading() {
    m_LoadingState = LoadingState::Loading;
    m_Callbacks.loaded(*this);
}

void IGridStreamingCell::FinishUnloading() {
    m_LoadingState = LoadingState::Unloaded;
    m_Callbacks.unloaded(*this);
}

void GenericGridStreamingSystem::Initialize(const StreamingConfigScriptableData& config) {
    // The list and both queues refer to cells by id, so they have to be emptied together with the
    // map.
    m_StreamingCells.clear();
    m_LoadedCells.clear();
    m_LoadQueue.clear();
    m_UnloadQueue.clear();
    m_NextProcessTime = 0;
    m_HasPerformedInitialLoad = false;
    enableLoading = enableUnloading = true;
    CreateCells(config.sceneStreamingData);
}

IGridStreamingCell::Callbacks GenericGridStreamingSystem::CellCallbacks() {
    // The id is added when the load starts, not when it is done, so m_LoadedCells also holds cells
    // that are still loading.
    return {{this, [this](IGridStreamingCell& cell) { m_LoadedCells.push_back(cell.GetCellId()); }},
            {this, [this](IGridStreamingCell& cell) { std::erase(m_LoadedCells, cell.GetCellId()); }}};
}

IGridStreamingCell* GenericGridStreamingSystem::FindCell(CellId id, LoadingState state) const {
    const auto found = m_StreamingCells.find(id);
    return found != m_StreamingCells.end() && found->second->GetLoadingState() == state ? found->second.get() : nullptr;
}

void GenericGridStreamingSystem::Update(Vector3 position) {
    m_CurrentCell = GridUtility::GetGridCell(position, m_GridSize);
    const std::vector<CellId> toLoad = GridUtility::GetAdjacentCells(m_CurrentCell, adjacentCells);

    // The budget and the waiting time do not apply here, so the surroundings start loading
    // together. The flag is set even if loading is disabled, and the next Update then uses the
    // queues.
    if (!m_HasPerformedInitialLoad && m_LoadedCells.empty()) {
        m_HasPerformedInitialLoad = true;
        for (const CellId id : toLoad) {
            if (enableLoading) LoadAheadOfQueue(id);
        }
        return;
    }
    for (const CellId id : toLoad) QueueCellLoad(id);
    for (const auto& [id, cell] : m_StreamingCells) {
        // A cell that is still loading is passed over here. A later Update queues it once it is
        // loaded, if it is still out of range.
        if (cell->GetLoadingState() == LoadingState::Loaded && !Holds(toLoad, id)) QueueCellUnload(id);
    }
    // A cell that came back before its turn to unload stays.
    std::erase_if(m_UnloadQueue, [&](CellId id) { return Holds(toLoad, id); });
    TryProcessQueues();
}

bool GenericGridStreamingSystem::LoadAheadOfQueue(CellId id) {
    IGridStreamingCell* cell = FindCell(id, LoadingState::Unloaded);
    if (!cell) return false;
    // The id leaves both queues, so that the cell is not handled a second time when its old turn
    // comes.
    std::erase(m_LoadQueue, id);
    std::erase(m_UnloadQueue, id);
    cell->Load();
    return true;
}

void GenericGridStreamingSystem::QueueCellLoad(CellId id) {
    if (enableLoading && FindCell(id, LoadingState::Unloaded)) MoveToQueue(id, m_LoadQueue, m_UnloadQueue);
}

void GenericGridStreamingSystem::QueueCellUnload(CellId id) {
    if (enableUnloading) MoveToQueue(id, m_UnloadQueue, m_LoadQueue);
}

void GenericGridStreamingSystem::TryProcessQueues() {
    if (Time::Now() < m_NextProcessTime) return;
    m_NextProcessTime = Time::Now() + waitDurationSeconds;

    // Loads come first and unloads get what is left. With a budget of 2, loading the current cell
    // directly leaves 1 for the load queue, and a queued load then leaves none for unloading in
    // this pass.
    int budget = maxOperationsPerFrame;
    if (enableLoading && immediateLoadCurrentCell && budget > 0 && LoadAheadOfQueue(m_CurrentCell)) --budget;
    while (enableLoading && !m_LoadQueue.empty() && budget > 0) {
        IGridStreamingCell* cell = FindCell(Dequeue(m_LoadQueue), LoadingState::Unloaded);
        // The cell has changed state since it was queued, or does not exist. The entry is dropped
        // without using up budget.
        if (!cell) continue;
        cell->Load();
        --budget;
    }
    while (enableUnloading && !m_UnloadQueue.empty() && budget > 0) {
        IGridStreamingCell* cell = FindCell(Dequeue(m_UnloadQueue), LoadingState::Loaded);
        if (!cell) continue;
        cell->Unload();
        --budget;
    }
}

void GenericGridStreamingSystem::ForceUnload() {
    m_LoadQueue.clear();
    m_UnloadQueue.clear();
    for (const auto& entry : m_StreamingCells) Log::Guarded("unloading a cell", [&] { entry.second->ForceUnload(); });
    // The cells make no callback when forced, so the list has to be cleared here. The flag for the
    // initial load is left alone: after a first Update, cells come back through the queues until
    // Initialize runs again.
    m_LoadedCells.clear();
    m_NextProcessTime = Time::Now() + waitDurationSeconds;
}

}  // namespace NORV::Velkor
