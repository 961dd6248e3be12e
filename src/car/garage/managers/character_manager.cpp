/*
 * Marks which characters the player owns, sells them and keeps one worn. Sign-in reads the
 * character collection, waits for the economy, adds the stacks to the player's inventory and sends
 * the ids on for a transfer check. Both ways of buying, directly or by a runtime offer, end in the
 * same steps: add the items, refresh the ownership, store the choice, equip. What is worn depends
 * on the career, since police outfits follow a rank and other characters follow the choice stored
 * with the account.
 */
#include "car/garage/managers/character_manager.h"

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "car/garage/managers/garage_requests.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/text.h"

namespace NORV::Velkor {
namespace {

constexpr char Location[] = "CharacterManager";
constexpr char SelectedCharacterKey[] = "SelectedCharacterId";
/// A character that was withdrawn; accounts that still name it get the default.
constexpr char RetiredCharacterId[] = "2e4e3a96-c56a-4196-9a20-15b7ac2f3ff7";

}  // namespace

void CharacterManager::AddListeners() {
    Asset<CharacterPurchaseRequestEvent>()->AddListener(this, &CharacterManager::OnPurchaseRequest);
    Asset(Events::EquippedCharacterRequest)->AddListener(this, &CharacterManager::OnEquipRequest);
    Asset(Events::PoliceCharacterEquipRequest)->AddListener(this, &CharacterManager::OnPoliceEquipRequest);
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &CharacterManager::OnBackendLogin);
    Asset<DataInitializeStateScriptableEvent>()->AddListener(this, &CharacterManager::OnDataInitialized);
    // ApplySelection branches on the career's type and rank, so it runs again once the career is
    // known, besides its run in Initialize.
    m_Career->onPlayerCareerInitialized.Add(this, &CharacterManager::ApplySelection);
    m_Career->onCareerRankChange.Add(this, &CharacterManager::OnCareerRankChange);
    Asset<InventoryTransferConfigData>()->transferredItemsResponse.Add(this, &CharacterManager::OnItemsTransferred);
    Asset<RuntimeOfferData>()->requestToPurchaseRuntimeOffer.Add(this, &CharacterManager::OnPurchaseRuntimeOffer);
}

void CharacterManager::Initialize() {
    RefreshOwnership();
    ApplySelection();
}

void CharacterManager::OnBackendLogin() {
    const auto onRead = [this](const std::vector<InventoryItem>& owned) {
        StartRoutine(CheckForItemsToTransfer(owned));
    };
    ReadInventoryCollection(CharacterCollectionId, "User Inventory Response ", {this, onRead});
}

// The list is taken by value because the routine is suspended at the wait, and by then a caller's
// list may be gone.
Routine CharacterManager::CheckForItemsToTransfer(std::vector<InventoryItem> owned) {
    // The economy's load replaces the inventory, so the collection is added after it.
    co_await Until([this] { return m_IsEconomyInitialized; });

    std::vector<std::string> ownedIds;
    for (const InventoryItem& stack : owned) {
        Asset<BackendPlayerInventoryData>()->AddInventoryItem(stack, CharacterCollectionId);
        ownedIds.push_back(stack.Id);
    }
    // Before the game is initialized this can be left out, as Initialize refreshes the ownership
    // itself.
    if (IsGameInitialized()) RefreshOwnership();

    std::vector<std::string> characterIds;
    for (const auto& character : m_Characters->characterConfigurations) characterIds.push_back(character->characterId);
    // The answer comes back through OnItemsTransferred, which refreshes the ownership once more.
    Asset<InventoryTransferConfigData>()->itemsToCheck.Invoke(CharacterCollectionId, characterIds, ownedIds);
}

void CharacterManager::OnDataInitialized(DataInitializeState state) {
    if (state == DataInitializeState::Economy) m_IsEconomyInitialized = true;
}

void CharacterManager::OnItemsTransferred(const std::string& collectionId, const std::vector<InventoryItem>&) {
    if (collectionId == CharacterCollectionId) RefreshOwnership();
}

void CharacterManager::RefreshOwnership() {
    for (const Ref<CharacterConfiguration>& character : m_Characters->characterConfigurations) Refresh(*character);
}

