#pragma once

// A developer's switch that turns the running game into an automatic test client of a local game server: some seconds
// after the home screen shows, the client goes to the master server, and once there the bot acts as if the master
// server had started the developer's test game, so the client goes straight to that game server. While the switch is
// on, the player's car and character there drive by themselves. Ctrl+I turns it off.

#include "core/base/manager.h"
#include "platform/base/type_id.h"
#include "realtime/data/callbacks.h"

namespace NORV::RealtimeMultiplayer {
struct StartGameResponseRpc;
class NetworkClientController;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

class NetworkClientControllerData;
struct TestGameServerSettings;

class GameServerNetworkAI : public VelkorManager, public RealtimeMultiplayer::IConnectionCallbacks {
public:
    /// Off when the game starts; a developer turns it on.
    static bool isAiEnabled;

    static constexpr int LeastDelaySeconds = 5, MostDelaySeconds = 9;

    /// A view has just been shown: the home screen, some seconds later, starts a test connection.
    void OnShowView(TypeId view);
    /// The start-game answer that the bot hands the client as the master server's.
    static RealtimeMultiplayer::StartGameResponseRpc TestGameStart(const TestGameServerSettings& settings);

    void OnConnected() override;

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;

private:
    void OnFrame() override;
    Routine ConnectLater(TypeId view);
    /// The realtime client comes after the bot, and may be made again: the bot listens to the one there is.
    void ListenToClient();

    Asset<NetworkClientControllerData> m_ClientData;
    Ref<RealtimeMultiplayer::NetworkClientController> m_ListenedClient;
};

}  // namespace NORV::Velkor
