#pragma once

#include "online/car/car_network_view.h"

namespace NORV::RealtimeMultiplayer {
struct RpcSenderInfo;
}

namespace NORV::Velkor {

/// On the game server's own view: sends gameplay activity texts to every player, the sender included, and hands on
/// those that arrive.
class GameServerBroadcaster : public NetworkViewDetailsObserver {
public:
    /// Set to this broadcaster's send while it lives.
    Action<std::string> OnSendRpcGamePlayActivity;
    /// Set by whoever shows the activities; with the actor id of the game that sent it.
    Action<std::string, uint8_t> OnReceiveGamePlayRpcActivity;

    void GamePlayActivity(std::string activityText, RealtimeMultiplayer::RpcSenderInfo sender);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Send(std::string activityJson);
};

}  // namespace NORV::Velkor
