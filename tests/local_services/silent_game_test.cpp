// A phone that prepares a map's drawing says nothing for a long while. Every server that the game keeps a connection
// to lets it stay silent as long as the game server does, rather than each dropping it at its own shorter limit.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "local_services/chat_server_process.h"
#include "local_services/rooms/room_host.h"
#include "local_services/service_host.h"
#include "local_services/voice/voice_host.h"
#include "online/data/room_service_wire.h"
#include "platform/base/files.h"
#include "platform/net/datagram_host.h"
#include "support/test_services.h"

namespace NORV::LocalServices {
namespace {

using namespace std::chrono;

TEST(SilentGame, KeepsItsConnectionToEveryServerForTheGameServersAllowance) {
    const Testing::TemporaryFolder folder;
    ServiceHost services({.dataFolder = folder.Path() / ServicesFolderName,
                          .contentFolder = Testing::SmallTitle(),
                          .gameTimeoutSeconds = 14});
    const std::vector<std::pair<std::string, uint16_t>> servers = {{"rooms", services.StartRooms().Port()},
                                                                   {"voice", services.StartVoice().Port()},
                                                                   {"chat", services.StartChat().Port()}};
    const Testing::TestPlayer player(services);
    const std::string& ticket = player.login.SessionTicket;
    // What each sends first: the room service and the relay close a connection that has not signed in within
    // seconds, and the chat server's approval waits longer than the test.
    const std::vector<std::string> signIns = {
        RoomWire::Encode(
            RoomWire::Kind::Request,
            {{"op", "Connect"}, {"version", RoomWire::ProtocolVersion}, {"nickname", player.Id()}, {"ticket", ticket}}),
        Json{{"op", "SignIn"}, {"ticket", ticket}}.dump(), ""};
    // Each game is a bare connection whose own limit lies beyond the test.
    std::vector<std::unique_ptr<DatagramHost>> games;
    for (size_t i = 0; i < servers.size(); ++i) {
        const auto& [name, port] = servers[i];
        auto& game = games.emplace_back(std::make_unique<DatagramHost>(DatagramSettings{.timeoutSeconds = 60}));
        const std::optional<PeerId> peer = game->Connect("127.0.0.1", port);
        ASSERT_TRUE(peer) << name;
        std::optional<DatagramEvent> event;
        for (const auto until = steady_clock::now() + 5s; !event && steady_clock::now() < until;) event = game->Poll(5);
        ASSERT_TRUE(event && event->kind == DatagramEvent::Kind::Connected) << name;
        if (!signIns[i].empty()) game->Send(*peer, signIns[i]);
    }
    // The servers hear the end of each handshake, and begin to time the silence.
    for (const auto until = steady_clock::now() + 1s; steady_clock::now() < until;) {
        for (const auto& game : games) game->Poll(5);
    }

    // Longer than any server's limit of its own, shorter than the game server's.
    std::this_thread::sleep_for(11500ms);

    for (const auto until = steady_clock::now() + 1500ms; steady_clock::now() < until;) {
        for (size_t i = 0; i < games.size(); ++i) {
            while (const std::optional<DatagramEvent> event = games[i]->Poll(5)) {
                EXPECT_NE(event->kind, DatagramEvent::Kind::Disconnected) << servers[i].first << " dropped the game";
            }
        }
        std::this_thread::sleep_for(5ms);
    }
}

}  // namespace
}  // namespace NORV::LocalServices
