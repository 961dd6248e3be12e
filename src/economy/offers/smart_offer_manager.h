#pragma once

#include "backend/data/backend_events.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "economy/data/smart_offer_data.h"
#include "economy/offers/smart_offer.h"

namespace NORV::Velkor {

/// Keeps the player's personal offers in his read-only data, counts those made each day, sells them and has the
/// back-end grant what a bought one holds. Its modules decide when an offer is made.
class SmartOfferManager : public VelkorManager {
public:
    OrderedMap<SmartOfferTriggerType, SmartOfferPtr> smartOffersModules;

    /// Stores the list; the local list changes only once the back-end has it. Each write answers its own caller.
    void UpdatePlayerSmartOfferData(const std::vector<PlayerCarInterestConfig>& offers, Action<bool> onStored = {});
    void UpdateSmartOfferTriggerCounter(int count);
    void GrantSmartOfferRewards();
    /// "smart_offer" with its parameters; `triggerType` only when one is given.
    void SmartOfferAnalyticLogEvent(bool isPurchased, const std::string& bundleId, const std::string& type,
                                    const std::string& itemName, int value, const std::string& triggerType = {});

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void AddListeners() override;

private:
    void OnBackendLogin(const LoginResult& login);
    /// Grants an offer whose purchase was cut short, and drops those past their cool-down.
    void OnGameDataPreInitialize();
    void OnDayComplete();
    void OnSmartOfferTriggered(GameEnvironment environment, const PlayerCarInterestConfig& offer,
                               const Action<bool>& onStored);
    void OnPurchaseRequest(const std::string& guid, const Action<bool>& onAnswer);
    void OnPurchaseSucceeded(const std::vector<std::string>& itemIds);
    void OnPurchaseFailed(const std::string& message);
    void FinishPurchase(bool isBought);
    /// The bundle's last item, whose holding proves that it was bought; empty when the bundle has none.
    std::string ProofOfPurchase(const std::string& bundleId) const;

    Asset<SmartOfferConfigData> m_Data;
    std::string m_CurrentSmartOfferGUID;
    std::string m_CurrentSmartOfferBundleId;
    bool m_IsSmartOfferInPurchase = false;
    Action<bool> m_SmartOfferPurchasedCallback;
};

}  // namespace NORV::Velkor
