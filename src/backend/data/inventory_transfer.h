#pragma once
/// The records of "Transfer Inventory Items To Collection", which moves rims and parts out of the default collection.

#include "backend/data/function_records.h"
#include "economy/data/game_inventory_data.h"

namespace NORV::Velkor {

struct TransferInventoryItemsRequest : BackendCommonFunctionRequest {
    /// By target collection. The result names only one, so a request holds only one.
    OrderedMap<std::string, std::vector<ItemToTransfer>> itemsToTransfer;
};
DECLARE_JSON(TransferInventoryItemsRequest);

struct TransferInventoryItemsResult : BackendCommonFunctionResult {
    std::string collectionId;
    /// As the target collection now holds them.
    std::vector<InventoryItem> transferedItems;
    std::vector<InventoryItem> failedItems;
};
DECLARE_JSON(TransferInventoryItemsResult);

namespace Constant {
inline constexpr const char* FunctionTransferInventoryItemsToCollection = "Transfer Inventory Items To Collection";
}

}  // namespace NORV::Velkor