void CharacterManager::Refresh(CharacterConfiguration& character) {
    const std::string id = character.characterId;
    const Inventory* item = Asset<GameInventoryData>()->GetInventory(id, false);
    const CatalogItem& catalogItem = Asset<BackendCatalogItemsData>()->GetCatalogItemById(id);
    // The catalogue lookup returns a reference, so a missing item shows by its empty Id and not by
    // null. The character then keeps the prices and ownership it had.
    if (!item || catalogItem.Id.empty()) return Log::Error("No catalog item found for character id {}", id);

    const Asset<BackendPlayerInventoryData> inventory;
    // Looks in the character collection first and then without naming a collection, so a stack
    // found by either lookup counts as owned.
    const bool isOwned =
        inventory->GetInventoryItem(id, false, {}, CharacterCollectionId) || inventory->GetInventoryItem(id);
    character.SetCharacterConfiguration(catalogItem, CurrencyPrices(*item), isOwned);
}

void CharacterManager::ApplySelection() {
    if (IsPolice()) {
        // An outfit picked by the player goes before the rank reached: with a forced rank of 3 and
        // a current rank of 5 the outfit of rank 3 is worn, and with a forced rank of 0 that of
        // rank 5.
        const int chosenRank = m_Selected->Value().ForcedEquipPoliceRank();
        return WearPoliceOutfit(chosenRank > 0 ? chosenRank : m_Career->Progression().currentRank);
    }

    const DataRecord* stored = Asset<BackendPlayerScriptableData>()->UserData().Find(SelectedCharacterKey);
    const std::string id = stored ? stored->Value : DefaultCharacterId;
    const auto character =
        std::ranges::find(m_Characters->characterConfigurations, id, &CharacterConfiguration::characterId);
    if (id != RetiredCharacterId && character != m_Characters->characterConfigurations.end()) return Equip(*character);

    // Reached for the withdrawn character and for an id that no configuration has. The request
    // writes the default to the account, so the unusable id does not come back, and the fallback
    // is worn without waiting for the answer.
    OnEquipRequest(DefaultCharacterId);
    Equip(m_Characters->defaultFallbackCharacter);
}

void CharacterManager::Equip(Ref<CharacterConfiguration> character) {
    // Clearing every flag first keeps at most one character in the list marked as equipped. A null
    // character leaves none marked and the selection empty.
    for (const Ref<CharacterConfiguration>& other : m_Characters->characterConfigurations) other->isEquipped = false;
    m_Selected->Value().characterConfiguration = character;
    if (character) character->isEquipped = true;
}

void CharacterManager::StoreSelection(const std::string& characterId, Action<bool> onStored) {
    const auto onAnswer = [=](const UpdateUserDataResult*, const BackendError* error) {
        if (error) {
            Log::Error(error->Message);
        } else {
            // The local copy changes only after the back-end has accepted the update, so a failure
            // leaves the earlier choice in both places.
            Asset<BackendPlayerScriptableData>()->Value().UpdateUserData(SelectedCharacterKey, characterId);
        }
        onStored(!error);
    };
    Asset<BackendUpdatePlayerDataEvent>()->Raise({{{SelectedCharacterKey, characterId}}, {this, onAnswer}});
}

void CharacterManager::OnEquipRequest(const std::string& characterId) {
    StoreSelection(characterId,
                   {this, [=, this](bool isStored) {
                        // Equips before the response is raised, so listeners already find the new
                        // character. If storing failed, the worn one stays.
                        if (isStored) Equip(m_Characters->FindCharacterByCharacterId(characterId, CareerType::Drifter));
                        m_EquippedResponse->Raise(isStored);
                    }});
}

// Police outfits are found by their rank written as text, so rank 4 looks up the id "4". Unlike
// Equip, this leaves the equipped flags alone.
void CharacterManager::WearPoliceOutfit(int rank) {
    m_Selected->Value().characterConfiguration =
        m_Characters->FindCharacterByCharacterId(std::to_string(rank), CareerType::Police);
}

// Outside the police career nothing changes and the response is false. Otherwise the rank is
// remembered, so that ApplySelection picks the same outfit again.
void CharacterManager::OnPoliceEquipRequest(int rank) {
    if (IsPolice()) {
        WearPoliceOutfit(rank);
        m_Selected->Value().SetForcedEquipPoliceRank(rank);
    }
    m_EquippedResponse->Raise(IsPolice());
}

void CharacterManager::OnCareerRankChange(int rank, bool) {
    if (!IsPolice()) return;
    WearPoliceOutfit(m_Career->Progression().currentRank);
    // The new rank replaces an outfit picked earlier, which ApplySelection would otherwise bring
    // back.
    m_Selected->Value().SetForcedEquipPoliceRank(rank);
}

