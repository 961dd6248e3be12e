#include <gmock/gmock.h>

#include "car/car_properties.h"
#include "core/data/game_state.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "online/data/game_server_events.h"
#include "online/data/game_server_rooms.h"
#include "online/data/selected_map_type_data.h"
#include "online/game_server/game_server_network_manager.h"
#include "platform/localization/localization.h"
#include "realtime/client/network_client_controller.h"
#include "support/game_fixture.h"
#include "ui/data/ui_events.h"
#include "world/data/car_spawn_target_data.h"

namespace NORV::Velkor {
namespace {

using namespace testing;
namespace Rt = RealtimeMultiplayer;
using enum Rt::ClientState;

class GameServerSessionTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play("include steps/sign_in.scenario");
        Asset(Events::Processing)->AddListener(&m_Listener, [this](bool shown) { isSpinnerShown = shown; });
    }

    static GameServerEventCollection& Requests() { return *Asset<GameServerEventCollection>(); }
    static Ref<GameServerNetworkManager> Manager() { return GetManager<GameServerNetworkManager>(); }
    static Rt::NetworkClientController& Client() { return *Rt::NetworkClientController::Instance(); }

    /// Raises the request, and returns its answer, or nothing if none has come after a few frames.
    template <class Request, class Answer>
    std::optional<Answer> Ask(Event<Request>& event, Request request, SharedResponse<Answer> Request::* response,
                              int frames = 10) {
        std::optional<Answer> answer;
        (request.*response)->AddListener(&m_Listener, [&answer](const Answer& value) { answer = value; });
        event.Raise(request);
        for (int frame = 0; frame < frames && !answer; ++frame) Play("wait 0.02");
        return answer;
    }

    void ConnectToMaster() {
        const auto connected = Ask(Requests().ConnectToMasterServer, ConnectToMasterServerEventArg{},
                                   &ConnectToMasterServerEventArg::OnConnectToMasterServerResponse, 600);
        ASSERT_THAT(connected, Optional(true));
        ASSERT_EQ(Client().GetClientState(), ConnectedToMasterServer);
    }

    /// A pending quick join, whose answer goes to `joined`.
    void StartQuickJoin(std::optional<bool>& joined) {
        QuickJoinRoomEventArg request{.environment = "HighwayDefault"};
        request.OnQuickJoinRoomResponse->AddListener(&m_Listener, [&joined](bool value) { joined = value; });
        Requests().QuickJoinRoom.Raise(request);
    }

    std::optional<bool> isSpinnerShown;

private:
    Owner m_Listener;
};

TEST(GameServerAddress, ComesFromTheTitleDataOfTheClientsServerVersion) {
    class SignIn : public Testing::GameTest {
    public:
        void TestBody() override {}
        uint16_t PortAfterSignIn(const std::string& version) {
            WaitUntil([] { return bool(Rt::NetworkClientController::Instance()); });
            Rt::NorvRealtimeConnectionConfig& master =
                Rt::NetworkClientController::Instance()->masterServerConnectionConfig;
            master.connectionRequest.serverVersion = version;
            master.serverPort = 4242;
            Play("include steps/sign_in.scenario");
            return master.serverPort;
        }
    };
    Testing::LogCapture log;
    EXPECT_EQ(SignIn().PortAfterSignIn("9.9"), 4242);
    EXPECT_TRUE(log.Contains("Game server connection config for version 9.9 was not found in the title data."));
    EXPECT_NE(SignIn().PortAfterSignIn(Rt::ServerVersion), 4242);
}

