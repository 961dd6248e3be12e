/*
 * Declares three groups of work, ownership, selection and purchase, that meet in shared assets:
 * the container holds the characters with their prices and equipped flags, and the selection data
 * holds the one worn. Equip requests are answered through one response event, and purchases
 * through the callback that came with them.
 */
#pragma once

#include "camera_character/data/character_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "car/garage/data/car_functions.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "economy/data/runtime_offer_data.h"
#include "gameplay/career/data/career_data.h"

namespace NORV::Velkor {

/// Knows which characters the player owns, buys them, and keeps the selected one: the outfit of the rank for the
/// police, the stored choice for everyone else.
class CharacterManager : public VelkorManager {
protected:
    void AddListeners() override;
    void Initialize() override;

private:
    void OnBackendLogin();
    Routine CheckForItemsToTransfer(std::vector<InventoryItem> owned);
    void OnDataInitialized(DataInitializeState state);
    void OnItemsTransferred(const std::string& collectionId, const std::vector<InventoryItem>& items);
    void RefreshOwnership();
    void Refresh(CharacterConfiguration& character);

    void ApplySelection();
    void Equip(Ref<CharacterConfiguration> character);
    // Reports false when the update fails and leaves the consequence to the caller: OnEquipRequest
    // then keeps the worn character, while EquipBought equips the new one anyway.
    void StoreSelection(const std::string& characterId, Action<bool> onStored);
    void OnEquipRequest(const std::string& characterId);
    void OnPoliceEquipRequest(int rank);
    void OnCareerRankChange(int rank, bool isRankUp);
    void WearPoliceOutfit(int rank);
    // Asks the career data on each call, so a change of career takes effect without any state to
    // update here.
    bool IsPolice() const { return m_Career->GetActiveCareerType() == CareerType::Police; }

    Ref<CharacterConfiguration> FindForSale(const std::string& characterId) const;
    void OnPurchaseRequest(const CharacterPurchaseArgs& purchase);
    void OnPurchaseRuntimeOffer(const RuntimeOfferConfig& requested, RuntimeOfferType type,
                                const Action<bool>& respond);
    void AddBoughtItems(std::vector<InventoryItem> items);
    void EquipBought(Ref<CharacterConfiguration> character, Action<bool> respond);

    Asset<CharacterContainer> m_Characters;
    Asset<SelectedCharacterData> m_Selected;
    Asset<CareerData> m_Career;
    Asset<BoolScriptableEvent> m_EquippedResponse{Events::EquippedCharacterResponse};
    // Set by the first economy load and not cleared afterwards; until then CheckForItemsToTransfer
    // stays suspended.
    bool m_IsEconomyInitialized = false;
};

}  // namespace NORV::Velkor
