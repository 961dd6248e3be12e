#include <chrono>

#include "backend/data/backend_player.h"
#include "core/data/game_state.h"
#include "online/data/online_player_data.h"
#include "realtime/test_client.h"
#include "support/game_fixture.h"
#include "support/lossy_relay.h"
#include "support/test_services.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace Velkor;
using RealtimeInGameTest = Testing::GameTest;

TEST_F(RealtimeInGameTest, TheGamesOwnClientFindsItsServersByTheTitleData) {
    Play("include steps/sign_in.scenario");
    const Ref<NetworkClientController> client = NetworkClientController::Instance();
    EXPECT_EQ(client->GetClientState(), ClientState::None);
    EXPECT_TRUE(client->GetView(0, 0));

    const LoginResult& login = Asset<BackendPlayerScriptableData>()->Value().loginResult;
    NetworkPlayer player;
    player.customProperties = {{"avatar", "falcon"}, {"playerTagData", "{broken"}};
    ConnectToTheMasterServer(player);
    Await([&] { return client->IsConnected(); });

    client->GetNetworkCalls<MatchMakingCalls>()->StartGame("Drifters", "CityMap");
    const Asset<GamePlayNetworkPlayerData> players;
    Await([&] { return !players->Value().empty(); });
    // The picture is the one that the back-end keeps, none for a new player, whatever the client's properties say.
    EXPECT_EQ(players->Value().at(login.PlayerId).extraPayload.avatarUrl, "");

    // The first garage is that of the start-up, which may not have come yet.
    for (int visit = 0; visit < 2; ++visit) Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    EXPECT_TRUE(players->Value().empty());
}

// Two players over the game's own servers: one on a good link makes a game, and the whole game joins it from a phone
// whose link drops a fifth of the datagrams and delays every other by 200 ms, and which loses its network for 8.5 s
// just as the game server first answers the hand-off. The server never hears that the game heard it, and gives up that
// half done handshake without a word; the game asks again once it could have had the hello, and is let in within the
// time that the servers allow for an approval.
TEST_F(RealtimeInGameTest, AHandOffWhoseHandshakeALossyLinkLeftHalfDoneAsksAgainAndGetsIn) {
    Play("include steps/sign_in.scenario");
    const Ref<NetworkClientController> game = NetworkClientController::Instance();
    const LoginResult& login = Asset<BackendPlayerScriptableData>()->Value().loginResult;
    const auto port =
        static_cast<uint16_t>(Json::parse(login.TitleData.at(MasterServerTitleKey))[ServerVersion]["port"].get<int>());

    Testing::TestPlayer hostsAccount(Services());
    TestClient host;
    host->masterServerConnectionConfig.serverPort = port;
    NetworkPlayer hostsIdentity;
    hostsIdentity.playerId = hostsAccount.Id();
    host->Connect(hostsIdentity, hostsAccount.login.SessionTicket, ServerConnection::MasterServer);
    Await([&] { return host.IsIn(ClientState::ConnectedToMasterServer); });
    host.Lobby().CreateGameRoom(CreateGameRpc{.environment = "HighwayDefault"});
    const CreateOrJoinGameResponseRpc made = host.lobby.Next<CreateOrJoinGameResponseRpc>();
    host->OnCreateOrJoinGameResponse(made);
    Await([&] { return host.IsIn(ClientState::ConnectedToGameServer); });

    Testing::LossyRelay relay(port, {.lossShare = 0.2f, .minDelayMilliseconds = 200, .maxDelayMilliseconds = 200});
    game->masterServerConnectionConfig.serverIp = "127.0.0.1";
    game->masterServerConnectionConfig.serverPort = relay.Port();
    NetworkPlayer player;
    player.playerId = login.PlayerId;
    game->Connect(player, login.SessionTicket, ServerConnection::MasterServer);
    Await([&] { return game->GetClientState() == ClientState::ConnectedToMasterServer; });

    Testing::LogCapture log;
    ASSERT_TRUE(game->JoinGame(made.gameId.View(), ""));
    // The way to the game server goes through the same bad link.
    Await([&] { return game->GetClientState() == ClientState::DisconnectingFromMasterServer; });
    game->gameServerConnectionConfig.serverPort = relay.Port();
    relay.CutAtNextAnswer(8.5);
    Await([&] { return game->GetClientState() == ClientState::ConnectingToGameServer; });
    const auto handedOffAt = std::chrono::steady_clock::now();

    using Seconds = std::chrono::duration<double>;
    const auto until = [&](double seconds, const std::function<bool()>& condition) {
        while (!condition() && Seconds(std::chrono::steady_clock::now() - handedOffAt).count() < seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            Testing::RunFrames();
        }
        return condition();
    };
    const auto isIn = [&] { return game->GetClientState() == ClientState::ConnectedToGameServer; };
    const auto isGone = [&] { return game->GetClientState() != ClientState::ConnectingToGameServer; };
    // The servers allow 20 s from the server's answer, and the game asked the master server for its way first.
    EXPECT_TRUE(until(25, isGone) && isIn()) << "in " << EnumName(game->GetClientState()) << " after "
                                             << Seconds(std::chrono::steady_clock::now() - handedOffAt).count();
    EXPECT_GE(log.Count("asking again"), 1);
    EXPECT_EQ(log.Count("Disconnected from ConnectingToGameServer"), 0);
    // Each sees the other.
    const uint8_t joiner = game->LocalPlayer().actorId;
    EXPECT_TRUE(until(35, [&] { return host.Registry().IsPlayerInRoom(joiner); }));
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
