#pragma once

#include "core/base/manager.h"
#include "economy/data/economy_events.h"

namespace NORV::Velkor {

class AnalyticsLogEvent;
class BackendCatalogItemsData;
class BackendPlayerInventoryData;
class GameInventoryData;

/// Builds the game's local picture of the economy once the player's data is ready, and is from then on the only one to
/// change it. It mirrors what the server has already done: it checks nothing, and sends nothing but catalogue look-ups.
class InventoryManager : public VelkorManager {
protected:
    void AddListeners() override;
    void RemoveListeners() override;

private:
    /// One add-or-update while it is being applied.
    struct Change {
        std::string location;
        UpdatedGameInventory applied;
    };

    // Building (inventory_manager.cpp)

    void OnGameDataPreInitialize();
    void InitializeInventory();
    void InitializeVisualPartData();
    /// The record of a catalogue item, as the given stack holds it or, for null, as the catalogue offers it.
    Inventory GetGameInventory(const CatalogItem& item, const InventoryItem* stack) const;
    /// Adds the item to the game list, and each stack that the mirror holds of it to its collection. Returns the
    /// latter.
    std::vector<Inventory> AddRecords(const CatalogItem& item);
    void AddNewCatalogItems(const AddCatalogItemsArgs& args);
    void GetMissingInventory(const std::vector<std::string>& itemIds, const InventoriesAction& action);
    Routine FetchMissingInventory(std::vector<std::string> itemIds, InventoriesAction action);

    // Operations (inventory_operations.cpp)

    void ExecuteGameInventoryOperations(const GameInventoryOperation& operation);
    void ClaimInventory(const ClaimInventoryRequest& request);
    void AddOrUpdate(const AddOrUpdateOperation& operation, const std::string& location,
                     const std::string& collectionId);
    void ApplyItem(const InventoryItem& requested, bool isOverwrite, const std::string& collectionId, Change& change);
    /// `held` has been taken out of its list; its successor goes to the end.
    void UpdateInventory(const CatalogItem& item, const InventoryItem& requested, Inventory held, bool isOverwrite,
                         const std::string& collectionId, Change& change);
    void AddInventoryItem(const CatalogItem& item, const InventoryItem& requested, const std::string& collectionId);
    void AddUpdateBundle(const CatalogItem& bundle, Change& change);
    void DeleteInventoryOperation(const std::vector<std::string>& itemIds, const std::string& collectionId);
    /// A gain is a "source" event and a loss a "sink".
    void LogAnalyticsSourceSinkEvents(const Inventory& record, int change, const std::string& location);

    Asset<GameInventoryData> m_GameInventory;
    Asset<BackendPlayerInventoryData> m_Mirror;
    Asset<BackendCatalogItemsData> m_Catalog;
    Asset<ExecuteGameInventoryOperationEvent> m_OperationEvent;
    Asset<ClaimInventoryRequestEvent> m_ClaimEvent;
    Asset<AddCatalogItemsEvent> m_AddCatalogItemsEvent;
    Asset<GameInventoryChangedEvent> m_ChangedEvent;
    Asset<AnalyticsLogEvent> m_Analytics;
};

}  // namespace NORV::Velkor
