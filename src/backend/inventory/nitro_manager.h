#pragma once

#include "backend/data/cloud_function.h"
#include "core/base/manager.h"

namespace NORV::Velkor {

class GameInventoryData;
class NitroData;

/// Counts nitro uses at once, and settles them with the back-end in at most one call every 15 seconds. Uses that are
/// not yet settled live in memory only.
class NitroManager : public VelkorManager {
protected:
    void Initialize() override { SetData(); }
    void AddListeners() override;

private:
    /// Publishes the remote switch, and the stock less what is still to be settled.
    void SetData();
    void UpdateNitroData(int availableNitroCount);
    void OnNitroDataChange();
    void OnConsumeNitro(int count);
    Routine SettleWhileInUse();
    void UpdateNitro();
    void OnConsumeInventory(const FunctionAnswer<ConsumeInventoryResult>& answer);

    Asset<NitroData> m_Nitro;
    Asset<GameInventoryData> m_GameInventory;

    /// Used, and not yet settled.
    int m_NitroCountToConsume = 0;
    /// The amount of the call in flight; 0 when there is none.
    int m_ConsumingNitroCount = 0;
    RoutineHandle m_Settling;
};

}  // namespace NORV::Velkor
