#pragma once

#include "backend/data/backend_events.h"
#include "core/base/manager.h"
#include "economy/data/runtime_offer_data.h"

namespace NORV::Velkor {

/// Reads the offers of the title data and what the player has bought of them at each sign-in, and sells the offers
/// that the store's screens show; cars and characters sell their own.
class RuntimeOfferManager : public VelkorManager {
protected:
    void AddListeners() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void OnPurchaseRequest(const RuntimeOfferConfig& offer, RuntimeOfferType type, const Action<bool>& onAnswer);

    Asset<RuntimeOfferData> m_Data;
    Asset<BackendLoginScriptableEvent> m_Login;
    Asset<PurchaseRequestV2Event> m_PurchaseRequest;
};

}  // namespace NORV::Velkor
