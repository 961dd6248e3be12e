#pragma once

#include <set>
#include <string>

#include "backend/data/backend_events.h"
#include "core/base/manager.h"
#include "core/data/scene_flow.h"
#include "economy/data/store_data.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {

class BackendCatalogItemsData;
class ExecuteGameInventoryOperationEvent;
class PurchaseRequestV2Event;
class RuntimeOfferData;
struct PurchaseRequestV2Args;
struct PurchaseRuntimeOfferRequest;
class RewardClaimedScriptableEvent;

/// Builds the stores from the title data, and buys their goods: for keys, or the key packs through the phone's store.
class StoreManager : public VelkorManager {
protected:
    void AddListeners() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void OnGameDataPreInitialize();
    /// Sends each purchase that the phone's store keeps unfinished, as after a start or once the back-end is back.
    void SendUnfinishedReceipts();
    void InitializeStore();
    void SetStoresData();
    void AddGoods(StoreType type, const std::string& storeItemId);

    void OnPurchaseRequest(const std::string& itemId);
    void PurchaseItem(const std::string& itemId);
    void PurchaseItemRequest(const CatalogItem& item, const PriceAmount& price);
    void HandleInventoryOperation(const CatalogItem& item, const PriceAmount& price);
    /// What a purchase gives: a bundle's contents, or of a personal offer's bundle only the proof of its purchase.
    std::vector<InventoryItem> ContentsOf(const CatalogItem& item) const;
    bool IsSmartOfferBundle(const std::string& itemId) const;
    /// A promotional offer that was bought is no longer shown unless it may be bought again, as the server records.
    void RecordOfferBought(const std::string& itemId);

    void BuyFromPhoneStore(const CatalogItem& item, double price);
    /// Hands a receipt to the back-end. The phone's store keeps it until the back-end has answered, and it is sent
    /// again when no answer came.
    void RedeemReceipt(const RedeemStorePurchaseRequest& receipt, bool isAnnounced);

    /// An offer of the title data: priced in keys, or charged by the phone's store first.
    void OnPurchaseOffer(const PurchaseRequestV2Args& args);
    /// A paid offer's receipt is kept, as a key pack's is, until the back-end has answered. Without `args` it is a
    /// receipt sent again, which nobody waits for.
    void SendOfferPurchase(const PurchaseRuntimeOfferRequest& request,
                           const std::optional<PurchaseRequestV2Args>& args);
    /// Tells the player that the offer he paid for waits for the back-end, and will arrive once it is reached.
    void TellOfferPending();

    Asset<BackendCatalogItemsData> m_Catalog;
    Asset<StoreData> m_Store;
    Asset<BackendLoginScriptableEvent> m_Login;
    Asset<SimpleScriptableEvent> m_DataPreInitialize{Events::GameDataPreInitialize};
    Asset<StringScriptableEvent> m_PurchaseRequest{Events::ProductPurchaseRequest};
    Asset<InventoryPurchaseSuccessEvent> m_PurchaseSuccess;
    Asset<StringScriptableEvent> m_PurchaseFailed{Events::InventoryPurchaseFailed};
    Asset<ExecuteGameInventoryOperationEvent> m_InventoryOperation;
    Asset<RewardClaimedScriptableEvent> m_RewardClaimed;
    Asset<PurchaseRequestV2Event> m_OfferPurchaseRequest;
    Asset<RuntimeOfferData> m_RuntimeOffers;
    Asset<ShowToastMessageEvent> m_ShowToast;
    /// The transactions whose receipts wait for the back-end's answer.
    std::set<std::string> m_ReceiptsOnTheirWay;
    /// How many answers to receipts and offers have granted something since the start.
    uint64_t m_GrantsArrived = 0;
    bool m_IsStoreReady = false;
};

}  // namespace NORV::Velkor
