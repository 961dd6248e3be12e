/*
 * Takes a test client from the home screen into a test game without waiting for the master server
 * to start one. Each shown view starts a delayed task, which asks the network manager for a test
 * connection if the switch is on and the view was the home screen. The client reports back through
 * OnConnected, where the stored test settings become a start-game answer that is fed to the client
 * itself. Those reports arrive only from the client the bot last registered with, so the
 * registration is renewed before each attempt.
 */
#include "debug/bot/game_server_network_ai.h"

#include "debug/rigs/random_drivers.h"
#include "online/data/network_client_controller_data.h"
#include "online/game_server/game_server_network_manager.h"
#include "platform/base/json_record.h"
#include "platform/base/random.h"
#include "platform/input/input.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/data/lobby_records.h"
#include "ui/data/ui_events.h"
#include "ui/screens/home/home_views.h"

namespace NORV::Velkor {

namespace Rt = RealtimeMultiplayer;

bool GameServerNetworkAI::isAiEnabled = false;

void GameServerNetworkAI::OnManagerCreate() {
    StartTask(this, [this]() -> Routine {
        // If the client is still absent after this frame, nothing is registered yet and
        // ConnectLater tries again.
        co_await NextFrame();
        ListenToClient();
    });
    Asset<UIViewShownEvent>()->AddListener(this, &GameServerNetworkAI::OnShowView);
    m_ClientData->attachAutomaticDrivers.Add(this, [](Ref<SceneObject> car, Ref<SceneObject> character) {
        // The component tests make a repeated call harmless: a car or character that has its
        // driver gets no second one.
        if (car && !car->GetComponent<VEHICLE_AIRandomDriver>()) car->AddComponent<VEHICLE_AIRandomDriver>();
        if (character && !character->GetComponent<AVATAR_AIRandomDriver>())
            character->AddComponent<AVATAR_AIRandomDriver>();
    });
}

void GameServerNetworkAI::OnManagerDestroy() {
    if (m_ListenedClient) m_ListenedClient->RemoveCallbacks(this);
}

void GameServerNetworkAI::ListenToClient() {
    const Ref<Rt::NetworkClientController> client = Rt::NetworkClientController::Instance();
    // The same client returns here, so repeated calls never register the bot twice.
    if (!client || client == m_ListenedClient) return;
    if (m_ListenedClient) m_ListenedClient->RemoveCallbacks(this);
    client->AddCallbacks(this);
    m_ListenedClient = client;
}

void GameServerNetworkAI::OnFrame() {
    const bool control = Input::IsDown(Key::LeftControl) || Input::IsDown(Key::RightControl);
    if (!control || !Input::WasPressed(Key::I)) return;
    // Tasks still waiting in ConnectLater see the cleared switch and end; a connection already
    // made stays open.
    isAiEnabled = false;
    m_ClientData->isAiEnabled = false;
    Log::Info("The game-server test bot is off.");
}

void GameServerNetworkAI::OnShowView(TypeId view) {
    StartTask(this, ConnectLater(view));
}

Routine GameServerNetworkAI::ConnectLater(TypeId view) {
    co_await Seconds(Random::Range(LeastDelaySeconds, MostDelaySeconds + 1));
    // Tested after the wait, so switching the bot off during the delay still cancels the attempt.
    if (!isAiEnabled || view != TypeId::Of<HomeView>()) co_return;
    ListenToClient();
    if (const Ref<GameServerNetworkManager> network = GetManager<GameServerNetworkManager>()) network->ConnectTest();
}

Rt::StartGameResponseRpc GameServerNetworkAI::TestGameStart(const TestGameServerSettings& settings) {
    Rt::StartGameResponseRpc start;
    start.gameId = settings.gameId;
    start.serverIp = settings.serverIp;
    start.serverPort = settings.serverPort;
    start.gameMode = settings.gameMode;
    start.environment = settings.environment;
    return start;
}

void GameServerNetworkAI::OnConnected() {
    const Ref<Rt::NetworkClientController> client = Rt::NetworkClientController::Instance();
    // The state test keeps any other connection, such as the one to the game server, from starting
    // the test game again.
    if (!isAiEnabled || !client || client->GetClientState() != Rt::ClientState::ConnectedToMasterServer) return;
    TestGameServerSettings settings = LoadTestGameServerSettings();
    // Without an address of its own, the test game is behind the master server's.
    if (settings.serverIp.empty()) {
        settings.serverIp = client->masterServerConnectionConfig.serverIp;
        settings.serverPort = client->masterServerConnectionConfig.serverPort;
    }
    client->OnStartGameResponse(TestGameStart(settings));
}

}  // namespace NORV::Velkor
