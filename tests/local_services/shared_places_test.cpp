// The places of every server belong to everyone. However many connections one attacker opens, bare or never signed in,
// they hold no more than that address's share, and not for long: players behind other addresses still get in, and so
// do many players behind one address, all at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <list>
#include <thread>

#include "local_services/chat_server_process.h"
#include "local_services/realtime/realtime_host.h"
#include "local_services/rooms/room_host.h"
#include "local_services/voice/voice_host.h"
#include "online/data/room_service_wire.h"
#include "platform/net/datagram_host.h"
#include "realtime/data/connection_records.h"
#include "realtime/rpc/connection_request.h"
#include "realtime/rpc/frame.h"
#include "support/chat_peer.h"
#include "support/datagram_probe.h"
#include "support/test_services.h"

namespace NORV::LocalServices {
namespace {

namespace Rt = RealtimeMultiplayer;
using namespace std::chrono;

struct Ports {
    uint16_t rooms = 0, voice = 0, game = 0, chat = 0;
};

/// One player's game, as it signs in to the room service, the voice relay and the lobby from one address: each
/// connection signs in as soon as it is made.
class Visitor {
public:
    Visitor(const Testing::TestPlayer& player, const Ports& ports, const std::string& secret,
            const std::string& fromAddress)
        : m_Player(player), m_Secret(secret) {
        for (const uint16_t port : {ports.rooms, ports.voice, ports.game}) {
            m_Peers.push_back(std::make_unique<Testing::ProtocolPeer>(port, fromAddress, false));
        }
    }

    /// Signs in where it has just been connected.
    void Poll() {
        for (size_t i = 0; i < m_Peers.size(); ++i) {
            m_Peers[i]->Poll();
            if (m_Peers[i]->IsConnected() && !m_HasAsked[i]) {
                m_HasAsked[i] = true;
                m_Peers[i]->Send(SignIn(i));
            }
        }
    }

    /// Whether each server has let it in, as its answer says: Connected, SignedIn and approved.
    bool IsIn() const {
        const auto answered = [&](size_t server, const std::function<bool(const std::string&)>& isYes) {
            return std::ranges::any_of(m_Peers[server]->messages, isYes);
        };
        return answered(0,
                        [](const std::string& bytes) {
                            return RoomWire::Decode(RoomWire::Kind::Event, bytes)["op"] == "Connected";
                        }) &&
               answered(1, [](const std::string& bytes) { return Json::parse(bytes)["op"] == "SignedIn"; }) &&
               answered(2, [](const std::string& bytes) {
                   const std::optional<Rt::Frame> frame = Rt::Frame::Parse(bytes);
                   return frame && frame->kind == Rt::FrameKind::Approved;
               });
    }

    std::vector<Testing::ProtocolPeer*> Peers() const {
        std::vector<Testing::ProtocolPeer*> peers;
        for (const auto& peer : m_Peers) peers.push_back(peer.get());
        return peers;
    }

private:
    std::string SignIn(size_t server) const {
        const std::string& ticket = m_Player.login.SessionTicket;
        if (server == 0) {
            return RoomWire::Encode(RoomWire::Kind::Request, {{"op", "Connect"},
                                                              {"version", RoomWire::ProtocolVersion},
                                                              {"nickname", m_Player.Id()},
                                                              {"ticket", ticket},
                                                              {"purpose", "rooms"}});
        }
        if (server == 1) return Json{{"op", "SignIn"}, {"ticket", ticket}}.dump();
        Rt::ConnectionRequest request{
            .secretKey = m_Secret, .serverVersion = Rt::ServerVersion, .sessionTicket = ticket};
        request.user.playerId = m_Player.Id();
        Rt::ConnectionApprovalRpc approval;
        approval.approvalData.Append(Rt::ConnectionRequest::ShuffleBytes(request.SerializeToBytes(), m_Secret));
        return Rt::FrameOf(approval);
    }

    const Testing::TestPlayer& m_Player;
    std::string m_Secret;
    std::vector<std::unique_ptr<Testing::ProtocolPeer>> m_Peers;
    std::array<bool, 3> m_HasAsked{};
};

class SharedPlacesTest : public testing::Test {
protected:
    SharedPlacesTest() {
        ports = {.rooms = services.StartRooms().Port(),
                 .voice = services.StartVoice().Port(),
                 .game = services.StartRealtime().Port(),
                 .chat = services.StartChat().Port()};
    }

