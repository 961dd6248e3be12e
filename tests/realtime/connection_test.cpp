#include "realtime/online_fixture.h"

#include <future>
#include <thread>

#include "backend/data/player_tag_data.h"
#include "gameplay/career/data/career_type.h"
#include "local_services/backend/player.h"
#include "local_services/realtime/realtime_host.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;
using enum ClientState;
using enum DisconnectReason;

class ConnectionTest : public OnlineTest {
protected:
    explicit ConnectionTest(LocalServices::ServiceOptions options = {}) : OnlineTest(std::move(options)) {}

    /// What the client is told when it is turned away.
    static std::string Refusal(OnlinePlayer& player) {
        Await([&] { return !player.disconnections.empty(); });
        EXPECT_EQ(player.disconnections[0].first, ClosedByRemote);
        return player.disconnections[0].second;
    }

    /// Is handed on to the game of `gameId`, and does not go.
    void HandOn(OnlinePlayer& player) const {
        player.Lobby().JoinGame(gameId.View(), "");
        player.lobby.Next<CreateOrJoinGameResponseRpc>();
    }

    /// A port at which nobody answers.
    DatagramHost m_Silent{{.address = "127.0.0.1"}};
};

TEST_F(ConnectionTest, GoesToTheLobbyIntoAGameAndBack) {
    OnlinePlayer& player = InLobby("صقر", "Police");
    EXPECT_THAT(player.states, ElementsAre(1, 3));
    EXPECT_EQ(services.Backend().Title().Data("GameServerConnectionConfig")["1.0"]["port"], port);

    const CreateOrJoinGameResponseRpc answer = player.Create({.gameMode = "Drifters"});
    EXPECT_EQ(answer.serverPort, port);
    player.Enter(answer);
    EXPECT_THAT(player.states, ElementsAre(1, 3, 2, 5, 7));
    EXPECT_THAT(player.disconnections, IsEmpty());
    EXPECT_EQ(answer.gameId, player->connectionConfig.connectionRequest.secretKey);
    EXPECT_EQ(player->initialConnectionData.gameMode, "Drifters");
    const NetworkPlayer& known = player.Registry().networkPlayers.at(player.ActorId());
    EXPECT_EQ(known.playerId, player.Id());
    EXPECT_EQ(known.nickName, "صقر");
    EXPECT_EQ(known.customProperties, player.identity.customProperties);
    EXPECT_FALSE(player->isMessageQueueRunning);

    player.states.clear();
    player.StartConnecting();
    EXPECT_FALSE(player.Lobby().GetGame(player.Id()));
    EXPECT_TRUE(
        log.Contains("Cannot send RPC Norv.RealtimeMultiplayer.Common.GetGameRpc when client state is "
                     "ConnectedToGameServer, expected ConnectedToMasterServer"));
    player->LeaveGame();
    Await([&] { return player.IsIn(ConnectedToMasterServer); });
    EXPECT_THAT(player.states, ElementsAre(6, 1, 4, 3));
    EXPECT_THAT(player.disconnections, ElementsAre(Pair(ClosedLocally, "")));
    EXPECT_THAT(player.Registry().networkPlayers, IsEmpty());
    EXPECT_TRUE(player->isMessageQueueRunning);
}

TEST_F(ConnectionTest, ComesBackFromAGameServerThatDoesNotAnswer) {
    OnlinePlayer& player = InLobby();
    CreateOrJoinGameResponseRpc answer = player.Create();
    answer.serverPort = m_Silent.Port() + 0x10000;
    player->World().settings.timeoutSeconds = player->World().settings.approvalSeconds = 1;
    player->OnCreateOrJoinGameResponse(answer);
    Await([&] { return player.IsIn(ConnectingToGameServer); });
    player->World().settings = {};
    Await([&] { return player.IsIn(ConnectedToMasterServer); });
    EXPECT_THAT(player.states, ElementsAre(1, 3, 2, 5, 1, 4, 3));
    EXPECT_THAT(player.disconnections, ElementsAre(Pair(TooManyAttempts, "")));
}

