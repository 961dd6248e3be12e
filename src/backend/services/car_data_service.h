#pragma once

#include <set>

#include "backend/backend_manager.h"
#include "core/data/game_state.h"
#include "platform/backend_client/items.h"

namespace NORV::Velkor {

class BackendPlayerInventoryData;
class CarConfiguration;
class InventoryTransferConfigData;

/// Loads the player's rims at sign-in, and each car's parts when that car is selected, and tells the transfer manager
/// which of them still lie in the default collection. It reports `DataInitializeState::CarData` for the first car.
class CarDataService : public BackendService {
protected:
    void AddListeners() override;

private:
    void OnDataInitialize(DataInitializeState state);
    /// Calls back once the selected car's saved data and parts have arrived, or failed to.
    void GetCarData(const Action<>& responseAction);
    Routine LoadCar(Ref<CarConfiguration> car, Action<> responseAction);
    Routine GetCarParts(Ref<CarConfiguration> car);
    Routine GetRimsInventory();
    /// Adds the stacks that the mirror lacks, and returns the ids of all.
    std::vector<std::string> Mirror(const std::vector<InventoryItem>& stacks, const std::string& collectionId);

    Asset<DataInitializeStateScriptableEvent> m_DataInitializeEvent;
    Asset<BackendPlayerInventoryData> m_PlayerInventory;
    Asset<InventoryTransferConfigData> m_Transfers;

    bool m_IsEconomyInitialized = false;
    RoutineHandle m_LoadingRims;
    std::set<std::string> m_FetchedCollections;
};

}  // namespace NORV::Velkor
