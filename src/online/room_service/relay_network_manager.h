#pragma once

// Brings the room-service connection to life: it runs RelayNetworkService's set-up and teardown with its own life,
// services the client every frame, sets the room size from the remote settings, the room-creation limit and the
// screens' choice, opens the connection at initialisation when `canUseRelay` allows it, publishes the player's
// identity again after a name change, and hosts the connection's timed routines. It lives in the initializer scene.

#include "core/base/manager.h"
#include "economy/data/store_data.h"
#include "online/data/room_service_events.h"

namespace NORV::Velkor {

class RelayNetworkService;
class RemoteSettingsData;
class UpdatePlayerNameResponseEvent;
struct UpdatePlayerNameResponseArgs;

/// assets/tuning/room_service.json
struct RoomServiceTuning {
    /// The larger of the two room sizes that the room-creation screen offers.
    int maxPlayersInRoomCreation = 16;
};
DECLARE_JSON(RoomServiceTuning);

class RelayNetworkManager : public VelkorManager {
public:
    void SetRoomPlayerMaxLimit(int number);
    const RoomServiceTuning& Tuning() const { return m_Tuning; }

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void Initialize() override;
    void OnFrame() override;

private:
    void OnStoreDataInitialized();
    void UpdatePlayerNameResponse(const UpdatePlayerNameResponseArgs& response);

    Asset<IntScriptableEvent> m_SetRoomPlayerMaxLimit{Events::SetRoomPlayerMaxLimit};
    Asset<UpdatePlayerNameResponseEvent> m_UpdatePlayerName;
    Asset<SimpleScriptableEvent> m_StoreDataInitialized{Events::StoreDataInitialized};
    Asset<RelayNetworkService> m_RelayNetworkData;
    Asset<RemoteSettingsData> m_RemoteSettingsData;
    RoomServiceTuning m_Tuning;
};

}  // namespace NORV::Velkor
