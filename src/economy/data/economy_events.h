#pragma once
/// How features change the local inventory after the server has answered, and how they announce what was won.

#include "core/data/scriptable_event.h"
#include "economy/data/inventory.h"

namespace NORV::Velkor {

using InventoriesAction = Action<const std::vector<Inventory>&>;

struct AddOrUpdateOperation {
    /// The amounts are the new counts rather than changes.
    bool isOverWriteValue = false;
    std::vector<InventoryItem> inventoryItems;
    /// Receives one entry for each applied item, with the amount that was asked for.
    InventoriesAction updateResponse;
};

struct GameInventoryOperation {
    std::optional<AddOrUpdateOperation> addOrUpdate;
    /// Catalogue ids to remove.
    std::vector<std::string> deleteIds;
    /// Who asked, for the analytics.
    std::string location;
    std::string collectionId = DefaultCollection;
};

class ExecuteGameInventoryOperationEvent : public ScriptableEvent<GameInventoryOperation> {
public:
    /// Adds granted amounts to what is held.
    void Add(std::vector<InventoryItem> items, std::string location, InventoriesAction onApplied = {},
             std::string collectionId = DefaultCollection);
    /// Takes stacks as the server now holds them.
    void Overwrite(std::vector<InventoryItem> items, std::string location, InventoriesAction onApplied = {},
                   std::string collectionId = DefaultCollection);
};

struct UpdatedGameInventory {
    /// Each count is the change, or the new count when overwriting.
    std::vector<Inventory> updatedInventories;
    std::vector<InventoryItem> requestedItems;
    bool isOverWriteValue = false;
};

struct DeletedGameInventory {
    std::vector<Inventory> deletedInventories;
};

/// Exactly one part is set.
struct GameInventoryChangedArgs {
    std::optional<UpdatedGameInventory> updatedGameInventory;
    std::optional<DeletedGameInventory> deletedGameInventory;
};

class GameInventoryChangedEvent : public ScriptableEvent<GameInventoryChangedArgs> {};

struct ClaimInventoryRequest {
    std::vector<InventoryItem> inventoryItems;
    /// One of each.
    std::vector<std::string> inventoryItemsId;
    InventoriesAction claimedInventoriesAction;
};

class ClaimInventoryRequestEvent : public ScriptableEvent<ClaimInventoryRequest> {};

struct AddCatalogItemsArgs {
    std::vector<CatalogItem> addCatalogItems;
};

class AddCatalogItemsEvent : public ScriptableEvent<AddCatalogItemsArgs> {};

struct RewardClaimedArg {
    std::vector<Inventory> rewards;
    /// Bought rather than earned.
    bool isPurchased = false;
    /// Shown before the balance holds it: the result screen's bonus is paid with the play's rewards, in the garage.
    bool isPaidLater = false;
};

/// The unnamed asset shows the reward popup; `Events::GiftSentReward` confirms a gift.
class RewardClaimedScriptableEvent : public ScriptableEvent<RewardClaimedArg> {};

class UpdateEarnedCurrencyAnalyticsEvent : public ScriptableEvent<std::vector<Inventory>> {};

/// The ids of cars that have become the player's.
class UnlockCarsScriptableEvent : public ScriptableEvent<std::vector<std::string>> {};

struct LevelUpdateArg {
    std::string oldLevel;
    std::string nextLevel;
    bool updatedFromTutorial = false;
    std::vector<Inventory> rewards;
    Action<> OnLevelViewHide;
};

class LevelUpdateScriptableEvent : public ScriptableEvent<LevelUpdateArg> {};

namespace Events {
inline constexpr AssetKey<RewardClaimedScriptableEvent> GiftSentReward{"GiftSentReward"};
/// The player's new total experience.
inline constexpr AssetKey<IntScriptableEvent> UpdatePlayerXp{"UpdatePlayerXp"};
/// Asks for the saved-data record of every owned car that has none yet.
inline constexpr AssetKey<SimpleScriptableEvent> GrantCarCharacterIfRequired{"GrantCarCharacterIfRequired"};
/// The player obtained the item with this catalogue id.
inline constexpr AssetKey<StringScriptableEvent> InventoryItemObtained{"InventoryItemObtained"};
/// The inventory has been loaded afresh: `CurrencyManager` announces every balance as it first stands.
inline constexpr AssetKey<SimpleScriptableEvent> InitializeCurrencies{"InitializeCurrencies"};
}  // namespace Events

}  // namespace NORV::Velkor
