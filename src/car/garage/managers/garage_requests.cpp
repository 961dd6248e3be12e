/*
 * Turns callback-based back-end calls into simpler requests for the garage's managers. A catalogue
 * look-up asks for the ids the game doesn't know in batches, each sent when the one before has
 * been answered, and then reads the whole answer from GameInventoryData. An inventory read follows
 * continuation tokens from page to page and answers after the last. Results that change what the
 * player owns are passed on through events, so nothing is kept here between calls except in the
 * callbacks themselves.
 */
#include "car/garage/managers/garage_requests.h"

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_functions.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/runtime_offer_data.h"
#include "platform/backend_client/backend_client.h"

namespace NORV::Velkor {
namespace {

// Reads every id from GameInventoryData again, so items known before and items just fetched come
// back alike, in the order of `itemIds`. An id given twice yields two entries.
void AnswerLookUp(const std::vector<std::string>& itemIds, bool hasFailed, const Action<const CatalogLookUp&>& onDone) {
    CatalogLookUp lookUp{.hasFailed = hasFailed};
    for (const std::string& itemId : itemIds) {
        if (const Inventory* item = Asset<GameInventoryData>()->GetInventory(itemId, false))
            lookUp.items.push_back(*item);
    }
    onDone(lookUp);
}

// Calls itself once per batch until `unknown` is empty. If the limit were 2, five unknown ids
// would go out as 2, 2 and 1.
void FetchUnknownItems(std::vector<std::string> itemIds, std::vector<std::string> unknown,
                       Action<const CatalogLookUp&> onDone) {
    if (unknown.empty()) return AnswerLookUp(itemIds, false, onDone);

    const auto batchEnd = unknown.begin() + std::min<ptrdiff_t>(MaxItemsPerCall, std::ssize(unknown));
    const GetCatalogItemsRequest request{{unknown.begin(), batchEnd}};
    // Asked ids leave the list whatever the answer holds; otherwise an id that the catalogue lacks
    // would be requested for ever.
    unknown.erase(unknown.begin(), batchEnd);
    const auto onFetched = [=](const CatalogItemsResult& result) {
        if (!result.Items.empty()) Asset<AddCatalogItemsEvent>()->Raise({result.Items});
        FetchUnknownItems(itemIds, unknown, onDone);
    };
    // A failed batch ends the look-up: later batches are not sent, but what earlier ones brought
    // is still in the answer.
    const auto onError = [=](const BackendError& error) {
        Log::Error("GetMissingInventory failed: {}", error.Message);
        AnswerLookUp(itemIds, true, onDone);
    };
    BackendClient::Instance().Send(request, {ApplicationOwner(), onFetched}, {ApplicationOwner(), onError});
}

void ReadPages(GetInventoryRequest request, std::string logPrefix, std::vector<InventoryItem> itemsSoFar,
               Action<const std::vector<InventoryItem>&> onRead) {
    // Mutable because the callback changes its own copies of the request and the list. `onRead`
    // runs after the last page, so a caller gets the whole collection or, after an error, no call.
    const auto onPage = [=](const InventoryPage& page) mutable {
        Log::Info(logPrefix + ToJson(page));
        itemsSoFar.insert(itemsSoFar.end(), page.Items.begin(), page.Items.end());
        if (page.ContinuationToken.empty()) return onRead(itemsSoFar);
        request.ContinuationToken = page.ContinuationToken;
        ReadPages(request, logPrefix, std::move(itemsSoFar), onRead);
    };
    const auto onError = [](const BackendError& error) { Log::Error(error.Message); };
    BackendClient::Instance().Send(request, {ApplicationOwner(), onPage}, {ApplicationOwner(), onError});
}

}  // namespace

void LookUpCatalogItems(std::vector<std::string> itemIds, Action<const CatalogLookUp&> onDone) {
    std::vector<std::string> unknown = itemIds;
    std::erase_if(unknown, [](const std::string& id) { return Asset<GameInventoryData>()->GetInventory(id, false); });
    FetchUnknownItems(std::move(itemIds), std::move(unknown), std::move(onDone));
}

void ReadInventoryCollection(std::string collectionId, std::string logPrefix,
                             Action<const std::vector<InventoryItem>&> onRead) {
    ReadPages({.CollectionId = std::move(collectionId)}, std::move(logPrefix), {}, std::move(onRead));
}

void GrantCarCharacter(const Inventory& car, std::string location) {
    const auto onAnswer = [location](const FunctionAnswer<GrantCarCharacterResult>& answer) {
        // The stack keeps its marker, so a grant that was lost on the way is asked for again at the next start.
        if (answer.error) return;
        if (!answer.Succeeded()) return Log::Error(answer.Message());

        const InventoryItem& stack = answer.result.carInventoryItem;
        Asset<ExecuteGameInventoryOperationEvent>()->Overwrite({stack}, location);
        // The stack's id doubles as the id of the character. The car may not be in the container,
        // hence the check.
        if (const auto granted = Asset<CarContainer>()->GetCar(stack.Id)) granted->characterId = stack.StackId;
        Asset<BackendAddCharacterEvent>()->Raise({stack.StackId});
    };
    CallWrapped<GrantCarCharacterResult>(
        Constant::FunctionGrantCarCharacter,
        GrantCarCharacterRequest{.carName = car.itemName, .carInventoryId = car.itemId},
        {ApplicationOwner(), onAnswer});
}

const RuntimeOfferConfig* FindRuntimeOffer(const std::string& guid) {
    const RuntimeOfferConfig* offer = Asset<RuntimeOfferData>()->GetRuntimeOfferConfig(guid);
    if (offer && !offer->rewardItems.empty()) return offer;
    Log::Error("Couldn't find runtime offer config for guid: {}", guid);
    return nullptr;
}

void BuyRuntimeOffer(const RuntimeOfferConfig& offer, Action<bool, const std::vector<InventoryItem>&> onAnswer) {
    // Copies the guid, since `offer` is a reference that may not outlive the purchase.
    const auto onBought = [guid = offer.guid, onAnswer](
                              bool isBought, const OrderedMap<std::string, std::vector<InventoryItem>>& granted) {
        if (!isBought) Log::Error("Failed to purchase the runtime offer: {}", guid);
        std::vector<InventoryItem> stacks;
        // Joins the collections into one list and drops their names. A refused purchase is
        // answered too, with whatever was granted.
        for (const auto& [collection, items] : granted) stacks.insert(stacks.end(), items.begin(), items.end());
        onAnswer(isBought, stacks);
    };
    Asset<PurchaseRequestV2Event>()->Raise({offer, {ApplicationOwner(), onBought}});
}

void ApplyBalances(const std::vector<Currency>& balances, std::string location) {
    if (!balances.empty()) Asset<ExecuteGameInventoryOperationEvent>()->Overwrite(Cast(balances), std::move(location));
}

}  // namespace NORV::Velkor
