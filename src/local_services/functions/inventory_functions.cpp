/*
 * Spends consumable items and moves items out of the default collection into another one. Both
 * handlers check an item's content type in the title's catalog before they touch the player's
 * inventory. Consuming fails as a whole when a check fails, while a transfer sorts its entries one
 * by one into moved and failed.
 */
#include "backend/data/inventory_transfer.h"
#include "local_services/functions/register_functions.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

ConsumeInventoryResult ConsumeInventory(FunctionCall& call, const ConsumeInventoryRequest& request) {
    Require(request.amount > 0, "The amount must be positive");
    Require(call.title.Item(request.itemId).ContentType == "SimpleNitro", "That item cannot be consumed");
    call.player.Take(request.itemId, request.amount);
    return {};
}

/// Balances, cars and the like count only in the default collection, and so must stay there.
bool IsMovable(const CatalogItem& item) {
    static const std::vector<std::string> Fixed = {"Currency",    "Car",       "CarEngine",
                                                   "SimpleNitro", "SpinWheel", "EngineFailedStack"};
    // A type not listed may move, so a new type that counts only in the default collection has to
    // be added above.
    return std::ranges::count(Fixed, item.ContentType) == 0;
}

TransferInventoryItemsResult TransferItems(FunctionCall& call, const TransferInventoryItemsRequest& request) {
    // An empty request is refused too, which keeps the dereference of begin() below valid.
    Require(request.itemsToTransfer.size() == 1, "A request moves items into one collection");
    const auto& [collection, entries] = *request.itemsToTransfer.begin();
    Require(collection != DefaultCollection, "The items are already in that collection");

    TransferInventoryItemsResult result{.collectionId = collection};
    for (const ItemToTransfer& entry : entries) {
        // Amounts, and whether the target already holds the item, come from our own records.
        const std::optional<InventoryItem> stack = call.player.FindItem(entry.item.Id);
        if (!stack || !IsMovable(call.title.Item(stack->Id))) {
            // An entry that is not held or may not move is handed back as it was sent, and the
            // rest still go on.
            result.failedItems.push_back(entry.item);
            continue;
        }
        call.player.RemoveItem(*stack);
        const std::optional<InventoryItem> held = call.player.FindItem(stack->Id, collection);
        // An item the target already holds is reported as it stands there, and the amounts are not
        // added up; otherwise the whole stack is put there.
        result.transferedItems.push_back(held ? *held : call.player.PutItem(*stack, collection));
    }
    return result;
}

}  // namespace

void RegisterInventoryFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionConsumeInventory, ConsumeInventory);
    functions.AddPlain(Constant::FunctionTransferInventoryItemsToCollection, TransferItems);
}

}  // namespace NORV::LocalServices
