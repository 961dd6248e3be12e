/*
 * Applies additions, updates and deletions to the game's records and to the mirror of the player's
 * stacks, so that both tell the same story. Operations and claims meet in AddOrUpdate, which sends
 * each item through ApplyItem to be added, merged with a held stack or, for a bundle, unfolded
 * into its contents. A Change collects the results on the way, so that the answer and the changed
 * event go out once, after the last item. Deletions raise an event of their own.
 */
#include <algorithm>

#include "backend/inventory/inventory_manager.h"
#include "economy/data/game_inventory_data.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

/// The record of the requested stack; failing that, the item's first record; failing that, the end.
std::vector<Inventory>::iterator FindHeld(std::vector<Inventory>& records, const std::string& itemId,
                                          const std::string& stackId) {
    // With stacks "a" and "b" of one item, a request for "b" finds the second record, and a
    // request for "c" falls back to the first, "a".
    const auto exact = std::ranges::find_if(
        records, [&](const Inventory& record) { return record.itemId == itemId && record.stackId == stackId; });
    return exact != records.end() ? exact : std::ranges::find(records, itemId, &Inventory::itemId);
}

}  // namespace

void InventoryManager::ExecuteGameInventoryOperations(const GameInventoryOperation& operation) {
    if (operation.addOrUpdate && !operation.addOrUpdate->inventoryItems.empty()) {
        AddOrUpdate(*operation.addOrUpdate, operation.location, operation.collectionId);
    }
    // Runs after the additions, so an id that stands in both parts is added first and then
    // deleted.
    if (!operation.deleteIds.empty()) DeleteInventoryOperation(operation.deleteIds, operation.collectionId);
}

void InventoryManager::ClaimInventory(const ClaimInventoryRequest& request) {
    AddOrUpdateOperation operation{.inventoryItems = request.inventoryItems,
                                   .updateResponse = request.claimedInventoriesAction};
    for (const std::string& itemId : request.inventoryItemsId) {
        // An id for which the catalogue has no item is left out of the claim without an error.
        if (const auto item = m_Catalog->GetInventoryItem(itemId)) operation.inventoryItems.push_back(*item);
    }
    AddOrUpdate(operation, "", DefaultCollection);
}

void InventoryManager::AddOrUpdate(const AddOrUpdateOperation& operation, const std::string& location,
                                   const std::string& collectionId) {
    Change change{location, {.isOverWriteValue = operation.isOverWriteValue}};
    for (const InventoryItem& requested : operation.inventoryItems) {
        ApplyItem(requested, operation.isOverWriteValue, collectionId, change);
    }
    // Must come before the event, which moves the list away. Both go out even when no item could
    // be applied.
    operation.updateResponse(change.applied.updatedInventories);
    m_ChangedEvent->Raise({.updatedGameInventory = std::move(change.applied)});
}

void InventoryManager::ApplyItem(const InventoryItem& requested, bool isOverwrite, const std::string& collectionId,
                                 Change& change) {
    const CatalogItem& item = m_Catalog->GetCatalogItemById(requested.Id);
    // An empty id marks an item that the catalogue does not know; the request is dropped and does
    // not appear in the answer.
    if (item.Id.empty()) return;
    if (item.IsBundle()) return AddUpdateBundle(item, change);

    // Reports the requested amount, not the new total: a gain of 3 on a held 5 is reported as 3.
    change.applied.updatedInventories.push_back(GetGameInventory(item, &requested));
    change.applied.requestedItems.push_back(requested);
    std::vector<Inventory>& records = m_GameInventory->Value().userInventoryData[collectionId];
    const auto found = FindHeld(records, item.Id, requested.StackId);
    if (found == records.end()) return AddInventoryItem(item, requested, collectionId);
    // Taken out before the erase, which invalidates the iterator; UpdateInventory still needs the
    // old count and stack id.
    Inventory held = std::move(*found);
    records.erase(found);
    UpdateInventory(item, requested, std::move(held), isOverwrite, collectionId, change);
}