Ref<CharacterConfiguration> CharacterManager::FindForSale(const std::string& characterId) const {
    const Ref<CharacterConfiguration> character =
        m_Characters->FindCharacterByCharacterId(characterId, CareerType::Drifter);
    // A result that is not null is not enough. Comparing the id as well keeps a character that the
    // lookup returns in place of the requested one from being sold.
    if (character && character->characterId == characterId) return character;
    Log::Error("Character Not Found");
    return nullptr;
}

void CharacterManager::OnPurchaseRequest(const CharacterPurchaseArgs& purchase) {
    if (IsBlank(purchase.itemId)) {
        Log::Error("characterId is null.");
        return purchase.responseResult(false);
    }
    const Ref<CharacterConfiguration> character = FindForSale(purchase.itemId);
    // A character without prices cannot be bought this way, so the request below has at least one
    // price to work with.
    if (!character || character->purchasePrices.empty()) return purchase.responseResult(false);

    const auto request = PurchaseInventoryRequest::For(purchase.itemId, CharacterCollectionId,
                                                       character->purchasePrices, purchase.currencyType);
    const auto onAnswer = [=, this](const FunctionAnswer<PurchaseInventoryItemResult>& answer) {
        if (!answer.Succeeded()) {
            if (answer.IsShortOfFunds()) TellShortOfFunds(answer.Message());
            purchase.responseResult(false);
            return Log::Error("Error in Purchasing Character : {}", answer.Message());
        }
        // Success is judged by the answer and not by the item. Without an item only the adding is
        // left out, while the payment is still booked and the character equipped.
        if (answer.result.purchasedInventoryItem) {
            AddBoughtItems({*answer.result.purchasedInventoryItem});
        } else {
            Log::Error("Inventory item is null in response.");
        }
        // Books the payment in the local inventory from the same request that was sent, and only
        // after the purchase succeeded.
        Asset<ExecuteGameInventoryOperationEvent>()->Add({request.Payment()}, Location);
        EquipBought(character, purchase.responseResult);
    };
    CallWrapped<PurchaseInventoryItemResult>(Constant::FunctionPurchaseInventoryItems, request, {this, onAnswer});
}

void CharacterManager::OnPurchaseRuntimeOffer(const RuntimeOfferConfig& requested, RuntimeOfferType type,
                                              const Action<bool>& respond) {
    // Returns without calling respond, which leaves the answer to the handler of that offer type.
    if (type != RuntimeOfferType::CharacterRuntimeOffer) return;

    // Only the guid is taken from the request; the rewards and the purchase itself come from the
    // offer found under it.
    const RuntimeOfferConfig* offer = FindRuntimeOffer(requested.guid);
    // The last reward names the character, so an offer of this type needs at least one reward,
    // with the character at the end.
    const auto character = offer ? FindForSale(offer->rewardItems.back().rewardId) : nullptr;
    if (!character) return respond(false);

    const auto onBought = [=, this](bool isBought, const std::vector<InventoryItem>& granted) {
        if (!isBought || granted.empty()) return respond(false);
        AddBoughtItems(granted);
        EquipBought(character, respond);
    };
    BuyRuntimeOffer(*offer, {this, onBought});
}

void CharacterManager::AddBoughtItems(std::vector<InventoryItem> items) {
    // The claim is raised from the inventory's answer because it needs the full entries, not the
    // bare stacks passed in.
    const auto onAdded = [](const std::vector<Inventory>& added) {
        Asset<RewardClaimedScriptableEvent>()->Raise({.rewards = added, .isPurchased = true});
    };
    Asset<ExecuteGameInventoryOperationEvent>()->Overwrite(std::move(items), Location, {this, onAdded},
                                                           CharacterCollectionId);
}

void CharacterManager::EquipBought(Ref<CharacterConfiguration> character, Action<bool> respond) {
    // Needs AddBoughtItems to have run, because Refresh looks in the inventory to decide whether
    // the character is owned.
    Refresh(*character);
    // It is paid for, so it is worn and the purchase has succeeded even when the choice cannot be stored.
    StoreSelection(character->characterId, {this, [=, this] {
                                                Equip(character);
                                                respond(true);
                                            }});
}

}  // namespace NORV::Velkor
