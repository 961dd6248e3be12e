/*
 * Keeps the player's personal offers in step with the back-end and carries an offer through its
 * purchase. Sign-in fills SmartOfferConfigData, and OnGameDataPreInitialize then resumes
 * interrupted purchases and drops old offers. A purchase runs in a fixed order: mark the offer as
 * being bought, store the mark, raise the purchase request, wait for success or failure, have the
 * rewards granted, answer the caller. The m_Current members name the offer being handled, and
 * m_IsSmartOfferInPurchase keeps a second purchase from starting. The modules trigger new offers
 * through events on the same shared data.
 */
#include "economy/offers/smart_offer_manager.h"

#include <algorithm>

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "backend/data/login_payload.h"
#include "car/garage/data/car_configuration.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/store_data.h"
#include "economy/offers/car_interest_smart_offer.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

constexpr const char* Location = "SmartOfferManager";

}  // namespace

void SmartOfferManager::OnManagerCreate() {
    if (smartOffersModules.empty()) {
        smartOffersModules[SmartOfferTriggerType::CarInterest] = std::make_unique<CarInterestSmartOffer>();
    }
    // The popups are set up before the modules, which start listening in Initialize and may add
    // popups from then on.
    m_Data->InitializePendingSmartOfferPopups();
    for (auto& [type, module] : smartOffersModules) module->Initialize(*this);
}

void SmartOfferManager::OnManagerDestroy() {
    for (auto& [type, module] : smartOffersModules) module->DestroyService();
}

void SmartOfferManager::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &SmartOfferManager::OnBackendLogin);
    Asset(Events::GameDataPreInitialize)->AddListener(this, &SmartOfferManager::OnGameDataPreInitialize);
    Asset(Events::DayComplete)->AddListener(this, &SmartOfferManager::OnDayComplete);
    Asset<InventoryPurchaseSuccessEvent>()->AddListener(this, &SmartOfferManager::OnPurchaseSucceeded);
    Asset(Events::InventoryPurchaseFailed)->AddListener(this, &SmartOfferManager::OnPurchaseFailed);
    m_Data->SmartOfferTriggered.Add(this, &SmartOfferManager::OnSmartOfferTriggered);
    m_Data->SmartOfferPurchaseRequest.Add(this, &SmartOfferManager::OnPurchaseRequest);
    m_Data->AvailableSmartOffersUpdated.Add(
        this, [this](const std::vector<PlayerCarInterestConfig>& offers, const Action<bool>& onStored) {
            UpdatePlayerSmartOfferData(offers, onStored);
        });
}

void SmartOfferManager::OnBackendLogin(const LoginResult& login) {
    SmartOffersWrapper& data = m_Data->Value();
    if (const std::string* config = login.TitleData.Find(Constant::TitleSmartOffersConfig)) {
        // A throw leaves the previous rules in place, since the assignment comes after the
        // reading, and the offers below are still read.
        try {
            data.smartOffers = ReadSmartOfferRules(ParseJson(*config));
        } catch (const JsonError& error) {
            Log::Error("The smart offers of the title data cannot be read: {}", error.what());
        }
    }
    if (const DataRecord* offers = login.ReadOnlyData.Find(Constant::UserDataAvailableSmartOffers)) {
        try {
            data.availableOffers = FromJson<std::vector<PlayerCarInterestConfig>>(offers->Value);
        } catch (const JsonError& error) {
            // The counter is read with the offers, or not at all.
            return Log::Error("{}", error.what());
        }
    }
    if (const DataRecord* counter = login.ReadOnlyData.Find(Constant::UserDataSmartOfferTriggerCounter)) {
        // Text that is not a number counts as 0, which gives the player the full trigger limit
        // again.
        data.smartOfferTriggerCounter = static_cast<int>(ParseInt64(counter->Value).value_or(0));
    }
}

// For a bundle that lists coins, a car and a token in that order, this gives the token's id. An
// unknown or empty bundle gives an empty string, which the callers take as no proof.
std::string SmartOfferManager::ProofOfPurchase(const std::string& bundleId) const {
    const CatalogItem* bundle = Asset<BackendCatalogItemsData>()->Value().Find(bundleId);
    if (!bundle || bundle->ItemReferences.empty()) return {};
    return bundle->ItemReferences.back().Id;
}

