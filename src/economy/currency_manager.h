#pragma once

#include "core/base/manager.h"
#include "economy/data/currency_data.h"

namespace NORV::Velkor {

class BackendPlayerInventoryData;
class GameInventoryChangedEvent;
struct GameInventoryChangedArgs;

/// Keeps the balances equal to the player's stacks, announces each change, and reports spending to the missions.
class CurrencyManager : public VelkorManager {
public:
    /// Reads the balances from the inventory mirror. The inventory manager runs the first pass.
    void InitializeCurrency(bool isInitialPass);

protected:
    void AddListeners() override;

private:
    void OnInventoryUpdate(const GameInventoryChangedArgs& change);
    static void ExecuteCurrencySpend(CurrencyType type, int newBalance, int oldBalance);

    Asset<BackendPlayerInventoryData> m_PlayerInventory;
    Asset<CurrencyScriptableData> m_Currencies;
    Asset<CurrencyUpdateEvent> m_CurrencyUpdate;
    Asset<GameInventoryChangedEvent> m_InventoryChanged;
};

}  // namespace NORV::Velkor
