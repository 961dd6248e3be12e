#pragma once

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "economy/data/reward_event_data.h"

namespace NORV::Velkor {

/// The falcon event: while it runs, the drift points that play leaves behind are added to the player's record in the
/// back-end's read-only data, for the player to see. Reaching the target obtains the falcon, whose rewards the back-end
/// then grants once, by the drift points that it counted itself; a target reached but not claimed in time is lost until
/// the event starts or ends again.
class MysteriousFalconManager : public VelkorManager {
public:
    void GrantRewards();
    void UpdatePlayerMysteriousFalconData(int points, bool reset);
    void ResetPlayerData();
    void CheckForEventStatus();
    void CheckForRewardClaimStatus();

protected:
    void AddListeners() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void OnGameDataPreInitialize();
    void OnGameState(GameState state);
    void OnItemObtained(const std::string& itemId);
    void OnRewardsGranted(const FunctionAnswer<GrantEventRewardsResult>& answer);
    void OnStatisticUpdated(const std::string& statistic);
    void UpdatePlayerDataAfterRewardGranted();
    /// Writes the record; on success it becomes the asset's, and the drift points that it took are forgotten.
    void Write(const PlayerMysteriousFalconData& record, Action<> onStored = {});
    /// The falcon is obtained once the target is reached, and again while its rewards wait to be granted in time.
    void AnnounceFalconIfReached();

    Asset<MysteriousFalconData> m_Data;
    bool m_IsGranting = false;
    /// The back-end counts the drift points of the report that goes with the same return to the garage: a grant that
    /// it refused before that report arrived is asked again once the report is answered.
    bool m_IsGrantWaitingForDrift = false;
};

}  // namespace NORV::Velkor
