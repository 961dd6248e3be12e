// The room service through a relay that drops a tenth of the datagrams and delays the rest by up to 150 ms.
#include <gtest/gtest.h>

#include <thread>

#include "local_services/rooms/room_host.h"
#include "online/room_service/room_service_client.h"
#include "support/lossy_relay.h"

namespace NORV::Velkor {
namespace {

/// Tickets are the players' ids.
std::optional<std::string> TicketIsTheId(const std::string& ticket) {
    return ticket;
}

using namespace std::chrono;

bool PumpUntil(std::vector<RoomServiceClient*> clients, const std::function<bool()>& condition) {
    for (const auto end = steady_clock::now() + 40s; steady_clock::now() < end;) {
        for (RoomServiceClient* client : clients) client->Service();
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST(RoomServiceLossyNetwork, KeptCallsReachALateJoinerOnceAndInOrder) {
    // More kept calls than a game makes, and faster, so that many are lost on the way.
    LocalServices::RoomHost host(
        "127.0.0.1", 0,
        {.mostKeptCallsPerMember = 256, .callRate = {.burst = 256, .perSecond = 1}, .checkTicket = TicketIsTheId});
    Testing::LossyRelay ownersRelay(host.Port()), lateRelay(host.Port());
    RoomServiceClient owner, late;
    ASSERT_TRUE(
        owner.Connect({.address = "127.0.0.1", .port = ownersRelay.Port(), .nickname = "owner", .ticket = "owner"}));
    ASSERT_TRUE(PumpUntil({&owner}, [&] { return owner.IsConnectedAndReady(); }));
    owner.CreateRoom("Dunes", {.maxPlayers = 4}, "Velkor");
    ASSERT_TRUE(PumpUntil({&owner}, [&] { return owner.InRoom(); }));
    const int viewId = owner.AllocateViewId();
    owner.SendInstantiate(viewId, "GamePlayNetworkPlayer", {}, Quaternion());
    std::vector<std::string> sent;
    for (int i = 0; i < 200; ++i) {
        sent.push_back(std::to_string(i) + std::string(i % 10 == 0 ? 1200 : 0, 'x'));
        owner.SendRpc(viewId, "Note", RoomRpcTarget::AllBuffered, 0, {sent.back()});
        if (i % 20 == 0) owner.Service();
    }
    ASSERT_TRUE(PumpUntil({&owner}, [&] { return owner.Room() != nullptr; }));

    std::vector<std::string> heard;
    int made = 0;
    late.onInstantiated = [&made](const RoomInstantiateEvent&) { ++made; };
    late.onRpc = [&heard](const RoomRpcEvent& call) {
        if (const auto* text = std::get_if<std::string>(&call.args.at(0))) heard.push_back(*text);
    };
    ASSERT_TRUE(late.Connect({.address = "127.0.0.1", .port = lateRelay.Port(), .nickname = "late", .ticket = "late"}));
    ASSERT_TRUE(PumpUntil({&owner, &late}, [&] { return late.IsConnectedAndReady(); }));
    late.JoinRoom("Dunes", "");
    ASSERT_TRUE(PumpUntil({&owner, &late}, [&] { return heard.size() >= sent.size(); }));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(heard, sent);
    EXPECT_GT(ownersRelay.Dropped() + lateRelay.Dropped(), 0);
}

TEST(RoomServiceLossyNetwork, AMemberWhoseNetworkComesBackWithinTheTimeOutIsInTheRoomAgain) {
    // The service bears a silence as long as the game server does; the client gives up its side sooner, and comes
    // back on a new connection that takes the place over.
    LocalServices::RoomHost host("127.0.0.1", 0, {.silenceSeconds = 40, .checkTicket = TicketIsTheId});
    Testing::LossyRelay relay(host.Port());
    RoomServiceClient stays, drops;
    int left = 0, connections = 0;
    struct Counter : IRoomConnectionCallbacks, IRoomMatchmakingCallbacks {
        int *left, *connections;
        void OnConnected() override { ++*connections; }
        void OnLeftRoom() override { ++*left; }
    } counter;
    counter.left = &left;
    counter.connections = &connections;
    drops.AddCallbackTarget(&counter);
    ASSERT_TRUE(stays.Connect({.address = "127.0.0.1", .port = host.Port(), .nickname = "stays", .ticket = "stays"}));
    ASSERT_TRUE(drops.Connect({.address = "127.0.0.1", .port = relay.Port(), .nickname = "drops", .ticket = "drops"}));
    ASSERT_TRUE(
        PumpUntil({&stays, &drops}, [&] { return stays.IsConnectedAndReady() && drops.IsConnectedAndReady(); }));
    stays.CreateRoom("Dunes", {.maxPlayers = 4}, "Velkor");
    ASSERT_TRUE(PumpUntil({&stays, &drops}, [&] { return stays.InRoom(); }));
    drops.JoinRoom("Dunes", "");
    ASSERT_TRUE(PumpUntil({&stays, &drops}, [&] { return drops.InRoom() && stays.Room()->PlayerCount() == 2; }));
    const int actor = drops.LocalActor();

    relay.SetCut(true);
    const auto cutAt = steady_clock::now();
    ASSERT_TRUE(PumpUntil({&stays, &drops}, [&] {
        if (steady_clock::now() - cutAt > 12s) relay.SetCut(false);
        const RoomPlayer* player = stays.Room()->GetPlayer(actor);
        return steady_clock::now() - cutAt > 14s && player && player->isActive && drops.InRoom();
    }));
    EXPECT_EQ(drops.LocalActor(), actor);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(stays.Room()->PlayerCount(), 2);
    EXPECT_EQ(connections, 2);

    // The connection that came back bears a silence as long as the first one did, such as a busy phone's long
    // frame, without falling silent and coming back once more.
    relay.SetCut(true);
    const auto secondCutAt = steady_clock::now();
    ASSERT_TRUE(PumpUntil({&stays, &drops}, [&] {
        if (steady_clock::now() - secondCutAt > 6s) relay.SetCut(false);
        return steady_clock::now() - secondCutAt > 8s;
    }));
    EXPECT_TRUE(drops.InRoom());
    EXPECT_EQ(connections, 2);
    EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace NORV::Velkor