TEST_F(ConnectionTest, NoStateIsADeadEnd) {
    OnlinePlayer& player = NewPlayer();
    player->masterServerConnectionConfig.serverIp = "example.invalid";
    player.StartConnecting();
    Await([&] { return player.IsIn(DisConnected); });
    EXPECT_THAT(player.disconnections, SizeIs(1));

    // An answer that is passed on when the lobby is already gone.
    player->masterServerConnectionConfig.serverIp = "127.0.0.1";
    player.ConnectToLobby();
    // Once more on the open connection, and to a game server from the lobby: nothing changes.
    player.StartConnecting();
    player->Connect(player.identity, player.ticket, ServerConnection::GameServer);
    Testing::RunFrames(3);
    EXPECT_TRUE(player.IsIn(ConnectedToMasterServer));
    EXPECT_THAT(player.disconnections, SizeIs(1));
    const CreateOrJoinGameResponseRpc answer = player.Create();
    player->DisConnect();
    Await([&] { return player.IsIn(DisConnected); });
    player.Enter(answer);
}

TEST_F(ConnectionTest, RefusesWhoeverCannotProveItsId) {
    OnlinePlayer& victim = InGame();
    const std::pair<std::function<void(OnlinePlayer&)>, const char*> attempts[] = {
        {[&](OnlinePlayer& cheat) { cheat.identity.playerId = victim.Id(); }, "INVALID_TICKET"},
        {[&](OnlinePlayer& cheat) { cheat.identity.playerId = victim.Id(), cheat.ticket = ""; }, "INVALID_TICKET"},
        {[](OnlinePlayer& cheat) { cheat.ticket = ""; }, "INVALID_TICKET"},
        {[](OnlinePlayer& cheat) { cheat.ticket += "\xff"; }, "INVALID_TICKET"},
        {[](OnlinePlayer& cheat) { cheat->masterServerConnectionConfig.connectionRequest.secretKey = "guess"; },
         "INVALID_REQUEST"},
        {[](OnlinePlayer& cheat) { cheat->masterServerConnectionConfig.connectionRequest.serverVersion = "0.9"; },
         "INVALID_VERSION"},
        // Straight to the game with a good ticket, past the lobby, while somebody else is expected there.
        {[&](OnlinePlayer& cheat) {
             OnlinePlayer& guest = InLobby();
             guest.Lobby().JoinGame(gameId.View(), "");
             guest.lobby.Next<CreateOrJoinGameResponseRpc>();
             cheat->masterServerConnectionConfig.connectionRequest.secretKey = gameId.View();
         },
         "INVALID_TICKET"},
    };
    for (const auto& [prepare, cause] : attempts) {
        OnlinePlayer& cheat = NewPlayer();
        prepare(cheat);
        cheat.StartConnecting();
        EXPECT_EQ(Refusal(cheat), cause);
    }
    victim.Settle();
    EXPECT_THAT(victim.Registry().networkPlayers, SizeIs(1));
    EXPECT_THAT(victim.disconnections, IsEmpty());
}

/// Hand-offs of player "A", who is connected from 10.0.0.1, on a link that goes nowhere.
class HandOffsTest : public testing::Test {
protected:
    HandOffsTest() { player.player.playerId = "A"; }

    struct : LocalServices::Link {
        void Send(PeerId, std::string_view, Delivery) override {}
        void Close(PeerId, DisconnectReason) override {}
    } link;
    const LocalServices::ServerContext context{link};
    LocalServices::Connection player{context, 1, "10.0.0.1"};
    std::deque<LocalServices::Connection> m_Others;
};

