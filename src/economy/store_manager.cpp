#include "economy/store_manager.h"

#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "backend/data/login_payload.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/runtime_offer_data.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "platform/phone/store_account.h"

namespace NORV::Velkor {
namespace {

constexpr const char* TitleDataStores = "Stores";
constexpr const char* UserPurchasedOfferKey = "PurchasedOfferIds";
constexpr const char* Location = "StoreManager";
/// Receipts that an earlier version of the game kept in its preferences, for key packs and for offers, until the
/// back-end answered them. The phone's store keeps them now; these are sent once more and then forgotten.
constexpr const char* EarlierReceiptsKey = "PendingStoreReceipts";
constexpr const char* EarlierOfferReceiptsKey = "PendingOfferReceipts";

template <class Receipt>
std::vector<Receipt> EarlierReceipts(const char* key) {
    return TryFromJson<std::vector<Receipt>>(Preferences::GetString(key, "[]")).value_or(std::vector<Receipt>());
}

template <class Receipt>
void ForgetEarlierReceipt(const char* key, const std::string& transactionId) {
    std::vector<Receipt> kept = EarlierReceipts<Receipt>(key);
    if (std::erase_if(kept, [&](const Receipt& receipt) { return receipt.transactionId == transactionId; }) == 0)
        return;
    kept.empty() ? Preferences::DeleteKey(key) : Preferences::SetString(key, ToJson(kept));
}

RedeemStorePurchaseRequest KeyPackRequest(const StoreAccount::Receipt& receipt) {
    return {.store = receipt.store,
            .productId = receipt.productId,
            .transactionId = receipt.transactionId,
            .purchaseTime = receipt.purchaseTime,
            .receiptSignature = receipt.signature};
}

/// A paid offer's receipt names the offer that was bought by its payload.
PurchaseRuntimeOfferRequest OfferRequest(const StoreAccount::Receipt& receipt) {
    return {.guid = receipt.payload,
            .store = receipt.store,
            .transactionId = receipt.transactionId,
            .purchaseTime = receipt.purchaseTime,
            .receiptSignature = receipt.signature};
}

/// The back-end has answered the receipt, so that the store may let go of it; and so may the preferences of old.
void FinishReceipt(const std::string& transactionId) {
    StoreAccount::FinishPurchase(transactionId);
    ForgetEarlierReceipt<RedeemStorePurchaseRequest>(EarlierReceiptsKey, transactionId);
    ForgetEarlierReceipt<PurchaseRuntimeOfferRequest>(EarlierOfferReceiptsKey, transactionId);
}

/// Whether a receipt for the offer waits for the back-end's answer, in the store's record or the preferences of old.
bool IsWaitingForTheBackend(const std::string& offerGuid) {
    return std::ranges::any_of(StoreAccount::UnfinishedPurchases(),
                               [&](const StoreAccount::Receipt& receipt) { return receipt.payload == offerGuid; }) ||
           std::ranges::any_of(EarlierReceipts<PurchaseRuntimeOfferRequest>(EarlierOfferReceiptsKey),
                               [&](const PurchaseRuntimeOfferRequest& receipt) { return receipt.guid == offerGuid; });
}

std::string TitleOf(const CatalogItem& item) {
    const std::string title = CatalogTitle(item.Title, Localization::LanguageCode());
    return title.empty() ? item.Id : title;
}

}  // namespace

void StoreManager::AddListeners() {
    m_Login->AddListener(this, &StoreManager::OnBackendLogin);
    BackendClient::Instance().reachedAgain.Add(this, [this] {
        if (m_IsStoreReady) SendUnfinishedReceipts();
    });
    m_DataPreInitialize->AddListener(this, &StoreManager::OnGameDataPreInitialize);
    m_PurchaseRequest->AddListener(this, &StoreManager::OnPurchaseRequest);
    m_OfferPurchaseRequest->AddListener(this, &StoreManager::OnPurchaseOffer);
}

void StoreManager::OnBackendLogin(const LoginResult& login) {
    if (auto bought = ReadPlayerData<std::vector<std::string>>(login.ReadOnlyData, UserPurchasedOfferKey)) {
        m_Store->Value().purchasedOffer = std::move(*bought);
    }
}

void StoreManager::OnGameDataPreInitialize() {
    m_DataPreInitialize->RemoveListener(this, &StoreManager::OnGameDataPreInitialize);
    InitializeStore();
    // Only once the inventory has been read from the sign-in, or its snapshot would cover what these grant.
    m_IsStoreReady = true;
    SendUnfinishedReceipts();
}

void StoreManager::SendUnfinishedReceipts() {
    for (const StoreAccount::Receipt& receipt : StoreAccount::UnfinishedPurchases()) {
        if (receipt.payload.empty()) {
            RedeemReceipt(KeyPackRequest(receipt), false);
        } else {
            SendOfferPurchase(OfferRequest(receipt), std::nullopt);
        }
    }
    for (const auto& receipt : EarlierReceipts<RedeemStorePurchaseRequest>(EarlierReceiptsKey))
        RedeemReceipt(receipt, false);
    for (const auto& receipt : EarlierReceipts<PurchaseRuntimeOfferRequest>(EarlierOfferReceiptsKey))
        SendOfferPurchase(receipt, std::nullopt);
}

void StoreManager::InitializeStore() {
    StoreDataWrapper& store = m_Store->Value();
    store.store.clear();
    SetStoresData();
    store.isStoreDataInitialized = true;
    store.storeDataInitializedAction();
    Asset(Events::StoreDataInitialized)->Raise();
}

void StoreManager::SetStoresData() {
    const LoginResult& login = Asset<BackendPlayerScriptableData>()->Login();
    for (const auto& [name, storeItemId] : ReadTitleData<TextMap>(login, TitleDataStores).value_or(TextMap())) {
        if (const auto type = ParseEnum<StoreType>(name, LetterCase::Ignore)) AddGoods(*type, storeItemId);
    }
}

void StoreManager::AddGoods(StoreType type, const std::string& storeItemId) {
    const CatalogItem* storeItem = m_Catalog->Value().Find(storeItemId);
    if (!storeItem) {
        Log::Error("The {} store's item {} is not in the catalogue.", type, storeItemId);
        return;
    }
    OrderedMap<std::string, CatalogItem>& goods = m_Store->Value().store[type];
    for (const ItemReference& reference : storeItem->ItemReferences) {
        const CatalogItem* good = m_Catalog->Value().Find(reference.Id);
        if (!good || !goods.try_emplace(reference.Id, *good).second) {
            Log::Error("The {} store's good {} is not in the catalogue, or is listed twice.", type, reference.Id);
        }
    }
}

void StoreManager::OnPurchaseRequest(const std::string& itemId) {
    Log::Info("Purchasing item {}", itemId);
    PurchaseItem(itemId);
}

void StoreManager::PurchaseItem(const std::string& itemId) {
    if (IsBlank(itemId)) return Log::Error("Item id is null.");
    const CatalogItem* item = m_Store->GetItemFromStore(itemId);
    if (!item) return Log::Error("Character Not Found");

    if (const std::optional<double> price = StorePriceOf(*item)) return BuyFromPhoneStore(*item, *price);
    const std::optional<int> keys = KeyPriceOf(*item);
    if (keys && *keys >= 0) PurchaseItemRequest(*item, {Constant::KeyItemId, *keys});
}

void StoreManager::PurchaseItemRequest(const CatalogItem& item, const PriceAmount& price) {
    const auto onBought = [this, item, price] { HandleInventoryOperation(item, price); };
    const auto onRefused = [this](const BackendError& error) {
        Log::Error("Error : {}", ToJson(error));
        m_PurchaseFailed->Raise(error.Message);
    };
    BackendClient::Instance().Send(NORV::PurchaseItemRequest{.ItemId = item.Id, .PriceAmounts = {price}},
                                   {this, onBought}, {this, onRefused});
}

void StoreManager::HandleInventoryOperation(const CatalogItem& item, const PriceAmount& price) {
    // A personal offer's bundle shows its rewards once the back-end has granted them.
    const bool isSmartOffer = IsSmartOfferBundle(item.Id);
    const auto showGoods = [this, isSmartOffer](const std::vector<Inventory>& goods) {
        if (!isSmartOffer) m_RewardClaimed->Raise({.rewards = goods, .isPurchased = true});
    };
    m_InventoryOperation->Add({{.Id = price.ItemId, .Amount = -price.Amount}}, Location);
    m_InventoryOperation->Add(ContentsOf(item), Location, {this, showGoods});
    RecordOfferBought(item.Id);
    m_PurchaseSuccess->Raise({item.Id});
}

void StoreManager::BuyFromPhoneStore(const CatalogItem& item, double price) {
    const auto onConfirmed = [this](const std::optional<StoreAccount::Receipt>& receipt) {
        if (!receipt) return m_PurchaseFailed->Raise("Store Purchase Cancelled");
        RedeemReceipt(KeyPackRequest(*receipt), true);
    };
    StoreAccount::Purchase({.id = item.Id, .title = TitleOf(item), .price = price}, {this, onConfirmed});
}

void StoreManager::RedeemReceipt(const RedeemStorePurchaseRequest& receipt, bool isAnnounced) {
    // One answer at a time: a receipt already on its way is not sent again when the back-end comes back.
    if (!m_ReceiptsOnTheirWay.insert(receipt.transactionId).second) return;
    const auto onAnswer = [this, receipt, isAnnounced](const FunctionAnswer<RedeemStorePurchaseResult>& answer) {
        m_ReceiptsOnTheirWay.erase(receipt.transactionId);
        // Without an answer the purchase may or may not have arrived: the store keeps it, and it goes again once the
        // back-end can be reached, or at the next start.
        if (answer.error) {
            Log::Warning("The store purchase {} waits for the back-end: {}", receipt.transactionId, answer.Message());
            if (isAnnounced) m_PurchaseFailed->Raise("Store Purchase Pending");
            return;
        }
        FinishReceipt(receipt.transactionId);
        if (!answer.Succeeded()) {
            Log::Error("The store purchase {} was refused: {}", receipt.transactionId, answer.Message());
            if (isAnnounced) m_PurchaseFailed->Raise(answer.Message());
            return;
        }
        const auto showGoods = [this](const std::vector<Inventory>& goods) {
            m_RewardClaimed->Raise({.rewards = goods, .isPurchased = true});
        };
        ++m_GrantsArrived;
        m_InventoryOperation->Add(answer.result.grantedItems, Location, {this, showGoods});
        RecordOfferBought(receipt.productId);
        if (isAnnounced) m_PurchaseSuccess->Raise({receipt.productId});
    };
    CallWrapped<RedeemStorePurchaseResult>(Constant::FunctionRedeemStorePurchase, receipt, {this, onAnswer});
}

void StoreManager::OnPurchaseOffer(const PurchaseRequestV2Args& args) {
    const RuntimeOfferConfig& offer = args.runtimeOfferConfig;
    const CatalogItem* item = m_Catalog->Value().Find(offer.offerId);
    if (!item) {
        Log::Error("The offer {} is not in the catalogue.", offer.offerId);
        return args.completeCallback(false, {});
    }
    const std::optional<double> price = StorePriceOf(*item);
    if (!price) return SendOfferPurchase({.guid = offer.guid}, args);
    // An offer sold once that the player has paid for already arrives with its waiting receipt; paid again, the second
    // receipt would be refused as a duplicate, and the money lost.
    if (!offer.canRePurchasable && IsWaitingForTheBackend(offer.guid)) {
        TellOfferPending();
        return args.completeCallback(false, {});
    }

    const auto onConfirmed = [this, args](const std::optional<StoreAccount::Receipt>& receipt) {
        if (!receipt) {
            m_PurchaseFailed->Raise("Store Purchase Cancelled");
            return args.completeCallback(false, {});
        }
        SendOfferPurchase(OfferRequest(*receipt), args);
    };
    // The store keeps which offer was bought with the purchase, so that its receipt can be sent on without the game's
    // own files.
    StoreAccount::Purchase({.id = item->Id, .title = TitleOf(*item), .price = *price, .payload = offer.guid},
                           {this, onConfirmed});
}

void StoreManager::SendOfferPurchase(const PurchaseRuntimeOfferRequest& request,
                                     const std::optional<PurchaseRequestV2Args>& args) {
    const bool isPaid = !request.transactionId.empty();
    if (isPaid && !m_ReceiptsOnTheirWay.insert(request.transactionId).second) return;
    const auto onAnswer = [this, request, args, isPaid,
                           grantsBefore = m_GrantsArrived](const FunctionAnswer<PurchaseRuntimeOfferResult>& answer) {
        if (isPaid) m_ReceiptsOnTheirWay.erase(request.transactionId);
        // A paid offer without an answer may or may not have arrived: the store keeps its receipt, which goes again
        // once the back-end can be reached, or at the next start.
        if (isPaid && answer.error) {
            Log::Warning("The offer purchase {} waits for the back-end: {}", request.transactionId, answer.Message());
            if (!args) return;
            TellOfferPending();
            return args->completeCallback(false, {});
        }
        if (isPaid) FinishReceipt(request.transactionId);
        if (!answer.Succeeded()) {
            Log::Error("The offer {} was not bought: {}", request.guid, answer.Message());
            // A receipt sent again at sign-in that the back-end refused: the player paid, and is told.
            if (!args && isPaid && !answer.Is(NorvFunctionErrorCode::DuplicateApiRequest)) {
                return m_ShowToast->Raise(
                    {.messageKey = "Store Offer Receipt Refused", .messageType = MessageType::Warning});
            }
            if (!args) return;
            // An offer priced in keys that the player cannot pay says so, however many this phone counted.
            if (answer.IsShortOfFunds()) TellShortOfFunds(answer.Message());
            m_PurchaseFailed->Raise(answer.Message());
            return args->completeCallback(false, {});
        }
        const PurchaseRuntimeOfferResult& result = answer.result;
        m_RuntimeOffers->Value().playerRuntimeOfferConfig = result.playerRuntimeOfferConfig;
        std::vector<InventoryItem> granted;
        for (const auto& [collection, items] : result.grantedItems)
            granted.insert(granted.end(), items.begin(), items.end());
        const auto showGoods = [this](const std::vector<Inventory>& goods) {
            m_RewardClaimed->Raise({.rewards = goods, .isPurchased = true});
        };
        // The grants first, then the balances, which already hold what the offer gave and took. A paid offer took no
        // currency; beside another receipt on its way, as the receipts sent at a start are, its balances may lack that
        // one's grant or hold it ahead of its answer, so its grants are all that it changes then.
        const bool isAlone =
            std::exchange(m_GrantsArrived, m_GrantsArrived + 1) == grantsBefore && m_ReceiptsOnTheirWay.empty();
        m_InventoryOperation->Add(granted, Location, {this, showGoods});
        if (!result.updatedCurrency.empty() && (isAlone || !isPaid))
            m_InventoryOperation->Overwrite(Cast(result.updatedCurrency), Location);
        if (!args) return;
        m_PurchaseSuccess->Raise({args->runtimeOfferConfig.offerId});
        args->completeCallback(true, result.grantedItems);
    };
    CallWrapped<PurchaseRuntimeOfferResult>(Constant::FunctionPurchaseRuntimeOffer, request, {this, onAnswer});
}

void StoreManager::TellOfferPending() {
    // No screen that sells offers waits for the refusal's words, as the key tab does for a pack's: told here.
    m_ShowToast->Raise({.messageKey = "Store Purchase Pending", .messageType = MessageType::Warning});
    m_PurchaseFailed->Raise("Store Purchase Pending");
}

void StoreManager::RecordOfferBought(const std::string& itemId) {
    const auto* offers = m_Store->Value().store.Find(StoreType::PromoOffer);
    const CatalogItem* offer = offers ? offers->Find(itemId) : nullptr;
    const std::optional<OfferItemDisplayProperties> properties = offer ? OfferPropertiesOf(*offer) : std::nullopt;
    if (!properties || properties->offerId.empty()) return;
    std::vector<std::string>& bought = m_Store->Value().purchasedOffer;
    if (std::ranges::find(bought, properties->offerId) == bought.end()) bought.push_back(properties->offerId);
}

bool StoreManager::IsSmartOfferBundle(const std::string& itemId) const {
    const auto* bundles = m_Store->Value().store.Find(StoreType::SmartOffer);
    return bundles && bundles->Find(itemId);
}

std::vector<InventoryItem> StoreManager::ContentsOf(const CatalogItem& item) const {
    if (!item.IsBundle()) return {{.Id = item.Id, .Type = item.Type, .Amount = 1}};
    if (IsSmartOfferBundle(item.Id) && !item.ItemReferences.empty()) {
        const std::string& proof = item.ItemReferences.back().Id;
        return {{.Id = proof, .Type = m_Catalog->GetCatalogItemById(proof).Type, .Amount = 1}};
    }

    std::vector<InventoryItem> contents;
    for (const ItemReference& reference : item.ItemReferences) {
        // A reference without an amount grants one; passed on as absent, it would empty the local stack.
        contents.push_back({.Id = reference.Id,
                            .Type = m_Catalog->GetCatalogItemById(reference.Id).Type,
                            .Amount = reference.Amount.value_or(1)});
    }
    return contents;
}

}  // namespace NORV::Velkor
