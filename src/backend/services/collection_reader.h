#pragma once

#include "platform/backend_client/records.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

/// What a series of pages brought before it ended, at the last page or at an error.
template <class Item>
struct PagedResult {
    std::vector<Item> items;
    std::optional<BackendError> error;
};

/// Every stack of one of the player's collections, a page at a time.
RoutineOf<PagedResult<InventoryItem>> ReadCollection(std::string collectionId);
/// The catalogue items with those ids, in as many calls as it takes, and always at least one.
RoutineOf<PagedResult<CatalogItem>> ReadCatalogItems(std::vector<std::string> ids);

}  // namespace NORV::Velkor
