#include "realtime/online_fixture.h"

#include <chrono>
#include <deque>
#include <thread>

#include "platform/net/datagram_host.h"
#include "support/lossy_relay.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;
using LossyNetworkTest = OnlineTest;

TEST_F(LossyNetworkTest, RecordsComeOnceAndInOrderAndSnapshotsNeverGoBack) {
    Testing::LossyRelay sendersRelay(port), receiversRelay(port);
    const auto through = [this](const Testing::LossyRelay& relay) -> OnlinePlayer& {
        port = relay.Port();
        OnlinePlayer& player = InGame();
        player.Stream();
        return player;
    };
    OnlinePlayer& sender = through(sendersRelay);
    OnlinePlayer& receiver = through(receiversRelay);
    const Ref<Puppet> own = sender.Spawn();
    const Ref<Puppet> copy = receiver.CopyOf(own);

    std::vector<std::string> sent;
    std::vector<uint32_t> times;
    Await([&] {
        own->Object().SetPosition(own->Object().Position() + Vector3(0.01f, 0, 0));
        times.push_back(receiver->ServerTimestamp());
        if (sent.size() < 300) {
            sent.push_back(std::to_string(sent.size()) + std::string(sent.size() % 10 == 0 ? 1200 : 0, 'x'));
            own->View().RPC("Note", RpcTarget::Others, sent.back());
        }
        return copy->heard.size() >= 300 && copy->xs.size() >= 40;
    });
    receiver.Settle();

    EXPECT_EQ(copy->heard, sent);
    EXPECT_TRUE(std::ranges::is_sorted(copy->xs));
    EXPECT_LT(copy->xs.front(), copy->xs.back());
    EXPECT_TRUE(std::ranges::is_sorted(times));
    EXPECT_EQ(copy->timesDisabled, 0);
    EXPECT_GT(receiver->RTT(), 50);
    EXPECT_GT(std::min(sendersRelay.Dropped(), receiversRelay.Dropped()), 5);
}

// A server sends a reliable message every 50 ms for 30 s to a client whose link drops a fifth of the datagrams and is
// lost for 3 s along the way. Each message waits in line behind any earlier one that was lost, and however often one is
// lost in a row its next try comes within half a second: a message waited 8.6 and 10.5 s when each wait doubled, and
// once the client heard only 122 of the 600.
TEST(LossyLinkTest, AReliableMessageWaitsLittleLongerThanItsLinkWasLost) {
    using namespace std::chrono;
    DatagramHost server({.address = "127.0.0.1", .timeoutSeconds = 60});
    Testing::LossyRelay relay(server.Port(), {.lossShare = 0.2f});
    DatagramHost client({.timeoutSeconds = 60});
    ASSERT_TRUE(client.Connect("127.0.0.1", relay.Port()));
    std::optional<PeerId> peer;
    bool isConnected = false;
    const auto start = steady_clock::now();
    const auto now = [&] { return duration<double>(steady_clock::now() - start).count(); };
    double sentAt = -1, longest = 0;
    int heard = 0;
    while (now() < 30) {
        relay.SetCut(now() >= 10 && now() < 13);
        while (const std::optional<DatagramEvent> event = server.Poll()) {
            if (event->kind == DatagramEvent::Kind::Connected) peer = event->peer;
        }
        while (const std::optional<DatagramEvent> event = client.Poll()) {
            isConnected |= event->kind == DatagramEvent::Kind::Connected;
            if (event->kind != DatagramEvent::Kind::Message) continue;
            longest = std::max(longest, now() - std::stod(event->bytes));
            ++heard;
        }
        if (peer && isConnected && now() - sentAt > 0.05) {
            sentAt = now();
            server.Send(*peer, fmt::format("{}", sentAt));
        }
        server.Flush();
        client.Flush();
        std::this_thread::sleep_for(milliseconds(2));
    }
    EXPECT_GT(heard, 300);
    EXPECT_LT(longest, 7.5) << "seconds that a message waited";
}

// A game asks for a connection while its link is dark, as it does on its way back from a game whose link it gave up:
// the request reaches the server within a moment of the link's return, where its tries went out ever further apart, and
// after 4 s of darkness the next came 3.5 s after the link was back.
TEST(LossyLinkTest, AConnectionAskedForInTheDarkIsMadeAsSoonAsTheLinkIsBack) {
    using namespace std::chrono;
    DatagramHost server({.address = "127.0.0.1", .timeoutSeconds = 60});
    Testing::LossyRelay relay(server.Port(), {.lossShare = 0, .maxDelayMilliseconds = 0});
    DatagramHost client({.timeoutSeconds = 10});
    relay.SetCut(true);
    ASSERT_TRUE(client.Connect("127.0.0.1", relay.Port()));
    const auto start = steady_clock::now();
    const auto now = [&] { return duration<double>(steady_clock::now() - start).count(); };
    std::optional<double> connectedAt;
    while (!connectedAt && now() < 12) {
        relay.SetCut(now() < 4);
        while (server.Poll()) {
        }
        while (const std::optional<DatagramEvent> event = client.Poll()) {
            ASSERT_EQ(event->kind, DatagramEvent::Kind::Connected);
            connectedAt = now();
        }
        std::this_thread::sleep_for(milliseconds(2));
    }
    ASSERT_TRUE(connectedAt);
    EXPECT_LT(*connectedAt - 4, 1.5) << "seconds from the link's return";
}

// Phones go from the lobby to a game while their links are dark: the master server never hears them close, and keeps
// those connections until the game server takes each player in on his new one. What the master server then says on an
// old connection goes to the phone's old socket, and the new connection never hears it.
TEST_F(LossyNetworkTest, AGameJoinedWhileTheLobbyNeverHeardThePlayerLeaveKeepsHim) {
    InGame("Host");
    std::deque<Testing::LossyRelay> relays;
    std::vector<OnlinePlayer*> players;
    const uint16_t serverPort = port;
    for (int i = 0; i < 8; ++i) {
        port = relays.emplace_back(serverPort, Testing::LossyLink{.lossShare = 0}).Port();
        players.push_back(&InLobby(fmt::format("Joiner{}", i)));
    }
    for (OnlinePlayer* player : players) player->Lobby().JoinGame(gameId.View(), "");
    for (size_t i = 0; i < players.size(); ++i) {
        OnlinePlayer& player = *players[i];
        CreateOrJoinGameResponseRpc answer = player.lobby.Next<CreateOrJoinGameResponseRpc>();
        answer.serverPort = player->masterServerConnectionConfig.serverPort;
        relays[i].SetCut(true);
        player->OnCreateOrJoinGameResponse(answer);
    }
    const auto all = [&](ClientState state) {
        return std::ranges::all_of(players, [&](const OnlinePlayer* player) { return player->IsIn(state); });
    };
    Await([&] { return all(ClientState::ConnectingToGameServer); });
    for (Testing::LossyRelay& relay : relays) relay.SetCut(false);
    Await([&] { return all(ClientState::ConnectedToGameServer); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        Testing::RunFrames();
    }
    for (OnlinePlayer* player : players) {
        EXPECT_TRUE(player->IsIn(ClientState::ConnectedToGameServer)) << EnumName((*player)->GetClientState());
        EXPECT_TRUE(player->Registry().IsPlayerInRoom(player->ActorId()));
        EXPECT_EQ((*player)->LastReceivedDisconnectionCause, "");
    }
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
