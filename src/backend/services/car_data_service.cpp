/*
 * Reads the rims at sign-in and the selected car's parts on request, copies both into the
 * inventory mirror, and passes their ids on for transfer out of the default collection. The first
 * car is loaded once the economy data is ready, and the car data state is raised when that load
 * ends. The two routines depend on each other's progress: the rims wait for the economy flag, and
 * a car load waits for the rims.
 */
#include "backend/services/car_data_service.h"

#include "backend/data/backend_events.h"
#include "backend/services/character_data_service.h"
#include "backend/services/collection_reader.h"
#include "car/garage/data/car_configuration.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/text.h"

namespace NORV::Velkor {

void CarDataService::AddListeners() {
    m_DataInitializeEvent->AddListener(this, &CarDataService::OnDataInitialize);
    Asset<GetCarCharacterDataEvent>()->AddListener(this, &CarDataService::GetCarData);
    Asset<BackendLoginScriptableEvent>()->AddListener(this,
                                                      [this] { m_LoadingRims = StartTask(this, GetRimsInventory()); });
}

void CarDataService::OnDataInitialize(DataInitializeState state) {
    if (state != DataInitializeState::Economy) return;
    // Must be set before the car is loaded. The rims routine waits for this flag and LoadCar waits
    // for the rims routine, so setting it in the callback below would leave both waiting.
    m_IsEconomyInitialized = true;
    GetCarData({this, [this] { m_DataInitializeEvent->Raise(DataInitializeState::CarData); }});
}

void CarDataService::GetCarData(const Action<>& responseAction) {
    StartTask(this, LoadCar(GetSelectedCarConfiguration(), responseAction));
}

Routine CarDataService::LoadCar(Ref<CarConfiguration> car, Action<> responseAction) {
    if (car) {
        const Completion<bool> savedDataAnswered;
        // Asked for before the parts are read, so that both requests run side by side. The
        // callback comes on failure too, so the wait below ends in either case.
        GetBackendManager().GetService<CharacterDataService>()->OnGetCharacterData(
            {this, [savedDataAnswered] { savedDataAnswered.Set(); }});
        co_await GetCarParts(car);
        co_await savedDataAnswered;
    } else {
        Log::Error("There is no selected car and no default car to load");
    }
    // The local inventory is built from the mirror as soon as the first car is reported, so the rims must be in it.
    co_await While([this] { return m_LoadingRims.IsRunning(); });
    responseAction();
}

Routine CarDataService::GetCarParts(Ref<CarConfiguration> car) {
    const std::string collectionId = car->partCollectionId;
    if (IsBlank(collectionId) || m_FetchedCollections.contains(collectionId)) co_return;
    Log::Info("Fetching Collection " + collectionId);
    const PagedResult<InventoryItem> parts = co_await ReadCollection(collectionId);
    // The collection is not marked as fetched on an error, so the next request for this car reads
    // it again.
    if (parts.error) co_return Log::Error(parts.error->Message);
    // Another request for the same car may have finished first.
    if (!m_FetchedCollections.insert(collectionId).second) co_return;

    const std::vector<std::string> inCollection = Mirror(parts.items, collectionId);
    std::vector<std::string> inDefault;
    for (const auto& [type, offered] : car->visualUpgradeParts) {
        for (const VisualPartPtr& part : offered) {
            if (m_PlayerInventory->GetInventoryItem(part->partItemId)) inDefault.push_back(part->partItemId);
        }
    }
    // The ids already in the collection go along so that the receiver can tell a move from a mere
    // delete.
    m_Transfers->itemsToCheck(collectionId, inDefault, inCollection);
}

Routine CarDataService::GetRimsInventory() {
    const PagedResult<InventoryItem> rims = co_await ReadCollection(RimCollectionId);
    if (rims.error) co_return Log::Error(rims.error->Message);

    const std::vector<std::string> inCollection = Mirror(rims.items, RimCollectionId);
    std::vector<std::string> everyRim;
    for (const CarRimPtr& rim : Asset<CarRimContainer>()->carRimCollection)
        everyRim.push_back(rim->rimConfig->partItemId);
    // The check looks items up in the default collection's stacks, which the economy service
    // stores before it raises its state. Checked earlier, the rims could be missed.
    co_await Until([this] { return m_IsEconomyInitialized; });
    m_Transfers->itemsToCheck(RimCollectionId, everyRim, inCollection);
}

std::vector<std::string> CarDataService::Mirror(const std::vector<InventoryItem>& stacks,
                                                const std::string& collectionId) {
    std::vector<std::string> ids;
    for (const InventoryItem& stack : stacks) {
        ids.push_back(stack.Id);
        // A stack whose id the collection already has is overwritten in place, so reading a
        // collection again refreshes the mirror and does not double it.
        InventoryItem* known = m_PlayerInventory->GetInventoryItem(stack.Id, false, "", collectionId);
        known ? void(*known = stack) : m_PlayerInventory->AddInventoryItem(stack, collectionId);
    }
    return ids;
}

}  // namespace NORV::Velkor