TEST_F(GameServerSessionTest, ARequestThatCannotBeSentIsAnsweredAsFailed) {
    ASSERT_EQ(Client().GetClientState(), None);
    GameServerEventCollection& requests = Requests();
    EXPECT_THAT(Ask(requests.GetRoomList, {}, &GetRoomListEventArg::OnGetRoomListResponse),
                Optional(Field(&GetRoomListEventResponse::isGotRoomList, false)));
    EXPECT_THAT(
        Ask(requests.QuickJoinRoom, {.environment = "HighwayDefault"}, &QuickJoinRoomEventArg::OnQuickJoinRoomResponse),
        Optional(false));
    EXPECT_THAT(Ask(requests.JoinRoom, {.gameId = "g"}, &JoinRoomEventArg::OnJoinRoomResponse),
                Optional(Field(&JoinRoomEventResponse::isJoinedRoom, false)));
    EXPECT_THAT(Ask(requests.GetOwnRoom, {}, &GetOwnRoomEventArg::OnGetOwnRoomResponse),
                Optional(Field(&GetOwnRoomEventResponse::isSuccess, false)));
    EXPECT_THAT(Ask(requests.GetGamePlayers, {.gameId = "g"}, &GetGamePlayersEventArg::OnGetGamePlayersResponse),
                Optional(Field(&GetGamePlayersResponse::isGotGamePlayers, false)));
    EXPECT_THAT(Ask(requests.KickPlayer, {.playerId = "p"}, &KickPlayerEventArg::OnKickPlayerResponse),
                Optional(Field(&KickPlayerEventResponse::isPlayerKicked, false)));
    EXPECT_THAT(Ask(requests.BanPlayer, {.playerId = "p"}, &BanPlayerEventArg::OnBanPlayerResponse),
                Optional(Field(&BanPlayerEventResponse::isPlayerBanned, false)));
    EXPECT_THAT(Ask(requests.UpdateGameProperties, {}, &UpdateGamePropertiesEventArg::OnUpdateGamePropertiesResponse),
                Optional(Field(&UpdateGamePropertiesEventResponse::isPropertiesUpdated, false)));
    // Without a room of his own there is nothing to edit or delete.
    EXPECT_THAT(Ask(requests.UpdateRoom, {.roomName = "Dunes"}, &UpdateRoomEventArg::OnUpdateRoomResponse),
                Optional(Field(&UpdateRoomEventResponse::isRoomUpdated, false)));
    EXPECT_THAT(Ask(requests.DeleteRoom, {}, &DeleteRoomEventArg::OnDeleteRoomResponse), Optional(false));
}

TEST_F(GameServerSessionTest, AMasterServerThatRefusesHidesTheSpinnerAndAnswersTheConnect) {
    Client().masterServerConnectionConfig.connectionRequest.serverVersion = "0.1";
    const auto connected = Ask(Requests().ConnectToMasterServer, ConnectToMasterServerEventArg{},
                               &ConnectToMasterServerEventArg::OnConnectToMasterServerResponse, 600);
    EXPECT_THAT(connected, Optional(false));
    EXPECT_THAT(isSpinnerShown, Optional(false));
    EXPECT_EQ(Client().GetClientState(), DisConnected);
}

TEST_F(GameServerSessionTest, AJoinIsAnsweredTrueOnlyOnTheGameServer) {
    ConnectToMaster();
    // A connect while connected is answered at once.
    EXPECT_THAT(Ask(Requests().ConnectToMasterServer, ConnectToMasterServerEventArg{},
                    &ConnectToMasterServerEventArg::OnConnectToMasterServerResponse, 1),
                Optional(true));

    // The game server could not be reached, and the client came back to the master server.
    std::optional<bool> joined;
    StartQuickJoin(joined);
    Client().OnClientStateChanged(DisconnectingFromMasterServer, ConnectingToGameServer);
    EXPECT_THAT(isSpinnerShown, Optional(true));
    Client().OnClientStateChanged(ConnectingToGameServer, ConnectingToMasterServer);
    Client().OnClientStateChanged(ConnectingToMasterServer, ConnectedToMasterServer);
    EXPECT_THAT(joined, Optional(false));
    EXPECT_THAT(isSpinnerShown, Optional(false));

    // And when it goes wrong on the way, the drop itself answers.
    joined.reset();
    StartQuickJoin(joined);
    Client().OnClientStateChanged(DisconnectingFromMasterServer, ConnectingToGameServer);
    Manager()->OnDisconnected(Rt::DisconnectReason::Timeout);
    EXPECT_THAT(joined, Optional(false));
    EXPECT_THAT(isSpinnerShown, Optional(false));

    // The real quick join ends on the game server.
    joined.reset();
    StartQuickJoin(joined);
    Play("wait probe online.state == ConnectedToGameServer");
    EXPECT_THAT(joined, Optional(true));

    // On the game server, the lobby's requests fail at once.
    EXPECT_THAT(Ask(Requests().ConnectToMasterServer, ConnectToMasterServerEventArg{},
                    &ConnectToMasterServerEventArg::OnConnectToMasterServerResponse, 1),
                Optional(false));
    EXPECT_THAT(Ask(Requests().GetRoomList, {}, &GetRoomListEventArg::OnGetRoomListResponse, 1),
                Optional(Field(&GetRoomListEventResponse::isGotRoomList, false)));
}

