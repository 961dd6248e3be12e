/*
 * Gives the item transfer's request and result their JSON form, each built on the common function
 * record.
 */
#include "backend/data/inventory_transfer.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(TransferInventoryItemsRequest, (BackendCommonFunctionRequest), (itemsToTransfer));
DEFINE_JSON(TransferInventoryItemsResult, (BackendCommonFunctionResult), (collectionId, transferedItems, failedItems));

}  // namespace NORV::Velkor
