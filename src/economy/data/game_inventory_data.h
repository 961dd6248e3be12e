#pragma once
/// The economy as the phone holds it: two mirrors of the back-end, and the game's own view built from them.
/// Pointers into these assets hold until the next inventory operation; keep a copy for longer.

#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"
#include "platform/base/delegate.h"

#include <memory>

namespace NORV::Velkor {

class InventoryInformation;

/// The catalogue, by item id.
class BackendCatalogItemsData : public BaseScriptableData<OrderedMap<std::string, CatalogItem>> {
public:
    /// `nullCatalogItem`, whose id is empty, for an unknown id.
    const CatalogItem& GetCatalogItemById(const std::string& itemId) const;
    /// A stack of one.
    std::optional<InventoryItem> GetInventoryItem(const std::string& itemId) const;

    const CatalogItem nullCatalogItem{};
};

using StacksByItemId = OrderedMap<std::string, std::vector<InventoryItem>>;

struct BackendPlayerInventoryConfig {
    std::string collectionId;
    StacksByItemId inventoryItems;
};

/// The stacks that the player owns, by collection.
class BackendPlayerInventoryData : public BaseScriptableData<std::vector<BackendPlayerInventoryConfig>> {
public:
    StacksByItemId* GetInventoryItemsByCollection(const std::string& collectionId);
    /// The item's first stack, or with `isExactStack` the one of that stack id.
    InventoryItem* GetInventoryItem(const std::string& itemId, bool isExactStack = false,
                                    const std::string& stackId = {},
                                    const std::string& collectionId = DefaultCollection);
    bool CheckIfInventoryItemExists(const std::string& itemId) const;
    std::vector<std::string> GetUserCollectionIds(const std::string& itemId) const;
    void AddInventoryItem(const InventoryItem& item, const std::string& collectionId = DefaultCollection);
};

struct GameInventoryConfig {
    /// One entry for each owned stack, by collection.
    OrderedMap<std::string, std::vector<Inventory>> userInventoryData;
    /// One entry for each catalogue item.
    std::vector<Inventory> gameInventoryData;
};

using InventoryInformationPtr = std::shared_ptr<InventoryInformation>;
using InventoryInformationMap = OrderedMap<std::string, InventoryInformationPtr>;

class GameInventoryData : public BaseScriptableData<GameInventoryConfig> {
public:
    /// Empty for an unknown collection.
    std::vector<Inventory> GetPlayerInventories(InventoryKind kind,
                                                const std::string& collectionId = DefaultCollection) const;
    std::vector<Inventory> GetGameInventories(InventoryKind kind) const;

    /// The collection's first entry of kind T, such as `SimpleNitro`.
    template <class T>
    const Inventory* GetPlayerInventory(const std::string& collectionId = DefaultCollection) const {
        return FindPlayerInventory(T::Kind, collectionId);
    }

    const Inventory* GetInventory(const std::string& itemId, bool isPlayerInventory,
                                  const std::string& collectionId = DefaultCollection) const;
    /// Drops the last entry of that item and appends the new one.
    void ReplaceUserInventoryByItemId(Inventory entry, const std::string& collectionId = DefaultCollection);
    void AddInventory(Inventory entry, bool isPlayerInventory, const std::string& collectionId = DefaultCollection);
    std::vector<Inventory>* GetPlayerInventoryByCollectionId(const std::string& collectionId);

    // Handles for screens (inventory_information.h). Unknown items are fetched; a handle that is let go hears no more.

    InventoryInformationPtr GetInventoryInformation(const std::string& itemId, ImageType imageType);
    InventoryInformationPtr GetInventoryInformation(const std::string& itemId);
    InventoryInformationMap GetInventoriesInformation(const std::vector<std::string>& itemIds);
    InventoryInformationMap GetInventoriesInformation(const OrderedMap<std::string, ImageType>& imageTypes);
    void ProcessImageForInventory(const Inventory& entry, ImageType imageType, InventoryInformation& information);

    /// Answered by the inventory manager with the entries that it had to fetch.
    Multicast<const std::vector<std::string>&, const Action<const std::vector<Inventory>&>&> OnGetMissingInventory;

private:
    using ImageRequests = OrderedMap<std::string, std::optional<ImageType>>;

    const Inventory* FindPlayerInventory(InventoryKind kind, const std::string& collectionId) const;
    InventoryInformationMap Describe(const ImageRequests& requests);
    void Fill(InventoryInformation& information, const Inventory& entry, std::optional<ImageType> imageType);
};

struct ItemToTransfer {
    InventoryItem item;
    /// The target collection already holds the item, so it is only removed from the default one.
    bool onlyDelete = false;
};
DECLARE_JSON(ItemToTransfer);

struct InventoryTransferConfig {
    StacksByItemId itemsInDefaultCollection;
    /// By target collection.
    OrderedMap<std::string, std::vector<ItemToTransfer>> itemsInQueue;
};

/// The state of moving items out of the default collection into their own.
class InventoryTransferConfigData : public BaseScriptableData<InventoryTransferConfig> {
public:
    /// Target collection, ids to look for in the default collection, ids already in the target.
    Multicast<const std::string&, const std::vector<std::string>&, const std::vector<std::string>&> itemsToCheck;
    /// Target collection and what has arrived in it.
    Multicast<const std::string&, const std::vector<InventoryItem>&> transferredItemsResponse;
};

}  // namespace NORV::Velkor