TEST_F(GameServerSessionTest, APoliceOfficerStartsAtAPoliceSpawnAtTheWheel) {
    Play("play career Police");
    ConnectToMaster();
    std::optional<bool> joined;
    StartQuickJoin(joined);
    Play("wait probe online.state == ConnectedToGameServer\nwait gone SceneLoaderView\nwait probe car.driven");
    EXPECT_THAT(joined, Optional(true));
    const Vector3 car = Asset<PlayerActorData>()->Value().gameplayCar->Object().Position();
    float nearest = Infinity;
    for (const Ref<SceneObject>& point : Asset<GamePlayCarSpawnTargetData>()->policeCarTransforms) {
        nearest = std::min(nearest, Distance(car, point->Position()));
    }
    EXPECT_LT(nearest, 10);
}

TEST_F(GameServerSessionTest, AnEditIsReportedAsTheServerAnswersIt) {
    ConnectToMaster();
    // A room that the master server does not know: its answer is a refusal, and so is ours.
    auto room = std::make_shared<OwnGameServerRoom>();
    room->gameServerRoom.gameId = "no-such-game";
    Asset<PlayerConfigScriptableData>()->Value().ownGameServerRoom = room;
    const auto edited =
        Ask(Requests().UpdateRoom, {.roomName = "Dunes"}, &UpdateRoomEventArg::OnUpdateRoomResponse, 300);
    EXPECT_THAT(edited, Optional(Field(&UpdateRoomEventResponse::isRoomUpdated, false)));
}

TEST_F(GameServerSessionTest, APoliceJoinOfAGameForDriftersIsRefused) {
    Play("play career Police");
    ConnectToMaster();
    std::optional<JoinRoomEventResponse> answer;
    JoinRoomEventArg request{.gameId = "g"};
    Owner listener;
    request.OnJoinRoomResponse->AddListener(&listener,
                                            [&answer](const JoinRoomEventResponse& value) { answer = value; });
    Requests().JoinRoom.Raise(request);
    Manager()->OnCreateOrJoinGameResponse(
        {.gameId = "g", .serverIp = "127.0.0.1", .serverPort = 1, .gameMode = "Drifters"});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->isJoinedRoom);
    EXPECT_FALSE(answer->errorCode.empty());
    Play("wait 0.5");
    EXPECT_EQ(Client().GetClientState(), ConnectedToMasterServer);
}

TEST_F(GameServerSessionTest, AMapThatIsNotOursLeavesTheSelectionAsItWas) {
    Asset<SelectedMapTypeData>()->SetSelectedMap(GameplayMapType::CityMap);
    Manager()->OnStartGameResponse({.gameId = "g1", .environment = "Moon"});
    EXPECT_EQ(Asset<SelectedMapTypeData>()->SelectedMap(), GameplayMapType::CityMap);
    Manager()->OnStartGameResponse({.gameId = "g2", .environment = "HighwayLite"});
    EXPECT_EQ(Asset<SelectedMapTypeData>()->SelectedMap(), GameplayMapType::HighwayLite);
    EXPECT_EQ(Asset<PlayerConfigScriptableData>()->Value().joinedGameServerRoom->gameId, "g2");
}

