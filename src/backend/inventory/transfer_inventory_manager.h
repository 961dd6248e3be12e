#pragma once

#include "backend/data/cloud_function.h"
#include "backend/data/inventory_transfer.h"
#include "core/base/manager.h"

namespace NORV::Velkor {

/// Moves rims and parts that lie in the default collection into their own, one batch at a time. A batch that fails is
/// dropped; the next start finds its items again.
class TransferInventoryManager : public VelkorManager {
protected:
    void OnManagerCreate() override;

private:
    void CheckForItemsInDefaultCollection(const std::string& collectionId, const std::vector<std::string>& itemsToCheck,
                                          const std::vector<std::string>& itemsInCollection);
    void TransferNextBatch();
    void OnTransferred(const FunctionAnswer<TransferInventoryItemsResult>& answer);
    void MirrorMove(const InventoryItem& item, const std::string& collectionId);

    Asset<InventoryTransferConfigData> m_Transfers;
    bool m_IsTransferInProgress = false;
};

}  // namespace NORV::Velkor