TEST_F(HandOffsTest, HoldForOneAddressOneGameAndAShortWhile) {
    LocalServices::HandOffs handOffs({.passSeconds = 60}), overdue({.passSeconds = 0});
    const std::string secret = handOffs.Expect(player, "game");
    EXPECT_EQ(secret.size(), 32u);
    EXPECT_NE(overdue.Expect(player, "game"), secret);

    EXPECT_TRUE(handOffs.IsExpected("A", "10.0.0.1", "game", secret));
    EXPECT_TRUE(handOffs.IsExpected("A", "10.0.0.1", "", secret)) << "the way back";
    EXPECT_FALSE(handOffs.IsExpected("A", "10.0.0.1", "game", ""));
    EXPECT_FALSE(handOffs.IsExpected("A", "10.0.0.1", "game", secret.substr(1)));
    EXPECT_FALSE(handOffs.IsExpected("A", "10.0.0.2", "game", secret));
    EXPECT_FALSE(handOffs.IsExpected("A", "10.0.0.1", "other", secret));
    EXPECT_FALSE(overdue.IsExpected("A", "10.0.0.1", "game"));
    // A pass without a secret is for a ticket's bearer alone.
    handOffs.Expect(player, "test", "");
    EXPECT_FALSE(handOffs.IsExpected("A", "10.0.0.1", "test", ""));
    EXPECT_TRUE(handOffs.IsExpected("A", "10.0.0.1", "test"));
}

TEST_F(HandOffsTest, KeepOnePlaceForEachPlayerForAFewSecondsThatAskingAgainDoesNotRenew) {
    LocalServices::HandOffs handOffs({.passSeconds = 60, .placeSeconds = 0.2, .firstPlacelessSeconds = 0.4});
    handOffs.Expect(player, "game");
    EXPECT_EQ(handOffs.PlacesKept("game"), 1);
    EXPECT_EQ(handOffs.PlacesKept("game", "A"), 0);
    handOffs.Expect(player, "other");
    EXPECT_EQ(handOffs.PlacesKept("game"), 0) << "one place at a time";
    EXPECT_EQ(handOffs.PlacesKept("other"), 1);

    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(handOffs.PlacesKept("other"), 0);
    const std::string secret = handOffs.Expect(player, "other");
    EXPECT_EQ(handOffs.PlacesKept("other"), 0) << "asking again after a lapse";
    EXPECT_TRUE(handOffs.IsExpected("A", "10.0.0.1", "other", secret)) << "who comes late gets in if there is room";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    handOffs.Expect(player, "other");
    EXPECT_EQ(handOffs.PlacesKept("other"), 1) << "after the wait";

    // Coming starts the count again.
    handOffs.Came("A");
    EXPECT_EQ(handOffs.PlacesKept("other"), 0);
    handOffs.Expect(player, "game");
    EXPECT_EQ(handOffs.PlacesKept("game"), 1);
}

TEST_F(HandOffsTest, ALapseMakesEveryPlayerFromItsAddressWaitButNoOtherAddress) {
    LocalServices::HandOffs handOffs({.passSeconds = 60, .placeSeconds = 0.2, .firstPlacelessSeconds = 0.4});
    const auto from = [&](const char* id, const char* address) {
        auto& connection = m_Others.emplace_back(context, m_Others.size() + 2, address);
        connection.player.playerId = id;
        return std::ref(connection);
    };
    // A party behind one address asks together, and one of it never comes.
    handOffs.Expect(player, "game");
    handOffs.Expect(from("B", "10.0.0.1"), "game");
    EXPECT_EQ(handOffs.PlacesKept("game"), 2);
    handOffs.Came("B");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));

    handOffs.Expect(from("C", "10.0.0.1"), "game");
    EXPECT_EQ(handOffs.PlacesKept("game"), 0) << "another account of the same address";
    handOffs.Expect(from("D", "10.0.0.2"), "game");
    EXPECT_EQ(handOffs.PlacesKept("game"), 1) << "another address";
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    handOffs.Expect(from("E", "10.0.0.1"), "other");
    EXPECT_EQ(handOffs.PlacesKept("other"), 1) << "after the address's wait";
}