TEST_F(GameServerSessionTest, ARemoteCloseInPlaySaysWhyOnce) {
    std::vector<std::string> popups;
    Owner listener;
    Asset<ShowDisconnectedFromGameMessageEvent>()->AddListener(
        &listener, [&popups](const ShowDisconnectedFromGameMessageArgs& args) { popups.push_back(args.message); });
    Asset<GameStateScriptableData>()->SetGameState(GameState::Gameplay);

    // A kick is said once: the cause is used up.
    Client().LastReceivedDisconnectionCause = "PLAYER_KICKED";
    Manager()->OnDisconnected(Rt::DisconnectReason::ClosedByRemote);
    Manager()->OnDisconnected(Rt::DisconnectReason::ClosedByRemote);
    EXPECT_THAT(popups, ElementsAre(Localized("You Have Been Kicked"), ""));
    EXPECT_EQ(Client().LastReceivedDisconnectionCause, "");

    // A room that closes warns ahead, then as it closes, and then drops the player: one popup.
    popups.clear();
    Manager()->OnServerShutdownNotificationResponse({});
    Manager()->OnServerShutdownNotificationResponse({});
    Client().LastReceivedDisconnectionCause = "GAME_CLOSED";
    Manager()->OnDisconnected(Rt::DisconnectReason::ClosedByRemote);
    EXPECT_THAT(popups, ElementsAre(Localized("Room Closed")));
    Asset<GameStateScriptableData>()->SetGameState(GameState::Garage);
}

// A wanted drifter whom somebody else sends off, or on whom the room closes, is told that this ended his chase and that
// he won't be jailed for leaving it, and his stars go, so that the way home asks for no penalty (he was told only that
// he had been removed, and his game asked the back-end to jail him, before). One whose own game connected elsewhere
// left by himself, and keeps his stars.
TEST_F(GameServerSessionTest, AWantedDrifterSentOffIsToldThatItEndedHisChaseAndKeepsNoStarsToBeJailedFor) {
    std::vector<ShowDisconnectedFromGameMessageArgs> popups;
    Owner listener;
    Asset<ShowDisconnectedFromGameMessageEvent>()->AddListener(
        &listener, [&popups](const ShowDisconnectedFromGameMessageArgs& args) { popups.push_back(args); });
    HitPointData& level = Asset<WantedSystemData>()->Value().drifterConfig.currentHitPoint;
    const auto closedBy = [](const char* cause) {
        Client().LastReceivedDisconnectionCause = cause;
        Manager()->OnDisconnected(Rt::DisconnectReason::ClosedByRemote);
    };
    const auto inChase = [&] {
        popups.clear();
        Asset<GameStateScriptableData>()->SetGameState(GameState::Gameplay);
        level = {30, 1};
    };
    // Home from each, with nothing left to ask a penalty for.
    const auto home = [&] {
        level = {};
        Asset<GameStateScriptableData>()->SetGameState(GameState::Garage);
        Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    };
    const std::tuple<const char*, const char*, bool> removals[] = {
        {"PLAYER_KICKED", "Kicked Ending Chase", false},
        {"PLAYER_BANNED", "Banned Ending Chase", false},
        {"CONNECTED_ELSEWHERE", "Play Resumed Elsewhere Message", true},
    };
    for (const auto& [cause, told, keepsStars] : removals) {
        SCOPED_TRACE(cause);
        inChase();
        closedBy(cause);
        ASSERT_EQ(popups.size(), 1);
        EXPECT_EQ(popups.front().message, Localized(told));
        EXPECT_EQ(level.stars, keepsStars ? 1 : 0);
        home();
    }

    // A room that says it is closing, ahead of time or as it closes: the chase goes on until he goes by the popup, or
    // the room closes on him.
    for (const uint32_t secondsLeft : {60u, 0u}) {
        for (const bool goesByThePopup : {true, false}) {
            SCOPED_TRACE(testing::Message() << secondsLeft << " s left, " << (goesByThePopup ? "goes" : "waits"));
            inChase();
            Manager()->OnServerShutdownNotificationResponse({.secondsRemaining = secondsLeft});
            ASSERT_EQ(popups.size(), 1);
            EXPECT_EQ(popups.front().message, Localized("Room Closed Ending Chase"));
            EXPECT_EQ(level.stars, 1);
            if (goesByThePopup) {
                popups.front().okAction();
            } else {
                closedBy("GAME_CLOSED");
            }
            EXPECT_EQ(level.stars, 0);
            home();
        }
    }

    // The room is his own, whose closing is his own leaving: he is told that it counts so, and his stars stay for the
    // way home to be jailed for (he was told that he would not be, and his stars went, before).
    PlayerConfig& config = Asset<PlayerConfigScriptableData>()->Value();
    config.playerBackendId = "owner";
    // Home is out of the room, which the game forgets there.
    const auto inOwnRoom = [&] {
        inChase();
        config.joinedGameServerRoom = std::make_shared<JoinedGameServerRoom>(JoinedGameServerRoom{.ownerId = "owner"});
    };
    for (const bool goesByThePopup : {true, false}) {
        SCOPED_TRACE(goesByThePopup ? "his own room, goes" : "his own room, waits");
        inOwnRoom();
        Manager()->OnServerShutdownNotificationResponse({.secondsRemaining = 60});
        ASSERT_EQ(popups.size(), 1);
        EXPECT_EQ(popups.front().message, Localized("Own Room Closing Ending Chase"));
        if (goesByThePopup) {
            popups.front().okAction();
        } else {
            closedBy("GAME_CLOSED");
        }
        EXPECT_EQ(level.stars, 1);
        home();
    }
    inOwnRoom();
    closedBy("GAME_CLOSED");
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups.front().message, Localized("Own Room Closed Ending Chase"));
    EXPECT_EQ(level.stars, 1);
    home();
}