void SmartOfferManager::OnGameDataPreInitialize() {
    // Once every part of the player's data is in, balances included: a grant made earlier would be covered by them.
    std::vector<PlayerCarInterestConfig> offers = m_Data->Value().availableOffers;
    if (offers.empty()) return;
    const int64_t now = Asset<DateTimeVariable>()->Value().Ticks();
    bool hasChanged = false;
    for (PlayerCarInterestConfig& offer : offers) {
        // A mark still set here belongs to a purchase that did not finish. Holding the proof tells
        // that the bundle was bought, so its rewards are granted now; without it the mark is taken
        // off and the offer stays for sale.
        if (!offer.tryingToPurchase) continue;
        // A bundle that the catalogue lacks, or that holds nothing, counts as not bought.
        const std::string proof = ProofOfPurchase(offer.bundleId);
        const InventoryItem* held =
            proof.empty() ? nullptr : Asset<BackendPlayerInventoryData>()->GetInventoryItem(proof);
        if (held && held->Amount.value_or(0) > 0) {
            m_CurrentSmartOfferGUID = offer.guid;
            m_CurrentSmartOfferBundleId = offer.bundleId;
            Log::Error("Granting Remaining Smart Offer Rewards {}", offer.guid);
            GrantSmartOfferRewards();
        } else {
            offer.tryingToPurchase = false;
            hasChanged = true;
        }
    }
    // The cooldown decides, not the expiry. One that ends exactly now still counts as running: a
    // cooldown of 500 stays at 500 and goes at 501.
    const auto expired = std::ranges::remove_if(offers, [&](const PlayerCarInterestConfig& offer) {
        if (offer.coolDownTime >= now) return false;
        Log::Error("Smart Offer Expired {} {}", offer.guid, offer.bundleId);
        return true;
    });
    // Has to be read before the erase, after which the range is no longer valid.
    hasChanged |= !expired.empty();
    offers.erase(expired.begin(), expired.end());
    if (hasChanged) UpdatePlayerSmartOfferData(offers);
}

void SmartOfferManager::OnDayComplete() {
    UpdateSmartOfferTriggerCounter(0);
}

// Sends the whole list, so callers change a copy of the current one and pass that. The shared list
// is replaced once the back-end has accepted the new one, and a failed write leaves it alone.
void SmartOfferManager::UpdatePlayerSmartOfferData(const std::vector<PlayerCarInterestConfig>& offers,
                                                   Action<bool> onStored) {
    const auto onAnswer = [this, offers, onStored](const FunctionAnswer<UpdateUserReadOnlyDataResult>& answer) {
        if (!answer.Succeeded()) {
            Log::Error("Error in updating Available Smart Offers Data : {}", answer.Message());
        } else {
            Log::Error("Updated Available Smart Offers Data");
            m_Data->Value().availableOffers = offers;
        }
        // Comes after the list is replaced, so the callback sees the new offers. It may be empty,
        // as in the calls that do not wait for the result.
        if (onStored) onStored(answer.Succeeded());
    };
    UpdateUserReadOnlyData(Constant::UserDataAvailableSmartOffers, ToJson(offers), DataPermission::Private,
                           {this, onAnswer});
}

void SmartOfferManager::UpdateSmartOfferTriggerCounter(int count) {
    const auto onAnswer = [this, count](const FunctionAnswer<UpdateUserReadOnlyDataResult>& answer) {
        int& counter = m_Data->Value().smartOfferTriggerCounter;
        if (answer.Succeeded()) {
            Log::Info("Updated Available Smart Offer Trigger Counter");
            counter = count;
            return;
        }
        Log::Error("Error in updating Available Smart Offer Counter : {}", answer.Message());
        // A failed step to 3 sets the counter to 2, the value before the step. A failed reset to 0
        // leaves it as it was instead of making it -1.
        if (count != 0) counter = count - 1;
    };
    UpdateUserReadOnlyData(Constant::UserDataSmartOfferTriggerCounter, std::to_string(count), DataPermission::Private,
                           {this, onAnswer});
}