void InventoryManager::UpdateInventory(const CatalogItem& item, const InventoryItem& requested, Inventory held,
                                       bool isOverwrite, const std::string& collectionId, Change& change) {
    InventoryItem updated = requested;
    // With 5 held, a request of 3 gives 3 when overwriting and 8 when adding, and a request of -2
    // adds up to 3. A request without an amount leaves 5 either way.
    updated.Amount = isOverwrite ? requested.Amount.value_or(held.count) : held.count + requested.Amount.value_or(0);
    if (updated.StackId.empty()) updated.StackId = held.stackId;
    m_GameInventory->AddInventory(GetGameInventory(item, &updated), true, collectionId);

    InventoryItem* mirrored = m_Mirror->GetInventoryItem(item.Id, true, held.stackId, collectionId);
    // The mirror may not know the held stack id, so a second look-up goes by the item alone.
    if (!mirrored) mirrored = m_Mirror->GetInventoryItem(item.Id, false, "", collectionId);
    if (mirrored) {
        mirrored->Amount = updated.Amount;
        mirrored->StackId = updated.StackId;
    }
    // Only the difference is logged: going from 5 to 3 passes -2, and an unchanged count logs
    // nothing.
    if (*updated.Amount != held.count)
        LogAnalyticsSourceSinkEvents(held, *updated.Amount - held.count, change.location);
}

void InventoryManager::AddInventoryItem(const CatalogItem& item, const InventoryItem& requested,
                                        const std::string& collectionId) {
    const Inventory record = GetGameInventory(item, &requested);
    m_GameInventory->AddInventory(record, true, collectionId);
    InventoryItem stack = requested;
    // Balances are read from the stacks of type "currency", which a request need not say.
    stack.Type = item.Type;
    m_Mirror->AddInventoryItem(stack, collectionId);
    // Nothing was held before, so the whole requested amount is the change.
    if (requested.Amount) LogAnalyticsSourceSinkEvents(record, *requested.Amount, "AddInventoryItem");
}

void InventoryManager::AddUpdateBundle(const CatalogItem& bundle, Change& change) {
    for (const ItemReference& content : bundle.ItemReferences) {
        InventoryItem requested{.Id = content.Id, .StackId = DefaultStack, .Type = "catalogItem"};
        // This is a copy, so setting the amount below leaves the mirror alone. It keeps the held
        // stack's id, which lets ApplyItem find that stack again.
        if (const InventoryItem* held = m_Mirror->GetInventoryItem(content.Id)) requested = *held;
        requested.Amount = content.Amount;
        // Adds rather than overwrites: 10 held and 5 in the bundle make 15. A content that is
        // itself a bundle is unfolded in the same way, so bundles must not contain each other in a
        // circle.
        ApplyItem(requested, false, DefaultCollection, change);
    }
}

void InventoryManager::DeleteInventoryOperation(const std::vector<std::string>& itemIds,
                                                const std::string& collectionId) {
    DeletedGameInventory deleted;
    std::vector<Inventory>& records = m_GameInventory->Value().userInventoryData[collectionId];
    for (const std::string& itemId : itemIds) {
        const auto found = std::ranges::find(records, itemId, &Inventory::itemId);
        // An id without a record in this collection is passed over, and its stacks in the mirror
        // are then left as they are.
        if (found == records.end()) continue;
        deleted.deletedInventories.push_back(std::move(*found));
        records.erase(found);
        if (StacksByItemId* mirrored = m_Mirror->GetInventoryItemsByCollection(collectionId)) mirrored->erase(itemId);
    }
    // Raised even when nothing was found, with an empty list.
    m_ChangedEvent->Raise({.deletedGameInventory = std::move(deleted)});
}

void InventoryManager::LogAnalyticsSourceSinkEvents(const Inventory& record, int change, const std::string& location) {
    // The event's name carries the direction and the value has no sign, so -2 becomes a "sink" of
    // 2. A change of 0, which a new item can bring, counts as a "source".
    m_Analytics->Log(change < 0 ? "sink" : "source", {{"item_id", record.itemId},
                                                      {"item_type", record.contentType},
                                                      {"item_name", record.itemName},
                                                      {"value", std::abs(change)},
                                                      {"placement", location}});
}

}  // namespace NORV::Velkor
