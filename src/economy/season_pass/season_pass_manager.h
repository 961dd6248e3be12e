#pragma once

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "core/data/scene_flow.h"
#include "economy/data/season_pass_functions.h"

namespace NORV {
class DateTimeVariable;
}

namespace NORV::Velkor {

class BackendCatalogItemsData;
class BackendPlayerInventoryData;
class ExecuteGameInventoryOperationEvent;
class RewardClaimedScriptableEvent;
class UnlockCarsScriptableEvent;

/// Runs the season pass: reads the season at sign-in, switches it on and off as the server's time crosses its window,
/// and sends the screens' claims, purchases and the drift points of each drive to the back-end. Screens reach it
/// only through the delegates of `SeasonPassData`; each request is answered once.
class SeasonPassManager : public VelkorManager {
public:
    void ClaimAllTierRewards(const SeasonPassData::Response& onAnswer);
    void ClaimTierRewards(const TierRewardIndices& tiers, const SeasonPassData::Response& onAnswer);
    void PurchaseSeasonPass(const SeasonPassData::Response& onAnswer);
    void PurchaseSeasonPassTier(int lastSelectedIndex, const SeasonPassData::Response& onAnswer);
    void EarnedSeasonPoints(float points, const SeasonPassData::Response& onAnswer);

    /// Seconds between two looks at the clock while a boundary of the season is near.
    int waitForSeconds = 3;

protected:
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void OnGameDataPreInitialize();
    Routine Countdown(DateTime target, bool isStart);

    /// Refuses, and logs, while no season runs.
    bool RefuseOutsideSeason(const SeasonPassData::Response& onAnswer);
    void OnClaimAnswer(const FunctionAnswer<ClaimSeasonPassTierResult>& answer,
                       const SeasonPassData::Response& onAnswer);
    void ResetSeasonPassItem(const std::string& itemId);
    void ApplyBalances(const std::vector<Currency>& balances);
    void ShowRewards(const std::vector<Inventory>& rewards);

    Asset<SeasonPassData> m_Data;
    Asset<BackendPlayerInventoryData> m_Inventory;
    Asset<BackendCatalogItemsData> m_Catalog;
    Asset<DateTimeVariable> m_Now;
    Asset<BackendLoginScriptableEvent> m_Login;
    Asset<SimpleScriptableEvent> m_DataPreInitialize{Events::GameDataPreInitialize};
    Asset<RewardClaimedScriptableEvent> m_RewardClaimed;
    Asset<ExecuteGameInventoryOperationEvent> m_InventoryOperation;
    Asset<UnlockCarsScriptableEvent> m_UnlockCars;
};

}  // namespace NORV::Velkor
