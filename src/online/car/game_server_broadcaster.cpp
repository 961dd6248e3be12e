/*
 * Joins two actions to one RPC: calling the send action broadcasts a text, and a text's arrival
 * calls the receive action with its sender.
 */
#include "online/car/game_server_broadcaster.h"

#include "realtime/rooms/norv_rpc_mapping.h"

namespace NORV::Velkor {

void GameServerBroadcaster::OnCreate() {
    OnSendRpcGamePlayActivity = {this, &GameServerBroadcaster::Send};
}

void GameServerBroadcaster::OnDestroy() {
    // Unbinds Send, so that a later call through the action does not reach a destroyed
    // broadcaster.
    OnSendRpcGamePlayActivity = {};
}

void GameServerBroadcaster::Send(std::string activityJson) {
    Log::Info("Activity Json ::- {0}", activityJson);
    const auto view = GetNorvNetworkView();
    if (!view) return;
    view->RPC("GamePlayActivity", RealtimeMultiplayer::RpcTarget::All, activityJson);
}

void GameServerBroadcaster::GamePlayActivity(std::string activityText, RealtimeMultiplayer::RpcSenderInfo sender) {
    if (OnReceiveGamePlayRpcActivity) OnReceiveGamePlayRpcActivity(activityText, sender.senderActorId);
}

}  // namespace NORV::Velkor
