#pragma once

/// The four kinds of streamed content. The catalogue holds all of them, so they differ in the table that names the
/// content and in whether it is a scene or an object.

#include "world/streaming/grid_streaming_system.h"

namespace NORV::Velkor {

/// A cell whose content is one load of the catalogue. A failed load is logged and leaves the cell loaded but empty,
/// so that it is not tried again until the player has left and come back.
class CatalogueStreamingCell : public IGridStreamingCell {
public:
    CatalogueStreamingCell(CellId id, Callbacks callbacks, AssetReference reference)
        : IGridStreamingCell(id, std::move(callbacks)), m_Reference(std::move(reference)) {}

    void Load() override;
    void Unload() override;
    void ForceUnload() override;

protected:
    /// Starts the load, which ends in OnLoadCompleted.
    virtual LoadHandle StartLoad(const AssetReference& reference) = 0;
    void OnLoadCompleted();

private:
    AssetReference m_Reference;
    LoadHandle m_Load;
};

class AddressableSceneStreamingCell : public CatalogueStreamingCell {
public:
    using CatalogueStreamingCell::CatalogueStreamingCell;

private:
    LoadHandle StartLoad(const AssetReference& reference) override;
};

/// A scene's name is its key.
using NormalSceneStreamingCell = AddressableSceneStreamingCell;

class EntitySceneStreamingCell : public AddressableSceneStreamingCell {
public:
    EntitySceneStreamingCell(CellId id, Callbacks callbacks, const Hash128& sceneGuid)
        : AddressableSceneStreamingCell(id, std::move(callbacks),
                                        sceneGuid == Hash128{} ? "" : SubSceneKey(sceneGuid)) {}
};

/// The object stands where its template puts it.
class ResourcePrefabStreamingCell : public CatalogueStreamingCell {
public:
    using CatalogueStreamingCell::CatalogueStreamingCell;

private:
    LoadHandle StartLoad(const AssetReference& reference) override;
};

class AddressableSceneStreamingSystem : public GenericGridStreamingSystem {
    void CreateCells(const SceneStreamingData& data) override;
};

class NormalSceneStreamingSystem : public GenericGridStreamingSystem {
    void CreateCells(const SceneStreamingData& data) override;
};

class EntitySceneStreamingSystem : public GenericGridStreamingSystem {
    void CreateCells(const SceneStreamingData& data) override;
};

class ResourcePrefabStreamingSystem : public GenericGridStreamingSystem {
    void CreateCells(const SceneStreamingData& data) override;
};

}  // namespace NORV::Velkor
