#pragma once

// The modules of the room-service connection. RelayNetworkService holds them for the whole run and registers each for
// the room service's matchmaking and in-room callbacks (and the lobby's, for a module that takes them), in its list's
// order. Screens and managers find one with RelayNetworkService::GetRelayService<T>().

#include "online/room_service/room_service_client.h"

namespace NORV::Velkor {

class RelayNetworkService;

class RelayService : public IRoomMatchmakingCallbacks, public IRoomInRoomCallbacks {
public:
    virtual void Init(RelayNetworkService& relayNetworkService) { m_RelayNetworkService = &relayNetworkService; }
    virtual void Dispose() {}

protected:
    RelayNetworkService* m_RelayNetworkService = nullptr;
};

}  // namespace NORV::Velkor
