#pragma once
/// Requests to the back-end that several of the garage's managers make.

#include "economy/data/inventory.h"
#include "platform/base/delegate.h"

namespace NORV::Velkor {

struct RuntimeOfferConfig;

struct CatalogLookUp {
    /// An id that the catalogue lacks has no entry.
    std::vector<Inventory> items;
    /// Some of the ids could not be asked for.
    bool hasFailed = false;
};

/// Answers exactly once: at once when the game already knows every item.
void LookUpCatalogItems(std::vector<std::string> itemIds, Action<const CatalogLookUp&> onDone);

/// Reads one collection of the player's inventory, logging each page after `logPrefix`. An error is logged and ends it.
void ReadInventoryCollection(std::string collectionId, std::string logPrefix,
                             Action<const std::vector<InventoryItem>&> onRead);

/// Has the back-end make the character that will hold an owned car's saved data, and then fetches that data.
void GrantCarCharacter(const Inventory& car, std::string location);

/// Null, and logged, unless the title has such an offer and it gives something.
const RuntimeOfferConfig* FindRuntimeOffer(const std::string& guid);
/// Has the store buy the offer. The answer is whether it did, and what was granted in all collections.
void BuyRuntimeOffer(const RuntimeOfferConfig& offer, Action<bool, const std::vector<InventoryItem>&> onAnswer);

/// Takes over the balances that a cloud function has answered with.
void ApplyBalances(const std::vector<Currency>& balances, std::string location);

}  // namespace NORV::Velkor
