#pragma once

/// The account of the phone's store. On a desktop the player makes one up: a name and a pass phrase, which lead to the
/// same account on any computer. The pass phrase is neither stored nor sent.

#include <optional>
#include <string>
#include <vector>

#include "platform/base/delegate.h"

namespace NORV::StoreAccount {

/// Asks the player; false when they cancel.
void Authenticate(Action<bool> onDone);
bool IsAuthenticated();

/// These are empty until then. The code proves the account to the back-end, and is a secret.
std::string ServerCode();
std::string UserId();
std::string UserName();

/// Something that the store sells for money. `price` is in US dollars.
struct Product {
    std::string id;
    std::string title;
    double price = 0;
    /// What the game asks the store to keep with the purchase, to find on its receipt later: which offer was bought.
    std::string payload;
};

/// The store's proof of a purchase, which the game hands to its back-end. The transaction id is new for each purchase.
struct Receipt {
    std::string store;
    std::string productId;
    std::string transactionId;
    /// When the player bought it, in ticks of the store's clock: the back-end honours an offer bought in its time
    /// however late the receipt arrives.
    int64_t purchaseTime = 0;
    /// The store's signature of the product, transaction and time. Empty before the game has first reached its
    /// back-end, which hands out the store's key.
    std::string signature;
    /// The product's payload, as it was bought.
    std::string payload;
};

/// The name of the store on a desktop, as it stands in its receipts.
inline constexpr const char* DesktopStore = "desktop";

/// The price as the store shows it, in the player's language.
std::string PriceText(double price);

/// Asks the player to confirm the purchase, signing in to the store account first when needed. On a desktop nothing is
/// charged, and the sheet says so. Nothing when they cancel, or when the store cannot keep the purchase: a phone's
/// store sells nothing that it has not recorded, and on a desktop its record needs room on the disk.
void Purchase(const Product& product, Action<std::optional<Receipt>> onDone);

/// The store keeps each purchase, apart from the game's own files, until the game finishes it, so that what a player
/// paid for is never lost with them. The game asks for these at each start and whenever its back-end can be reached
/// again, and finishes each once its back-end has answered the receipt: redeemed, or refused for good.
std::vector<Receipt> UnfinishedPurchases();
void FinishPurchase(const std::string& transactionId);

}  // namespace NORV::StoreAccount
