// The client against a scripted server, for what our own servers never send or cannot be made to send on cue.

#include <thread>

#include "platform/base/enum_names.h"
#include "platform/base/json_record.h"
#include "platform/net/datagram_host.h"
#include "platform/scene/catalogue.h"
#include "realtime/test_client.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;
using Testing::RunFrames;

class ClientTest : public Test {
protected:
    ClientTest() {
        client->gameServerConnectionConfig = {"127.0.0.1", m_Silent.Port(), {.secretKey = "game"}};
        client->World().settings.closeSeconds = 0;
        Connect();
    }

    void Connect() {
        client->Connect({}, "", ServerConnection::GameServer);
        client->World().Accept(HelloFrame(0));
        client->World().Accept(Frame{FrameKind::Approved}.ToBytes());
        client->World().SetInGame(true);
        RunFrames();
    }

    void Reconnect() {
        client->DisConnect();
        RunFrames();
        Connect();
    }

    /// In one tick.
    void Hear(const auto&... records) {
        (client->World().Accept(FrameOf(records)), ...);
        RunFrames(2);
    }

    static std::string Snapshot(std::initializer_list<SnapshotEntry> entries) {
        DataStreamWriter writer(1000);
        writer.Write<uint32_t>(0);
        writer.Write<uint8_t>(0);
        WriteShortVector(writer, {10, 0, 0});
        writer.Write<uint16_t>(entries.size());
        for (const SnapshotEntry& entry : entries) entry.Write(writer);
        return Frame{.kind = FrameKind::Stream, .body = writer.Bytes()}.ToBytes();
    }

    void See(const std::string& snapshot) {
        client->World().Accept(snapshot);
        RunFrames(2);
    }

    static CustomNetworkObjectRpc Note(uint8_t actorId, const char* text, uint8_t methodId = 1) {
        return {RpcTarget::Player, 9, actorId, 0, methodId, RpcSerializerUtility::SerializeParameters(text)};
    }

    Testing::LogCapture log;
    TestClient client;

private:
    DatagramHost m_Silent{{.address = "127.0.0.1"}};
};

TEST_F(ClientTest, WritesItsCommand) {
    client.Registry().playerViewCameraPosition = {1, 2, 3};
    client.Registry().lookAngleY = 90;
    client.Spawn({4, 5, 6})->View().canWriteToStream = false;
    DataStreamWriter writer(MaxCommandBytes);
    client->SerializeClientUpdate(writer);

    DataStreamWriter expected(100);
    for (const float value : {1, 2, 3, 90}) expected.Write(value);
    expected.WriteBytes({"\1\0\0", 3});
    for (const float value : {4, 5, 6, 0, 0, 0, 1}) expected.Write(value);
    expected.WriteBytes({"\0\0\0\1\0\0\2\0\0\3\0\0", 12});
    EXPECT_EQ(writer.Bytes(), expected.Bytes());
}

TEST_F(ClientTest, AppliesOnlyWhatASnapshotReallyHolds) {
    client->World().Accept(Snapshot({{7, 1}}));
    const std::string zeros(5, '\0');
    std::string cutShort = Snapshot({{.actorId = 2, .templateId = 99, .data = "skipped"},
                                     {.actorId = 3, .templateId = 1, .delta = {150, 0, 0}, .data = zeros},
                                     {.actorId = 4, .templateId = 1, .data = zeros}});
    cutShort.pop_back();
    See(cutShort);

    ASSERT_THAT(client->GetPlayerViews(), SizeIs(1));
    const Ref<NorvNetworkView> view = client->GetView(3, 0);
    EXPECT_EQ(view->GetOwner().nickName, "UnKnown");
    See(Snapshot({{.actorId = 3, .templateId = 1, .rank = 4}}));
    EXPECT_EQ(view->rankInCurrentCell, 4);
    EXPECT_EQ(view->ServerPosition(), Vector3(11.5f, 0, 0));

    // One that its owner's departure has overtaken.
    Hear(OnNetworkPlayerDisConnectedRpc{3});
    See(Snapshot({{3, 1}}));
    EXPECT_THAT(client->GetPlayerViews(), IsEmpty());
}

TEST_F(ClientTest, ACallWaitsForItsViewButNotForEver) {
    Hear(Note(4, "of the last game"));
    Reconnect();
    Hear(Note(2, "early"), Note(2, "no such method", 200), Note(3, "of a leaver"));
    Hear(OnNetworkPlayerDisConnectedRpc{3});
    Hear(OnNetworkPlayerConnectedRpc{3});
    See(Snapshot({{2, 1}, {3, 1}, {4, 1}}));

    EXPECT_THAT(client->GetView(2, 0)->GetComponent<Puppet>()->heard, ElementsAre("early"));
    EXPECT_THAT(client->GetView(3, 0)->GetComponent<Puppet>()->heard, IsEmpty());
    EXPECT_THAT(client->GetView(4, 0)->GetComponent<Puppet>()->heard, IsEmpty());
    EXPECT_EQ(log.Count("has no rpc method"), 1);
}

