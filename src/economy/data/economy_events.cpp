/*
 * Wraps granted or server-held stacks into one inventory operation and raises it. Both methods
 * differ only in the flag that tells listeners whether amounts are changes or new counts.
 */
#include "economy/data/economy_events.h"

namespace NORV::Velkor {

void ExecuteGameInventoryOperationEvent::Add(std::vector<InventoryItem> items, std::string location,
                                             InventoriesAction onApplied, std::string collectionId) {
    // The empty braces are the ids to delete, so this operation removes nothing.
    Raise({AddOrUpdateOperation{false, std::move(items), onApplied}, {}, std::move(location), std::move(collectionId)});
}

void ExecuteGameInventoryOperationEvent::Overwrite(std::vector<InventoryItem> items, std::string location,
                                                   InventoriesAction onApplied, std::string collectionId) {
    Raise({AddOrUpdateOperation{true, std::move(items), onApplied}, {}, std::move(location), std::move(collectionId)});
}

}  // namespace NORV::Velkor
