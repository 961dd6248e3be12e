/*
 * Turns the garage's stored data into plain answers and lists the JSON fields of its server calls.
 * The time, plate and default-car readers take loosely typed properties or title data and answer
 * with an empty value when the entry is absent, so callers need no JSON handling. On the buying
 * side, CurrencyPrices reduces an item's price list to currencies, and
 * PurchaseInventoryRequest::For picks one of them to fill the request.
 */
#include "car/garage/data/car_functions.h"

#include "car/garage/data/license_plates.h"
#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

struct DefaultCarOperation {
    ItemReference Item;
};
DEFINE_JSON(DefaultCarOperation, (), (Item));

// Nothing means that the key is absent. A key whose value cannot be read as a whole number still
// gives a time, made from 0 ticks, so callers that only test for presence see the property as set.
std::optional<DateTime> TimeProperty(const InventoryItem& stack, const char* key) {
    if (!stack.DisplayProperties.is_object() || !stack.DisplayProperties.contains(key)) return std::nullopt;
    const Json& ticks = stack.DisplayProperties.at(key);
    // The ticks may be stored as a JSON string or as a bare number; both are brought to text first
    // so that one parse serves them.
    return DateTime(TryFromJson<int64_t>(ticks.is_string() ? ticks.get<std::string>() : JsonText(ticks)).value_or(0));
}

}  // namespace

DEFINE_JSON(PurchaseCarV2Request, (), (itemId, discountPercentage, purchaseCurrencyType));
DEFINE_JSON(PurchaseCarFunctionResult, (UpdatedCurrencyResult), (inventoryItem));
DEFINE_JSON(GrantCarCharacterRequest, (), (carName, carInventoryId));
DEFINE_JSON(GrantCarCharacterResult, (BackendCommonFunctionResult), (carInventoryItem));
DEFINE_JSON(PurchaseInventoryRequest, (), (itemId, itemsToGrant, collectionId, currencyId, currencyAmount));
DEFINE_JSON(PurchaseInventoryItemResult, (UpdatedCurrencyResult), (purchasedInventoryItem));
DEFINE_JSON(FailedStackRequest, (), (currentEngineLevel, failedStackCount));
DEFINE_JSON(UpgradeCarEngineRequest, (),
            (isInsurance, previousEngineItemId, currentEngineItemId, failedStackRequest, carEngine, isDebugging,
             isEngineFailure, engineUpgradeProbability));
DEFINE_JSON(UpgradeCarEngineFunctionResult, (UpdatedCurrencyResult),
            (currentEngine, previousEngine, failedStackCount, isUpgradeSuccess));
DEFINE_JSON(GrantCarRentRewardsRequest, (), (playerCarRentalProgress, localDate));
DEFINE_JSON(GrantCarRentRewardsResult, (BackendCommonFunctionResult), (grantedRewards, playerCarRentalProgress));
DEFINE_JSON(CompleteCarRentalAdStageRequest, (), (stage));
DEFINE_JSON(CompleteCarRentalAdStageResult, (BackendCommonFunctionResult), (playerCarRentalProgress));
DEFINE_JSON(ApplyLicensePlateRequest, (), (plateId, carFriendlyId, currencyType, removePlate, affectedPlates),
            .OmitNull(&R::affectedPlates));
DEFINE_JSON(ApplyLicensePlateResult, (UpdatedCurrencyResult), (plateItem, affectedPlateItems));

std::optional<DateTime> UnlockTimeOf(const InventoryItem& carStack) {
    return TimeProperty(carStack, CarUnlockTimeProperty);
}

std::optional<DateTime> RentalEndOf(const InventoryItem& carStack) {
    return TimeProperty(carStack, CarRentalEndProperty);
}

std::string CarOfPlate(const InventoryItem& plateStack) {
    const auto car = plateStack.DisplayProperties.find(PlateCarProperty);
    // A plate whose property is there but is not text, such as null, counts as being on no car.
    return car != plateStack.DisplayProperties.end() && car->is_string() ? car->get<std::string>() : "";
}

std::string DefaultCarIdOf(const TextMap& titleData) {
    const std::string* operation = titleData.Find(Constant::TitleDataPlayerDefaultCar);
    // Title data that is missing and title data that cannot be parsed end the same way, without an
    // error.
    return operation ? TryFromJson<DefaultCarOperation>(*operation).value_or(DefaultCarOperation{}).Item.Id : "";
}

int DiscountedPrice(int price, int discountPercent) {
    // Adding 99 before the division rounds a price of zero or more up: 99 at 15 percent is 99 * 85
    // = 8415, then 8514 / 100 = 85. The 64-bit product keeps large prices from overflowing, and
    // the clamp keeps a discount above 100 from giving a negative price and one below 0 from
    // raising it.
    return static_cast<int>((int64_t{price} * (100 - std::clamp(discountPercent, 0, 100)) + 99) / 100);
}

std::vector<Currency> CurrencyPrices(const Inventory& item) {
    std::vector<Currency> prices;
    for (const Inventory& price : item.price) {
        // The order of the item's prices is kept, which matters because a purchase takes the first
        // one that matches its currency.
        if (const std::optional<Currency> currency = price.AsCurrency()) prices.push_back(*currency);
    }
    return prices;
}

PurchaseInventoryRequest PurchaseInventoryRequest::For(std::string itemId, std::string collectionId,
                                                       const std::vector<Currency>& prices, CurrencyType currency) {
    PurchaseInventoryRequest request{.itemId = std::move(itemId), .collectionId = std::move(collectionId)};
    const auto price = std::ranges::find(prices, currency, &Currency::currencyType);
    // Without a match the currency id stays empty and the amount 0, so Payment() then describes no
    // change to a balance.
    if (price != prices.end()) {
        request.currencyId = price->itemId;
        request.currencyAmount = price->count;
    }
    return request;
}

}  // namespace NORV::Velkor
