#pragma once

#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "economy/data/reward_event_data.h"
#include "economy/data/spin_wheel_functions.h"

namespace NORV::Velkor {

class BackendCatalogItemsData;
class ExecuteGameInventoryOperationEvent;
class GameInventoryChangedEvent;
class GameInventoryData;
struct GameInventoryChangedArgs;

/// Keeps the counters of the daily prize wheel that its screen shows, sends each spin to the back-end, and mirrors
/// what the spin took and gave in the local inventory.
class SpinWheelManager : public VelkorManager {
public:
    /// Reads the day's spins from the user data and the segments from the catalogue.
    void InitializeData();
    /// Works out the counters from the day's spins and the tickets held.
    void SetData();

protected:
    void Initialize() override { InitializeData(); }
    void AddListeners() override;

private:
    void OnSpinRequest(const Action<const SpinWheelAnswer&>& onAnswer);
    void OnSpinWheelResult(const FunctionAnswer<SpinWheelResult>& answer,
                           const Action<const SpinWheelAnswer&>& onAnswer);
    void UpdatePlayerInventory(const SpinWheelResult& result);
    void OnInventoryUpdate(const GameInventoryChangedArgs& change);

    Asset<SpinWheelData> m_Data;
    Asset<GameInventoryData> m_GameInventory;
    Asset<BackendCatalogItemsData> m_Catalog;
    Asset<SpinRequestEvent> m_SpinRequest;
    Asset<GameInventoryChangedEvent> m_InventoryChanged;
    Asset<ExecuteGameInventoryOperationEvent> m_InventoryOperation;

    /// The ticket entry that the last refresh found.
    std::optional<Inventory> m_Ticket;
};

/// The counters of the wheel, for a day on which `spinsToday` spins were taken without a ticket.
void SetSpinWheelCounters(SpinWheelDataConfig& wheel, int spinsToday, int tickets);

}  // namespace NORV::Velkor