    /// Polls the visitors until all of them are in; false after that many seconds.
    bool AllIn(std::vector<std::unique_ptr<Visitor>>& visitors, double seconds) {
        for (const auto end = steady_clock::now() + duration<double>(seconds); steady_clock::now() < end;) {
            for (auto& visitor : visitors) visitor->Poll();
            if (std::ranges::all_of(visitors, [](const auto& visitor) { return visitor->IsIn(); })) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    std::unique_ptr<Visitor> NewVisitor(const Testing::TestPlayer& player, const std::string& fromAddress) {
        return std::make_unique<Visitor>(player, ports, services.Secrets().client.RealtimeSecret, fromAddress);
    }

    Testing::TestServices services{Testing::SmallTitle()};
    Ports ports;
};

TEST_F(SharedPlacesTest, AFloodOfBareConnectionRequestsFromOneAddressKeepsNobodyElseOut) {
    // More requests than any server has places, and more again every 0.8 s, never finished.
    std::atomic<bool> isOver = false;
    std::thread flooding([&] {
        Testing::HandshakeFlood flood("127.0.0.2");
        for (int burst = 4200; !isOver; burst = 600) {
            for (const uint16_t port : {ports.rooms, ports.voice, ports.game, ports.chat}) flood.Send(port, burst);
            for (const auto next = steady_clock::now() + 800ms; !isOver && steady_clock::now() < next;)
                std::this_thread::sleep_for(10ms);
        }
    });
    std::this_thread::sleep_for(1s);

    Testing::ChatPeer chat(services);
    chat.Connect();
    const bool isInChat = Testing::AwaitInRealTime([&] { return std::ranges::count(chat.heard, "connected") > 0; }, 10);
    const Testing::TestPlayer player(services);
    std::vector<std::unique_ptr<Visitor>> visitors;
    visitors.push_back(NewVisitor(player, "127.0.0.1"));
    const bool isIn = AllIn(visitors, 10);
    isOver = true;
    flooding.join();
    EXPECT_TRUE(isIn) << "a player was kept out of the rooms, voice or the lobby";
    EXPECT_TRUE(isInChat) << "a player was kept out of chat";
}

TEST_F(SharedPlacesTest, ConnectionsThatNeverSignInHoldOnlyTheirAddresssShare) {
    // One socket fills every place of the game servers, the relay and the room service, and says nothing.
    DatagramHost holder({.address = "127.0.0.3", .maxPeers = 2048, .timeoutSeconds = 60});
    for (int i = 0; i < 512; ++i) holder.Connect("127.0.0.1", ports.game);
    for (int i = 0; i < 272; ++i) holder.Connect("127.0.0.1", ports.voice);
    for (int i = 0; i < 1056; ++i) holder.Connect("127.0.0.1", ports.rooms);
    for (const auto until = steady_clock::now() + 1s; steady_clock::now() < until;) {
        while (holder.Poll(1)) {
        }
    }

    const Testing::TestPlayer player(services);
    std::vector<std::unique_ptr<Visitor>> visitors;
    visitors.push_back(NewVisitor(player, "127.0.0.1"));
    // Within the sign-in time that the relay and the room service give the holder's connections.
    for (const auto until = steady_clock::now() + 3s; steady_clock::now() < until && !visitors[0]->IsIn();) {
        while (holder.Poll(0)) {
        }
        visitors[0]->Poll();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(visitors[0]->IsIn()) << "a player was kept out by connections that never signed in";
}

TEST_F(SharedPlacesTest, SixtyFourPlayersAndFortyBehindOneAddressAllGetInAtOnce) {
    std::vector<std::unique_ptr<Testing::TestPlayer>> players;
    for (int i = 0; i < 104; ++i) players.push_back(std::make_unique<Testing::TestPlayer>(services));
    std::vector<std::unique_ptr<Visitor>> visitors;
    for (int i = 0; i < 64; ++i) visitors.push_back(NewVisitor(*players[i], fmt::format("127.0.0.{}", 10 + i)));
    // More than the address's share of connections that have not signed in: the later ones come in as the first sign
    // in.
    for (int i = 64; i < 104; ++i) visitors.push_back(NewVisitor(*players[i], "127.0.0.9"));
    EXPECT_TRUE(AllIn(visitors, 20));
}

TEST_F(SharedPlacesTest, MoreChatPlayersBehindOneAddressThanItsShareAllGetInAtOnce) {
    // Each of them holds a connection that has not signed in only until the server has checked its ticket.
    std::list<Testing::ChatPeer> chatters;
    for (int i = 0; i < 40; ++i) chatters.emplace_back(services).Connect();
    EXPECT_TRUE(Testing::AwaitInRealTime(
        [&] {
            return std::ranges::all_of(chatters, [](const Testing::ChatPeer& chatter) {
                return std::ranges::count(chatter.heard, "connected") > 0;
            });
        },
        30));
}

}  // namespace
}  // namespace NORV::LocalServices
