/*
 * Joins the partial answers of a long read into one list, with one coroutine following
 * continuation tokens and the other working through a list of ids. Both stop at the first error
 * and return it together with the items gathered before it.
 */
#include "backend/services/collection_reader.h"

#include "backend/take_batch.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace NORV::Velkor {

// The id is taken by value, because a reference could dangle once the coroutine has suspended.
RoutineOf<PagedResult<InventoryItem>> ReadCollection(std::string collectionId) {
    PagedResult<InventoryItem> all;
    GetInventoryRequest request{.CollectionId = std::move(collectionId)};
    do {
        const BackendAnswer<InventoryPage> page = co_await BackendClient::Instance().Ask(request);
        all.error = page.error;
        if (page.error) break;
        Log::Info("User Inventory Response " + ToJson(page.result));
        all.items.insert(all.items.end(), page.result.Items.begin(), page.result.Items.end());
        // The same request is sent again with the new token; a blank token marks the last page.
        request.ContinuationToken = page.result.ContinuationToken;
    } while (!IsBlank(request.ContinuationToken));
    co_return all;
}

RoutineOf<PagedResult<CatalogItem>> ReadCatalogItems(std::vector<std::string> ids) {
    PagedResult<CatalogItem> all;
    do {
        const GetCatalogItemsRequest request{TakeBatch(ids, MaxItemsPerCall)};
        BackendAnswer<CatalogItemsResult> batch = co_await BackendClient::Instance().Ask(request);
        all.error = batch.error;
        std::ranges::move(batch.result.Items, std::back_inserter(all.items));
    } while (!all.error && !ids.empty());
    co_return all;
}

}  // namespace NORV::Velkor
