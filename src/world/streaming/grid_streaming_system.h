#pragma once

/// Keeps the cells around a position loaded. Loads and unloads wait in queues that are worked off a few at a time, so
/// that streaming never stalls a frame.

#include <deque>

#include "world/data/streaming_config.h"

namespace NORV::Velkor {

namespace GridUtility {

CellId GetGridCell(Vector3 position, int cellSize);
/// Column by column from the lowest x, each from the lowest y.
std::vector<CellId> GetAdjacentCells(CellId center, int adjacentRange);

}  // namespace GridUtility

enum class LoadingState { Loading, Loaded, Unloading, Unloaded };

class IGridStreamingCell : public Owner {
public:
    /// The first is called when a load starts, the second when an unload has ended.
    struct Callbacks {
        Action<IGridStreamingCell&> loaded;
        Action<IGridStreamingCell&> unloaded;
    };

    IGridStreamingCell(CellId cellId, Callbacks callbacks) : m_CellId(cellId), m_Callbacks(std::move(callbacks)) {}
    virtual ~IGridStreamingCell() = default;

    CellId GetCellId() const { return m_CellId; }
    LoadingState GetLoadingState() const { return m_LoadingState; }

    virtual void Load() = 0;
    virtual void Unload() = 0;
    /// Tears down without a callback.
    virtual void ForceUnload() = 0;

protected:
    void BeginLoading();
    void FinishUnloading();

    LoadingState m_LoadingState = LoadingState::Unloaded;

private:
    CellId m_CellId;
    Callbacks m_Callbacks;
};

class GenericGridStreamingSystem : public Owner {
public:
    using CellMap = OrderedMap<CellId, std::unique_ptr<IGridStreamingCell>>;

    virtual ~GenericGridStreamingSystem() = default;

    /// Starts afresh, with new cells.
    void Initialize(const StreamingConfigScriptableData& config);
    /// The first call loads the whole neighbourhood at once; later ones only queue.
    void Update(Vector3 position);
    void ForceUnload();

    CellId CurrentCell() const { return m_CurrentCell; }
    int GridSize() const { return m_GridSize; }
    const CellMap& StreamingCells() const { return m_StreamingCells; }

    /// 1 keeps 3 x 3 cells.
    int adjacentCells = 1;
    /// Loads and unloads started in one pass, together.
    int maxOperationsPerFrame = 2;
    float waitDurationSeconds = 0.1f;
    bool immediateLoadCurrentCell = true;
    bool enableLoading = true;
    bool enableUnloading = true;

protected:
    /// Calls AddCells with the table of its kind.
    virtual void CreateCells(const SceneStreamingData& data) = 0;

    template <class Cell, class Table>
    void AddCells(const Table& references, int gridSize) {
        for (const auto& [id, reference] : references)
            m_StreamingCells[id] = std::make_unique<Cell>(id, CellCallbacks(), reference);
        m_GridSize = gridSize;
    }

private:
    using Queue = std::deque<CellId>;

    IGridStreamingCell::Callbacks CellCallbacks();
    /// Null unless the map has that cell, in that state.
    IGridStreamingCell* FindCell(CellId id, LoadingState state) const;
    bool LoadAheadOfQueue(CellId id);
    void QueueCellLoad(CellId id);
    void QueueCellUnload(CellId id);
    void TryProcessQueues();

    CellMap m_StreamingCells;
    /// Those whose load has started and whose unload has not ended.
    std::vector<CellId> m_LoadedCells;
    Queue m_LoadQueue;
    Queue m_UnloadQueue;
    CellId m_CurrentCell;
    int m_GridSize = 0;
    double m_NextProcessTime = 0;
    bool m_HasPerformedInitialLoad = false;
};

}  // namespace NORV::Velkor
