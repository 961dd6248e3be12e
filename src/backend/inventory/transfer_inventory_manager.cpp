/*
 * Queues items that lie in the default collection but belong in another, and sends the queues to
 * the back-end one batch at a time. A check adds entries under the target collection and starts a
 * transfer if none is running. The answer moves the local copies, tells the listeners and starts
 * the next batch, so the chain runs until the queues are empty.
 */
#include "backend/inventory/transfer_inventory_manager.h"

#include "backend/data/remote_settings.h"
#include "backend/take_batch.h"
#include "economy/data/economy_events.h"

namespace NORV::Velkor {

void TransferInventoryManager::OnManagerCreate() {
    m_Transfers->itemsToCheck.Add(this, &TransferInventoryManager::CheckForItemsInDefaultCollection);
}

void TransferInventoryManager::CheckForItemsInDefaultCollection(const std::string& collectionId,
                                                                const std::vector<std::string>& itemsToCheck,
                                                                const std::vector<std::string>& itemsInCollection) {
    InventoryTransferConfig& transfers = m_Transfers->Value();
    for (const auto& [itemId, stacks] : transfers.itemsInDefaultCollection) {
        if (stacks.empty() || std::ranges::count(itemsToCheck, itemId) == 0) continue;
        // An item that the target collection already holds needs no second copy there: an id found
        // in both lists is queued with the flag set, one found in the default collection alone
        // with it unset.
        const bool onlyDelete = std::ranges::count(itemsInCollection, itemId) > 0;
        transfers.itemsInQueue[collectionId].push_back({stacks.front(), onlyDelete});
    }
    if (!m_IsTransferInProgress) TransferNextBatch();
}

void TransferInventoryManager::TransferNextBatch() {
    const int batchSize = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.batchSizeForInventoryTransfer;
    for (auto& [collectionId, queue] : m_Transfers->Value().itemsInQueue) {
        if (queue.empty()) continue;
        const TransferInventoryItemsRequest request{.itemsToTransfer = {{collectionId, TakeBatch(queue, batchSize)}}};
        Log::Info("ABOUT TO CHANGE " + ToJson(request.itemsToTransfer));
        // Set ahead of the call, so that a check arriving while the batch is out merely adds to
        // the queue.
        m_IsTransferInProgress = true;
        // Returning here keeps it to one collection per call; what is left in this queue and the
        // others waits for the answer.
        return CallPlain<TransferInventoryItemsResult>(Constant::FunctionTransferInventoryItemsToCollection, request,
                                                       {this, &TransferInventoryManager::OnTransferred});
    }
}

void TransferInventoryManager::OnTransferred(const FunctionAnswer<TransferInventoryItemsResult>& answer) {
    const TransferInventoryItemsResult& result = answer.result;
    if (answer.Succeeded()) {
        Log::Info("Transfer Items to Collection : <color=white>" + result.collectionId + "</color>");
        // The local copies move before the response is raised, so its listeners already find the
        // items in their new collection.
        for (const InventoryItem& item : result.transferedItems) MirrorMove(item, result.collectionId);
        m_Transfers->transferredItemsResponse(result.collectionId, result.transferedItems);
    } else {
        Log::Error("Error in Transfering Items to Collection: " + answer.Message());
    }
    // Lowered after the listeners have run, so a check they trigger just queues its items, and the
    // call below picks those up. A failed batch takes the same path and does not hold up the rest.
    m_IsTransferInProgress = false;
    TransferNextBatch();
}

void TransferInventoryManager::MirrorMove(const InventoryItem& item, const std::string& collectionId) {
    // Without this, a later check would find the item here and queue it again.
    m_Transfers->Value().itemsInDefaultCollection.erase(item.Id);
    if (Asset<GameInventoryData>()->GetInventory(item.Id, true)) {
        const Asset<ExecuteGameInventoryOperationEvent> operations;
        operations->Raise({.deleteIds = {item.Id}});
        // The answer gives the stack as the collection now holds it, so a copy that was only deleted adds nothing.
        return operations->Overwrite({item}, "", {}, collectionId);
    }
    // The local inventory has not been built yet, and will be built from the mirror.
    const Asset<BackendPlayerInventoryData> mirror;
    if (StacksByItemId* defaults = mirror->GetInventoryItemsByCollection(DefaultCollection)) defaults->erase(item.Id);
    // An item that the collection's mirror already lists is left as it is, which avoids a second
    // entry for it.
    if (!mirror->GetInventoryItem(item.Id, false, "", collectionId)) mirror->AddInventoryItem(item, collectionId);
}

}  // namespace NORV::Velkor
