/*
 * These tests play the whole game with a signed-in player and follow a room from joining it to
 * being back in the garage, or to giving up. Scenario lines passed to Play move the game and wait
 * for what the player would see, while direct calls to the relay start the joins and read the
 * client's state. SetUp leaves the relay connected and ready in each test; the last one takes that
 * connection away again.
 */
#include <gtest/gtest.h>

#include "backend/data/backend_player.h"
#include "car/car_properties.h"
#include "core/data/player_actor_data.h"
#include "core/data/scene_flow.h"
#include "online/room_service/game_play_network_player.h"
#include "online/room_service/multiplayer_game_manager.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/relay_room_service.h"
#include "online/room_service/relay_scene_service.h"
#include "online/room_service/room_network_view.h"
#include "support/game_fixture.h"

namespace NORV::Velkor {
namespace {

class RoomServicePlayTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play("include steps/sign_in.scenario");
        Play("wait gone SceneLoaderView");
        relay->Connect();
        WaitUntil([this] { return relay->Client().IsConnectedAndReady(); });
    }

    Asset<RelayNetworkService> relay;
};

TEST_F(RoomServicePlayTest, AQuickJoinThatFindsNoRoomPlaysInANewStartedRoom) {
    relay->JoinRandomRoom();
    // Nothing here loads a scene: joining the room has to bring the player into the game and his
    // car by itself.
    Play("wait probe car.driven");
    const Ref<MultiplayerGameManager> manager = GetManager<MultiplayerGameManager>();
    ASSERT_TRUE(manager);
    const Ref<GamePlayNetworkPlayer> player = manager->CurrentNetworkPlayer();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->IsMine());
    EXPECT_EQ(player->OwnerName(), relay->Client().NickName());
    EXPECT_EQ(Asset<PlayerActorData>()->Value().gameplayCar, player->GetCarProperties());
    // A queue left paused would hold back the room's messages, so it must be running again once
    // the player drives.
    EXPECT_TRUE(relay->Client().IsMessageQueueRunning());
    EXPECT_EQ(relay->Client().Room()->customProperties.at("C1"), "1");

    // Leaving the room goes back to the garage.
    Asset(Events::ReturnToGarage)->Raise();
    Play("wait probe scenes contains GarageController");
    EXPECT_FALSE(relay->Client().InRoom());
}

TEST_F(RoomServicePlayTest, AChallengeRoomWhoseChallengeCannotStartSendsThePlayerHomeWithAMessage) {
    relay->JoinChallengeRoom(ChallengeModeType::StreetRace);
    WaitUntil([this] { return relay->Client().InRoom(); });
    // The test loads the multiplayer scene itself, without waiting for other racers, so that the
    // challenge begins with one player.
    relay->GetRelayService<RelaySceneService>()->LoadMultiPlayerScene();
    // The manager is looked up on each call because it doesn't exist until the scene has loaded;
    // until then the result is an empty Ref and the wait goes on.
    const auto player = [] {
        const Ref<MultiplayerGameManager> manager = GetManager<MultiplayerGameManager>();
        return manager ? manager->CurrentNetworkPlayer() : Ref<GamePlayNetworkPlayer>();
    };
    WaitUntil([&] { return player() && player()->GetCarProperties(); });

    // The master's start message comes, but it finds nobody to race and no challenge begins.
    player()->GetComponent<RoomNetworkView>()->RPC("StartChallenge", RoomRpcTarget::AllBuffered, {});
    WaitUntil([&] { return player()->IsChallengeStartedRPCReceived(); });
    Play("wait 31");
    Play("wait text \"The challenge couldn't start. Try again in a moment.\"");
    Play("wait probe scenes contains GarageController");
    EXPECT_FALSE(relay->Client().InRoom());
}

}  // namespace
}  // namespace NORV::Velkor

namespace NORV::Velkor {
namespace {

TEST_F(RoomServicePlayTest, AJoinThatCannotConnectFailsAfterTheTimeOutInsteadOfWaitingForEver) {
    // With the ready connection from SetUp dropped, JoinRoom has to connect first, and the new
    // login makes it use the port given below.
    relay->Client().Disconnect();
    // A port where nothing answers: every attempt fails, with a pause between attempts.
    LoginResult nowhere = Asset<BackendPlayerScriptableData>()->Login();
    nowhere.TitleData["RoomServiceConfig"] = R"({"address": "127.0.0.1", "port": 9})";
    relay->OnBackendLogin(nowhere);
    bool failed = false;
    Owner listener;
    relay->GetRelayService<RelayRoomService>()->onRoomJoinFail = {&listener, [&failed] { failed = true; }};
    const auto start = std::chrono::steady_clock::now();
    relay->JoinRoom("Dunes", "");
    while (!failed && std::chrono::steady_clock::now() - start < std::chrono::seconds(40)) Play("wait 0.1");
    EXPECT_TRUE(failed);
    // The failure must come neither at once nor too late: after the first refused attempts the
    // relay keeps trying for at least 10 seconds, and the loop above stops waiting at 40, which
    // would leave failed false.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace NORV::Velkor