void SmartOfferManager::OnSmartOfferTriggered(GameEnvironment environment, const PlayerCarInterestConfig& offer,
                                              const Action<bool>& onStored) {
    if (environment == GameEnvironment::sandbox && !Asset<PlayerConfigScriptableData>()->IsDeveloper()) {
        Log::Error("Triggered offer but current environment is sandbox and player is not developer");
        Log::Error("Ignoring Offer {}", ToJson(offer));
        // Answered, so that the module may make another.
        return onStored(false);
    }
    if (offer.type != EnumName(SmartOfferTriggerType::CarInterest)) {
        Log::Error("Unhandled smart offer type.");
        return onStored(false);
    }
    // The back-end makes the offer from its own rule and clock, and stores and counts it; the game keeps what it made.
    const CreateSmartOfferRequest request{.carId = offer.carId, .triggerType = offer.type};
    const auto onAnswer = [this, onStored](const FunctionAnswer<CreateSmartOfferResult>& answer) {
        // An answer without a created offer counts as a refusal, even when the call itself
        // succeeded.
        if (!answer.Succeeded() || !answer.result.createdOffer) {
            Log::Error("Error in updating Available Smart Offers Data : {}", answer.Message());
            return onStored(false);
        }
        Log::Error("Updated Available Smart Offers Data");
        // Replaced before the callback, because the module looks up the new offer's guid and
        // bundle in this list.
        m_Data->Value().availableOffers = answer.result.availableOffers;
        m_Data->Value().smartOfferTriggerCounter = answer.result.smartOfferTriggerCounter;
        onStored(true);
    };
    CallPlain<CreateSmartOfferResult>(Constant::FunctionCreateSmartOffer, request, {this, onAnswer});
}

void SmartOfferManager::OnPurchaseRequest(const std::string& guid, const Action<bool>& onAnswer) {
    std::vector<PlayerCarInterestConfig> offers = m_Data->Value().availableOffers;
    const auto offer = std::ranges::find(offers, guid, &PlayerCarInterestConfig::guid);
    // An offer that the player no longer has buys nothing, rather than whatever was asked for before.
    if (offer == offers.end() || m_IsSmartOfferInPurchase) {
        Log::Error("There is no smart offer {} to purchase, or another is being purchased.", guid);
        return onAnswer(false);
    }
    const CatalogItem* bundle = Asset<StoreData>()->GetItemFromStore(offer->bundleId);
    // Checked before the purchase state is set. A bundle without a last item is refused, since its
    // purchase could not be recognised after an interruption.
    if (!bundle || !KeyPriceOf(*bundle) || ProofOfPurchase(offer->bundleId).empty()) {
        Log::Error("The smart offer {} names the bundle {}, which no store sells.", guid, offer->bundleId);
        return onAnswer(false);
    }
    m_SmartOfferPurchasedCallback = onAnswer;
    m_IsSmartOfferInPurchase = true;
    m_CurrentSmartOfferGUID = guid;
    m_CurrentSmartOfferBundleId = offer->bundleId;
    // The mark is stored before the keys are spent. If the game ends after the payment, the next
    // start finds the mark and the proof and grants the rewards; in the other order, a paid bundle
    // could be left with no mark on its offer.
    offer->tryingToPurchase = true;
    const Ref<CarConfiguration> car = Asset<CarContainer>()->GetCar(offer->carId);
    SmartOfferAnalyticLogEvent(true, offer->bundleId, offer->type, car ? car->realCarName : std::string(), 1);

    Log::Error("Trying to purchase {}", guid);
    UpdatePlayerSmartOfferData(offers,
                               {this, [this](bool isStored) {
                                    // The purchase waits for this answer: if the mark could not be
                                    // stored, nothing is bought.
                                    if (!isStored) {
                                        Log::Error("Failed to update player smart offer data for purchase request.");
                                        return FinishPurchase(false);
                                    }
                                    Log::Error("Updated Player Smart Offer Data for Purchase Request.");
                                    Asset(Events::ProductPurchaseRequest)->Raise(m_CurrentSmartOfferBundleId);
                                }});
}

void SmartOfferManager::OnPurchaseSucceeded(const std::vector<std::string>& itemIds) {
    // The event lists whatever was bought. Without this test, buying some other good could grant
    // the pending offer's rewards.
    if (!m_IsSmartOfferInPurchase || std::ranges::find(itemIds, m_CurrentSmartOfferBundleId) == itemIds.end()) return;
    Log::Error("Successfully Purchased Smart Offer {}", m_CurrentSmartOfferBundleId);
    GrantSmartOfferRewards();
}

