/*
 * Looks up and edits the local copies of the catalogue, the owned stacks and the game's own
 * entries. The lookups hand back pointers or references into the stored containers, which adding
 * or replacing entries can invalidate, whereas the queries by kind return copies. A missing
 * collection or item gives null, an empty list or the empty catalogue item, so callers test the
 * result rather than catch an error.
 */
#include "economy/data/game_inventory_data.h"

#include <algorithm>

#include "platform/base/json_record.h"
#include "platform/base/log.h"

namespace NORV::Velkor {
namespace {

std::vector<Inventory> OfKind(const std::vector<Inventory>& entries, InventoryKind kind) {
    std::vector<Inventory> found;
    std::ranges::copy_if(entries, std::back_inserter(found),
                         [&](const Inventory& entry) { return entry.kind == kind; });
    return found;
}

// Finds the first element whose member equals the value. A null list is accepted, so the result of
// a map lookup can be passed straight in.
template <class List, class Value, class Member>
auto* FindBy(List* list, const Value& value, Member member) {
    // The cast gives this return the same pointer type as the one below, const or not as the list
    // is; a bare nullptr would not let auto* be deduced.
    if (!list) return static_cast<decltype(list->data())>(nullptr);
    const auto found = std::ranges::find(*list, value, member);
    return found == list->end() ? nullptr : &*found;
}

}  // namespace

DEFINE_JSON(ItemToTransfer, (), (item, onlyDelete));

const CatalogItem& BackendCatalogItemsData::GetCatalogItemById(const std::string& itemId) const {
    const CatalogItem* item = Value().Find(itemId);
    // The fallback is a member, so the returned reference stays valid after the call; a temporary
    // would not.
    return item ? *item : nullCatalogItem;
}

std::optional<InventoryItem> BackendCatalogItemsData::GetInventoryItem(const std::string& itemId) const {
    const CatalogItem* item = Value().Find(itemId);
    if (!item) return std::nullopt;
    return InventoryItem{.Id = itemId, .Type = item->Type, .Amount = 1};
}

StacksByItemId* BackendPlayerInventoryData::GetInventoryItemsByCollection(const std::string& collectionId) {
    auto* collection = FindBy(&Value(), collectionId, &BackendPlayerInventoryConfig::collectionId);
    return collection ? &collection->inventoryItems : nullptr;
}

InventoryItem* BackendPlayerInventoryData::GetInventoryItem(const std::string& itemId, bool isExactStack,
                                                            const std::string& stackId,
                                                            const std::string& collectionId) {
    StacksByItemId* collection = GetInventoryItemsByCollection(collectionId);
    std::vector<InventoryItem>* stacks = collection ? collection->Find(itemId) : nullptr;
    // An item id may be present with no stacks left, and front() on an empty list is undefined.
    if (!stacks || stacks->empty()) return nullptr;
    return isExactStack ? FindBy(stacks, stackId, &InventoryItem::StackId) : &stacks->front();
}

bool BackendPlayerInventoryData::CheckIfInventoryItemExists(const std::string& itemId) const {
    // Searches all collections, unlike GetInventoryItem, which looks in one.
    return !GetUserCollectionIds(itemId).empty();
}

std::vector<std::string> BackendPlayerInventoryData::GetUserCollectionIds(const std::string& itemId) const {
    std::vector<std::string> ids;
    for (const BackendPlayerInventoryConfig& collection : Value()) {
        // Tests the key alone, so an id with an empty stack list still counts.
        if (collection.inventoryItems.contains(itemId)) ids.push_back(collection.collectionId);
    }
    return ids;
}

void BackendPlayerInventoryData::AddInventoryItem(const InventoryItem& item, const std::string& collectionId) {
    if (StacksByItemId* collection = GetInventoryItemsByCollection(collectionId)) {
        (*collection)[item.Id].push_back(item);
        return;
    }
    // The first item of an unknown collection creates that collection, holding this single stack.
    Value().push_back({collectionId, {{item.Id, {item}}}});
}

std::vector<Inventory> GameInventoryData::GetPlayerInventories(InventoryKind kind,
                                                               const std::string& collectionId) const {
    const std::vector<Inventory>* collection = Value().userInventoryData.Find(collectionId);
    return collection ? OfKind(*collection, kind) : std::vector<Inventory>();
}

std::vector<Inventory> GameInventoryData::GetGameInventories(InventoryKind kind) const {
    return OfKind(Value().gameInventoryData, kind);
}

const Inventory* GameInventoryData::FindPlayerInventory(InventoryKind kind, const std::string& collectionId) const {
    return FindBy(Value().userInventoryData.Find(collectionId), kind, &Inventory::kind);
}

const Inventory* GameInventoryData::GetInventory(const std::string& itemId, bool isPlayerInventory,
                                                 const std::string& collectionId) const {
    const auto* entries = isPlayerInventory ? Value().userInventoryData.Find(collectionId) : &Value().gameInventoryData;
    // With several stacks of one item, this gives the first entry only.
    return FindBy(entries, itemId, &Inventory::itemId);
}

void GameInventoryData::ReplaceUserInventoryByItemId(Inventory entry, const std::string& collectionId) {
    // This test also proves that the collection exists and holds the item, so the dereference and
    // the erase below have something to work on. Nothing is added when it fails.
    if (!GetInventory(entry.itemId, true, collectionId)) {
        Log::Error(":: Not found to update inventory");
        return;
    }
    std::vector<Inventory>& entries = *GetPlayerInventoryByCollectionId(collectionId);
    const auto last = std::ranges::find(entries.rbegin(), entries.rend(), entry.itemId, &Inventory::itemId);
    // A reverse iterator's base() points one past its element, so it is advanced first. For
    // entries A, B, A and a new A, the search stops at index 2 and exactly that one is erased,
    // leaving A, B and then the new entry. The replacement goes to the end, so the order can
    // change.
    entries.erase(std::next(last).base());
    entries.push_back(std::move(entry));
}

// Indexing creates the player's collection when it is missing, where
// GetPlayerInventoryByCollectionId would give null. The collection id is ignored for the game's
// own list, and duplicates are kept.
void GameInventoryData::AddInventory(Inventory entry, bool isPlayerInventory, const std::string& collectionId) {
    (isPlayerInventory ? Value().userInventoryData[collectionId] : Value().gameInventoryData)
        .push_back(std::move(entry));
}

std::vector<Inventory>* GameInventoryData::GetPlayerInventoryByCollectionId(const std::string& collectionId) {
    return Value().userInventoryData.Find(collectionId);
}

}  // namespace NORV::Velkor
