/*
 * Loads the runtime offers and the player's purchases of them at sign-in, and turns a request for
 * a normal offer into a purchase event whose outcome goes back to the caller.
 */
#include "economy/offers/runtime_offer_manager.h"

#include "backend/data/login_payload.h"
#include "platform/base/log.h"

namespace NORV::Velkor {

void RuntimeOfferManager::AddListeners() {
    m_Login->AddListener(this, &RuntimeOfferManager::OnBackendLogin);
    m_Data->requestToPurchaseRuntimeOffer.Add(this, &RuntimeOfferManager::OnPurchaseRequest);
}

void RuntimeOfferManager::OnBackendLogin(const LoginResult& login) {
    RuntimeOfferDataWrapper& data = m_Data->Value();
    // When this yields nothing, the config already held stays in place.
    if (auto config = ReadTitleData<GameRuntimeOfferConfig>(login, Constant::TitleRuntimeOfferConfig)) {
        data.gameRuntimeOfferConfig = std::move(*config);
    }
    if (auto bought =
            ReadPlayerData<PlayerRuntimeOfferConfig>(login.ReadOnlyData, Constant::UserDataPlayerRuntimeOfferConfig)) {
        data.playerRuntimeOfferConfig = std::move(*bought);
    }
}

void RuntimeOfferManager::OnPurchaseRequest(const RuntimeOfferConfig& requested, RuntimeOfferType type,
                                            const Action<bool>& onAnswer) {
    // Other types leave without an answer, so their onAnswer is not called from here.
    if (type != RuntimeOfferType::NormalOffer) return;
    // Looked up again by guid, so that the stored offer is sold and not the copy in the request.
    const RuntimeOfferConfig* offer = m_Data->GetRuntimeOfferConfig(requested.guid);
    if (!offer) {
        Log::Error("Couldn't find runtime offer config for guid: {}", requested.guid);
        return onAnswer(false);
    }
    const auto onBought = [onAnswer](bool isBought, const OrderedMap<std::string, std::vector<InventoryItem>>&) {
        onAnswer(isBought);
    };
    m_PurchaseRequest->Raise({*offer, {this, onBought}});
}

}  // namespace NORV::Velkor