void SmartOfferManager::OnPurchaseFailed(const std::string& message) {
    // The event carries a reason but no item id, so the purchase in progress is what tells whether
    // the failure concerns a smart offer.
    if (!m_IsSmartOfferInPurchase || IsBlank(m_CurrentSmartOfferGUID)) {
        return Log::Error("User was trying to purchase product that was not smart offer or was not in purchase state.");
    }
    Log::Error("User was trying to purchase smart offer but purchase failed.");
    std::vector<PlayerCarInterestConfig> offers = m_Data->Value().availableOffers;
    const auto offer = std::ranges::find(offers, m_CurrentSmartOfferGUID, &PlayerCarInterestConfig::guid);
    if (offer != offers.end()) offer->tryingToPurchase = false;
    Log::Error("Calling Update Player Smart Offer Data because purchase failed for GUID {}", m_CurrentSmartOfferGUID);
    // Nothing waits for this write. If it fails, the mark stays in the stored list, and the next
    // start takes it off when no proof is held.
    UpdatePlayerSmartOfferData(offers);
    FinishPurchase(false);
}

void SmartOfferManager::FinishPurchase(bool isBought) {
    // The flag and the callback are cleared before the call, so that the callback can start
    // another purchase at once without its new callback being wiped. There is no callback when the
    // purchase was resumed at game start.
    m_IsSmartOfferInPurchase = false;
    if (const Action<bool> callback = std::exchange(m_SmartOfferPurchasedCallback, {})) callback(isBought);
}

void SmartOfferManager::GrantSmartOfferRewards() {
    // Taken now and captured, as the m_Current members may name another offer by the time the
    // answer arrives.
    const std::string proof = ProofOfPurchase(m_CurrentSmartOfferBundleId);
    const GrantSmartOfferRewardsRequest request{.guidToGrant = m_CurrentSmartOfferGUID,
                                                .availableOffers = ToJson(m_Data->Value().availableOffers)};
    const auto onAnswer = [this, proof](const FunctionAnswer<GrantSmartOfferRewardsResult>& answer) {
        // The mark and the proof are not touched here, so the next start can try the grant again.
        if (!answer.Succeeded()) {
            Log::Error("Error in granting rewards for smart offer: {}", answer.Message());
            return FinishPurchase(false);
        }
        const GrantSmartOfferRewardsResult& result = answer.result;
        Log::Error("{}", result.errorMessage);
        const Asset<ExecuteGameInventoryOperationEvent> inventory;
        // The back-end took the proof of the purchase back.
        if (!proof.empty()) inventory->Add({{.Id = proof, .Amount = -1}}, Location);
        // Replaced before the cars are unlocked below, since CarInterestSmartOffer reacts to that
        // event by filtering this list and sending it back.
        if (result.updatedOffers) m_Data->Value().availableOffers = *result.updatedOffers;
        if (!result.inventoryItems || result.inventoryItems->empty()) return FinishPurchase(true);

        const auto onGranted = [this](const std::vector<Inventory>& granted) {
            std::vector<std::string> cars;
            for (const Inventory& item : granted) {
                if (item.contentType == "Car") cars.push_back(item.itemId);
            }
            if (!cars.empty()) {
                Asset<UnlockCarsScriptableEvent>()->Raise(cars);
                Asset(Events::GrantCarCharacterIfRequired)->Raise();
            }
            Log::Error("Granted {}", ToJson(granted));
            // The buyer is answered first and the reward event follows, so its listeners find the
            // purchase already closed.
            FinishPurchase(true);
            Asset<RewardClaimedScriptableEvent>()->Raise({.rewards = granted, .isPurchased = true});
        };
        inventory->Add(*result.inventoryItems, Location, {this, onGranted});
    };
    CallPlain<GrantSmartOfferRewardsResult>(Constant::FunctionGrantSmartOfferRewards, request, {this, onAnswer});
}

void SmartOfferManager::SmartOfferAnalyticLogEvent(bool isPurchased, const std::string& bundleId,
                                                   const std::string& type, const std::string& itemName, int value,
                                                   const std::string& triggerType) {
    // This runs in the middle of a trigger or a purchase, so an exception is logged here rather
    // than breaking off that flow.
    try {
        std::vector<AnalyticsParameter> parameters = {
            StringAnalyticsParameter("smart_offer_purchased", isPurchased ? "True" : "False"),
            StringAnalyticsParameter("smart_offer_type", type), StringAnalyticsParameter("item_name", itemName),
            IntAnalyticsParameter("value", value)};
        // Purchases pass no trigger, so the parameter is left out for them.
        if (!triggerType.empty()) parameters.push_back(StringAnalyticsParameter("trigger_type", triggerType));
        Asset<AnalyticsLogEvent>()->Log("smart_offer", parameters);
    } catch (const std::exception& error) {
        Log::Error("Error in Smart Offer Analytic Log Event: {}", error.what());
    }
}

}  // namespace NORV::Velkor
