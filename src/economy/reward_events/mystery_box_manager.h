#pragma once

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "economy/data/reward_event_data.h"

namespace NORV::Velkor {

/// The one mystery box of a new account: decides whether the player may have it, keeps his record of it in the
/// back-end's read-only data, opens it through the back-end and hands what it held to the inventory.
class MysteryBoxManager : public VelkorManager {
public:
    void GrantRewards();
    void MysteryBoxExpired();
    void CheckProgress(const LoginResult& login);
    void CheckForNewAccountCreated(const LoginResult& login);
    void UpdateUserReadOnlyData(const PlayerMysteryBoxData& record, Action<> onStored = {});

protected:
    void AddListeners() override;

private:
    void OnBackendLoginEvent(const LoginResult& login);
    void OnGameDataPreInitialize();
    void OnRewardsGranted(const FunctionAnswer<GrantEventRewardsResult>& answer);
    void UpdatePlayerDataAfterRewardGranted();

    Asset<MysteryBoxData> m_Data;
};

}  // namespace NORV::Velkor
