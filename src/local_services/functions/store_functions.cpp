#include "economy/data/store_data.h"
#include "local_services/functions/register_functions.h"
#include "social/data/profile_badge_data.h"

#include <algorithm>
#include <cmath>

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

/// The only store whose receipts this back-end knows: the one of a computer, which charges nothing.
constexpr const char* ComputerStore = "desktop";
constexpr size_t TransactionIdLength = 32;
/// The transactions that have paid, so that a receipt sent again pays nothing.
constexpr const char* RedeemedReceipts = "RedeemedStoreReceipts";

bool IsTransactionId(const std::string& id) {
    return id.size() == TransactionIdLength &&
           std::ranges::all_of(id, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

/// Whether the key store or the store of promotional offers lists the product, with a price in money.
bool IsSoldForMoney(const TitleContent& title, const std::string& productId) {
    const CatalogItem* product = title.FindItem(productId);
    if (!product || !StorePriceOf(*product)) return false;
    if (IsPromotionalOffer(title, productId)) return true;
    const Json& stores = title.Data("Stores");
    if (!stores.is_object() || !stores.contains("Key") || !stores.at("Key").is_string()) return false;
    const CatalogItem* store = title.FindItem(stores.at("Key").get<std::string>());
    if (!store) return false;
    return std::ranges::any_of(store->ItemReferences,
                               [&](const ItemReference& reference) { return reference.Id == productId; });
}

RedeemStorePurchaseResult RedeemStorePurchase(FunctionCall& call, const RedeemStorePurchaseRequest& request) {
    Require(request.store == ComputerStore, "That store is not known here");
    Require(IsTransactionId(request.transactionId), "That receipt is not one of the store's");
    Require(IsSoldForMoney(call.title, request.productId), "That product is not sold in the store");

    auto redeemed = call.player.Read<std::vector<std::string>>(DataKind::Server, RedeemedReceipts);
    if (std::ranges::count(redeemed, request.transactionId) > 0)
        Fail(NorvFunctionErrorCode::DuplicateApiRequest, "That purchase has been received already");
    redeemed.push_back(request.transactionId);
    call.player.Write(DataKind::Server, RedeemedReceipts, redeemed);
    // A receipt whose signature is not the store's counts from its arrival, as one without.
    const DateTime bought = ReceiptPurchaseTime(call, request.productId, request.transactionId, request.purchaseTime,
                                                request.receiptSignature)
                                .value_or(call.now);
    SellPromotionalOffer(call.realm, call.player, request.productId, bought);
    // What the player has paid in all, in cents, for the spender's badge.
    constexpr double CentsPerDollar = 100;
    const CatalogItem& product = call.title.Item(request.productId);
    call.player.AddStatistic(Constant::StatisticMoneySpent,
                             static_cast<int>(std::lround(StorePriceOf(product).value_or(0) * CentsPerDollar)));
    return {.grantedItems = call.player.Grant(request.productId)};
}

}  // namespace

void RegisterStoreFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionRedeemStorePurchase, RedeemStorePurchase);
}

}  // namespace NORV::LocalServices