// The game gives a game server's silent link up long before the server does, which keeps the player in his race or
// chase until a new connection of his arrives: so the game goes back to the master server by itself, behind the popup
// of the lost game. Nobody waits for that connection, so it shows no spinner until somebody does, and losing it too
// while the popup stands shows no popup more.
TEST_F(GameServerSessionTest, AGameLinkGivenUpForSilenceGoesBackToTheMasterServerUnseen) {
    int popups = 0;
    Action<> okay;
    std::vector<bool> spinner;
    Owner listener;
    Asset<ShowDisconnectedFromGameMessageEvent>()->AddListener(
        &listener, [&](const ShowDisconnectedFromGameMessageArgs& args) { ++popups, okay = args.okAction; });
    Asset(Events::Processing)->AddListener(&listener, [&spinner](bool shown) { spinner.push_back(shown); });
    int attempts = 0;
    Client().OnClientStateChanged.Add(&listener, [&attempts](Rt::ClientState, Rt::ClientState current) {
        attempts += current == ConnectingToMasterServer;
    });
    Asset<GameStateScriptableData>()->SetGameState(GameState::Gameplay);
    const auto loseTheGame = [] {
        Client().OnClientStateChanged(ConnectedToGameServer, DisConnected);
        Manager()->OnDisconnected(Rt::DisconnectReason::Timeout);
    };
    // The player taps Okay, and is home; he closes what the lobby would have used.
    const auto goHome = [this, &okay] {
        Asset<GameStateScriptableData>()->SetGameState(GameState::Garage);
        okay();
        Client().DisConnect();
        Play("wait probe online.state == DisConnected");
    };

    loseTheGame();
    Play("wait probe online.state == ConnectedToMasterServer");
    EXPECT_EQ(popups, 1);
    EXPECT_THAT(spinner, IsEmpty());
    // The lobby, asking now, finds the connection made.
    ConnectToMaster();
    // Its link is lost too, before the player has left the popup.
    Client().OnClientStateChanged(ConnectedToMasterServer, DisConnected);
    Manager()->OnDisconnected(Rt::DisconnectReason::Timeout);
    EXPECT_EQ(popups, 1);
    goHome();

    // Somebody asks while the return's connection is under way: he waits for it behind the spinner, as for his own.
    Asset<GameStateScriptableData>()->SetGameState(GameState::Gameplay);
    loseTheGame();
    ASSERT_EQ(Client().GetClientState(), ConnectingToMasterServer);
    ConnectToMaster();
    EXPECT_THAT(spinner, ElementsAre(true, false));
    EXPECT_EQ(popups, 2);
    goHome();

    // A master server that refuses the player ends the return: nothing more is tried, or shown.
    Client().masterServerConnectionConfig.connectionRequest.serverVersion = "0.1";
    Asset<GameStateScriptableData>()->SetGameState(GameState::Gameplay);
    loseTheGame();
    ASSERT_EQ(Client().GetClientState(), ConnectingToMasterServer);
    attempts = 0;
    Play("wait probe online.state == DisConnected\nwait 3");
    EXPECT_EQ(attempts, 0);
    EXPECT_EQ(popups, 3);
    EXPECT_THAT(spinner, SizeIs(2));
    goHome();
}

}  // namespace
}  // namespace NORV::Velkor