/// A place that a hand-off keeps lapses a second after it is given.
class KeptPlaceTest : public ConnectionTest {
protected:
    KeptPlaceTest() : ConnectionTest({.keptPlaceSeconds = 1}) {}
};

TEST_F(KeptPlaceTest, AccountsThatNeverComeKeepNoPlaceForLongHoweverOftenTheyAsk) {
    OnlinePlayer& host = InLobby();
    Host(host, {.maxPlayers = 4});
    std::vector<OnlinePlayer*> squatters;
    const auto askAll = [&] {
        for (OnlinePlayer* squatter : squatters) HandOn(*squatter);
    };
    for (int i = 0; i < 3; ++i) squatters.push_back(&InLobby());
    askAll();
    OnlinePlayer& honest = InLobby();
    EXPECT_EQ(honest.JoinFailure(gameId), "GAME_FULL");

    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    askAll();
    honest.Join(gameId);
    // A squatter who comes after all is let in while there is room.
    squatters[0]->Join(gameId);
    host.Settle();
    EXPECT_THAT(host.Registry().networkPlayers, SizeIs(3));
}

TEST_F(KeptPlaceTest, ThrowawayAccountsOfOneAddressTakingTurnsKeepNoGameFull) {
    OnlinePlayer& host = InLobby();
    Host(host, {.maxPlayers = 4});
    // Twelve accounts, three at a time, each three asking as the last three's places lapse: each account keeps its
    // place once, and so none of them waits.
    std::vector<OnlinePlayer*> squatters;
    for (int i = 0; i < 12; ++i) squatters.push_back(&InLobby());
    OnlinePlayer& honest = InLobby();
    int refusedTurns = 0;
    for (size_t first = 0; first < squatters.size(); first += 3) {
        for (size_t i = first; i < first + 3; ++i) HandOn(*squatters[i]);
        honest.Lobby().JoinGame(gameId.View(), "");
        Await([&] {
            return honest.lobby.Count<JoinGameFailedResponseRpc>() + honest.lobby.Count<CreateOrJoinGameResponseRpc>() >
                   0;
        });
        if (honest.lobby.Count<CreateOrJoinGameResponseRpc>() > 0) {
            honest.Enter(honest.lobby.Next<CreateOrJoinGameResponseRpc>());
            break;
        }
        EXPECT_EQ(honest.lobby.Next<JoinGameFailedResponseRpc>().errorCode.ToString(), "GAME_FULL");
        ++refusedTurns;
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    // The first three's places hold for their second; after that the address waits.
    EXPECT_EQ(refusedTurns, 1);
    host.Settle();
    EXPECT_EQ(host.Registry().networkPlayers.size(), 2u);
}

TEST_F(KeptPlaceTest, ANewConnectionThatTheGameTurnsAwayLeavesThePlayersOlderOneWhereItWas) {
    // Between the player's way into an owner's game and his use of it on a second connection, the game bans him,
    // fills up once his kept place lapses, or is deleted.
    const std::pair<std::function<void(OnlinePlayer & owner, OnlinePlayer & player)>, const char*> turns[] = {
        {[&](OnlinePlayer& owner, OnlinePlayer& player) {
             owner.Lobby().BanPlayer(player.Id(), gameId.View(), 3600);
             owner.lobby.Next<BanPlayerInGameResponseRpc>();
         },
         "PLAYER_BANNED"},
        {[&](OnlinePlayer&, OnlinePlayer&) {
             std::this_thread::sleep_for(std::chrono::milliseconds(1200));
             for (int i = 0; i < 2; ++i) InLobby("Other").Join(gameId);
         },
         "GAME_FULL"},
        {[&](OnlinePlayer& owner, OnlinePlayer&) {
             owner.Lobby().DeleteGame(owner.Id(), gameId.View(), 0);
             owner.lobby.Next<DeleteGameRpcResponse>();
         },
         "GAME_NOT_FOUND"},
    };
    for (const auto& [turn, cause] : turns) {
        OnlinePlayer& owner = InLobby("Owner");
        // The owner's own way in keeps one place for a second.
        gameId = owner.Create({.maxPlayers = 2}).gameId;
        OnlinePlayer& player = InLobby();
        player.Lobby().JoinGame(gameId.View(), "");
        const CreateOrJoinGameResponseRpc answer = player.lobby.Next<CreateOrJoinGameResponseRpc>();
        turn(owner, player);

        OnlinePlayer& second = NewPlayer();
        second->gameServerConnectionConfig.serverIp = "127.0.0.1";
        second->gameServerConnectionConfig.serverPort = port;
        second->gameServerConnectionConfig.connectionRequest.secretKey = gameId.View();
        // Its way back to the lobby leads nowhere, so that only the game's answer is seen.
        second->masterServerConnectionConfig.serverPort = m_Silent.Port();
        second->Connect(player.identity, std::string(answer.handOffSecret.View()), ServerConnection::GameServer);
        EXPECT_EQ(Refusal(second), cause);
        EXPECT_THAT(player.disconnections, IsEmpty()) << cause;
        ASSERT_TRUE(player.IsIn(ConnectedToMasterServer)) << cause;
        // And the lobby still answers it.
        player.List();
    }
}

TEST_F(ConnectionTest, OnlyTheBearerOfAHandOffsSecretTakesItsPlace) {
    OnlinePlayer& host = InGame();
    OnlinePlayer& guest = InLobby();
    guest.Lobby().JoinGame(gameId.View(), "");
    const CreateOrJoinGameResponseRpc answer = guest.lobby.Next<CreateOrJoinGameResponseRpc>();
    EXPECT_EQ(answer.handOffSecret.View().size(), 32u);
    // Another account from the same address claims the guest's id: with no ticket, a guessed secret, or its own ticket.
    for (const std::string& shown : {std::string(), std::string(32, '0'), NewPlayer().ticket}) {
        OnlinePlayer& cheat = NewPlayer();
        cheat.identity.playerId = guest.Id();
        cheat.ticket = shown;
        cheat->masterServerConnectionConfig.connectionRequest.secretKey = gameId.View();
        cheat.StartConnecting();
        EXPECT_EQ(Refusal(cheat), "INVALID_TICKET") << shown;
    }
    guest.Enter(answer);
    EXPECT_THAT(guest.disconnections, IsEmpty());
    // The secret went with its use: the game expects nobody any more.
    OnlinePlayer& late = NewPlayer();
    late.identity.playerId = guest.Id();
    late.ticket = answer.handOffSecret.View();
    late->masterServerConnectionConfig.connectionRequest.secretKey = gameId.View();
    late.StartConnecting();
    EXPECT_EQ(Refusal(late), "INVALID_REQUEST");
    guest->LeaveGame();
    Await([&] { return guest.IsIn(ConnectedToMasterServer); });
    host.Settle();
    EXPECT_THAT(host.disconnections, IsEmpty());
}

/// Hand-offs lapse a second after they are given, as on a phone too busy to use one in time.
class LateHandOffTest : public ConnectionTest {
protected:
    LateHandOffTest() : ConnectionTest({.handOffSeconds = 1}) {}
};

TEST_F(LateHandOffTest, APlayerWhoseHandOffLapsedGoesBackToTheLobbyByItsTicketAndTheSecretProvesNothing) {
    OnlinePlayer& player = InLobby();
    CreateOrJoinGameResponseRpc answer = player.Create();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    answer.serverPort = port;
    player->OnCreateOrJoinGameResponse(answer);
    Await([&] { return !player.disconnections.empty(); });
    Await([&] { return player.IsIn(ConnectedToMasterServer) || player.disconnections.size() > 1; });
    ASSERT_TRUE(player.IsIn(ConnectedToMasterServer)) << player.disconnections.back().second;
    EXPECT_THAT(player.disconnections, SizeIs(1));
    // From there a new hand-off, used in time, leads into the game.
    player.Join(answer.gameId);

    // Neither the lapsed secret nor another player's fresh one lets anybody in under the player's id.
    OnlinePlayer& other = InLobby();
    const std::string foreign(other.Create().handOffSecret.View());
    for (const std::string& shown : {std::string(answer.handOffSecret.View()), foreign}) {
        OnlinePlayer& cheat = NewPlayer();
        cheat.identity.playerId = player.Id();
        cheat.ticket = shown;
        cheat.StartConnecting();
        EXPECT_EQ(Refusal(cheat), "INVALID_TICKET");
    }
    player.Settle();
    EXPECT_THAT(player.disconnections, SizeIs(1));
}

TEST_F(ConnectionTest, AFullGamesWorthOfPlayersBehindOneAddressSignInAndJoinTogether) {
    OnlinePlayer& host = InLobby();
    Host(host, {.maxPlayers = 64});
    std::vector<OnlinePlayer*> players;
    for (int i = 0; i < 63; ++i) players.push_back(&NewPlayer());
    for (OnlinePlayer* player : players) player->StartConnecting();
    Await(
        [&] { return std::ranges::all_of(players, [](OnlinePlayer* p) { return p->IsIn(ConnectedToMasterServer); }); });
    for (OnlinePlayer* player : players) player->Lobby().JoinGame(gameId.View(), "");
    std::vector<CreateOrJoinGameResponseRpc> answers;
    for (OnlinePlayer* player : players) answers.push_back(player->lobby.Next<CreateOrJoinGameResponseRpc>());
    for (size_t i = 0; i < players.size(); ++i) {
        answers[i].serverPort = port;
        (*players[i])->OnCreateOrJoinGameResponse(answers[i]);
    }
    Await([&] {
        return std::ranges::all_of(players, [](OnlinePlayer* p) {
            return p->IsIn(ConnectedToGameServer) && p->Registry().IsPlayerInRoom(p->ActorId());
        });
    });
    host.Settle();
    EXPECT_THAT(host.Registry().networkPlayers, SizeIs(64));
    for (OnlinePlayer* player : players) EXPECT_THAT(player->disconnections, IsEmpty());
}

TEST_F(ConnectionTest, ANewConnectionOfAPlayerReplacesItsOldOne) {
    OnlinePlayer& first = InGame();
    OnlinePlayer& second = NewPlayer();
    second.identity = first.identity;
    second.ticket = first.ticket;
    second.ConnectToLobby();
    EXPECT_EQ(Refusal(first), "CONNECTED_ELSEWHERE");
}

TEST_F(ConnectionTest, GarbageEndsOnlyItsSender) {
    OnlinePlayer& bystander = InGame();
    for (const std::string& garbage :
         {std::string("\xff\1\2\3"), FrameOf(ListGamesRpc{}), FrameOf(ConnectionApprovalRpc{{1, 2}})}) {
        DatagramHost stranger({});
        const PeerId server = *stranger.Connect("127.0.0.1", port);
        Await([&] {
            const std::optional<DatagramEvent> event = stranger.Poll();
            if (event && event->kind == DatagramEvent::Kind::Connected) stranger.Send(server, garbage);
            return event && event->kind == DatagramEvent::Kind::Disconnected && event->closeCode != 0;
        });
    }
    bystander.Settle();
    EXPECT_THAT(bystander.Registry().networkPlayers, SizeIs(1));

    OnlinePlayer& vandal = InGame();
    Await([&] {
        vandal->World().SendCommand("garbage");
        return !vandal.disconnections.empty();
    });
    EXPECT_EQ(vandal.disconnections[0].first, InvalidRpc);
    bystander.Settle();
    EXPECT_THAT(bystander.disconnections, IsEmpty());

    // Such a drop keeps the old game's players only until the next game.
    EXPECT_THAT(vandal.Registry().networkPlayers, SizeIs(2));
    vandal.ConnectToLobby();
    vandal.Enter(vandal.Create());
    EXPECT_THAT(vandal.Registry().networkPlayers, SizeIs(1));
}

TEST_F(ConnectionTest, NameCareerAndRankComeFromTheBackEndWhateverTheClientClaims) {
    OnlinePlayer& bob = InGame("Bob");
    for (const std::string& claimed : {std::string("Bob"), std::string(300, 'n')}) {
        OnlinePlayer& alice = NewPlayer(claimed == "Bob" ? "Alice" : "Alicia");
        alice.identity.nickName = claimed;
        // A name tag, ranks and a level that the player never earned.
        const std::string tag = ToJson(Velkor::PlayerTagData{
            .level = 99, .chatBubble = "3", .nameTag = "7", .careerType = 1, .policeRank = 40, .drifterRank = 40});
        alice.identity.customProperties = {{"careerType", "Police"},
                                           {"careerRank", "9"},
                                           {"hat", "red"},
                                           {"playerTagData", tag},
                                           {"avatar", "http://elsewhere.example/someone.png"}};
        // Its own picture, as the back-end keeps it.
        alice.account.Arrange([](LocalServices::Player& player) { player.SetAvatarUrl("@url/pictures/own.png"); });
        alice.ConnectToLobby();
        alice.Join(gameId);
        const uint8_t aliceId = alice.ActorId();
        Await([&] { return bob.Registry().networkPlayers.contains(aliceId); });
        const NetworkPlayer& seen = bob.Registry().networkPlayers.at(aliceId);
        EXPECT_EQ(seen.nickName, claimed == "Bob" ? "Alice" : "Alicia");
        TextMap properties = seen.customProperties;
        Velkor::PlayerTagData kept;
        alice.account.Arrange([&](LocalServices::Player& player) { kept = player.TagData(); });
        EXPECT_EQ(FromJson<Velkor::PlayerTagData>(properties["playerTagData"]), kept);
        EXPECT_EQ(kept.careerType, static_cast<int>(Velkor::CareerType::Drifter));
        properties.erase("playerTagData");
        EXPECT_EQ(properties, (TextMap{{"careerType", "Drifter"},
                                       {"careerRank", "0"},
                                       {"hat", "red"},
                                       {"avatar", services.Url() + "/pictures/own.png"}}));

        // Nor has it an officer's rights: only an officer puts another player in a cell.
        alice.Prison().OccupyPrisonCell(0, 1, bob.ActorId());
        EXPECT_EQ(alice.game.Next<OccupyPrisonCellResponse>().occupiedCellId, 255);
    }
}

TEST_F(ConnectionTest, APlayerWhoseFullPropertiesLeaveNoRoomForTheProfileStillComesInWithout) {
    OnlinePlayer& bob = InGame("Bob");
    OnlinePlayer& alice = NewPlayer("Alice");
    // As full as properties may be, with an empty profile that the back-end's would not fit in place of.
    alice.identity.customProperties = {{"careerType", "Drifter"},
                                       {"careerRank", "0"},
                                       {"playerTagData", "{}"},
                                       {"p1", std::string(255, 'x')},
                                       {"p2", std::string(198, 'y')}};
    alice.ConnectToLobby();
    alice.Join(gameId);
    const uint8_t aliceId = alice.ActorId();
    Await([&] { return bob.Registry().networkPlayers.contains(aliceId); });
    const TextMap& seen = bob.Registry().networkPlayers.at(aliceId).customProperties;
    EXPECT_FALSE(seen.contains("playerTagData"));
    EXPECT_EQ(seen.at("p2"), std::string(198, 'y'));
}

TEST_F(ConnectionTest, PropertiesThatLeaveNoRoomForTheRecordsOwnAreRefusedAndChangeNothing) {
    // All 510 bytes, without the career that the server puts first.
    const TextMap full{{"p1", std::string(255, 'x')}, {"p2", std::string(247, 'y')}};
    OnlinePlayer& cheat = NewPlayer("Cheat");
    cheat.identity.customProperties = full;
    cheat.StartConnecting();
    EXPECT_EQ(Refusal(cheat), "TOO_MANY_PROPERTIES");

    OnlinePlayer& bob = InGame("Bob");
    OnlinePlayer& alice = InGame("Alice");
    const uint8_t aliceId = alice.ActorId();
    Await([&] { return bob.Registry().networkPlayers.contains(aliceId); });
    const TextMap before = bob.Registry().networkPlayers.at(aliceId).customProperties;
    alice->LocalPlayer().customProperties = {};
    alice->LocalPlayer().SetCustomProperties(full);
    alice.Settle();
    bob.Settle();
    EXPECT_EQ(bob.Registry().networkPlayers.at(aliceId).customProperties, before);
    EXPECT_THAT(alice.disconnections, IsEmpty());
}

TEST_F(ConnectionTest, PlayersSeeEachOtherComeAndGo) {
    OnlinePlayer& first = InGame("First");
    OnlinePlayer& second = InGame("Second");
    const uint8_t secondId = second.ActorId();
    Await([&] { return first.Registry().GetPlayerName(secondId) == "Second"; });
    EXPECT_EQ(second.Registry().GetActorIdFromBackendId(first.Id()), first.ActorId());

    first.Stream();
    second.Stream();
    const Ref<Puppet> copy = first.CopyOf(second.Spawn());
    EXPECT_EQ(copy->View().GetOwner().nickName, "Second");
    second->LeaveGame();
    Await([&] { return !copy; });
    EXPECT_TRUE(log.Contains(fmt::format("Player disconnected: {}", secondId)));
    EXPECT_EQ(first.Registry().GetPlayerName(secondId), "NA");
    EXPECT_NE(InGame().ActorId(), secondId);
}

TEST_F(ConnectionTest, ANewcomerLearnsOfMorePlayersThanOneRecordHolds) {
    InGame();
    OnlinePlayer* last = nullptr;
    for (int count = 0; count < 5; ++count) {
        last = &NewPlayer("Long");
        last->identity.customProperties["hat"] = std::string(250, 'x');
        last->ConnectToLobby();
        last->Join(gameId);
    }
    EXPECT_THAT(last->Registry().networkPlayers, SizeIs(6));
    EXPECT_EQ(log.Count("Processed ReadAndUpdateNetworkPlayers"), 8);
}

TEST_F(ConnectionTest, ClientsShareTheServersClock) {
    OnlinePlayer& first = InGame();
    OnlinePlayer& second = InGame();
    first.Stream();
    const double start = second->Time();
    int frames = 0;
    int framesApart = 0;
    Await([&] {
        ++frames;
        framesApart += std::abs(first->Time() - second->Time()) * 1000 > first->RTT() + 50;
        return second->Time() > start + 1;
    });
    // A stalled machine can skip a tick between the two.
    EXPECT_LE(framesApart, frames / 10);
    EXPECT_GT(first->RTT(), 0);
}

TEST_F(ConnectionTest, AStoppingServerSaysSoFirst) {
    OnlinePlayer* players[] = {&InGame(), &InGame()};
    const auto stopping = std::async(std::launch::async, [this] { services.StopRealtime(); });
    Await([&] {
        for (OnlinePlayer* player : players) {
            EXPECT_GE(player->game.Count<ServerShutdownNotificationRpc>(), player->disconnections.size());
        }
        return players[0]->IsIn(DisConnected) && players[1]->IsIn(DisConnected);
    });
    EXPECT_EQ(log.Count("Server shutting down in 0s. Message: The server is stopping."), 2);
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
