#include "backend/data/backend_player.h"
#include "core/data/game_state.h"
#include "online/data/online_player_data.h"
#include "realtime/test_client.h"
#include "support/game_fixture.h"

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

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