TEST_F(ClientTest, FragmentsDoNotOutliveTheirConnection) {
    Hear(LargePayloadFragmentRpc{1, 2, 0, 2, {9}});
    Reconnect();
    Hear(LargePayloadFragmentRpc{1, 1, 0, 2, {0, 0}}, LargePayloadFragmentRpc{2, 1, 0, 3, {0}}, LeaveRoomRequestRpc{});
    EXPECT_EQ(client.lobby.Count<ListGameRoomsResponse>(), 1);
    EXPECT_TRUE(log.Contains("Unknown CustomizedRPC type: 3"));

    // What has no handler is gone after its tick.
    client->World().Take<LeaveRoomRequestRpc>([](const auto&) { FAIL(); });
}

TEST_F(ClientTest, CollectsPagesAndBatches) {
    const GameRoomBasicData room{"g"};
    client.Lobby().ListGames("", "", "", true, true);
    Hear(ListGamesResponseRpc{1, 6, room, room, room, room}, ListGamesResponseRpc{0, 1, room},
         ListGamesResponseRpc{1, 6, room, room});
    EXPECT_EQ(log.Count("ListGames completed"), 1);
    EXPECT_TRUE(log.Contains("ListGames completed: 6 rooms"));

    const auto batch = [](uint8_t index, const char* id) {
        return ListGamePlayersRpcResponse{"", 7, 2, index, 2, {id}, {"name"}};
    };
    Hear(batch(1, "b"), batch(1, "again"), batch(2, "beyond"), batch(0, "a"));
    EXPECT_THAT(client.lobby.Next<ListedPlayers>(), ElementsAre(Pair("b", "name"), Pair("a", "name")));
}

struct Listener : Owner, ITimerCallbacks {
    void OnServerTimerStarted(const OnTimerStartedResponseRpc&) override {
        events += "+";
        if (onStart) onStart();
    }
    void OnServerTimerStopped(const OnTimerStoppedResponseRpc&) override { events += "-"; }

    std::string events;
    std::function<void()> onStart;
};

TEST_F(ClientTest, ListenersMayComeAndGoWhileTheyAreCalled) {
    Listener first, removed, last, added;
    auto dying = std::make_unique<Listener>();
    first.onStart = [&] {
        client->RemoveCallbacks(&removed);
        client->AddCallbacks(&added);
        dying.reset();
    };
    for (Listener* listener : {&first, &removed, dying.get(), &last, &last}) client->AddCallbacks(listener);

    // By type, whatever the order of arrival; a repeated start and an unknown stop are dropped.
    Hear(OnTimerStoppedResponseRpc{1}, OnTimerStartedResponseRpc{1}, OnTimerStartedResponseRpc{1},
         OnTimerStoppedResponseRpc{2});
    EXPECT_EQ(removed.events, "");
    EXPECT_EQ(last.events, "+-");
    EXPECT_EQ(added.events, "-");
}

// A hand-off over a lossy network to a loaded server: the server is not heard from between the request for approval
// and its answer for longer than the game lets an approved connection stay silent, but within the time that the
// servers give a new connection for its approval.
TEST(ApprovalTest, TheGameWaitsForItsApprovalAsLongAsTheServers) {
    const auto servers = LoadTuning<Json>("tuning/game_server.json");
    const auto game = LoadTuning<Json>("tuning/realtime_client.json").at("network");
    const double serversApprovalSeconds = servers.at("approvalSeconds").get<double>();
    ASSERT_TRUE(game.contains("approvalSeconds"));
    EXPECT_GE(game.at("approvalSeconds").get<double>(), serversApprovalSeconds);

    ClientWorld world;
    world.settings = FromJsonTree<NetworkSettings>(game);
    const double silentSeconds = world.settings.timeoutSeconds + 2;
    ASSERT_LT(silentSeconds + 1, serversApprovalSeconds);
    DatagramHost server({.address = "127.0.0.1", .timeoutSeconds = 60});
    world.Connect("127.0.0.1", server.Port());

    using namespace std::chrono;
    std::vector<ConnectionEvent> events;
    std::optional<steady_clock::time_point> askedAt;
    PeerId asker = 0;
    bool isAnswered = false;
    for (const auto end = steady_clock::now() + seconds(static_cast<int>(serversApprovalSeconds));
         steady_clock::now() < end && world.State() != ConnectionState::Connected;) {
        world.Receive();
        for (const ConnectionEvent& event : world.TakeEvents()) {
            if (event.state == ConnectionState::Approval) world.SendApproval({});
            events.push_back(event);
        }
        world.EndTick();
        world.Flush();
        // Unpolled, the server neither hears nor acknowledges anything.
        if (!askedAt || steady_clock::now() - *askedAt > duration<double>(silentSeconds)) {
            while (const std::optional<DatagramEvent> event = server.Poll()) {
                if (event->kind == DatagramEvent::Kind::Connected) server.Send(event->peer, HelloFrame(0));
                if (event->kind == DatagramEvent::Kind::Message && !askedAt) {
                    askedAt = steady_clock::now();
                    asker = event->peer;
                }
            }
            if (askedAt && asker && steady_clock::now() - *askedAt > duration<double>(silentSeconds) &&
                !std::exchange(isAnswered, true)) {
                server.Send(asker, Frame{FrameKind::Approved}.ToBytes());
            }
            server.Flush();
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    EXPECT_TRUE(isAnswered);
    EXPECT_EQ(world.State(), ConnectionState::Connected);
    for (const ConnectionEvent& event : events)
        EXPECT_NE(event.state, ConnectionState::Disconnected) << EnumName(event.reason);
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
